#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

// Lets the visible model (this object) trail its target, usually the physics
// body, so a body stepped at the fixed rate still draws smoothly. The easing is
// exponential in time, so the model lands in the same place at any frame rate;
// beyond teleportDistance it snaps, as after a respawn.
class PositionSmoother : public MonoBehaviour {
public:
    static constexpr float defaultSmoothing = 20;
    static constexpr float defaultTeleportDistance = 5;

    Ref<Transform> target;
    float smoothing = defaultSmoothing; // per second
    float teleportDistance = defaultTeleportDistance;

    void LateUpdate() override;
    // Puts the model back on its parent, for when the smoothing is switched off.
    void ResetLocal();
};

} // namespace engine
