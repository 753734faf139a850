#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Text.h"

#include <string>
#include <vector>

namespace zarn {

// Cycles through `texts` in a shuffled order, each shown with "..." after it, with
// a short random pause between texts and now and then a long one. The cycle runs
// while the component is enabled and restarts with a new shuffle on each enable.
class RandomTextDisplayer : public engine::MonoBehaviour {
public:
    std::vector<std::string> texts;
    float textChangeSpeed = 1;
    engine::Ref<engine::Text> displayText;
    engine::RoutineHandle displayRoutine;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine IenuDisplayTexts();
};

} // namespace zarn
