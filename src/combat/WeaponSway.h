#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
}

namespace zarn {

class PlayerInput;
class Shooter;

// The first-person weapon holder lags behind the look input, less while the
// view is zoomed and less again while an AimableWeapon is aimed. It also keeps
// the world and weapon cameras at the chosen field of view; aiming zooms from
// initialFOV.
class WeaponSway : public engine::MonoBehaviour {
public:
    static constexpr float FIELD_OF_VIEW_MULTI = 0.68f;
    static constexpr int DEFAULT_FOV = 95;

    engine::Quaternion initialRotation;
    engine::Vector3 initialPosition;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Camera> weaponCam;
    engine::Ref<PlayerInput> playerInput;
    engine::Ref<Shooter> shooter;
    float swayAmount = 5;
    float moveSwayAmount = 1;
    float swaySpeed = 2;
    float maxLookAxisX = 1;
    float maxLookAxisY = 1;
    float initialFOV = 0;

    // The settings' field of view, before the cameras' factor.
    void OnFOVChanged(int to);

    void Start() override;
    void Update() override;

private:
    void SetCameras(float fieldOfView);
};

} // namespace zarn
