#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace zarn {

// A weapon lying on the ground. It shows its canvas while the local player
// looks at it; it cannot be picked up.
class PickableWeapon : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> myCanvas;

    struct Statics {
        engine::Ref<PickableWeapon> current; // the pickup the local player looks at
    };
    static engine::Ref<PickableWeapon>& current() { return engine::World::CurrentStatics<Statics>().current; }

    void OnLookedAt(bool beingLookedAt) {
        if (myCanvas) myCanvas->SetActive(beingLookedAt);
    }
};

} // namespace zarn
