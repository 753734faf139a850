#include "engine/BoxCollider.h"

#include "engine/Transform.h"

namespace engine {

BoxCollider::Box BoxCollider::WorldBox() const {
    Bounds b = bounds();
    return {b.min(), b.max()};
}

ColliderShape BoxCollider::WorldShape() const {
    // A mirrored scale is still a box, so the shape takes the extents' sizes.
    Vector3 half = Vector3::Scale(size, transform().lossyScale()) * 0.5f;
    return ColliderShape::Box(transform().TransformPoint(center), transform().rotation(), half);
}

} // namespace engine
