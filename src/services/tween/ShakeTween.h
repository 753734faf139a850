#pragma once

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "services/tween/TweenCore.h"

#include <vector>

namespace services::tween {

// Shakes a transform's local position through random waypoints that fade out,
// ending exactly where it started.
class ShakeTween final : public TweenCore {
public:
    // `vibrato` waypoints a second; each turns from the reverse of the last by up
    // to `randomness` degrees.
    ShakeTween(engine::Transform& transform, float duration, float strength, int vibrato, float randomness,
               engine::Random& random);

private:
    void Startup() override;
    void Render(int loop, double from, double to) override;

    engine::Ref<engine::Transform> transform;
    engine::Vector3 origin;
    std::vector<engine::Vector3> offsets; // from the origin; the first and last are zero
};

} // namespace services::tween
