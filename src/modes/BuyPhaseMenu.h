#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace zarn {

// The window that announces a bomb-defuse round and the player's side; it folds
// itself away before the round's action starts.
class BuyPhaseMenu : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> roundTxt;
    engine::Ref<engine::Text> teamTxt;
    void Init(int round, bool isTerror);
};

} // namespace zarn
