/*
 * Finds which colliders touch in each fixed step and tells their behaviours when a contact begins,
 * lasts or ends. Simulate moves the bodies, copies the world shapes that Refresh keeps up to date
 * into a per-step list, pushes bodies out of what they sank into, then compares the contacts with
 * the previous step's and delivers messages. Colliders that hold still sit in a tree and those
 * that changed lately in a loose list; searches must read both. checks, cache and colliderList
 * share one index, which the tree and the loose list also store, so they have to change together.
 */
#include "engine/PhysicsScene.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

Bounds Grown(const Bounds& b, float by) { return {b.center, b.extents + Vector3{by, by, by}}; }

// Steps a moved collider must hold still before it goes back into the tree.
constexpr uint64_t kSettleSteps = 50;

} // namespace

PhysicsScene& PhysicsScene::Current() { return World::CurrentStatics<PhysicsScene>(); }

// The three lists grow together so that one index serves all. The blank Check has no self, which
// is how the next Refresh knows the collider is new and asks for a rebuild.
void PhysicsScene::Add(Collider& c) {
    colliderList.push_back(&c);
    checks.emplace_back();
    cache.emplace_back();
}

// An unknown collider is ignored. Otherwise the tree and the loose list are emptied, as both store
// indices, and the next Refresh fills them again.
void PhysicsScene::Remove(Collider& c) {
    auto at = std::find(colliderList.begin(), colliderList.end(), &c);
    if (at == colliderList.end()) return;
    checks.erase(checks.begin() + (at - colliderList.begin()));
    cache.erase(cache.begin() + (at - colliderList.begin()));
    colliderList.erase(at);
    // The indices after it moved down.
    tree.Clear();
    loose.clear();
    rebuild = true;
}

// Asked of every collider before every query, so it reads only the transforms
// and the fields themselves.
inline bool PhysicsScene::Unchanged(const Check& k, const Cached& e) {
    // A depth below 1 means the shape was never kept, so it counts as changed. This test also
    // comes before self is read, which is null in a new Check.
    if (k.depth < 1 || k.self->version() != k.version) return false;
    // The fields are compared as raw 4-byte words, so no knowledge of the collider's kind is
    // needed and any change of bits counts.
    for (size_t w = 0; w < k.fieldWords; ++w) {
        uint32_t now;
        std::memcpy(&now, k.fieldsAt + 4 * w, 4);
        if (now != k.fields[w]) return false;
    }
    // Walks the parents as they are now against those recorded. If the chain got shorter, t
    // becomes null and differs from the recorded pointer, so the test ends before t->version() is
    // reached.
    const Transform* t = k.self->parent();
    for (int up = 1; up < k.depth; ++up, t = t->parent())
        if (t != e.chain[static_cast<size_t>(up)] || t->version() != e.versions[static_cast<size_t>(up)]) return false;
    // A transform left over here means the chain grew at its top since the shape was made.
    return t == nullptr;
}

// Computes the shape in any case, then records what it came from. Index 0 of chain stays unused
// since self is held in Check: a collider with a parent and a grandparent fills chain[1] and
// chain[2] and ends with depth 3.
void PhysicsScene::Make(Check& k, Cached& e, const Collider& c) {
    e.shape = c.WorldShape();
    e.bounds = e.shape.bounds();
    k.madeAtStep = steps;
    // Set first so that each early return below leaves the entry marked as not kept; Refresh then
    // makes it again every time.
    k.depth = -1;
    const std::size_t size = c.shapeFieldsSize();
    // Fields can be kept only if they are whole words and fit the array of 6, which is 24 bytes.
    if (!c.shapeFields() || size % 4 != 0 || size > 4 * k.fields.size()) return;
    k.self = &c.transform();
    k.version = k.self->version();
    k.fieldsAt = static_cast<const unsigned char*>(c.shapeFields());
    k.fieldWords = static_cast<uint8_t>(size / 4);
    std::memcpy(k.fields.data(), k.fieldsAt, size);
    int depth = 1;
    for (const Transform* t = k.self->parent(); t; t = t->parent(), ++depth) {
        // Another parent with depth already at kChain would be written past the arrays, so such a
        // chain is not kept.
        if (depth == kChain) return;
        e.chain[static_cast<size_t>(depth)] = t;
        e.versions[static_cast<size_t>(depth)] = t->version();
    }
    k.depth = static_cast<int8_t>(depth);
}

void PhysicsScene::Refresh() {
    for (size_t i = 0; i < cache.size(); ++i) {
        Cached& e = cache[i];
        Check& k = checks[i];
        if (Unchanged(k, e)) {
            // The wait counts simulation steps, not calls of Refresh: a shape last made at step
            // 100 goes back at the first refresh from step 150 on. Each remake starts the wait
            // anew.
            if (k.moving && steps - k.madeAtStep >= kSettleSteps) rebuild = true;
            continue;
        }
        // Has to be read before Make, which may set self.
        bool first = k.self == nullptr;
        Make(k, e, *colliderList[i]);
        if (!k.self) k.self = &colliderList[i]->transform(); // made, though never kept
        if (first) {
            // New (or renumbered): into the tree at the end of this refresh.
            rebuild = true;
        } else if (!k.moving) {
            // Its first change after being placed takes the collider out of the tree, whose stored
            // bounds no longer hold, and into the loose list. Further changes need no more work
            // here, since loose colliders are tested by their current bounds.
            k.moving = true;
            tree.Drop(static_cast<int>(i));
            loose.push_back(static_cast<int>(i));
        }
    }
    // Done once, after the loop, when all the bounds are current, however many colliders asked for
    // it.
    if (rebuild) Rebuild();
}

void PhysicsScene::Rebuild() {
    rebuild = false;
    treeBounds.resize(cache.size());
    treeMembers.clear();
    loose.clear();
    for (size_t i = 0; i < cache.size(); ++i) {
        Check& k = checks[i];
        // Bounds are stored for all colliders so that the tree can use collider indices;
        // treeMembers says which of them it holds.
        treeBounds[i] = cache[i].bounds;
        if (k.moving && steps - k.madeAtStep >= kSettleSteps) k.moving = false;
        (k.moving ? loose : treeMembers).push_back(static_cast<int>(i));
    }
    tree.Build(treeBounds, treeMembers);
}
void PhysicsScene::Remove(Rigidbody& b) { std::erase(bodyList, &b); }

// The smaller id goes in the upper half, so the order of the arguments does not matter: ids 7 and
// 3 give 3 above and 7 below either way. This lets a contact be recognised in the next step even
// when its sides are swapped.
uint64_t PhysicsScene::KeyOf(const Collider& x, const Collider& y) {
    auto lo = static_cast<uint32_t>(std::min(x.GetInstanceID(), y.GetInstanceID()));
    auto hi = static_cast<uint32_t>(std::max(x.GetInstanceID(), y.GetInstanceID()));
    return (uint64_t{lo} << 32) | hi;
}

void PhysicsScene::Simulate(float dt) {
    // Contacts left from the previous step keep the step going after the last body is removed, so
    // that their Exit can still be sent. When neither is left, steps stands still too, and moved
    // colliders stay loose.
    if (bodyList.empty() && previousContacts.empty()) return;
    ++steps;
    for (Rigidbody* body : bodyList)
        if (body->gameObject().activeInHierarchy()) body->Integrate(dt, gravity);
    // Comes after Integrate so that the shapes are taken where the bodies have moved to.
    CollectEntries();
    FindContacts();
    CompareContacts();
    for (const Message& m : messages) Deliver(m);
    messages.clear();
}

void PhysicsScene::CollectEntries() {
    Refresh();
    entries.clear();
    bodyEntries.clear();
    bodiesMet.clear();
    // Entry numbers are given anew each step, so the box kept from the step before must not match
    // an entry of this one.
    nearbyOwner = SIZE_MAX;
    entryOf.assign(colliderList.size(), -1);
    for (size_t i = 0; i < colliderList.size(); ++i) {
        Collider* c = colliderList[i];
        if (!c->isActiveAndEnabled()) continue;
        entryOf[i] = static_cast<int>(entries.size());
        Rigidbody* body = c->attachedRigidbody();
        if (body) {
            // Only these can be met by a solid collider on another body; two moving solid bodies
            // make no contact, so leaving them out shortens the search in ContactCandidates.
            if (c->isTrigger || body->isKinematic) bodiesMet.push_back(bodyEntries.size());
            bodyEntries.push_back({cache[i].bounds.min(), cache[i].bounds.max(), body, entries.size(), c->isTrigger,
                                   body->isKinematic});
        }
        // The shape is copied, so RefreshBody can change it during the step while the cache keeps
        // what Refresh computed.
        entries.push_back({c, body, cache[i].shape, cache[i].bounds});
    }
    looseStatics.clear();
    for (int i : loose)
        if (int entry = entryOf[static_cast<size_t>(i)]; entry >= 0 && !entries[static_cast<size_t>(entry)].body)
            looseStatics.push_back(static_cast<size_t>(entry));
}

// Colliders without a body keep the shape the tree was built from all through
// the step, so the tree finds them: once for each body, within a margin its
// pushes seldom leave, and again only when they do. Bodies move as contacts push
// them, so they are taken from their own list by their bounds as they stand.
void PhysicsScene::ContactCandidates(size_t i, size_t from) {
    candidates.clear();
    const Bounds reach = Grown(entries[i].bounds, kContactOffset);
    const Vector3 lo = reach.min(), hi = reach.max();
    auto meets = [](Vector3 lo, Vector3 hi, Vector3 olo, Vector3 ohi) {
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
    };
    // The stored box serves as long as the same entry's reach lies inside it. With a margin of
    // 0.25, a body pushed 0.1 along an axis reuses the list, while one pushed 0.3 searches again.
    const bool within = nearbyOwner == i && lo.x >= nearbyLo.x && lo.y >= nearbyLo.y && lo.z >= nearbyLo.z &&
                        hi.x <= nearbyHi.x && hi.y <= nearbyHi.y && hi.z <= nearbyHi.z;
    if (from == 0 || !within) {
        const Bounds around = Grown(reach, kNearbyMargin);
        nearbyLo = around.min();
        nearbyHi = around.max();
        nearbyOwner = i;
        nearby.clear();
        auto take = [&](size_t entry) {
            const Bounds& b = entries[entry].bounds;
            if (!entries[entry].body && meets(nearbyLo, nearbyHi, b.min(), b.max())) nearby.push_back(entry);
        };
        tree.Overlap(around, [&](int index) {
            if (int entry = entryOf[static_cast<size_t>(index)]; entry >= 0) take(static_cast<size_t>(entry));
        });
        for (size_t e : looseStatics) take(e);
        // The tree and the loose list give no useful order. Sorting makes the walk go by entry
        // number, which the `from` limit and the resumed search in FindContacts rely on.
        std::sort(nearby.begin(), nearby.end());
    }
    for (size_t e : nearby)
        if (e >= from) candidates.push_back(e);
    // Other bodies do not move while this one is taken; its own are skipped.
    // Only those FindContacts takes up are looked at: a later trigger on either
    // side, or a kinematic body met by a moving one.
    const size_t statics = candidates.size();
    auto near = [&](const BodyEntry& b) { return b.entry >= from && meets(lo, hi, b.lo, b.hi); };
    const Entry& self = entries[i];
    if (self.collider->isTrigger) {
        for (const BodyEntry& b : bodyEntries)
            if (b.entry > i && near(b)) candidates.push_back(b.entry);
    } else {
        for (size_t at : bodiesMet) {
            const BodyEntry& b = bodyEntries[at];
            // A trigger is taken only when it comes later, as an earlier one has already taken the
            // pair in its own turn. A solid kinematic collider never starts a collision itself, so
            // a moving body takes it whatever the order.
            bool taken = b.trigger ? b.entry > i : !self.body->isKinematic;
            if (taken && near(b)) candidates.push_back(b.entry);
        }
    }
    if (candidates.size() > statics) std::sort(candidates.begin(), candidates.end());
}

// A push moves the whole body, so all its colliders are computed again, in entries and in the
// corners that the search reads. Both must agree, or later pairs would be tested at the old place.
// No entry is added or removed, so references into entries stay valid.
void PhysicsScene::RefreshBody(const Rigidbody& body) {
    for (BodyEntry& b : bodyEntries) {
        if (b.body != &body) continue;
        Entry& e = entries[b.entry];
        e.shape = e.collider->WorldShape();
        e.bounds = e.shape.bounds();
        b.lo = e.bounds.min();
        b.hi = e.bounds.max();
    }
}

void PhysicsScene::FindContacts() {
    contacts.clear();
    std::vector<size_t>& mine = bodyCandidates;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].body) continue;
        ContactCandidates(i, 0);
        // The list being walked is swapped out because a push below calls ContactCandidates again,
        // which refills candidates.
        mine.swap(candidates);
        for (size_t next = 0; next < mine.size(); ++next) {
            const size_t j = mine[next];
            const Entry& self = entries[i];
            const Entry& other = entries[j];
            if (i == j || other.body == self.body) continue;
            ColliderShape::Contact contact;
            if (self.collider->isTrigger || other.collider->isTrigger) {
                if (other.body && j < i) continue; // bodies on both sides: taken once, from the earlier
                if (!self.bounds.Intersects(other.bounds)) continue;
                if (!ColliderShape::Touch(self.shape, other.shape, 0, contact)) continue;
                contacts.push_back({KeyOf(*self.collider, *other.collider), self.collider, other.collider, true,
                                    contact, {}});
                continue;
            }
            Rigidbody& body = *self.body;
            // A collision is taken from the moving side only. A kinematic body is never pushed,
            // and two moving bodies pass through each other.
            if (body.isKinematic || (other.body && !other.body->isKinematic)) continue;
            // The candidates without a body come from the wider box, so some are still too far
            // away; this cheap test drops them before the exact one.
            if (!Grown(self.bounds, kContactOffset).Intersects(other.bounds)) continue;
            if (!ColliderShape::Touch(self.shape, other.shape, kContactOffset, contact)) continue;
            // Kept before the push changes it, so the message reports the speed of impact. A body
            // falling at (0, -5, 0) onto still ground ends with no velocity, yet its relative
            // velocity is (0, 5, 0).
            Vector3 velocityBefore = body.velocity;
            if (contact.separation < 0) {
                body.transform().Translate(contact.normal * -contact.separation);
                float into = Vector3::Dot(body.velocity, contact.normal);
                // Only the part heading into the surface is removed, so sliding along it goes on
                // and a body already leaving is not slowed.
                if (into < 0) body.velocity -= contact.normal * into;
                RefreshBody(body);
                // Pushed out: what lies after j is looked for again around where it is now.
                ContactCandidates(i, j + 1);
                // Keeps what has been walked, j included, and replaces the rest. With {2, 5, 9}
                // and a push at 5, a new search from 6 finding 7 and 9 gives {2, 5, 7, 9}. Entries
                // before j are not tried again in this turn.
                mine.resize(next + 1);
                mine.insert(mine.end(), candidates.begin(), candidates.end());
            }
            Vector3 otherVelocity = other.body ? other.body->velocity : Vector3{};
            contacts.push_back({KeyOf(*self.collider, *other.collider), self.collider, other.collider, false,
                                contact, otherVelocity - velocityBefore});
        }
    }
}

void PhysicsScene::CompareContacts() {
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(contacts.begin(), contacts.end(), byKey);
    messages.clear();
    // Merges two lists sorted by key; previousContacts is in order because it was sorted here a
    // step ago. Previous keys {1, 3} and current {3, 4} give Exit for 1, Stay for 3 and Enter for
    // 4.
    size_t i = 0, j = 0;
    while (i < previousContacts.size() || j < contacts.size()) {
        if (j == contacts.size() || (i < previousContacts.size() && previousContacts[i].key < contacts[j].key)) {
            const Pair& gone = previousContacts[i++];
            if (gone.self && gone.other) messages.push_back({Stage::Exit, gone});
        } else if (i < previousContacts.size() && previousContacts[i].key == contacts[j].key) {
            ++i;
            // Stay carries this step's pair, so its point and normal are fresh, while Exit above
            // can only carry the old one.
            messages.push_back({Stage::Stay, contacts[j++]});
        } else {
            messages.push_back({Stage::Enter, contacts[j++]});
        }
    }
    // Done before any message is delivered. The older list left in contacts is cleared by the next
    // FindContacts.
    std::swap(previousContacts, contacts);
}

void PhysicsScene::Deliver(const Message& m) {
    const Pair& p = m.pair;
    if (p.trigger) {
        SendTrigger(p.self, p.other, m.stage);
        SendTrigger(p.other, p.self, m.stage);
    } else {
        SendCollision(p.self, p.other, m.stage, p, false);
        SendCollision(p.other, p.self, m.stage, p, true);
    }
}

template <class F>
void PhysicsScene::SendTo(const Ref<Collider>& receiver, const Ref<Collider>& other, F&& call) {
    if (!receiver || !other) return;
    Ref<GameObject> targets[2] = {receiver->gameObject(), nullptr};
    Rigidbody* body = receiver->attachedRigidbody();
    // The body's object is added only when it is a different one, or its behaviours would be
    // called twice.
    if (body && &body->gameObject() != targets[0].get()) targets[1] = body->gameObject();
    for (const Ref<GameObject>& target : targets) {
        if (!target || !target->activeInHierarchy()) continue;
        // The behaviours are listed before any is called, since a callback may add or remove
        // components while the object's own list would be walked.
        receivers.clear();
        for (const auto& component : target->Components())
            if (auto b = detail::ComponentAs<MonoBehaviour>(component.get())) receivers.emplace_back(b);
        for (const Ref<MonoBehaviour>& b : receivers) {
            // Checked before each call because the callback before it may have destroyed either
            // collider.
            if (!receiver || !other) return;
            if (b) call(*b);
        }
    }
}

void PhysicsScene::SendCollision(const Ref<Collider>& receiver, const Ref<Collider>& other, Stage stage,
                                 const Pair& pair, bool flip) {
    if (!receiver || !other) return;
    // One shared object is refilled for each message, so its contents last only until the next.
    Collision& c = scratchCollision;
    c.collider = other.get();
    c.rigidbody = other->attachedRigidbody();
    // The pair is stored as seen from self. For the other side the velocity and the normal are
    // both reversed, so the normal points towards whoever receives the message.
    c.relativeVelocity = flip ? -pair.relativeVelocity : pair.relativeVelocity;
    c.contacts.clear();
    if (stage != Stage::Exit) {
        Vector3 normal = flip ? -pair.contact.normal : pair.contact.normal;
        c.contacts.push_back({pair.contact.point, normal, pair.contact.separation, receiver.get(), other.get()});
    }
    SendTo(receiver, other, [&](MonoBehaviour& b) {
        switch (stage) {
        case Stage::Enter: b.OnCollisionEnter(c); break;
        case Stage::Stay: b.OnCollisionStay(c); break;
        case Stage::Exit: b.OnCollisionExit(c); break;
        }
    });
}

void PhysicsScene::SendTrigger(const Ref<Collider>& receiver, const Ref<Collider>& other, Stage stage) {
    // Dereferencing `other` in the callback relies on SendTo, which checks that it still lives
    // before every call.
    SendTo(receiver, other, [&](MonoBehaviour& b) {
        switch (stage) {
        case Stage::Enter: b.OnTriggerEnter(*other); break;
        case Stage::Stay: b.OnTriggerStay(*other); break;
        case Stage::Exit: b.OnTriggerExit(*other); break;
        }
    });
}

} // namespace engine
