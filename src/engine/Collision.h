#pragma once

#include "engine/ContactPoint.h"
#include "engine/Vector3.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A contact as one side's OnCollision messages see it: everything is about the
// other collider. Valid for the call only. An exit carries no contact points.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // its body, if it has one
    Vector3 relativeVelocity;       // the other's velocity less ours when they met
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const; // the other collider's object
    // The other's body's transform when it has a body, else its collider's.
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const { return contacts.at(index); }
};

} // namespace engine
