#include "engine/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kParallel = 1e-12f;

float At(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = Vector3::Dot(ab, ab);
    if (len2 < kParallel) return a;
    return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Closest points of two segments (p1-q1 and p2-q2).
void ClosestSegmentPoints(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kParallel && e <= kParallel) {
    } else if (a <= kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

inline Vector3 ToLocal(const ColliderShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

inline Vector3 FromLocal(const ColliderShape& box, Vector3 l) {
    return box.center + box.axes[0] * l.x + box.axes[1] * l.y + box.axes[2] * l.z;
}

// Signed distance of p to a box, with the surface point nearest to p and the
// outward normal there (for a point inside: the face it is least deep behind).
float BoxDistance(const ColliderShape& box, Vector3 p, Vector3& surface, Vector3& normal) {
    Vector3 l = ToLocal(box, p);
    Vector3 h = box.halfExtents;
    Vector3 clamped{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
    if (!(clamped == l)) {
        surface = FromLocal(box, clamped);
        Vector3 out = p - surface;
        float d = out.magnitude();
        if (d > 0) {
            normal = out / d;
            return d;
        }
        // Outside only by the local rounding: on the face, whose normal the face test gives.
    }
    int face = 0;
    float best = -1e30f;
    for (int i = 0; i < 3; ++i) {
        float q = std::fabs(At(l, i)) - At(h, i);
        if (q > best) {
            best = q;
            face = i;
        }
    }
    normal = box.axes[face] * (At(l, face) < 0 ? -1.0f : 1.0f);
    surface = p - normal * best;
    return best;
}

// Ray against a box by its slabs. A ray that starts inside finds no entry.
bool RayBox(const ColliderShape& box, Vector3 origin, Vector3 dir, float maxDistance, ColliderShape::Hit& hit) {
    Vector3 o = ToLocal(box, origin);
    Vector3 d{Vector3::Dot(dir, box.axes[0]), Vector3::Dot(dir, box.axes[1]), Vector3::Dot(dir, box.axes[2])};
    float enter = -1e30f, exit = 1e30f;
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        float oi = At(o, i), di = At(d, i), hi = At(box.halfExtents, i);
        if (std::fabs(di) < kParallel) {
            if (oi < -hi || oi > hi) return false;
            continue;
        }
        float t0 = (-hi - oi) / di, t1 = (hi - oi) / di;
        float sign = -1; // entering through the -axis face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
    hit.distance = enter;
    hit.point = origin + dir * enter;
    hit.normal = box.axes[enterAxis] * enterSign;
    return true;
}

bool RaySphere(Vector3 center, float r, Vector3 origin, Vector3 dir, float maxDistance, ColliderShape::Hit& hit) {
    Vector3 m = origin - center;
    float b = Vector3::Dot(m, dir);
    float c = Vector3::Dot(m, m) - r * r;
    if (c < 0 || b > 0) return false;
    // From the ray's nearest approach, not b * b - c: far away that difference
    // of two large squares loses every digit a small sphere needs.
    Vector3 across = m - dir * b;
    float disc = r * r - Vector3::Dot(across, across);
    if (disc < 0) return false;
    float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = (hit.point - center).normalized();
    return true;
}

// Ray against a segment grown by r (the origin is known to be outside).
bool RayRounded(Vector3 a, Vector3 b, float r, Vector3 origin, Vector3 dir, float maxDistance,
                ColliderShape::Hit& hit) {
    bool found = false;
    ColliderShape::Hit candidate;
    for (Vector3 end : {a, b}) {
        if (RaySphere(end, r, origin, dir, maxDistance, candidate)) {
            hit = candidate;
            maxDistance = candidate.distance;
            found = true;
        }
    }
    Vector3 ab = b - a;
    float length = ab.magnitude();
    if (length < 1e-6f) return found;
    Vector3 u = ab / length;
    Vector3 m = origin - a;
    float md = Vector3::Dot(m, u), dd = Vector3::Dot(dir, u);
    Vector3 mp = m - u * md, dp = dir - u * dd;
    float qa = Vector3::Dot(dp, dp), qb = Vector3::Dot(mp, dp), qc = Vector3::Dot(mp, mp) - r * r;
    if (qa < kParallel || qc < 0) return found; // along the axis, or beside the body: only the ends count
    // Measured from the nearest approach across the axis, as for a sphere.
    float nearest = -qb / qa;
    Vector3 closest = mp + dp * nearest;
    float disc = r * r - Vector3::Dot(closest, closest);
    if (disc < 0) return found;
    float t = nearest - std::sqrt(disc / qa);
    float s = md + dd * t;
    if (t < 0 || t > maxDistance || s < 0 || s > length) return found;
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = (mp + dp * t).normalized();
    return true;
}

// Ray against the box grown by r: the union of the box stretched by r along
// each axis and a capsule round each edge (whose ends cover the corners).
bool RayRoundedBox(const ColliderShape& box, float r, Vector3 origin, Vector3 dir, float maxDistance,
                   ColliderShape::Hit& hit) {
    bool found = false;
    ColliderShape::Hit candidate;
    for (int i = 0; i < 3; ++i) {
        ColliderShape slab = box;
        slab.halfExtents = box.halfExtents + Vector3{i == 0 ? r : 0, i == 1 ? r : 0, i == 2 ? r : 0};
        if (RayBox(slab, origin, dir, maxDistance, candidate)) {
            hit = candidate;
            maxDistance = candidate.distance;
            found = true;
        }
    }
    const Vector3& h = box.halfExtents;
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        Vector3 along = box.axes[axis] * At(h, axis);
        for (float su : {-1.0f, 1.0f}) {
            for (float sv : {-1.0f, 1.0f}) {
                Vector3 mid = box.center + box.axes[u] * (su * At(h, u)) + box.axes[v] * (sv * At(h, v));
                if (RayRounded(mid - along, mid + along, r, origin, dir, maxDistance, candidate)) {
                    hit = candidate;
                    maxDistance = candidate.distance;
                    found = true;
                }
            }
        }
    }
    return found;
}

// BoxDistance's value alone, by the same operations, for the search's probes.
inline float BoxSignedDistance(const ColliderShape& box, Vector3 p) {
    Vector3 l = ToLocal(box, p);
    Vector3 h = box.halfExtents;
    Vector3 clamped{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
    if (!(clamped == l)) {
        const float d = (p - FromLocal(box, clamped)).magnitude();
        if (d > 0) return d;
    }
    float best = -1e30f;
    for (int i = 0; i < 3; ++i) best = std::max(best, std::fabs(At(l, i)) - At(h, i));
    return best;
}

constexpr int kSearchSteps = 40;

// Where the search ends when no probe lies farther than the one after it:
// every step keeps the lower part, so the end does not depend on the shapes.
struct FixedEnd {
    float t = 0;
    bool ordered = true; // the probes of each step come in order
};
constexpr FixedEnd SearchEndNearStart() {
    float lo = 0, hi = 1;
    bool ordered = true;
    for (int i = 0; i < kSearchSteps; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        ordered = ordered && m1 < m2;
        hi = m2;
    }
    return {(lo + hi) * 0.5f, ordered};
}
constexpr FixedEnd kNearStart = SearchEndNearStart();
static_assert(kNearStart.ordered);

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether the search along a-b never has a choice to make: a segment rising
// straight up against a box turned only about the vertical, from a point not
// below the box. Each probe's local x and z are then the same numbers, its local
// y only grows, and the distance it computes (in float too) never falls from one
// probe to the next: beside the box the height's rounding is lost in the
// horizontal gap, and above it the vertical gap only grows. So every step keeps
// the lower part.
bool SearchHasNoChoice(const ColliderShape& box, Vector3 a, Vector3 b) {
    const Vector3* ax = box.axes;
    if (a.x != b.x || a.z != b.z || !(b.y > a.y)) return false;
    if (ax[1].x != 0 || ax[1].y != 1 || ax[1].z != 0 || ax[0].y != 0 || ax[2].y != 0) return false;
    if (!Finite(a) || !Finite(b) || !Finite(box.center) || !Finite(ax[0]) || !Finite(ax[2]) ||
        !Finite(box.halfExtents))
        return false;
    const Vector3 l = ToLocal(box, a), h = box.halfExtents;
    const Vector3 clamped{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
    // Over the top face: above it in local y, every probe is outside, and the
    // start is then not below the face's rounded height (the nearest float to
    // it) either, so the vertical gap only grows.
    if (clamped.x == l.x && clamped.z == l.z) return l.y > h.y;
    if (l.y < -h.y) return false; // starts below the box: the distance falls first
    // Beside the box. Beside a face, or just over its top edge, a probe's vertical
    // gap is rounding alone, no larger than `noise`; it leaves the squared
    // distance as it is when that much is lost against the horizontal gap.
    const Vector3 surface = FromLocal(box, clamped);
    const float ox = a.x - surface.x, oz = a.z - surface.z;
    const float x2 = ox * ox, z2 = oz * oz;
    constexpr float kUnit = 0x1p-24f;
    const float noise = 8 * kUnit * (std::fabs(a.y) + std::fabs(b.y) + std::fabs(box.center.y) + 2 * h.y);
    return (x2 + noise * noise) + z2 == x2 + z2;
}

// The point of segment a-b deepest in (or nearest to) the box; the signed
// distance is convex along the segment, so a ternary search finds it.
Vector3 DeepestOnSegment(const ColliderShape& box, Vector3 a, Vector3 b) {
    if ((b - a).sqrMagnitude() < kParallel) return a;
    // A body standing on or beside a box: the search's own end, without its probes.
    if (SearchHasNoChoice(box, a, b)) return Vector3::LerpUnclamped(a, b, kNearStart.t);
    float lo = 0, hi = 1;
    for (int i = 0; i < kSearchSteps; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (BoxSignedDistance(box, Vector3::LerpUnclamped(a, b, m1)) <=
            BoxSignedDistance(box, Vector3::LerpUnclamped(a, b, m2)))
            hi = m2;
        else
            lo = m1;
    }
    return Vector3::LerpUnclamped(a, b, (lo + hi) * 0.5f);
}

bool RoundedTouchesRounded(const ColliderShape& s1, const ColliderShape& s2, float margin, ColliderShape::Contact& c) {
    Vector3 p1, p2;
    ClosestSegmentPoints(s1.a, s1.b, s2.a, s2.b, p1, p2);
    Vector3 d = p1 - p2;
    float dist = d.magnitude();
    float separation = dist - s1.radius - s2.radius;
    if (separation > margin) return false;
    c.normal = dist > 1e-6f ? d / dist : Vector3::up(); // centres at one point: any way out will do
    c.separation = separation;
    c.point = ((p1 - c.normal * s1.radius) + (p2 + c.normal * s2.radius)) * 0.5f;
    return true;
}

bool RoundedTouchesBox(const ColliderShape& rounded, const ColliderShape& box, float margin,
                       ColliderShape::Contact& c) {
    Vector3 p = DeepestOnSegment(box, rounded.a, rounded.b);
    Vector3 surface, normal;
    float separation = BoxDistance(box, p, surface, normal) - rounded.radius;
    if (separation > margin) return false;
    c.normal = normal;
    c.separation = separation;
    c.point = ((p - normal * rounded.radius) + surface) * 0.5f;
    return true;
}

// Separating axes of two boxes; the axis of least overlap gives the normal.
bool BoxTouchesBox(const ColliderShape& A, const ColliderShape& B, float margin, ColliderShape::Contact& c) {
    Vector3 d = B.center - A.center;
    float bestOverlap = 1e30f;
    Vector3 bestAxis;
    auto project = [](const ColliderShape& box, Vector3 axis) {
        return box.halfExtents.x * std::fabs(Vector3::Dot(box.axes[0], axis)) +
               box.halfExtents.y * std::fabs(Vector3::Dot(box.axes[1], axis)) +
               box.halfExtents.z * std::fabs(Vector3::Dot(box.axes[2], axis));
    };
    auto test = [&](Vector3 axis, float bias) {
        float overlap = project(A, axis) + project(B, axis) - std::fabs(Vector3::Dot(d, axis));
        if (overlap < -margin) return false;
        if (overlap + bias < bestOverlap) {
            bestOverlap = overlap + bias;
            bestAxis = Vector3::Dot(d, axis) > 0 ? -axis : axis; // from B towards A
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(A.axes[i], 0) || !test(B.axes[i], 0)) return false;
    // Edge axes win only when clearly shallower, so a box resting on a face keeps that face's normal.
    constexpr float edgeBias = 1e-4f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Vector3 axis = Vector3::Cross(A.axes[i], B.axes[j]);
            float len = axis.magnitude();
            if (len > 1e-4f && !test(axis / len, edgeBias)) return false;
        }
    }
    c.normal = bestAxis;
    c.separation = -bestOverlap;
    // A's corner (or face centre, on a tie) farthest into B, moved halfway out along the normal.
    Vector3 corner = A.center;
    for (int i = 0; i < 3; ++i) {
        float along = Vector3::Dot(A.axes[i], bestAxis);
        float sign = std::fabs(along) < 1e-4f ? 0.0f : (along > 0 ? -1.0f : 1.0f);
        corner += A.axes[i] * (sign * At(A.halfExtents, i));
    }
    c.point = corner + bestAxis * (bestOverlap * 0.5f);
    return true;
}

} // namespace

ColliderShape ColliderShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    // The rotation matrix's columns, cheaper than turning each unit axis.
    const Quaternion& q = rotation;
    s.axes[0] = {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)};
    s.axes[1] = {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x)};
    s.axes[2] = {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)};
    s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return s;
}

ColliderShape ColliderShape::Sphere(Vector3 center, float radius) { return Capsule(center, center, radius); }

ColliderShape ColliderShape::Capsule(Vector3 a, Vector3 b, float radius) {
    ColliderShape s;
    s.kind = Kind::Rounded;
    s.center = (a + b) * 0.5f;
    s.a = a;
    s.b = b;
    s.radius = std::fabs(radius);
    return s;
}

Bounds ColliderShape::bounds() const {
    if (kind == Kind::Box) {
        Vector3 e;
        for (int i = 0; i < 3; ++i) {
            float h = At(halfExtents, i);
            e += Vector3{std::fabs(axes[i].x), std::fabs(axes[i].y), std::fabs(axes[i].z)} * h;
        }
        return {center, e};
    }
    Vector3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    Vector3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    Vector3 r{radius, radius, radius};
    return Bounds::FromMinMax(lo - r, hi + r);
}

Vector3 ColliderShape::ClosestPoint(Vector3 p) const {
    if (kind == Kind::Box) {
        Vector3 l = ToLocal(*this, p);
        Vector3 h = halfExtents;
        return FromLocal(*this, {std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)});
    }
    Vector3 onSegment = ClosestOnSegment(p, a, b);
    Vector3 out = p - onSegment;
    float d = out.magnitude();
    return d <= radius ? p : onSegment + out * (radius / d);
}

float ColliderShape::SignedDistance(Vector3 p) const {
    if (kind == Kind::Box) {
        Vector3 surface, normal;
        return BoxDistance(*this, p, surface, normal);
    }
    return (p - ClosestOnSegment(p, a, b)).magnitude() - radius;
}

bool ColliderShape::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float inflate, Hit& hit) const {
    // Most rays pass most shapes: a bounding-sphere test turns them away cheaply.
    float reach = inflate + (kind == Kind::Box ? halfExtents.magnitude() : (b - a).magnitude() * 0.5f + radius);
    Vector3 toCenter = center - origin;
    float along = Vector3::Dot(toCenter, direction);
    if (along < -reach || along - reach > maxDistance) return false;
    if (toCenter.sqrMagnitude() - along * along > reach * reach) return false;
    if (kind == Kind::Rounded) {
        float r = radius + inflate;
        if ((origin - ClosestOnSegment(origin, a, b)).magnitude() < r) return false;
        if (!RayRounded(a, b, r, origin, direction, maxDistance, hit)) return false;
        hit.point -= hit.normal * inflate;
        return true;
    }
    if (inflate <= 0) return RayBox(*this, origin, direction, maxDistance, hit);
    if (SignedDistance(origin) < inflate) return false;
    if (!RayRoundedBox(*this, inflate, origin, direction, maxDistance, hit)) return false;
    Vector3 sweptCenter = origin + direction * hit.distance;
    hit.point = ClosestPoint(sweptCenter);
    Vector3 out = sweptCenter - hit.point;
    if (out.sqrMagnitude() > 1e-12f) hit.normal = out.normalized();
    return true;
}

bool ColliderShape::Touch(const ColliderShape& first, const ColliderShape& second, float margin, Contact& contact) {
    if (first.kind == Kind::Rounded && second.kind == Kind::Rounded)
        return RoundedTouchesRounded(first, second, margin, contact);
    if (first.kind == Kind::Box && second.kind == Kind::Box) return BoxTouchesBox(first, second, margin, contact);
    if (first.kind == Kind::Rounded) return RoundedTouchesBox(first, second, margin, contact);
    if (!RoundedTouchesBox(second, first, margin, contact)) return false;
    contact.normal = -contact.normal;
    return true;
}

} // namespace engine
