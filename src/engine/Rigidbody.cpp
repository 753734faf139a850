/*
 * Collects forces between fixed steps and turns them into motion in Integrate(). AddForce and
 * AddTorque sort each push into a per-second or an at-once sum, and the next step applies and
 * clears both. The body registers with its world's PhysicsScene when constructed and leaves it
 * when destroyed, through the same stored pointer.
 */
#include "engine/Rigidbody.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/PhysicsScene.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMinMass = 1e-7f;
}

Rigidbody::Rigidbody() : scene(&world().Statics<PhysicsScene>()) { scene->Add(*this); }

Rigidbody::~Rigidbody() { scene->Remove(*this); }

Vector3 Rigidbody::worldCenterOfMass() const { return transform().position(); }

void Rigidbody::Accumulate(Vector3 amount, ForceMode mode, Vector3& perSecond, Vector3& atOnce) const {
    // The floor keeps a zero or negative mass from dividing by zero or reversing the push.
    float inverseMass = 1.0f / std::max(mass, kMinMass);
    switch (mode) {
    case ForceMode::Force: perSecond += amount * inverseMass; break;
    case ForceMode::Acceleration: perSecond += amount; break;
    case ForceMode::Impulse: atOnce += amount * inverseMass; break;
    case ForceMode::VelocityChange: atOnce += amount; break;
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!isKinematic) Accumulate(force, mode, pendingAcceleration, pendingVelocityChange);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!isKinematic) Accumulate(torque, mode, pendingAngularAcceleration, pendingAngularVelocityChange);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 centre = worldCenterOfMass();
    float distance = Vector3::Distance(centre, explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // At radius 10 and distance 4 the push keeps 0.6 of its force.
    float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    // Lowering the origin changes only the direction; the falloff above still uses the real
    // distance.
    Vector3 away = (centre - (explosionPosition - Vector3::up() * upwardsModifier)).normalized();
    if (away.sqrMagnitude() == 0) away = Vector3::up(); // at the very centre: thrown straight up
    AddForce(away * (explosionForce * falloff), mode);
}

void Rigidbody::Integrate(float dt, Vector3 gravity) {
    if (!isKinematic) {
        if (useGravity) velocity += gravity * dt;
        velocity += pendingAcceleration * dt + pendingVelocityChange;
        // Drag 2 over 0.02 s keeps 0.96 of the speed; the clamp stops a large drag * dt from
        // reversing it.
        velocity *= std::max(0.0f, 1.0f - drag * dt);
        angularVelocity += pendingAngularAcceleration * dt + pendingAngularVelocityChange;
        angularVelocity *= std::max(0.0f, 1.0f - angularDrag * dt);
        if (freezeRotation) angularVelocity = {};
        // Uses the velocity just updated, so a push already moves the body in this step.
        transform().Translate(velocity * dt);
        float turn = angularVelocity.magnitude() * dt;
        if (turn > 0)
            transform().SetRotation(Quaternion::AngleAxis(turn * Mathf::Rad2Deg, angularVelocity) *
                                    transform().rotation());
    }
    // Cleared for kinematic bodies too, so pushes queued before the switch cannot fire later.
    pendingAcceleration = pendingVelocityChange = {};
    pendingAngularAcceleration = pendingAngularVelocityChange = {};
}

} // namespace engine
