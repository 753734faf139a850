#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

class Shooter;

// An explosive barrel of a map, found by its unique object name. It shows no
// blast and deals no damage: it counts the explosions it is told of and keeps
// the last one.
class ExplosiveBarrel : public engine::MonoBehaviour {
public:
    int explosions = 0;
    double lastExplodedAt = 0;
    bool lastIsMine = false;

    // Every client is told; the call only records the explosion.
    void Explodato(double atTime, bool isMine, Shooter* /*shooter*/) {
        ++explosions;
        lastExplodedAt = atTime;
        lastIsMine = isMine;
    }
};

} // namespace zarn
