/*
 * Reduces the collider to a world-space segment and a radius, using absolute scales so that
 * mirroring changes neither size.
 */
#include "engine/CapsuleCollider.h"

#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape CapsuleCollider::WorldShape() const {
    Vector3 s = transform().lossyScale();
    const float scale[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    int axis = std::clamp(direction, 0, 2);
    float r = radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // With radius 0.5, height 2, direction 1 and scale (1, 1, 3), both values are 1.5, leaving a
    // sphere.
    float halfHeight = std::max(height * scale[axis] * 0.5f, r);
    Vector3 local = axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward());
    Vector3 along = transform().rotation() * local * (halfHeight - r);
    Vector3 mid = transform().TransformPoint(center);
    return ColliderShape::Capsule(mid - along, mid + along, r);
}

} // namespace engine
