#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace zarn {

class PlayerController;

// The view kick of the owner's shots, on the view holder under the pitch pivot:
// its local rotation is the recoil. A shot grows the target rotation, the
// applied rotation follows it at `snappiness` and the target returns to rest at
// `returnSpeed`, which every shot rescales from the authored value. A landing
// dips the view and holds the return for three frames.
class Recoil : public engine::MonoBehaviour {
public:
    static constexpr float MOBILE_RECOIL_MULTI = 0.41f;

    engine::Ref<PlayerController> playerController;
    engine::Vector3 currentRotation; // Euler degrees
    engine::Vector3 targetRotation;
    float recoilX = 0; // kick on x per shot
    float recoilY = 0; // random spread on y
    float recoilZ = 0; // random spread on z
    float snappiness = 0;
    float returnSpeed = 0; // authored before Start
    float currentRecoil = 0; // widens the crosshair
    float initialReturnSpeed = 0;
    float currentRecoilCrazinessCrosshairMulti = 1;
    bool onGround = false;
    bool onGroundLastFrame = false;
    bool isLanding = false;

    void RecoilFire(float recoilCrazinessCrosshair, float recoilCrazinessPhysical, float setReturnSpeedMulti);
    void OnLand();

    void Start() override;
    void Update() override;

private:
    engine::Routine IenuOnLand(float multi);
};

} // namespace zarn
