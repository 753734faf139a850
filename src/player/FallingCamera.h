#pragma once

#include "engine/Camera.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "services/tween/Tween.h"

namespace zarn {

class PlayerController;

/*
  The battle-royale skydive camera. It starts where the bus camera was when the
  player jumped, eases back to its rest pose on the player object, and steers
  the fall: the further it looks down, the faster the player falls. At the
  landing it blends into the first-person camera and removes itself.
  Rule: it exists only on the owner's copy, and only while a battle-royale
  game runs; the player set-up removes it everywhere else.
*/
class FallingCamera : public engine::MonoBehaviour {
public:
    static constexpr float kMinFallNormal = 0.38f;
    static constexpr float kDiveFieldOfView = 100;
    static constexpr float kDiveFieldOfViewSeconds = 2;
    static constexpr float kLandSeconds = 0.2f;

    // Template wiring.
    engine::Ref<engine::Camera> cam;
    engine::Ref<PlayerController> playerController;

    // The rest pose, recorded when enabled.
    engine::Vector3 lerpPosition;
    engine::Quaternion lerpRotation = engine::Quaternion::identity();
    float lerpSpeed = 1;

    // Blends into `transitionToCamera` and then hands the view to it.
    void Land(engine::Camera* transitionToCamera);

    void OnEnable() override;
    void Update() override;

private:
    services::tween::Tween fovTween;
    bool landing = false;
};

} // namespace zarn
