#include "combat/Ball.h"

#include "engine/GameObject.h"
#include "engine/Random.h"

namespace zarn {

void Ball::OnGotShot(engine::Vector3 hitPos, engine::Vector3 shootDirection) {
    if (!rb)
        if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) rb = *body;
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    const float strength = engine::Random::Current().Range(kLeastPush, kMostPush);
    const engine::Vector3 impulse = (shootDirection.normalized() + engine::Vector3::up() * kLift) * strength;
    // An impulse at the hit point: it pushes the ball and spins it about its centre.
    body->AddForce(impulse, engine::ForceMode::Impulse);
    body->AddTorque(engine::Vector3::Cross(hitPos - body->worldCenterOfMass(), impulse), engine::ForceMode::Impulse);
}

} // namespace zarn
