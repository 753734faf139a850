#include "engine/Collider.h"

#include "engine/GameObject.h"
#include "engine/PhysicsScene.h"
#include "engine/Rigidbody.h"
#include "engine/World.h"

namespace engine {

Collider::Collider() : scene(&world().Statics<PhysicsScene>()) { scene->Add(*this); }

// The scene outlives every object of its world, so it is still there to leave.
Collider::~Collider() { scene->Remove(*this); }

bool Collider::isActiveAndEnabled() const { return isEnabled && gameObject().activeInHierarchy(); }

Rigidbody* Collider::attachedRigidbody() const {
    const World& w = world();
    if (cachedBodyEpoch != w.bodyEpoch) {
        cachedBody = GetComponentInParent<Rigidbody>();
        cachedBodyEpoch = w.bodyEpoch;
    }
    return cachedBody;
}

} // namespace engine
