#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/World.h"

namespace zarn {

// A map object whose trigger (tagged "JumpPad") launches the player who enters
// it. It holds the launch values; it plays no sound or effect.
class JumpPad : public engine::MonoBehaviour {
public:
    int id = 0;
    bool stopMomentum = false; // authored; the launch does not read it
    float height = 5;
    bool directional = false; // along the pad's up direction instead of straight up
    int timesPlayed = 0;      // launches counted in place of a sound and effect

    // The scene's pad with this id; nullptr when there is none.
    static JumpPad* Find(int padId) {
        for (JumpPad* pad : engine::World::Require().FindObjectsOfType<JumpPad>())
            if (pad->id == padId) return pad;
        return nullptr;
    }
    void Play() { ++timesPlayed; }
};

} // namespace zarn
