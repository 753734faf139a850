#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// Marks the pause screen of a match; the match shows it and closes it.
class GamePausedPanel : public engine::MonoBehaviour {
public:
    // Hides the pause screen, for a resume control to call.
    void Deactivate();
};

} // namespace zarn
