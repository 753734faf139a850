/*
 * Looks a jump pad up by id among the scene's pads and plays its launch sound from a shared clip
 * list.
 */
#include "player/JumpPad.h"

#include "engine/AudioSource.h"
#include "engine/World.h"
#include "shell/AudioToIncludeInBuildFixWorkaround.h"

namespace zarn {

JumpPad* JumpPad::Find(int padId) {
    for (JumpPad* pad : engine::World::Require().FindObjectsOfType<JumpPad>())
        if (pad->id == padId) return pad;
    return nullptr;
}

void JumpPad::Play() {
    AudioToIncludeInBuildFixWorkaround* shared = AudioToIncludeInBuildFixWorkaround::instance();
    // Index 2 needs a list of at least three clips; with fewer, the pad stays silent.
    if (!jumpAudioSource || !shared || static_cast<int>(shared->preloads.size()) <= kLaunchClip) return;
    jumpAudioSource->clip = shared->preloads[kLaunchClip];
    jumpAudioSource->Play();
}

} // namespace zarn
