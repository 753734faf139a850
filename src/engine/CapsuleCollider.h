#pragma once

#include "engine/Collider.h"
#include "engine/Vector3.h"

namespace engine {

// A capsule given in its transform's local space, lying along a local axis
// (direction 0 = X, 1 = Y, 2 = Z). Its height counts the round ends and is never
// less than its diameter; the larger of the two other scale axes scales the radius.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() { WatchFields(&center, &direction + 1); }

    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    ColliderShape WorldShape() const override;
};

} // namespace engine
