#pragma once

#include "engine/Bounds.h"
#include "engine/ColliderShape.h"
#include "engine/Component.h"
#include "engine/Vector3.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class PhysicsScene;
class Rigidbody;

// Base of every shape physics queries and contacts see. A collider counts while
// it is enabled and its object is active; it is listed in its world's physics
// scene from construction to destruction, so queries never walk the objects.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value) { isEnabled = value; }
    bool isActiveAndEnabled() const;

    // The rigidbody on this object or the nearest parent; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    Bounds bounds() const { return WorldShape().bounds(); }
    // The point of the collider nearest to `position`; `position` itself when inside.
    Vector3 ClosestPoint(Vector3 position) const { return WorldShape().ClosestPoint(position); }

    virtual ColliderShape WorldShape() const = 0;

    // The bytes of the fields WorldShape reads besides the transform; the
    // physics keeps the shape it made until these or a transform change.
    // nullptr: never kept.
    const void* shapeFields() const { return fieldsAt; }
    std::size_t shapeFieldsSize() const { return fieldsSize; }

protected:
    Collider();
    // Called by a shape's constructor: its fields, declared one after the other.
    void WatchFields(const void* from, const void* end) {
        fieldsAt = from;
        fieldsSize = static_cast<std::size_t>(static_cast<const char*>(end) - static_cast<const char*>(from));
    }

private:
    PhysicsScene* scene;
    bool isEnabled = true;
    const void* fieldsAt = nullptr;
    std::size_t fieldsSize = 0;
    // attachedRigidbody as last found, good while the world's body epoch is unchanged.
    mutable Rigidbody* cachedBody = nullptr;
    mutable uint64_t cachedBodyEpoch = 0;
};

} // namespace engine
