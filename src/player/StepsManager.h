#pragma once

#include "engine/AudioClip.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

#include <memory>

namespace engine {
class AudioSource;
class Transform;
} // namespace engine

namespace zarn {

class CharacterAnimatorManager;
class PlayerController;

/*
  The footsteps, take-off and landing sounds of a player object, on every
  client's copy of it. The owner hears its own steps flat; the other copies
  play them in the world, audible only within a few metres.
  Rule: during a battle-royale game a player's steps stay muted until that
  player's landing is known on this copy.
*/
class StepsManager : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::AudioClip> stepClip, jumpClip, landClip;
    engine::Ref<CharacterAnimatorManager> characterAnimatorManager;
    engine::Ref<PlayerController> playerController;
    engine::Ref<engine::AudioSource> mainStepsSource, mainJumpSource;
    float maxStepsSoundDistance = 10;
    float maxJumpSoundDistance = 10;
    float velMoveTreshold = 2;
    engine::Ref<engine::Transform> smoothLocalPlayerTransform;
    float defaultStepsVolume = 0.5f;
    bool lastFrameIsGrounded = false;
    engine::Vector3 lastPlayerPosition;
    float lastLandTime = 0, lastJumpTime = 0;

    void OnEnable() override;
    void Update() override;

private:
    static constexpr float kSoundRepeatGap = 0.5f;

    bool IsOwnCopy() const;
    bool Grounded(bool own) const;
    bool StepsAllowed(bool moved) const;
    // Plays `clip` on the jump source unless it played less than the gap ago.
    void PlayAirSound(const std::shared_ptr<engine::AudioClip>& clip, float& lastTime);
};

} // namespace zarn
