/*
 * Draws a fading zigzag of offsets once, at construction. Startup reads the resting local
 * position, and Render then adds to it the offset interpolated at the eased progress. As the path
 * is fixed, loops and backward moves retrace the same shake.
 */
#include "services/tween/ShakeTween.h"

#include "engine/Mathf.h"
#include "engine/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace services::tween {

namespace {

using engine::Vector3;

Vector3 RandomDirection(engine::Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float angle = random.Range(0.0f, 2 * engine::Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Turn(Vector3 direction, float maxDegrees, engine::Random& random) {
    // Parallel directions have no cross product to turn about; the length test below catches that
    // and keeps the direction.
    Vector3 axis = Vector3::Cross(direction, RandomDirection(random)).normalized();
    if (axis.sqrMagnitude() < 0.5f) return direction;
    return engine::Quaternion::AngleAxis(random.Range(-maxDegrees, maxDegrees), axis) * direction;
}

} // namespace

ShakeTween::ShakeTween(engine::Transform& shaken, float duration, float strength, int vibrato, float randomness,
                       engine::Random& random)
    : TweenCore(duration), transform(shaken) {
    target = shaken.Anchor();
    // At 10 a second for 0.5 s, count is 5: six offsets, the inner four at 0.8, 0.6, 0.4 and 0.2
    // of the strength.
    int count = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    offsets.reserve(count + 1);
    offsets.push_back(Vector3::zero());
    Vector3 direction = RandomDirection(random);
    for (int i = 1; i < count; ++i) {
        float fade = 1 - static_cast<float>(i) / count;
        offsets.push_back(direction * (strength * fade));
        direction = Turn(-direction, randomness, random);
    }
    offsets.push_back(Vector3::zero());
}

void ShakeTween::Startup() {
    if (transform) origin = transform->localPosition();
}

void ShakeTween::Render(int loop, double, double to) {
    if (!transform) return; // SetTarget may have pointed the tween elsewhere
    // An overshooting ease would otherwise index outside the offsets.
    double p = std::clamp(Progress(loop, to), 0.0, 1.0);
    double along = p * static_cast<double>(offsets.size() - 1);
    // At p = 1 `along` is the last index, so the cap keeps i + 1 in range.
    size_t i = std::min(static_cast<size_t>(along), offsets.size() - 2);
    Vector3 offset = Vector3::LerpUnclamped(offsets[i], offsets[i + 1], static_cast<float>(along - i));
    transform->SetLocalPosition(p >= 1 || p <= 0 ? origin : origin + offset);
}

} // namespace services::tween
