/*
 * Each late update moves the object part of the way to its target, or right onto it when the gap
 * is too wide.
 */
#include "engine/PositionSmoother.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <cmath>

namespace engine {

void PositionSmoother::LateUpdate() {
    if (!target) return;
    Vector3 goal = target->position();
    Vector3 current = transform().position();
    if (Vector3::Distance(current, goal) > teleportDistance) {
        transform().SetPosition(goal);
        return;
    }
    // At smoothing 20, a 0.02 s frame closes 1 - e^-0.4, about 0.33 of the gap.
    float follow = 1 - std::exp(-smoothing * world().time().deltaTime);
    transform().SetPosition(current + (goal - current) * follow);
}

void PositionSmoother::ResetLocal() {
    transform().SetLocalPosition(Vector3{});
}

} // namespace engine
