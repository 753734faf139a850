/*
 * Keeps a box as centre and half size and derives its corners on demand, so both tests compare
 * freshly computed minimum and maximum corners.
 */
#pragma once

#include "engine/Vector3.h"

namespace engine {

// An axis-aligned box in world space, as colliders report their extent.
struct Bounds {
    Vector3 center;
    Vector3 extents; // half the size

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that merely share a face still intersect, as the comparisons include equality: x
    // ranges 0..1 and 1..2 meet at 1.
    bool Intersects(const Bounds& o) const {
        Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    }
};

} // namespace engine
