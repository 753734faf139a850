#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// Gives a button's author game-wide calls to bind to.
class ButtonCallStaticFunction : public engine::MonoBehaviour {
public:
    // Signs the player out, asks for a refresh and reloads the hosting page.
    void Logout();
};

} // namespace zarn
