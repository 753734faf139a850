#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class Rigidbody;
} // namespace engine

namespace zarn {

class PlayerController;
class Shooter;

/*
  The head bob and the landing dip of the first-person camera holder, and the
  pitch that follows the vertical speed in the air. It also tells the other
  clients when the player leaves or reaches the ground, so their copies play
  the take-off and landing.
  Rule: zooming in (90 % of the initial field of view or less) cuts every
  movement of the holder to 30 %.
*/
class CameraWalk : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<Shooter> shooter;
    engine::Ref<PlayerController> playerController;
    float walkRange = 0.1f;
    float defaultWalkSpeed = 3;
    float jumpEffect = 2.5f;
    float lerpedY = 0;
    bool lastFrameOnGround = false;
    float lerpedVelocityY = 0;
    float initialFOV = 0;
    float lastLandTime = 0;
    int gameModeId = -1;

    void Start() override;
    void Update() override;

private:
    static constexpr int kParkourModeId = 7;

    float ZoomFactor() const;
    bool Aiming() const;
    float BobTarget(bool onGround, float dt) const;
};

} // namespace zarn
