#pragma once

#include "engine/Quaternion.h"
#include "engine/QueryTriggerInteraction.h"
#include "engine/RaycastHit.h"
#include "engine/Vector3.h"

#include <limits>

namespace engine {

class Collider;

// Queries against the colliders of the current world, and its physics settings.
// A layer mask has bit (1 << layer) set for every layer it takes in; by default
// every layer but "Ignore Raycast". Disabled colliders and inactive objects are
// never seen; triggers are unless the query or queriesHitTriggers() says not.
// Nothing here allocates.
//
// A ray, line or swept sphere that starts inside a collider ignores that
// collider: it is blocked only by a surface it crosses on the way in.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest `size` hits, one per collider, nearest first; returns how many were stored.
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, RaycastHit* results, int size,
                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether the segment enters a collider, both ends included.
    static bool Linecast(Vector3 from, Vector3 to, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 from, Vector3 to, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first collider a sphere meets sweeping along the ray; hit.distance is
    // how far its centre went, hit.point lies on the collider.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere or box, in creation order, at most
    // `size` of them; returns how many were stored.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int size,
                                     int layerMask = DefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Collider** results, int size,
                                  Quaternion orientation = Quaternion::identity(),
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace engine
