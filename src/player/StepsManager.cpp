/*
 * Keeps a footstep loop running and makes steps heard or silent by muting it, while a second
 * source plays take-off and landing clips. OnEnable prepares both sources for an own or a remote
 * copy. Update compares the grounded state and position with those stored last frame, so each is
 * stored only after its comparison.
 */
#include "player/StepsManager.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "modes/BattleRoyaleManager.h"
#include "player/CharacterAnimatorManager.h"
#include "player/PlayerController.h"
#include "services/realtime/NetworkView.h"

namespace zarn {

bool StepsManager::IsOwnCopy() const {
    auto* view = GetComponentInParent<services::realtime::NetworkView>();
    // An object without a network view counts as the player's own.
    return !view || view->IsMine();
}

void StepsManager::OnEnable() {
    // Sources already present are reused, so enabling again adds no second pair.
    if (!mainStepsSource) mainStepsSource = gameObject().AddComponent<engine::AudioSource>();
    if (!mainJumpSource) mainJumpSource = gameObject().AddComponent<engine::AudioSource>();
    bool own = IsOwnCopy();
    engine::AudioSource& steps = *mainStepsSource;
    engine::AudioSource& air = *mainJumpSource;
    steps.playOnAwake = air.playOnAwake = false;
    steps.clip = stepClip;
    steps.loop = true;
    air.loop = false;
    steps.spatialBlend = air.spatialBlend = own ? 0.0f : 1.0f;
    steps.maxDistance = maxStepsSoundDistance;
    air.maxDistance = maxJumpSoundDistance;
    // Update scales from this base every frame instead of from the current volume, so crouching
    // does not compound: 0.39 becomes 0.117 and returns to 0.39.
    defaultStepsVolume = own ? 0.39f : 0.9f;
    steps.volume = defaultStepsVolume;
    air.volume = own ? 0.23f : 0.8f;
    steps.Play();
}

bool StepsManager::Grounded(bool own) const {
    if (own) return playerController && playerController->onGround;
    // Remote copies rely on the networked flag. A missing reference reads as airborne, which keeps
    // the steps muted.
    return characterAnimatorManager && characterAnimatorManager->networkGrounded;
}

bool StepsManager::StepsAllowed(bool moved) const {
    if (!moved) return false;
    // Every copy hears of the landing from its owner, so a landed player is heard again.
    return !BattleRoyaleManager::GameIsRunning() || (playerController && playerController->landedBr());
}

void StepsManager::PlayAirSound(const std::shared_ptr<engine::AudioClip>& clip, float& lastTime) {
    float now = static_cast<float>(world().time().time);
    // Landing and take-off pass separate times, so one does not hold back the other; sharing a
    // source, the later clip replaces the earlier.
    if (!mainJumpSource || now - lastTime < kSoundRepeatGap) return;
    lastTime = now;
    mainJumpSource->clip = clip;
    mainJumpSource->Play();
}

void StepsManager::Update() {
    if (!mainStepsSource) return;
    bool own = IsOwnCopy();
    engine::Vector3 position =
        own && smoothLocalPlayerTransform ? smoothLocalPlayerTransform->position() : transform().position();
    bool grounded = Grounded(own);
    bool crouching = characterAnimatorManager && characterAnimatorManager->networkCrouching;
    mainStepsSource->volume = defaultStepsVolume * (grounded && crouching ? 0.3f : 1.0f);

    if (grounded != lastFrameIsGrounded) {
        if (grounded) PlayAirSound(landClip, lastLandTime);
        else PlayAirSound(jumpClip, lastJumpTime);
    }
    lastFrameIsGrounded = grounded;

    float dt = world().time().deltaTime;
    // The threshold is a speed, so it is scaled by the frame time: at 0.02 s the player must move
    // more than 0.04 units.
    bool moved = grounded && (position - lastPlayerPosition).magnitude() > velMoveTreshold * dt;
    mainStepsSource->mute = !StepsAllowed(moved);
    lastPlayerPosition = position;
}

} // namespace zarn
