/*
 * Declares the tuning values, scene references and running state of the vehicle's ball-and-body
 * physics. The public settings shape speed, steering, grip and looks; the private part remembers
 * whether the ball has been detached and where the body sits relative to it. Input arrives through
 * atvInput, so the component does not ask who drives.
 */
#pragma once

#include "engine/AnimationCurve.h"
#include "engine/AudioSource.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "player/ATVInput.h"

#include <array>

namespace zarn {

// Arcade physics of the vehicle, the same on every copy: a rolling ball moves it,
// the body follows the ball and is steered by torque.
class ArcadeVehicleController : public engine::MonoBehaviour {
public:
    enum class MovementMode { Velocity = 0, AngularVelocity = 1 };
    enum class groundCheck { rayCast = 0, sphereCaste = 1 };
    struct PhysicsMaterial {
        float dynamicFriction = 0.6f;
    };

    engine::Ref<ATVInput> atvInput;
    // Velocity blends the ball's linear velocity towards the target speed; AngularVelocity spins
    // the ball and leaves the motion to its contact with the ground.
    MovementMode movementMode = MovementMode::Velocity;
    groundCheck GroundCheck = groundCheck::rayCast;
    // A layer mask for the ground check; ~0 sets all bits and so accepts every layer.
    int drivableSurface = ~0;
    float MaxSpeed = 30, accelaration = 10, turn = 4;
    float gravity = 7;
    // Multiplied by the ball's mass, so heavier balls are pressed down with the same acceleration.
    float downforce = 5;
    bool AirControl = false;
    bool kartLike = false;
    float driftMultiplier = 1.5f;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Rigidbody> carBody;
    engine::AnimationCurve frictionCurve = engine::AnimationCurve::Linear(0, 0.6f, 1, 0.1f);
    // Steering strength over speed / MaxSpeed, from 0.3 at rest to 1 at full speed.
    engine::AnimationCurve turnCurve = engine::AnimationCurve::Linear(0, 0.3f, 1, 1);
    PhysicsMaterial frictionMaterial;
    engine::Ref<engine::Transform> BodyMesh;
    std::array<engine::Ref<engine::Transform>, 2> FrontWheels, RearWheels;
    float BodyTilt = 8;
    engine::Ref<engine::AudioSource> engineSound, SkidSound;
    float minPitch = 0.6f, MaxPitch = 1.8f;

    // Holds the last ground check's result; its normal is meaningful while Grounded() returned
    // true.
    engine::RaycastHit hit;
    engine::Vector3 carVelocity;
    float skidWidth = 0;
    float radius = 0.5f, horizontalInput = 0, verticalInput = 0;
    engine::Vector3 origin;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool Grounded();
    // Without an input component the brake counts as released.
    float BrakeInput() const { return atvInput ? atvInput->Brake : 0; }
    void Visuals(float dt);
    bool ballDetached = false;
    float maxAngularVelocity = 7; // the engine's default, in radians per second
    engine::Vector3 bodyOffset; // the body's position relative to the ball
};

} // namespace zarn
