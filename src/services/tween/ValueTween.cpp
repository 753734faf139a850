/*
 * Blends rotations along the arc between them and repeats a turn for incremental loops, where
 * plain component arithmetic would not do.
 */
#include "services/tween/ValueTween.h"

#include "engine/Mathf.h"

#include <algorithm>
#include <cmath>

namespace services::tween::detail {

using engine::Quaternion;

Quaternion Blend(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    // q and -q are the same rotation; flipping one picks the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float sa = 1 - t;
    float sb = t;
    // Near-equal rotations make sin(theta) vanish, so they keep the linear weights.
    if (d < 0.9995f) {
        float theta = std::acos(d);
        sa = std::sin(sa * theta) / std::sin(theta);
        sb = std::sin(sb * theta) / std::sin(theta);
    }
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}.normalized();
}

Quaternion Offset(Quaternion a, Quaternion b, int k) {
    Quaternion step = (b * Quaternion::Inverse(a)).normalized();
    if (step.w < 0) step = {-step.x, -step.y, -step.z, -step.w};
    float sinHalf = std::sqrt(std::max(0.0f, 1 - step.w * step.w));
    // Without a turn there is no axis to divide out.
    if (sinHalf < 1e-6f) return a;
    float degrees = 2 * std::acos(std::min(step.w, 1.0f)) * engine::Mathf::Rad2Deg;
    engine::Vector3 axis{step.x / sinHalf, step.y / sinHalf, step.z / sinHalf};
    // Scaling the angle keeps the full turn: a 90 degree step at k = 3 is 270 degrees from a.
    return Quaternion::AngleAxis(degrees * static_cast<float>(k), axis) * a;
}

} // namespace services::tween::detail
