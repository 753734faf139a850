/*
 * Keeps a game object's component list and cached active state in step with its world. Attaching a
 * component stores it, then reports it to the world, and a behaviour is registered as well;
 * destruction detaches them from last to first. Switching activity has two parts, a refresh of the
 * cached flag down the tree and a run of handlers over the active branches. Disable handlers run
 * before the flag drops and enable handlers after it rises, so both see the object as active.
 */
#include "engine/GameObject.h"

#include "engine/MonoBehaviour.h"
#include "engine/World.h"

namespace engine {

namespace detail {
// AddComponent fills this slot just before it constructs a component and clears it afterwards;
// being per thread, construction on one thread can't see another's owner.
GameObject*& ConstructingOwner() {
    thread_local GameObject* owner = nullptr;
    return owner;
}

std::atomic<uint8_t> kinship[kKinshipTypes][kKinshipTypes];

// Counting starts at -1, so the first type gets 0; the atomic increment keeps ids distinct across
// threads.
int NextComponentTypeId() {
    static std::atomic<int> last{-1};
    return ++last;
}
} // namespace detail

GameObject::GameObject(World& world, std::string name)
    : ownerWorld(world), objectName(std::move(name)), order(++world.lastObjectOrder) {
    // Must be the first component added, because the destructor keeps the front one for last.
    transformComponent = &AddComponent<Transform>();
}

GameObject::~GameObject() {
    // Components die before the object; the transform last, since others may use it.
    // Each leaves its world's lists while it is still whole.
    while (components.size() > 1) {
        ownerWorld.ComponentDetached(*components.back());
        components.pop_back();
    }
    if (!components.empty()) ownerWorld.ComponentDetached(*components.front());
    components.clear();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Stored before the world is told, so code run by the registration can already find it with
    // GetComponent.
    components.push_back(std::move(c));
    ownerWorld.ComponentAttached(*raw);
    if (auto b = detail::ComponentAs<MonoBehaviour>(raw)) ownerWorld.RegisterBehaviour(*b);
}

void GameObject::SetTag(std::string t) {
    objectTag = std::move(t);
    ownerWorld.camerasDirty = true;
}

void GameObject::RefreshActiveInTree() {
    const Transform* parent = transform().parent();
    // An object that is active itself under an inactive parent gives false here.
    bool now = active && (!parent || parent->gameObject().activeInTree);
    // The flags below depend only on this one, so they hold while it does.
    if (now == activeInTree) return;
    activeInTree = now;
    ownerWorld.camerasDirty = true;
    for (Transform* child : transform().Children()) child->gameObject().RefreshActiveInTree();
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
        RefreshActiveInTree();
        return;
    }
    active = true;
    RefreshActiveInTree();
    // Under an inactive parent only the object's own flag has changed, so no handler runs until
    // that parent is enabled.
    if (activeInHierarchy()) RunEnableHandlers();
}

void GameObject::RunEnableHandlers() {
    // Handlers run with this world as the current one; the earlier one is put back at the end, if
    // there was one.
    World* previous = World::Current();
    ownerWorld.MakeCurrent();
    // Indexing with a fresh size check stays valid if a woken behaviour adds components to this
    // object.
    for (size_t i = 0; i < components.size(); ++i)
        if (auto b = detail::ComponentAs<MonoBehaviour>(components[i].get())) ownerWorld.Wake(*b);
    for (Transform* child : std::vector<Transform*>(transform().Children()))
        if (child->gameObject().active) child->gameObject().RunEnableHandlers();
    if (previous) previous->MakeCurrent();
}

void GameObject::RunDisableHandlers() {
    // Children go first, the reverse of enabling. The list is copied because a handler may change
    // the parentage.
    for (Transform* child : std::vector<Transform*>(transform().Children()))
        if (child->gameObject().active) child->gameObject().RunDisableHandlers();
    for (size_t i = 0; i < components.size(); ++i) {
        auto b = detail::ComponentAs<MonoBehaviour>(components[i].get());
        if (!b) continue;
        ownerWorld.routines().StopAllOf(b->Anchor().get());
        // Routines stop for every behaviour, but OnDisable goes only to one whose enable call was
        // made.
        if (b->enableCalled) {
            b->MarkEnabled(false);
            b->OnDisable();
        }
    }
}

void GameObject::RemoveComponent(Component& c) { ownerWorld.Destroy(c); }

// Taking the owner from the slot lets a derived constructor already use gameObject-based accessors
// such as transform(); a component made outside AddComponent would find null there.
Component::Component() : owner(detail::ConstructingOwner()) {}

Transform& Component::transform() const { return owner->transform(); }
World& Component::world() const { return owner->world(); }
const std::string& Component::name() const { return owner->name(); }
const std::string& Component::tag() const { return owner->tag(); }
bool Component::CompareTag(const std::string& t) const { return owner->CompareTag(t); }

} // namespace engine
