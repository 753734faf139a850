#pragma once

#include "engine/Vector3.h"

namespace engine {

class Collider;

// Where two colliders touch, seen from one of them: the normal points away from
// the other collider, towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0; // negative by the depth when they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace engine
