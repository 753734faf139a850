#pragma once

#include <memory>

namespace engine {

class Object;

// Shared by an object and every handle to it; emptied when the object dies, so a
// late callback can tell that what it points at is gone.
struct ObjectAnchor {
    Object* target = nullptr;
    int routines = 0; // live routines it owns, so stopping them costs nothing when there are none
};

// Base of everything the engine owns (game objects and components): a stable
// instance id in creation order and a liveness anchor.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return instanceId; }
    const std::shared_ptr<ObjectAnchor>& Anchor() const { return anchor; }

protected:
    Object();

private:
    std::shared_ptr<ObjectAnchor> anchor;
    int instanceId;
};

// A non-owning handle that reads as empty once its object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : anchor(p ? p->Anchor() : nullptr) {}
    Ref(T& p) : anchor(p.Anchor()) {}
    template <class U>
    Ref(const Ref<U>& other) : anchor(other.anchorOf()) { static_assert(std::is_base_of_v<T, U>); }

    T* get() const { return anchor && anchor->target ? static_cast<T*>(anchor->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool Alive() const { return get() != nullptr; }
    void Reset() { anchor.reset(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    const std::shared_ptr<ObjectAnchor>& anchorOf() const { return anchor; }

private:
    std::shared_ptr<ObjectAnchor> anchor;
};

// The engine's liveness test for a pointer kept across frames.
inline bool IsAlive(const std::shared_ptr<ObjectAnchor>& a) { return a && a->target; }

} // namespace engine
