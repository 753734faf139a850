/*
 * Builds the tree top-down over an array of slots. Build pads the members' boxes, then Fill
 * reorders `order` in place so that each node covers a contiguous run, halving runs until they fit
 * a leaf. Slots are final only after that, so the member-to-slot map is written last.
 */
#include "engine/BoundsTree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kLeafSize = 4;

float At(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vector3 Lower(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Upper(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

} // namespace

Bounds BoundsTree::Padded(const Bounds& b) {
    float far = std::max({std::fabs(b.center.x) + b.extents.x, std::fabs(b.center.y) + b.extents.y,
                          std::fabs(b.center.z) + b.extents.z});
    // The pad grows with the farthest coordinate, as float rounding does: 0.002 at 100 units out,
    // 0.011 at 1000.
    float pad = 1e-3f + 1e-5f * far;
    return {b.center, b.extents + Vector3{pad, pad, pad}};
}

void BoundsTree::Clear() {
    nodes.clear();
    order.clear();
    // Entries stay but read -1, so Holds answers false for every member.
    std::fill(slotOf.begin(), slotOf.end(), -1);
}

void BoundsTree::Build(const std::vector<Bounds>& boxes, const std::vector<int>& members) {
    nodes.clear();
    order = members;
    slotOf.assign(boxes.size(), -1);
    if (members.empty()) return;
    padded.resize(boxes.size());
    for (int m : members) padded[static_cast<size_t>(m)] = Padded(boxes[static_cast<size_t>(m)]);
    nodes.reserve(2 * members.size() / kLeafSize + 2);
    nodes.emplace_back();
    Fill(0, 0, static_cast<int>(order.size()));
    for (size_t s = 0; s < order.size(); ++s) slotOf[static_cast<size_t>(order[s])] = static_cast<int>(s);
}

void BoundsTree::Fill(int index, int from, int to) {
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f}, clo = lo, chi = hi;
    for (int s = from; s < to; ++s) {
        const Bounds& b = padded[static_cast<size_t>(order[static_cast<size_t>(s)])];
        lo = Lower(lo, b.min());
        hi = Upper(hi, b.max());
        clo = Lower(clo, b.center);
        chi = Upper(chi, b.center);
    }
    // Nodes are reached by index each time, since emplace_back below may move the vector's
    // storage.
    nodes[static_cast<size_t>(index)].lo = lo;
    nodes[static_cast<size_t>(index)].hi = hi;
    if (to - from <= kLeafSize) {
        nodes[static_cast<size_t>(index)].first = from;
        nodes[static_cast<size_t>(index)].count = to - from;
        return;
    }
    // Halves along the axis the centres spread most on.
    Vector3 spread = chi - clo;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Splitting by count, not position, ends the recursion even when all centres coincide: five
    // members become two and three.
    int mid = from + (to - from) / 2;
    std::nth_element(order.begin() + from, order.begin() + mid, order.begin() + to, [&](int a, int b) {
        return At(padded[static_cast<size_t>(a)].center, axis) < At(padded[static_cast<size_t>(b)].center, axis);
    });
    // Both children are appended before either is filled, because a node stores just the first
    // child's index and the second must follow it.
    int first = static_cast<int>(nodes.size());
    nodes.emplace_back();
    nodes.emplace_back();
    nodes[static_cast<size_t>(index)].first = first;
    nodes[static_cast<size_t>(index)].count = 0;
    Fill(first, from, mid);
    Fill(first + 1, mid, to);
}

} // namespace engine
