#pragma once

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

// Position, rotation and scale of a game object relative to its parent, and the
// sibling order of its children.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(Vector3 p) {
        localPos = p;
        ++changes;
    }
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(Quaternion q) {
        localRot = q.normalized();
        ++changes;
    }
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(Vector3 s) {
        localScl = s;
        ++changes;
    }
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRot = Quaternion::Euler(e);
        ++changes;
    }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    // Turns by Euler degrees about the world axes.
    void RotateWorld(Vector3 eulerDegrees) { SetRotation(Quaternion::Euler(eulerDegrees) * rotation()); }
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

    Transform* parent() const { return parentTransform; }
    // Keeps the world position and rotation unless `worldPositionStays` is false.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& childName) const; // direct children only
    Transform& root();
    bool IsChildOf(const Transform& other) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    const std::vector<Transform*>& Children() const { return children; }

    // Counts every change of the local position, rotation, scale or parent, so
    // the physics can tell a cached world shape went stale by walking up the chain.
    std::uint64_t version() const { return changes; }

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::one();
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    std::uint64_t changes = 0;
};

} // namespace engine
