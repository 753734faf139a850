#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

class Shooter;

// An explosive barrel of a map, found by its unique object name. Until its
// blast is built it keeps only the last explosion it was told of.
class ExplosiveBarrel : public engine::MonoBehaviour {
public:
    int explosions = 0;
    double lastExplodedAt = 0;
    bool lastIsMine = false;

    // Every client shows the blast; only the shooter's own copy deals its damage.
    void Explodato(double atTime, bool isMine, Shooter* /*shooter*/) {
        ++explosions;
        lastExplodedAt = atTime;
        lastIsMine = isMine;
    }
};

} // namespace zarn
