/*
 * Builds the world-space sphere for a collider.
 */
#include "engine/SphereCollider.h"

#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::WorldShape() const {
    Vector3 s = transform().lossyScale();
    // Absolute values keep mirrored axes positive: scale (1, -3, 2) turns radius 0.5 into 1.5.
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return ColliderShape::Sphere(transform().TransformPoint(center), radius * scale);
}

} // namespace engine
