#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The planted bomb of a bomb-defuse round. It has no countdown and is never
// defused: it keeps who defuses it, and a defuse starts only while nobody does.
class WorldBomb : public engine::MonoBehaviour {
public:
    static constexpr int kNobody = -1;

    bool isDefused = false;
    int isBeingDefusedById = kNobody;

    void TryDefuse(bool /*isMine*/, int byViewId) {
        if (!isDefused && isBeingDefusedById == kNobody) isBeingDefusedById = byViewId;
    }
    void StopDefuse() {
        isDefused = false;
        isBeingDefusedById = kNobody;
        StopAllCoroutines();
    }
};

} // namespace zarn
