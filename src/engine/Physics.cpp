#include "engine/Physics.h"

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

namespace {

bool InMask(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Slab test: the segment's entry into the box must lie between its ends.
bool SegmentEnters(Vector3 from, Vector3 to, const BoxCollider::Box& box) {
    const float origin[3] = {from.x, from.y, from.z};
    const float delta[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (delta[axis] == 0.0f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / delta[axis];
        float t1 = (hi[axis] - origin[axis]) / delta[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return enter >= 0.0f && enter <= 1.0f;
}

} // namespace

bool Physics::Linecast(Vector3 from, Vector3 to, int layerMask) {
    for (const auto& obj : World::Require().Objects()) {
        if (!InMask(obj->layer(), layerMask) || !obj->activeInHierarchy()) continue;
        for (const auto& component : obj->Components()) {
            auto collider = dynamic_cast<const BoxCollider*>(component.get());
            if (collider && collider->enabled() && SegmentEnters(from, to, collider->WorldBox())) return true;
        }
    }
    return false;
}

} // namespace engine
