/*
 * Turns the wired character model into a loose physics body in one pass. The weapon, rig and
 * animator go first, then the model leaves its parent, the two collider lists swap roles, and the
 * rigidbodies are released and pushed.
 */
#include "player/RagdollPlayer.h"

#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "player/CharacterAnimatorManager.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "shell/DebugNew.h"

#include <cmath>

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
    // The weapon, rig and animator are already marked for destruction here, so a missing parent
    // stops only the detaching, the physics and the timed removal.
    if (!characterParent) return;
    characterParent->SetParent(nullptr);
    // The body has no player left to relay, and no animator to drive.
    for (auto* relay : characterParent->gameObject().GetComponentsInChildren<CharacterAnimatorManager>(true))
        relay->SetEnabled(false);
    for (const auto& collider : colliders_enableForRagdolls)
        if (collider) collider->SetEnabled(true);
    for (const auto& collider : colliders_disableForRagdolls)
        if (collider) collider->SetEnabled(false);
    // The hit point comes from the shooter's client; a body thrown from nowhere would leave the world.
    const bool push = std::isfinite(lastHitPos.x) && std::isfinite(lastHitPos.y) && std::isfinite(lastHitPos.z) &&
                      std::isfinite(forceMulti);
    if (!push) DebugNew::LogWarning("RagdollPlayer: no push from a hit point that is not a number");
    for (const auto& body : rbs_enableForRagdolls) {
        if (!body) continue;
        body->interpolation = engine::RigidbodyInterpolation::Interpolate;
        // A kinematic body ignores forces, so it has to be released before the push below.
        body->isKinematic = false;
        // The multiplier scales the base force: a forceMulti of 2 gives 267 * 2 = 534. Without a
        // usable hit point the bodies are still released and simply drop.
        if (push) body->AddExplosionForce(FORCE * forceMulti, lastHitPos, RADIUS, UPWARDS, engine::ForceMode::Impulse);
    }
    w.Destroy(characterParent->gameObject(), LINGER_SECONDS);
}

} // namespace zarn
