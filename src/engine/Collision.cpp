/*
 * Looks up the other side's object and transform from the stored pointers; with neither pointer
 * set, both give nullptr.
 */
#include "engine/Collision.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

Transform* Collision::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

} // namespace engine
