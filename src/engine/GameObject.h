#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class MonoBehaviour;
class World;

// A named object in a scene. It owns its components (its Transform first) and is
// owned by its world; make one with World::CreateGameObject.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string n) { objectName = std::move(n); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string t);
    bool CompareTag(const std::string& t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void SetLayer(int l) { objectLayer = l; }
    // Sets the layer of this object and of every child, inactive ones included.
    void SetLayerRecursively(int l);

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const { return activeInTree; }
    // Disabling runs the disable handlers of the hierarchy and stops its
    // routines; enabling wakes what never woke and runs the enable handlers again.
    void SetActive(bool value);

    Transform& transform() const { return *transformComponent; }
    World& world() const { return ownerWorld; }
    // Build index of the scene the object was made in.
    int scene() const { return sceneIndex; }
    bool keptAcrossLoads() const { return dontDestroyOnLoad; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    // Destroys the component at the end of the frame.
    void RemoveComponent(Component& c);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name);

    void AttachComponent(std::unique_ptr<Component> c);
    void RunEnableHandlers();
    void RunDisableHandlers();
    // Recomputes the cached activeInHierarchy of this object and those below it,
    // after its own active state or its parent changed.
    void RefreshActiveInTree();

    World& ownerWorld;
    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool active = true;
    bool activeInTree = true;
    bool destroyed = false;
    int sceneIndex = -1;
    bool dontDestroyOnLoad = false;
    uint64_t order = 0; // creation order in its world
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
};

namespace detail {
// The object a component being constructed belongs to.
GameObject*& ConstructingOwner();
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    detail::ConstructingOwner() = this;
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    detail::ConstructingOwner() = nullptr;
    made->madeAs = detail::ComponentTypeId<T>();
    T& ref = *made;
    AttachComponent(std::move(made));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components)
        if (auto p = detail::ComponentAs<T>(c.get())) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
        if (auto p = detail::ComponentAs<T>(c.get())) out.push_back(p);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto p = GetComponent<T>()) return p;
    for (Transform* child : transform().Children())
        if (auto p = child->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* p : GetComponents<T>()) out.push_back(p);
    for (Transform* child : transform().Children())
        for (T* p : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(p);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto p = t->gameObject().GetComponent<T>()) return p;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject().GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject().GetComponentInParent<T>(); }

} // namespace engine
