#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The pause screen; its author binds Deactivate to the resume control.
class GamePausedPanel : public engine::MonoBehaviour {
public:
    void Deactivate();
};

} // namespace zarn
