#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

namespace zarn {

class PlayerController;

// A camera-follow rig kept for its authored values; it moves nothing.
class SmoothPlayerCamera : public engine::MonoBehaviour {
public:
    float height = 0.5f;
    float moveSpeed = 100;
    float distanceLimit = 1;
    engine::Ref<PlayerController> controller;
};

} // namespace zarn
