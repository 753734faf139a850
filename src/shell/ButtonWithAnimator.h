#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Routine.h"

namespace zarn {

// Puts an animated button back to its normal state a second after it is
// enabled, so a button hidden mid-press does not come back highlighted.
class ButtonWithAnimator : public engine::MonoBehaviour {
public:
    void OnEnable() override;

private:
    engine::Routine IenuResetAnimator();
};

} // namespace zarn
