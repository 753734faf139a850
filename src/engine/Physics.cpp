/*
 * Answers ray, swept sphere and overlap queries against the current world's physics scene. A query
 * with usable input refreshes the scene, builds a filter, collects broad-phase candidates and
 * settles them in collider index order, so results do not depend on the order in which the broad
 * phase offers them. Single-hit casts go through Cast and overlaps through Overlap, while
 * RaycastNonAlloc has its own loop because it keeps several hits. The candidate lists are shared
 * by the queries of a thread, so one query must not start another while it still uses them.
 */
#include "engine/Physics.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Who a query sees.
struct Filter {
    int layerMask;
    bool hitTriggers;

    bool Accepts(const Collider& c) const {
        if (!c.enabled() || (c.isTrigger && !hitTriggers)) return false;
        int layer = c.gameObject().layer();
        // The range check must come first, since shifting a 32-bit value by a negative count or by
        // 32 or more is undefined. With the default mask ~(1 << 2), shifting right by 2 leaves a
        // lowest bit of 0, so layer 2 is refused.
        if (layer < 0 || layer >= 32 || ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) return false;
        return c.gameObject().activeInHierarchy();
    }
};

// UseGlobal takes the scene's setting; an explicit choice overrides it, and of those only Collide
// lets triggers through.
Filter MakeFilter(const PhysicsScene& scene, int layerMask, QueryTriggerInteraction triggers) {
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? scene.queriesHitTriggers
                                                                      : triggers == QueryTriggerInteraction::Collide;
    return {layerMask, hitTriggers};
}

RaycastHit ToRaycastHit(const ColliderShape::Hit& h, Collider& c) { return {h.point, h.normal, h.distance, &c}; }

// Kept between queries so a query allocates nothing once warm.
struct Scratch {
    std::vector<std::pair<int, float>> hits; // collider index, distance
    std::vector<int> indices;
};

Scratch& TheScratch() {
    // One per thread, so queries on different threads do not overwrite each other's lists. The
    // vectors are cleared before use but keep their capacity.
    thread_local Scratch scratch;
    return scratch;
}

// Within this of the nearest hit found, a hit is taken again in creation order,
// so ties and near ties come out as one pass over every collider gives them.
float NearTie(float distance) { return distance + 1e-4f * (1 + distance); }

// The nearest collider a ray (grown by `radius`) meets. The broad phase finds
// the hits near the nearest; they are then taken in creation order as a pass
// over every collider would, so a tie goes to the later collider as it always did.
bool Cast(Vector3 origin, Vector3 direction, float radius, RaycastHit& hit, float maxDistance, int layerMask,
          QueryTriggerInteraction triggers) {
    Vector3 dir = direction.normalized();
    // A direction that normalizes to zero gives no ray to follow. The distance test is negated so
    // that NaN is refused along with negative values; 0 and infinity pass.
    if (dir.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
    PhysicsScene& scene = PhysicsScene::Current();
    scene.Refresh();
    Filter filter = MakeFilter(scene, layerMask, triggers);
    const auto& colliders = scene.colliders();
    auto& hits = TheScratch().hits;
    hits.clear();
    float nearest = maxDistance;
    ColliderShape::Hit h;
    scene.RayCandidates(origin, dir, maxDistance, radius, [&](int i) {
        const size_t at = static_cast<size_t>(i);
        // Tested against the full maxDistance rather than the nearest hit so far, so that ties and
        // near ties are recorded for the second pass.
        if (filter.Accepts(*colliders[at]) && scene.ShapeOf(at).Raycast(origin, dir, maxDistance, radius, h)) {
            hits.emplace_back(i, h.distance);
            nearest = std::min(nearest, h.distance);
        }
        // Hands the broad phase a reach that shrinks as hits come in. The near-tie margin stays in
        // it, or a collider just behind the nearest might not be offered.
        return std::min(maxDistance, NearTie(nearest));
    });
    if (hits.empty()) return false;
    // Pairs compare by index before distance, so this restores creation order, not order by
    // distance.
    std::sort(hits.begin(), hits.end());
    // With the nearest hit at 9 the margin is 1e-4 * (1 + 9) = 0.001, so hits up to 9.001 are
    // tried again.
    const float within = NearTie(nearest);
    bool found = false;
    for (const auto& [i, distance] : hits) {
        const size_t at = static_cast<size_t>(i);
        // maxDistance is by now the distance of the last hit taken, so a retest succeeds only
        // within that reach. Hits at 5 and then 5.0002 are both inside the margin, yet the second
        // fails here and the first stays; in the opposite order the second replaces the first.
        if (distance > within || !scene.ShapeOf(at).Raycast(origin, dir, maxDistance, radius, h)) continue;
        hit = ToRaycastHit(h, *colliders[at]);
        maxDistance = h.distance;
        found = true;
    }
    return found;
}

int Overlap(const ColliderShape& query, Collider** results, int size, int layerMask, QueryTriggerInteraction triggers) {
    if (size <= 0) return 0;
    PhysicsScene& scene = PhysicsScene::Current();
    scene.Refresh();
    Filter filter = MakeFilter(scene, layerMask, triggers);
    Bounds reach = query.bounds();
    auto& indices = TheScratch().indices;
    indices.clear();
    scene.OverlapCandidates(reach, [&](int i) { indices.push_back(i); });
    // Sorting before the buffer can fill makes the stored colliders the earliest created ones, not
    // whichever the broad phase offered first.
    std::sort(indices.begin(), indices.end());
    int count = 0;
    ColliderShape::Contact contact;
    for (int i : indices) {
        const size_t at = static_cast<size_t>(i);
        Collider* c = scene.colliders()[at];
        if (!filter.Accepts(*c)) continue;
        const ColliderShape& shape = scene.ShapeOf(at);
        // The box test is the cheaper one and spares most distant shapes the exact test.
        if (!reach.Intersects(scene.BoundsOf(at)) || !ColliderShape::Touch(query, shape, 0, contact)) continue;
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
    PhysicsScene& scene = PhysicsScene::Current();
    scene.Refresh();
    Filter filter = MakeFilter(scene, layerMask, triggers);
    const auto& colliders = scene.colliders();
    // Every collider the ray meets, then taken in creation order as before.
    auto& indices = TheScratch().indices;
    indices.clear();
    ColliderShape::Hit h;
    scene.RayCandidates(origin, dir, maxDistance, 0, [&](int i) {
        const size_t at = static_cast<size_t>(i);
        if (filter.Accepts(*colliders[at]) && scene.ShapeOf(at).Raycast(origin, dir, maxDistance, 0, h))
            indices.push_back(i);
        // The reach stays at full length, unlike in Cast, because hits behind the nearest are
        // wanted too.
        return maxDistance;
    });
    std::sort(indices.begin(), indices.end());
    int count = 0;
    for (int i : indices) {
        const size_t at = static_cast<size_t>(i);
        // Once the buffer is full only a hit nearer than its farthest gets in.
        float reach = count == size ? results[size - 1].distance : maxDistance;
        // The first pass kept only indices, so the shape is cast again to get its point and
        // distance, now within the current reach.
        if (!scene.ShapeOf(at).Raycast(origin, dir, reach, 0, h)) continue;
        // Refusing equality lets the earlier collider keep its place when a full buffer meets a
        // tie.
        if (count == size && h.distance >= reach) continue;
        // A full buffer gives up its last, farthest entry. With size 2 holding 3 and 7, a hit at 2
        // starts at slot 1, dropping the 7, then moves the 3 up and lands in slot 0. The strict
        // comparison below leaves equal distances in creation order.
        int slot = count < size ? count++ : size - 1;
        while (slot > 0 && results[slot - 1].distance > h.distance) {
            results[slot] = results[slot - 1];
            --slot;
        }
        results[slot] = ToRaycastHit(h, *colliders[at]);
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
    // Ends this close count as no line at all, which also keeps the division below away from zero.
    if (length < 1e-6f) return false;
    return Cast(from, delta / length, 0, hit, length, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    // A negative radius is taken by its size, so -2 sweeps like 2; a radius of 0 is a plain ray.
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
    // One slot is enough, since Overlap stops at the first collider that fills the buffer.
    return Overlap(ColliderShape::Sphere(center, radius), &found, 1, layerMask, triggers) == 1;
}

} // namespace engine
