#include "player/RagdollPlayer.h"

#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

namespace zarn {

void RagdollPlayer::TurnIntoRagdoll(engine::Vector3 lastHitPos, float forceMulti) {
    engine::World& w = world();
    if (w.prefs().GetInt("ragdolls", 1) != 1) {
        if (characterParent) w.Destroy(characterParent->gameObject());
        return;
    }
    if (myShooter && myShooter->currentGlobalWeapon) w.Destroy(myShooter->currentGlobalWeapon->gameObject());
    if (rigBuilder) w.Destroy(*rigBuilder);
    if (globalAnimator) w.Destroy(*globalAnimator);
    if (!characterParent) return;
    characterParent->SetParent(nullptr);
    for (const auto& collider : colliders_enableForRagdolls)
        if (collider) collider->SetEnabled(true);
    for (const auto& collider : colliders_disableForRagdolls)
        if (collider) collider->SetEnabled(false);
    for (const auto& body : rbs_enableForRagdolls) {
        if (!body) continue;
        body->interpolation = engine::RigidbodyInterpolation::Interpolate;
        body->isKinematic = false;
        body->AddExplosionForce(FORCE * forceMulti, lastHitPos, RADIUS, UPWARDS, engine::ForceMode::Impulse);
    }
    w.Destroy(characterParent->gameObject(), LINGER_SECONDS);
}

} // namespace zarn
