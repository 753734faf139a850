#pragma once

#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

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

    // Template wiring.
    engine::Ref<Shooter> myShooter;
    engine::Ref<engine::MonoBehaviour> rigBuilder;
    engine::Ref<engine::Animator> globalAnimator;
    std::vector<engine::Ref<engine::Collider>> colliders_enableForRagdolls;
    std::vector<engine::Ref<engine::Collider>> colliders_disableForRagdolls;
    std::vector<engine::Ref<engine::Rigidbody>> rbs_enableForRagdolls;
    engine::Ref<engine::Transform> characterParent;

    void TurnIntoRagdoll(engine::Vector3 lastHitPos, float forceMulti);
};

} // namespace zarn
