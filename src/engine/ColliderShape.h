#pragma once

#include "engine/Bounds.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

// A collider in world space as the narrow phase sees it: an oriented box, or a
// segment grown by a radius (a sphere when both ends meet, else a capsule).
// Every test is exact except a capsule against a box, which searches along the
// capsule's segment for its deepest point.
struct ColliderShape {
    enum class Kind { Box, Rounded };

    // Where a ray or a swept sphere first meets the shape.
    struct Hit {
        float distance = 0;
        Vector3 point;  // on the shape's surface
        Vector3 normal; // out of the shape
    };
    // How two shapes touch. The normal points from the second shape to the
    // first; the separation is negative by the depth when they overlap.
    struct Contact {
        Vector3 point;
        Vector3 normal;
        float separation = 0;
    };

    Kind kind = Kind::Rounded;
    // Box.
    Vector3 center;
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 halfExtents;
    // Rounded segment.
    Vector3 a, b;
    float radius = 0;

    static ColliderShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static ColliderShape Sphere(Vector3 center, float radius);
    static ColliderShape Capsule(Vector3 a, Vector3 b, float radius);

    Bounds bounds() const;
    // The point of the shape nearest to p; p itself when inside.
    Vector3 ClosestPoint(Vector3 p) const;
    // Distance from p to the surface, negative inside.
    float SignedDistance(Vector3 p) const;

    // First entry of a ray (unit direction) into the shape grown by `inflate`,
    // which is how a sphere of that radius sweeping along the ray meets it. A ray
    // starting inside never hits: only a surface crossed on the way in counts.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float inflate, Hit& hit) const;

    // False when the shapes are farther apart than `margin`.
    static bool Touch(const ColliderShape& first, const ColliderShape& second, float margin, Contact& contact);
};

} // namespace engine
