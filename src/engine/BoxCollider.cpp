#include "engine/BoxCollider.h"

#include "engine/Transform.h"

#include <cmath>

namespace engine {

BoxCollider::Box BoxCollider::WorldBox() const {
    Vector3 scale = transform().lossyScale();
    Vector3 mid = transform().position() + Vector3::Scale(center, scale);
    Vector3 extent = Vector3::Scale(size, scale) * 0.5f;
    Vector3 half{std::fabs(extent.x), std::fabs(extent.y), std::fabs(extent.z)}; // a mirrored scale is still a box
    return {mid - half, mid + half};
}

} // namespace engine
