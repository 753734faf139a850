#pragma once

#include "engine/Object.h"

#include <string>

namespace engine {

class GameObject;
class Transform;
class World;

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
    GameObject* owner;
};

} // namespace engine
