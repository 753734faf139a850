#pragma once

#include "engine/Collider.h"
#include "engine/Vector3.h"

namespace engine {

// A sphere given in its transform's local space; the largest axis of the lossy
// scale scales the radius, so it stays a sphere.
class SphereCollider final : public Collider {
public:
    SphereCollider() { WatchFields(&center, &radius + 1); }

    Vector3 center;
    float radius = 0.5f;

    ColliderShape WorldShape() const override;
};

} // namespace engine
