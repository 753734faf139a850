#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Vector3.h"

namespace zarn {

// Spins its object about the world axes: `axis` in degrees per second, times `speed`.
class RotateAllTime : public engine::MonoBehaviour {
public:
    engine::Vector3 axis;
    float speed = 1;

    void Update() override;
};

} // namespace zarn
