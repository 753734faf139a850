#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// Weapon sway of a view model. Only the field of view it adapts to is kept yet.
class WeaponSway : public engine::MonoBehaviour {
public:
    int fov = 95;

    void OnFOVChanged(int newFov) { fov = newFov; }
};

} // namespace zarn
