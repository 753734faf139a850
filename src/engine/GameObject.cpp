#include "engine/GameObject.h"

#include "engine/MonoBehaviour.h"
#include "engine/World.h"

namespace engine {

namespace detail {
GameObject*& ConstructingOwner() {
    thread_local GameObject* owner = nullptr;
    return owner;
}
} // namespace detail

GameObject::GameObject(World& world, std::string name) : ownerWorld(world), objectName(std::move(name)) {
    transformComponent = &AddComponent<Transform>();
}

GameObject::~GameObject() {
    // Components die before the object; the transform last, since others may use it.
    while (components.size() > 1) components.pop_back();
    components.clear();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    components.push_back(std::move(c));
    if (auto b = dynamic_cast<MonoBehaviour*>(raw)) ownerWorld.RegisterBehaviour(*b);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (!t->gameObject().active) return false;
    return true;
}

void GameObject::SetLayerRecursively(int l) {
    objectLayer = l;
    for (Transform* child : transform().Children()) child->gameObject().SetLayerRecursively(l);
}

void GameObject::SetActive(bool value) {
    if (active == value || destroyed) return;
    bool wasActive = activeInHierarchy();
    if (!value) {
        if (wasActive) RunDisableHandlers();
        active = false;
        return;
    }
    active = true;
    if (activeInHierarchy()) RunEnableHandlers();
}

void GameObject::RunEnableHandlers() {
    World* previous = World::Current();
    ownerWorld.MakeCurrent();
    for (size_t i = 0; i < components.size(); ++i)
        if (auto b = dynamic_cast<MonoBehaviour*>(components[i].get())) ownerWorld.Wake(*b);
    for (Transform* child : std::vector<Transform*>(transform().Children()))
        if (child->gameObject().active) child->gameObject().RunEnableHandlers();
    if (previous) previous->MakeCurrent();
}

void GameObject::RunDisableHandlers() {
    for (Transform* child : std::vector<Transform*>(transform().Children()))
        if (child->gameObject().active) child->gameObject().RunDisableHandlers();
    for (size_t i = 0; i < components.size(); ++i) {
        auto b = dynamic_cast<MonoBehaviour*>(components[i].get());
        if (!b) continue;
        ownerWorld.routines().StopAllOf(b->Anchor().get());
        if (b->enableCalled) {
            b->enableCalled = false;
            b->OnDisable();
        }
    }
}

void GameObject::RemoveComponent(Component& c) { ownerWorld.Destroy(c); }

Component::Component() : owner(detail::ConstructingOwner()) {}

Transform& Component::transform() const { return owner->transform(); }
World& Component::world() const { return owner->world(); }
const std::string& Component::name() const { return owner->name(); }
const std::string& Component::tag() const { return owner->tag(); }
bool Component::CompareTag(const std::string& t) const { return owner->CompareTag(t); }

} // namespace engine
