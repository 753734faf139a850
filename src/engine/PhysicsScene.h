#pragma once

#include "engine/ColliderShape.h"
#include "engine/Collision.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class MonoBehaviour;
class Rigidbody;

// The physics of one client: every collider and rigidbody in creation order, the
// fixed-step simulation and the contacts it keeps between steps.
//
// After each step the contacts found are compared with the previous step's and
// the Enter, Stay and Exit messages go to every behaviour (disabled ones too, as
// the engine does) on each collider's active object and on its body's object.
// A collision contact needs a moving body against a collider without a body or
// with a kinematic one; a trigger contact needs a body on either side. A contact
// ends with an Exit when a side is disabled or deactivated; a destroyed side
// gets no Exit, and neither does the other.
class PhysicsScene {
public:
    // How close two colliders count as touching, so a body resting on the ground
    // stays in contact from one step to the next.
    static constexpr float kContactOffset = 0.01f;

    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;

    static PhysicsScene& Current();

    const std::vector<Collider*>& colliders() const { return colliderList; }

    void Add(Collider& c) { colliderList.push_back(&c); }
    void Remove(Collider& c);
    void Add(Rigidbody& b) { bodyList.push_back(&b); }
    void Remove(Rigidbody& b);

    // One fixed step: bodies move, are pushed out of what they sank into, and
    // the contact messages are delivered.
    void Simulate(float dt);

private:
    struct Entry {
        Collider* collider;
        Rigidbody* body;
        ColliderShape shape;
        Bounds bounds;
    };
    struct Pair {
        uint64_t key; // both instance ids, lower first
        Ref<Collider> self; // the side with the body (for a collision, the moving one)
        Ref<Collider> other;
        bool trigger;
        ColliderShape::Contact contact; // normal towards self
        Vector3 relativeVelocity;       // other's velocity less self's
    };
    enum class Stage { Enter, Stay, Exit };
    struct Message {
        Stage stage;
        Pair pair;
    };

    void CollectEntries();
    void FindContacts();
    void RefreshBody(const Rigidbody& body);
    void CompareContacts();
    void Deliver(const Message& m);
    void SendCollision(const Ref<Collider>& receiver, const Ref<Collider>& other, Stage stage, const Pair& pair,
                       bool flip);
    void SendTrigger(const Ref<Collider>& receiver, const Ref<Collider>& other, Stage stage);
    // Calls `call` on every behaviour of the receiver's object and of its body's
    // object, while both colliders live.
    template <class F> void SendTo(const Ref<Collider>& receiver, const Ref<Collider>& other, F&& call);
    static uint64_t KeyOf(const Collider& x, const Collider& y);

    std::vector<Collider*> colliderList;
    std::vector<Rigidbody*> bodyList;
    // Kept between steps so a step allocates nothing once warm.
    std::vector<Entry> entries;
    std::vector<Pair> contacts, previousContacts;
    std::vector<Message> messages;
    Collision scratchCollision;
    std::vector<Ref<MonoBehaviour>> receivers;
};

} // namespace engine
