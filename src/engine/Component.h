#pragma once

#include "engine/Object.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

namespace detail {
// Every type a component is made as or looked up by gets a small id on first
// use, so that "is this component a T" is a table read instead of a
// dynamic_cast, which compares type names along the way.
int NextComponentTypeId();
template <class T> int ComponentTypeId() {
    static const int id = NextComponentTypeId();
    return id;
}

// Whether a component made as type `made` is a `wanted`, learned once per pair
// by a dynamic_cast. Pairs past the table's size are never learned.
inline constexpr int kKinshipTypes = 1024;
enum : uint8_t { kKinUnknown = 0, kKinNo = 1, kKinYes = 2 };
extern std::atomic<uint8_t> kinship[kKinshipTypes][kKinshipTypes];
inline uint8_t KnownKinship(int made, int wanted) {
    if (static_cast<unsigned>(made) >= kKinshipTypes || static_cast<unsigned>(wanted) >= kKinshipTypes)
        return kKinUnknown;
    return kinship[made][wanted].load(std::memory_order_relaxed);
}
inline void LearnKinship(int made, int wanted, bool yes) {
    if (static_cast<unsigned>(made) >= kKinshipTypes || static_cast<unsigned>(wanted) >= kKinshipTypes) return;
    kinship[made][wanted].store(yes ? kKinYes : kKinNo, std::memory_order_relaxed);
}

// `c` as a T, or nullptr: what dynamic_cast<T*> gives, without its cost after the first time.
template <class T> T* ComponentAs(Component* c);
} // namespace detail

// A part of a game object. The object owns its components; a component is made
// only through GameObject::AddComponent, which also tells it its object.
class Component : public Object {
public:
    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

protected:
    Component();

private:
    friend class GameObject;
    friend class World;
    template <class T> friend T* detail::ComponentAs(Component* c);
    GameObject* owner;
    int madeAs = -1;       // type id of the class it was made as
    uint64_t order = 0;    // attach order in its world
};

template <class T> T* detail::ComponentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        const int wanted = ComponentTypeId<T>();
        switch (KnownKinship(c->madeAs, wanted)) {
        case kKinNo:
            return nullptr;
        case kKinYes:
            if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
            else return dynamic_cast<T*>(c);
        default:
            break;
        }
        T* p = dynamic_cast<T*>(c);
        if (c->madeAs >= 0) LearnKinship(c->madeAs, wanted, p != nullptr);
        return p;
    }
}

} // namespace engine
