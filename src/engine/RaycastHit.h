#pragma once

#include "engine/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray or a swept sphere met first.
struct RaycastHit {
    Vector3 point;          // on the collider's surface
    Vector3 normal;         // out of the surface there
    float distance = 0;     // along the ray (for a swept sphere: how far its centre went)
    Collider* collider = nullptr;

    GameObject* gameObject() const; // the collider's object
    // The collider's body's transform when it has a body, else its own.
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

} // namespace engine
