/*
 * Gives the unsigned angle between two vectors in degrees.
 */
#include "engine/Vector3.h"

#include "engine/Mathf.h"

#include <cmath>

namespace engine {

float Vector3::Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can exceed 1, where acos gives NaN.
    float d = Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

} // namespace engine
