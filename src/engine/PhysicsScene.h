#pragma once

#include "engine/BoundsTree.h"
#include "engine/ColliderShape.h"
#include "engine/Collision.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class MonoBehaviour;
class Rigidbody;
class Transform;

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

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& b) { bodyList.push_back(&b); }
    void Remove(Rigidbody& b);

    // One fixed step: bodies move, are pushed out of what they sank into, and
    // the contact messages are delivered.
    void Simulate(float dt);

    // The broad phase of the queries. Refresh brings every collider's world
    // shape up to date (computing again only those whose transform chain or
    // shape fields changed); the shapes and the candidates are then by index
    // into colliders(), valid until a collider is added or removed.
    void Refresh();
    const ColliderShape& ShapeOf(size_t index) const { return cache[index].shape; }
    const Bounds& BoundsOf(size_t index) const { return cache[index].bounds; }
    // visit(index) for every collider the ray (unit direction) may meet within
    // `reach`, grown by `inflate`, in no particular order; visit returns the
    // reach still wanted.
    template <class Visit> void RayCandidates(Vector3 origin, Vector3 direction, float reach, float inflate,
                                              Visit&& visit) const {
        for (int i : loose) reach = visit(i);
        tree.Ray(origin, direction, reach, inflate, visit);
    }
    // visit(index) for every collider whose bounds may meet `box`, in no particular order.
    template <class Visit> void OverlapCandidates(const Bounds& box, Visit&& visit) const {
        for (int i : loose) visit(i);
        tree.Overlap(box, visit);
    }

private:
    // A collider's world shape and what it was made from: its transform chain
    // with each one's version, and its shape fields. What every query reads
    // first sits together in Check, one cache line per collider.
    static constexpr int kChain = 8; // deeper transforms are never kept
    struct Check {
        const Transform* self = nullptr;
        const unsigned char* fieldsAt = nullptr; // the collider's own
        uint64_t version = 0;                    // of self
        std::array<uint32_t, 6> fields{};
        uint8_t fieldWords = 0;
        int8_t depth = -1;   // of the chain, -1 when not kept
        bool moving = false; // changed since it was first made: kept out of the tree
        uint64_t madeAtStep = 0;
    };
    struct Cached {
        ColliderShape shape;
        Bounds bounds;
        std::array<const Transform*, kChain> chain{}; // above self
        std::array<uint64_t, kChain> versions{};
    };
    struct Entry {
        Collider* collider;
        Rigidbody* body;
        ColliderShape shape;
        Bounds bounds;
    };
    static bool Unchanged(const Check& k, const Cached& e);
    void Make(Check& k, Cached& e, const Collider& c);
    void Rebuild();
    // Entries from `from` on that may touch entry i as it stands now and that
    // FindContacts would take up, in order.
    void ContactCandidates(size_t i, size_t from);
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
    std::vector<Check> checks; // by collider index
    std::vector<Cached> cache; // by collider index
    BoundsTree tree;           // the colliders that hold still
    std::vector<int> loose;    // the others, tested one by one
    bool rebuild = false;
    uint64_t steps = 0;
    std::vector<Bounds> treeBounds;
    std::vector<int> treeMembers;
    std::vector<Rigidbody*> bodyList;
    // Kept between steps so a step allocates nothing once warm.
    std::vector<Entry> entries;
    std::vector<int> entryOf;      // by collider index, -1 when not in this step
    // The entries with a body, with their bounds' corners, read together for every body each step.
    struct BodyEntry {
        Vector3 lo, hi;
        const Rigidbody* body;
        size_t entry;
        bool trigger;   // the collider's
        bool kinematic; // the body's
    };
    std::vector<BodyEntry> bodyEntries;
    std::vector<size_t> bodiesMet; // into bodyEntries: the triggers and the kinematic bodies
    std::vector<size_t> looseStatics; // entries without a body whose colliders are loose
    // The entries without a body near the body being taken, whose bounds meet the
    // box nearbyLo-nearbyHi: its reach grown by kNearbyMargin.
    static constexpr float kNearbyMargin = 0.25f;
    std::vector<size_t> nearby;
    size_t nearbyOwner = SIZE_MAX;
    Vector3 nearbyLo, nearbyHi;
    std::vector<size_t> candidates, bodyCandidates;
    std::vector<Pair> contacts, previousContacts;
    std::vector<Message> messages;
    Collision scratchCollision;
    std::vector<Ref<MonoBehaviour>> receivers;
};

} // namespace engine
