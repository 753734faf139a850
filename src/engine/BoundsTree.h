#pragma once

#include "engine/Bounds.h"
#include "engine/Vector3.h"

#include <utility>
#include <vector>

namespace engine {

// A bounding-volume tree over boxes named by index, for the physics broad
// phase. Built once over the boxes that hold still; a member that starts
// moving is dropped from its leaf (the leaf's box stays as large as it was,
// which only costs a test) until the next build.
class BoundsTree {
public:
    // Every box is grown a little, so a surface lying exactly on a box's side
    // is never lost to rounding.
    static Bounds Padded(const Bounds& b);

    void Build(const std::vector<Bounds>& boxes, const std::vector<int>& members);
    void Clear();
    bool empty() const { return nodes.empty(); }
    bool Holds(int member) const {
        return member >= 0 && static_cast<size_t>(member) < slotOf.size() && slotOf[static_cast<size_t>(member)] >= 0;
    }
    // Takes a member out until the next build.
    void Drop(int member) {
        if (!Holds(member)) return;
        order[static_cast<size_t>(slotOf[static_cast<size_t>(member)])] = -1;
        slotOf[static_cast<size_t>(member)] = -1;
    }

    // Calls visit(index) for each member whose box the ray (unit direction)
    // meets within `reach`, the box grown by `inflate`. `reach` may shrink
    // while the walk goes on: visit returns the new reach.
    template <class Visit> void Ray(Vector3 origin, Vector3 direction, float reach, float inflate, Visit&& visit) const;
    // Calls visit(index) for each member whose box meets `box`.
    template <class Visit> void Overlap(const Bounds& box, Visit&& visit) const;

private:
    struct Node {
        Vector3 lo, hi;
        int first = 0; // a leaf: its first slot in `order`; else its first child (the second follows)
        int count = 0; // members of a leaf; 0 for an inner node
    };

    void Fill(int index, int from, int to);
    static bool Entry(const Node& n, Vector3 origin, Vector3 inverse, float inflate, float reach, float& t);

    std::vector<Node> nodes;
    std::vector<int> order;  // members by slot, -1 once dropped
    std::vector<int> slotOf; // slot by member index
    std::vector<Bounds> padded; // by member index, while building
    mutable std::vector<int> stack;
};

inline bool BoundsTree::Entry(const Node& n, Vector3 o, Vector3 inv, float inflate, float reach, float& t) {
    float enter = 0, exit = reach;
    const float lo[3] = {n.lo.x - inflate, n.lo.y - inflate, n.lo.z - inflate};
    const float hi[3] = {n.hi.x + inflate, n.hi.y + inflate, n.hi.z + inflate};
    const float org[3] = {o.x, o.y, o.z};
    const float iv[3] = {inv.x, inv.y, inv.z};
    for (int i = 0; i < 3; ++i) {
        if (iv[i] == 0) { // along the slab: inside it or never
            if (org[i] < lo[i] || org[i] > hi[i]) return false;
            continue;
        }
        float t0 = (lo[i] - org[i]) * iv[i], t1 = (hi[i] - org[i]) * iv[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) enter = t0;
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    t = enter;
    return true;
}

template <class Visit>
void BoundsTree::Ray(Vector3 origin, Vector3 direction, float reach, float inflate, Visit&& visit) const {
    if (nodes.empty()) return;
    // A direction too close to parallel to an axis is taken as parallel, with
    // the slab check on the origin; the padding covers what that drops.
    auto inverse = [](float d) { return d > 1e-12f || d < -1e-12f ? 1.0f / d : 0.0f; };
    Vector3 inv{inverse(direction.x), inverse(direction.y), inverse(direction.z)};
    stack.clear();
    stack.push_back(0);
    float t = 0;
    while (!stack.empty()) {
        const Node& n = nodes[static_cast<size_t>(stack.back())];
        stack.pop_back();
        if (!Entry(n, origin, inv, inflate, reach, t)) continue;
        if (n.count == 0) {
            stack.push_back(n.first + 1);
            stack.push_back(n.first);
            continue;
        }
        for (int s = n.first; s < n.first + n.count; ++s)
            if (int member = order[static_cast<size_t>(s)]; member >= 0) reach = visit(member);
    }
}

template <class Visit> void BoundsTree::Overlap(const Bounds& box, Visit&& visit) const {
    if (nodes.empty()) return;
    Vector3 lo = box.min(), hi = box.max();
    stack.clear();
    stack.push_back(0);
    while (!stack.empty()) {
        const Node& n = nodes[static_cast<size_t>(stack.back())];
        stack.pop_back();
        if (lo.x > n.hi.x || hi.x < n.lo.x || lo.y > n.hi.y || hi.y < n.lo.y || lo.z > n.hi.z || hi.z < n.lo.z)
            continue;
        if (n.count == 0) {
            stack.push_back(n.first + 1);
            stack.push_back(n.first);
            continue;
        }
        for (int s = n.first; s < n.first + n.count; ++s)
            if (int member = order[static_cast<size_t>(s)]; member >= 0) visit(member);
    }
}

} // namespace engine
