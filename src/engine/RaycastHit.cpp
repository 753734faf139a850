/*
 * Derives everything about the hit from its collider; without one, each accessor returns nullptr.
 */
#include "engine/RaycastHit.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"

namespace engine {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
    // A body comes first, so hits on any of its colliders give one transform.
    if (Rigidbody* body = rigidbody()) return &body->transform();
    return collider ? &collider->transform() : nullptr;
}

} // namespace engine
