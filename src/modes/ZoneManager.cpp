/*
 * Registers the zone manager as the current world's instance and plays its cues through an audio
 * source added at start.
 */
#include "modes/ZoneManager.h"

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "shell/DebugNew.h"

namespace zarn {

void ZoneManager::Start() {
    engine::World::CurrentStatics<Statics>().instance = this;
    mySource = gameObject().AddComponent<engine::AudioSource>();
    mySource->playOnAwake = false;
    mySource->spatialBlend = 0;
}

void ZoneManager::PlaySound(int x) {
    // An index out of range or an empty clip slot logs a warning and plays nothing.
    if (x < 0 || x >= static_cast<int>(sounds.size()) || !sounds[static_cast<std::size_t>(x)]) {
        DebugNew::LogWarning(engine::Format("ZoneManager has no sound {0}", {x}));
        return;
    }
    if (mySource) mySource->PlayOneShot(sounds[static_cast<std::size_t>(x)], SOUND_VOLUME);
}

} // namespace zarn
