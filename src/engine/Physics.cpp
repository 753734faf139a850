#include "engine/Physics.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/PhysicsScene.h"

#include <cmath>

namespace engine {

namespace {

// Who a query sees.
struct Filter {
    int layerMask;
    bool hitTriggers;

    bool Accepts(const Collider& c) const {
        if (!c.enabled() || (c.isTrigger && !hitTriggers)) return false;
        int layer = c.gameObject().layer();
        if (layer < 0 || layer >= 32 || ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) return false;
        return c.gameObject().activeInHierarchy();
    }
};

Filter MakeFilter(const PhysicsScene& scene, int layerMask, QueryTriggerInteraction triggers) {
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? scene.queriesHitTriggers
                                                                      : triggers == QueryTriggerInteraction::Collide;
    return {layerMask, hitTriggers};
}

RaycastHit ToRaycastHit(const ColliderShape::Hit& h, Collider& c) { return {h.point, h.normal, h.distance, &c}; }

// The nearest collider a ray (grown by `radius`) meets.
bool Cast(Vector3 origin, Vector3 direction, float radius, RaycastHit& hit, float maxDistance, int layerMask,
          QueryTriggerInteraction triggers) {
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
    const PhysicsScene& scene = PhysicsScene::Current();
    Filter filter = MakeFilter(scene, layerMask, triggers);
    bool found = false;
    ColliderShape::Hit h;
    for (Collider* c : scene.colliders()) {
        if (!filter.Accepts(*c) || !c->WorldShape().Raycast(origin, dir, maxDistance, radius, h)) continue;
        hit = ToRaycastHit(h, *c);
        maxDistance = h.distance;
        found = true;
    }
    return found;
}

int Overlap(const ColliderShape& query, Collider** results, int size, int layerMask, QueryTriggerInteraction triggers) {
    if (size <= 0) return 0;
    const PhysicsScene& scene = PhysicsScene::Current();
    Filter filter = MakeFilter(scene, layerMask, triggers);
    Bounds reach = query.bounds();
    int count = 0;
    ColliderShape::Contact contact;
    for (Collider* c : scene.colliders()) {
        if (!filter.Accepts(*c)) continue;
        ColliderShape shape = c->WorldShape();
        if (!reach.Intersects(shape.bounds()) || !ColliderShape::Touch(query, shape, 0, contact)) continue;
        results[count++] = c;
        if (count == size) break;
    }
    return count;
}

} // namespace

Vector3 Physics::gravity() { return PhysicsScene::Current().gravity; }
bool Physics::queriesHitTriggers() { return PhysicsScene::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsScene::Current().queriesHitTriggers = value; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Cast(origin, direction, 0, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Cast(origin, direction, 0, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, RaycastHit* results, int size, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.normalized();
    if (size <= 0 || dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return 0;
    const PhysicsScene& scene = PhysicsScene::Current();
    Filter filter = MakeFilter(scene, layerMask, triggers);
    int count = 0;
    ColliderShape::Hit h;
    for (Collider* c : scene.colliders()) {
        // Once the buffer is full only a hit nearer than its farthest gets in.
        float reach = count == size ? results[size - 1].distance : maxDistance;
        if (!filter.Accepts(*c) || !c->WorldShape().Raycast(origin, dir, reach, 0, h)) continue;
        if (count == size && h.distance >= reach) continue;
        int at = count < size ? count++ : size - 1;
        while (at > 0 && results[at - 1].distance > h.distance) {
            results[at] = results[at - 1];
            --at;
        }
        results[at] = ToRaycastHit(h, *c);
    }
    return count;
}

bool Physics::Linecast(Vector3 from, Vector3 to, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(from, to, hit, layerMask, triggers);
}

bool Physics::Linecast(Vector3 from, Vector3 to, RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 delta = to - from;
    float length = delta.magnitude();
    if (length < 1e-6f) return false;
    return Cast(from, delta / length, 0, hit, length, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return Cast(origin, direction, std::fabs(radius), hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int size, int layerMask,
                                   QueryTriggerInteraction triggers) {
    return Overlap(ColliderShape::Sphere(center, radius), results, size, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Collider** results, int size,
                                Quaternion orientation, int layerMask, QueryTriggerInteraction triggers) {
    return Overlap(ColliderShape::Box(center, orientation, halfExtents), results, size, layerMask, triggers);
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    Collider* found = nullptr;
    return Overlap(ColliderShape::Sphere(center, radius), &found, 1, layerMask, triggers) == 1;
}

} // namespace engine
