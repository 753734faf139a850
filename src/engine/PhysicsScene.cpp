#include "engine/PhysicsScene.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Rigidbody.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

namespace {

Bounds Grown(const Bounds& b, float by) { return {b.center, b.extents + Vector3{by, by, by}}; }

} // namespace

PhysicsScene& PhysicsScene::Current() { return World::CurrentStatics<PhysicsScene>(); }

void PhysicsScene::Remove(Collider& c) { std::erase(colliderList, &c); }
void PhysicsScene::Remove(Rigidbody& b) { std::erase(bodyList, &b); }

uint64_t PhysicsScene::KeyOf(const Collider& x, const Collider& y) {
    auto lo = static_cast<uint32_t>(std::min(x.GetInstanceID(), y.GetInstanceID()));
    auto hi = static_cast<uint32_t>(std::max(x.GetInstanceID(), y.GetInstanceID()));
    return (uint64_t{lo} << 32) | hi;
}

void PhysicsScene::Simulate(float dt) {
    if (bodyList.empty() && previousContacts.empty()) return;
    for (Rigidbody* body : bodyList)
        if (body->gameObject().activeInHierarchy()) body->Integrate(dt, gravity);
    CollectEntries();
    FindContacts();
    CompareContacts();
    for (const Message& m : messages) Deliver(m);
    messages.clear();
}

void PhysicsScene::CollectEntries() {
    entries.clear();
    for (Collider* c : colliderList) {
        if (!c->isActiveAndEnabled()) continue;
        ColliderShape shape = c->WorldShape();
        entries.push_back({c, c->attachedRigidbody(), shape, shape.bounds()});
    }
}

void PhysicsScene::RefreshBody(const Rigidbody& body) {
    for (Entry& e : entries) {
        if (e.body != &body) continue;
        e.shape = e.collider->WorldShape();
        e.bounds = e.shape.bounds();
    }
}

void PhysicsScene::FindContacts() {
    contacts.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].body) continue;
        for (size_t j = 0; j < entries.size(); ++j) {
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
            if (body.isKinematic || (other.body && !other.body->isKinematic)) continue;
            if (!Grown(self.bounds, kContactOffset).Intersects(other.bounds)) continue;
            if (!ColliderShape::Touch(self.shape, other.shape, kContactOffset, contact)) continue;
            Vector3 velocityBefore = body.velocity;
            if (contact.separation < 0) {
                body.transform().Translate(contact.normal * -contact.separation);
                float into = Vector3::Dot(body.velocity, contact.normal);
                if (into < 0) body.velocity -= contact.normal * into;
                RefreshBody(body);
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
    size_t i = 0, j = 0;
    while (i < previousContacts.size() || j < contacts.size()) {
        if (j == contacts.size() || (i < previousContacts.size() && previousContacts[i].key < contacts[j].key)) {
            const Pair& gone = previousContacts[i++];
            if (gone.self && gone.other) messages.push_back({Stage::Exit, gone});
        } else if (i < previousContacts.size() && previousContacts[i].key == contacts[j].key) {
            ++i;
            messages.push_back({Stage::Stay, contacts[j++]});
        } else {
            messages.push_back({Stage::Enter, contacts[j++]});
        }
    }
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
    if (body && &body->gameObject() != targets[0].get()) targets[1] = body->gameObject();
    for (const Ref<GameObject>& target : targets) {
        if (!target || !target->activeInHierarchy()) continue;
        receivers.clear();
        for (const auto& component : target->Components())
            if (auto b = detail::ComponentAs<MonoBehaviour>(component.get())) receivers.emplace_back(b);
        for (const Ref<MonoBehaviour>& b : receivers) {
            if (!receiver || !other) return;
            if (b) call(*b);
        }
    }
}

void PhysicsScene::SendCollision(const Ref<Collider>& receiver, const Ref<Collider>& other, Stage stage,
                                 const Pair& pair, bool flip) {
    if (!receiver || !other) return;
    Collision& c = scratchCollision;
    c.collider = other.get();
    c.rigidbody = other->attachedRigidbody();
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
    SendTo(receiver, other, [&](MonoBehaviour& b) {
        switch (stage) {
        case Stage::Enter: b.OnTriggerEnter(*other); break;
        case Stage::Stay: b.OnTriggerStay(*other); break;
        case Stage::Exit: b.OnTriggerExit(*other); break;
        }
    });
}

} // namespace engine
