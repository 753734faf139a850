/*
 * Looks the manager up at each play, so an enable before it has started is silent.
 */
#include "shell/AudioSourceRefferer.h"

#include "shell/AudioManager.h"

namespace zarn {

void AudioSourceRefferer::Play() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(soundName);
}

void AudioSourceRefferer::OnEnable() {
    if (playOnEnable) Play();
}

} // namespace zarn
