#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"

#include <string>

namespace zarn {

// The small popup with a kill's or an assist's points.
class OnKilledUI : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> scoreTxt;
    engine::Ref<engine::Text> specialMessageTxt;

    // Restarts the popup (its animation plays from the start each time it is switched on).
    void Show(int score, const std::string& specialMessage);
    void Hide();
};

} // namespace zarn
