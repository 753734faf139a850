#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

namespace engine {
class AudioSource;
}

namespace zarn {

// A map object whose trigger (tagged "JumpPad") launches the player who enters
// it; every client plays its sound when told of the launch.
class JumpPad : public engine::MonoBehaviour {
public:
    static constexpr int kLaunchClip = 2; // in the shared clip list

    int id = 0;
    bool stopMomentum = false; // authored; the launch does not read it
    float height = 5;
    bool directional = false; // along the pad's up direction instead of straight up
    engine::Ref<engine::AudioSource> jumpAudioSource;

    // The scene's pad with this id; nullptr when there is none.
    static JumpPad* Find(int padId);
    void Play();
};

} // namespace zarn
