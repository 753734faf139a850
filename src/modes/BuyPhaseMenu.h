#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The window that announces a bomb-defuse round and the player's side. Not drawn yet: it keeps what it was given.
class BuyPhaseMenu : public engine::MonoBehaviour {
public:
    int shownRound = 0;
    bool shownAsTerror = false;
    void Init(int round, bool isTerror) {
        shownRound = round;
        shownAsTerror = isTerror;
    }
};

} // namespace zarn
