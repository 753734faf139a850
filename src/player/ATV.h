#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace zarn {

// The drivable vehicle: its seat and follow camera. It has no engine of its own;
// the movement model hands the body over to it while the player drives.
class ATV : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> playerParentSit; // where the driver sits
    engine::Ref<engine::GameObject> myCameraFollow; // the driver's camera

    struct Statics {
        engine::Ref<ATV> currentLookedAt; // the vehicle the local player looks at
    };
    static engine::Ref<ATV>& currentLookedAt() { return engine::World::CurrentStatics<Statics>().currentLookedAt; }
};

} // namespace zarn
