/*
 * Moves an arcade vehicle by driving a physics ball and laying the visible body over it. OnEnable
 * cuts the ball loose from the vehicle once and records the offset between them. Update copies the
 * steering and throttle and animates wheels, tilt and sound; FixedUpdate applies them to the ball
 * and the body, then places the body at the ball plus that offset. The body's velocity is copied
 * from the ball at the end of a step, and the next step and Visuals work from the carVelocity
 * derived from it.
 */
#include "player/ArcadeVehicleController.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/SphereCollider.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

// Gives the rotation that turns one direction onto the other: the cross product is the axis, the
// arc cosine of the dot product the angle, converted to degrees. The clamp keeps rounding from
// pushing the dot past 1, where acos yields NaN. Parallel or opposite directions leave no axis, so
// the result is identity.
engine::Quaternion FromTo(engine::Vector3 from, engine::Vector3 to) {
    from = from.normalized();
    to = to.normalized();
    const float dot = std::clamp(engine::Vector3::Dot(from, to), -1.0f, 1.0f);
    engine::Vector3 axis = engine::Vector3::Cross(from, to);
    if (axis.sqrMagnitude() < 1e-10f) return engine::Quaternion::identity();
    return engine::Quaternion::AngleAxis(std::acos(dot) * 57.2957795f, axis);
}

} // namespace

void ArcadeVehicleController::Start() {
    if (engine::Rigidbody* ball = rb.get())
        if (auto* sphere = ball->GetComponent<engine::SphereCollider>()) radius = sphere->radius;
    // A rolling ball covers angular speed times radius: with radius 0.5 a cap of 7 allows 3.5
    // units per second, while a MaxSpeed of 30 needs 60 radians per second, hence the higher cap
    // in this mode.
    if (movementMode == MovementMode::AngularVelocity) maxAngularVelocity = 100;
}

void ArcadeVehicleController::OnEnable() {
    engine::Rigidbody* ball = rb.get();
    if (!ball) return;
    if (!ballDetached) {
        // The ball rolls on its own; the body follows it.
        bodyOffset = transform().position() - ball->transform().position();
        ball->transform().SetParent(nullptr, true);
        ballDetached = true;
    }
    ball->isKinematic = false;
}

void ArcadeVehicleController::OnDisable() {
    if (engine::Rigidbody* ball = rb.get()) {
        // A kinematic ball is not moved by forces, and the cleared velocities keep it from
        // shooting off with its old speed when OnEnable releases it.
        ball->isKinematic = true;
        ball->velocity = {};
        ball->angularVelocity = {};
    }
}

void ArcadeVehicleController::OnDestroy() {
    // Once detached, the ball is no longer a child and would outlive the vehicle, so it is
    // destroyed here.
    if (ballDetached && rb) world().Destroy(rb->gameObject());
}

void ArcadeVehicleController::Update() {
    if (atvInput) {
        horizontalInput = atvInput->Horizontal;
        verticalInput = atvInput->Vertical;
    }
    Visuals(world().time().deltaTime);
}

void ArcadeVehicleController::Visuals(float dt) {
    // The blend rates below are meant per fixed step and scaled to the frame: with both times at
    // 0.02 the wheels close 0.7 of the gap. The floor prevents a division by zero.
    const float step = std::max(world().time().fixedDeltaTime, 1e-4f);
    for (auto& wheel : FrontWheels) {
        engine::Transform* w = wheel.get();
        if (!w) continue;
        engine::Vector3 e = w->localRotation().eulerAngles();
        engine::Quaternion target = engine::Quaternion::Euler(e.x, horizontalInput * 30, e.z);
        w->SetLocalRotation(engine::Quaternion::Slerp(w->localRotation(), target, dt * 0.7f / step));
    }
    if (engine::Transform* body = BodyMesh.get()) {
        engine::Quaternion target = engine::Quaternion::identity();
        // The body leans only while it moves forward faster than 1. At 15 of a MaxSpeed of 30 it
        // pitches by -2.5 degrees, and full steering with a BodyTilt of 8 rolls it by 8.
        if (carVelocity.z > 1) {
            target = engine::Quaternion::Euler(engine::Mathf::Clamp01(carVelocity.z / MaxSpeed) * -5,
                                               body->localRotation().eulerAngles().y, BodyTilt * horizontalInput);
        }
        body->SetLocalRotation(engine::Quaternion::Slerp(body->localRotation(), target, dt * 0.4f / step));
    }
    const float speed = carVelocity.magnitude();
    const float sideways = std::fabs(carVelocity.x);
    if (engine::AudioSource* skid = SkidSound.get()) {
        const bool drifting = kartLike && BrakeInput() > 0.1f && speed > 15 && sideways > 1;
        skid->volume = drifting || sideways > 30 ? 1.0f : 0.0f;
    }
    if (engine::AudioSource* engineAudio = engineSound.get())
        engineAudio->pitch =
            minPitch + engine::Mathf::Clamp01(std::fabs(carVelocity.z) / MaxSpeed) * (MaxPitch - minPitch);
}

bool ArcadeVehicleController::Grounded() {
    engine::Rigidbody* ball = rb.get();
    const float maxDistance = radius + 0.2f;
    origin = ball->transform().position();
    if (GroundCheck == groundCheck::sphereCaste) {
        engine::Vector3 down = transform().up() * -1.0f;
        return engine::Physics::SphereCast(origin + engine::Vector3::up() * radius, radius + 0.1f, down, hit,
                                           maxDistance, drivableSurface);
    }
    return engine::Physics::Raycast(origin, engine::Vector3::down(), hit, maxDistance, drivableSurface);
}

void ArcadeVehicleController::FixedUpdate() {
    engine::Rigidbody* ball = rb.get();
    engine::Rigidbody* body = carBody.get();
    if (!ball || !body) return;
    const float dt = world().time().fixedDeltaTime;
    engine::Transform& self = transform();
    // In the vehicle's own space x is the sideways slip and z the forward speed, negative in
    // reverse.
    carVelocity = self.InverseTransformDirection(body->velocity);
    if (carVelocity.x != 0) frictionMaterial.dynamicFriction = frictionCurve.Evaluate(std::fabs(carVelocity.x) / 100);

    const float brake = BrakeInput();
    const float speed = carVelocity.magnitude();
    // With the default curve, 15 of a MaxSpeed of 30 gives 0.65; a drift multiplier of 1.5 raises
    // that to 0.975.
    float t = turnCurve.Evaluate(speed / MaxSpeed);
    if (kartLike && brake > 0.1f) t *= driftMultiplier;

    if (Grounded()) {
        if (std::fabs(verticalInput) > 0.1f || std::fabs(carVelocity.z) > 1) {
            // Reversing flips the torque, so the same steering input swings the nose the other
            // way, as on a real car.
            const float s = carVelocity.z >= 0 ? 1.0f : -1.0f;
            body->AddTorque(self.up() * (horizontalInput * s * turn * 100 * t));
        }
        // The engine freezes all of a body's rotation, not one axis: braking stops the ball's roll.
        if (!kartLike) ball->freezeRotation = brake > 0.1f;
        // A kart-like vehicle keeps its drive while braking, which is what lets it drift under
        // power; the others lose it.
        if (std::fabs(verticalInput) > 0.1f && (kartLike || brake < 0.1f)) {
            if (movementMode == MovementMode::Velocity) {
                ball->velocity = engine::Vector3::Lerp(ball->velocity, self.forward() * (verticalInput * MaxSpeed),
                                                       engine::Mathf::Clamp01(accelaration / 10 * dt));
            } else {
                ball->angularVelocity =
                    engine::Vector3::Lerp(ball->angularVelocity, self.right() * (verticalInput * MaxSpeed / radius),
                                          engine::Mathf::Clamp01(accelaration * dt));
            }
        }
        ball->AddForce(self.up() * -(downforce * ball->mass));
        // Turns the vehicle's up towards the ground normal and keeps its heading; 12 percent of
        // the gap per step smooths the change between slopes.
        engine::Quaternion aligned = FromTo(self.up(), hit.normal) * self.rotation();
        self.SetRotation(engine::Quaternion::Slerp(self.rotation(), aligned, 0.12f));
    } else {
        if (AirControl) body->AddTorque(self.up() * (horizontalInput * turn * 100 * t));
        engine::Quaternion upright = FromTo(self.up(), engine::Vector3::up()) * self.rotation();
        self.SetRotation(engine::Quaternion::Slerp(self.rotation(), upright, 0.02f));
        // The factor gravity enters twice: at 7 and a step of 0.02 the blend is 0.14 of 7, so the
        // ball gains 0.98 of downward speed per step.
        ball->velocity = engine::Vector3::Lerp(ball->velocity, ball->velocity + engine::Vector3::down() * gravity,
                                               engine::Mathf::Clamp01(dt * gravity));
    }
    if (movementMode == MovementMode::AngularVelocity && ball->angularVelocity.magnitude() > maxAngularVelocity)
        ball->angularVelocity = ball->angularVelocity.normalized() * maxAngularVelocity;
    // Only yaw comes from the body's spin; tilt follows the ground above.
    body->angularVelocity = engine::Vector3::up() * engine::Vector3::Dot(body->angularVelocity, engine::Vector3::up());
    // Comes after the forces and the alignment, so the body is tied to the ball again in each step
    // and cannot drift away from it.
    self.SetPosition(ball->transform().position() + bodyOffset);
    body->velocity = ball->velocity;
}

} // namespace zarn
