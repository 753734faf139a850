#pragma once

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

#include <string>

namespace zarn {

// The emote and animation relay of a player object. Until emotes play, the
// relay sets what the combat controller forwards on the animator and keeps
// the emote that runs; stops are counted.
class CharacterAnimatorManager : public engine::MonoBehaviour {
public:
    static constexpr int kHoldLayer = 1;
    engine::Ref<engine::Animator> animator;
    std::string currentDance; // empty while no emote runs
    bool networkCrouching = false;
    bool networkGrounded = true;
    int forcedDanceStops = 0;

    void ForceStopDance() { ++forcedDanceStops; }
    void RPCInitiateDance(const std::string& danceName) { currentDance = danceName; }
    void RPCEndOfDance() { currentDance.clear(); }
    void RPCSetAnimatorBoolForEveryone(const std::string& boolName, bool value) {
        if (animator) animator->SetBool(boolName, value);
    }
    void RPCSetAnimatorLayerWeightForEveryone(int layerIndex, float weight) {
        if (animator) animator->SetLayerWeight(layerIndex, weight);
    }
    void SetCrouch(bool crouch) {
        networkCrouching = crouch;
        if (animator && gameObject().activeInHierarchy()) animator->SetBool("crouch", crouch);
    }
    // The third-person hold: the state named by the weapon kind's number, on layer 1.
    void SetHoldAnimation(int weaponType) {
        if (animator) animator->Play(std::to_string(weaponType), kHoldLayer, 0);
    }
    void SetAirState(bool isGrounded) {
        networkGrounded = isGrounded;
        if (animator && gameObject().activeInHierarchy()) animator->SetTrigger(isGrounded ? "land" : "jump");
    }
};

} // namespace zarn
