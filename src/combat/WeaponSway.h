#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// Weapon sway of a view model. It does not sway: it keeps the field of view
// the settings hand it.
class WeaponSway : public engine::MonoBehaviour {
public:
    int fov = 95;

    void OnFOVChanged(int newFov) { fov = newFov; }
};

} // namespace zarn
