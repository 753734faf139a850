/*
 * Stores only local values and derives world ones by recursing up the parent chain. World setters
 * convert back through the parent and bump `changes`, as does a change of parent. Reparenting also
 * keeps the children lists, the scene membership and the active state in step.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

Vector3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPos) : localPos;
}

void Transform::SetPosition(Vector3 p) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(p) : p;
    ++changes;
}

Quaternion Transform::rotation() const {
    return parentTransform ? (parentTransform->rotation() * localRot).normalized() : localRot;
}

void Transform::SetRotation(Quaternion q) {
    localRot = parentTransform ? (Quaternion::Inverse(parentTransform->rotation()) * q).normalized() : q.normalized();
    ++changes;
}

// Multiplies scales axis by axis and leaves rotations out, so under rotated, unevenly scaled
// parents it is only an approximation.
Vector3 Transform::lossyScale() const {
    return parentTransform ? Vector3::Scale(parentTransform->lossyScale(), localScl) : localScl;
}

// Scales, rotates, then moves, and hands the result to the parent. With position (1, 0, 0), scale
// 2 and no rotation, (3, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRot * Vector3::Scale(localScl, local) + localPos;
    return parentTransform ? parentTransform->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost parent first: 7 - 1 = 6, then 6 / 2 = 3. An
// axis with zero scale has no inverse and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(localRot) * (p - localPos);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScl.x), safeDiv(unrotated.y, localScl.y), safeDiv(unrotated.z, localScl.z)};
}

void Transform::LookAt(Vector3 worldPoint, Vector3 upDir) {
    Vector3 dir = worldPoint - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir, upDir));
}

void Transform::DetachFromParent() {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentTransform = nullptr;
    ++changes;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this) return;
    // IsChildOf climbs through all ancestors; a cycle would make that walk and the recursive
    // getters endless.
    if (newParent && newParent->IsChildOf(*this)) return; // no cycles
    // World pose and active state must be read before detaching, while the old parent still
    // counts. World scale is not preserved.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    bool wasActive = gameObject().activeInHierarchy();
    DetachFromParent();
    parentTransform = newParent;
    ++changes;
    if (newParent) {
        newParent->children.push_back(this);
        gameObject().sceneIndex = newParent->gameObject().sceneIndex;
        gameObject().dontDestroyOnLoad = newParent->gameObject().dontDestroyOnLoad;
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Handlers run last, once the hierarchy and pose are final, and only when the active state
    // really flipped.
    gameObject().RefreshActiveInTree();
    gameObject().world().ParentChanged();
    bool nowActive = gameObject().activeInHierarchy();
    if (wasActive && !nowActive) gameObject().RunDisableHandlers();
    if (!wasActive && nowActive) gameObject().RunEnableHandlers();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[index];
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children)
        if (c->gameObject().name() == childName) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return *t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& s = parentTransform->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& s = parentTransform->children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after removal, so the index refers to the list without this child: moving A in [A,
    // B, C] to 5 clamps to 2 and gives [B, C, A]. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parentTransform) SetSiblingIndex(parentTransform->childCount());
}

} // namespace engine
