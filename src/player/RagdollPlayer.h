#pragma once

#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Rigidbody.h"
#include "engine/Vector3.h"
#include "engine/World.h"

#include <vector>

namespace zarn {

class Shooter;

/*
  Turns the body of a player killed on another client into a ragdoll that
  flies off the last hit and lingers 12 seconds. The character model leaves the
  player object, so it outlives the object's network destroy.
  Rule: with the "ragdolls" setting off the body vanishes at once.
*/
class RagdollPlayer : public engine::MonoBehaviour {
public:
    static constexpr float FORCE = 267;
    static constexpr float RADIUS = 20;
    static constexpr float UPWARDS = 0.9f;
    static constexpr float LINGER_SECONDS = 12;

    // Template wiring. The third-person weapon's object is handed in by the
    // caller, who knows the combat controller.
    engine::Ref<engine::MonoBehaviour> rigBuilder;
    engine::Ref<engine::Animator> globalAnimator;
    std::vector<engine::Ref<engine::Collider>> colliders_enableForRagdolls;
    std::vector<engine::Ref<engine::Collider>> colliders_disableForRagdolls;
    std::vector<engine::Ref<engine::Rigidbody>> rbs_enableForRagdolls;
    engine::Ref<engine::Transform> characterParent;

    void TurnIntoRagdoll(engine::Vector3 lastHitPos, float forceMulti, engine::GameObject* globalWeapon = nullptr) {
        engine::World& w = world();
        if (w.prefs().GetInt("ragdolls", 1) != 1) {
            if (characterParent) w.Destroy(characterParent->gameObject());
            return;
        }
        if (globalWeapon) w.Destroy(*globalWeapon);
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
            body->isKinematic = false;
            body->AddExplosionForce(FORCE * forceMulti, lastHitPos, RADIUS, UPWARDS, engine::ForceMode::Impulse);
        }
        w.Destroy(characterParent->gameObject(), LINGER_SECONDS);
    }
};

} // namespace zarn
