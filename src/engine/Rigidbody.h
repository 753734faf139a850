#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

class PhysicsScene;

enum class ForceMode : int { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
// How the drawn pose follows the body between fixed steps; recorded, nothing is drawn.
enum class RigidbodyInterpolation : int { None = 0, Interpolate = 1, Extrapolate = 2 };

// A body the physics moves on its fixed steps. Forces added between steps act
// at the next one, as the engine does: Force and Acceleration over the step,
// Impulse and VelocityChange at once. Inertia is taken as the mass about every
// axis. A body collides only with colliders that have no body or a kinematic
// one: it is pushed out along the contact normal and loses its speed into the
// surface (no bounce, no friction). A kinematic body is moved by its transform
// alone and ignores forces.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    Vector3 velocity;
    Vector3 angularVelocity; // radians per second about the world axes
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `explosionPosition`, falling off linearly to nothing at
    // `explosionRadius` from the body's centre (full force everywhere when the
    // radius is 0). The push seems to come from `upwardsModifier` below the
    // explosion, which lifts what it throws.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // One fixed step of gravity, the pending forces, drag and motion.
    void Integrate(float dt, Vector3 gravity);

private:
    // What `amount` in `mode` adds to a velocity: per second for the continuous modes, at once otherwise.
    void Accumulate(Vector3 amount, ForceMode mode, Vector3& perSecond, Vector3& atOnce) const;

    PhysicsScene* scene;
    Vector3 pendingAcceleration, pendingVelocityChange;
    Vector3 pendingAngularAcceleration, pendingAngularVelocityChange;
};

} // namespace engine
