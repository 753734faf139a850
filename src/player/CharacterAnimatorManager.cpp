/*
 * Plays a character's emotes, stances and skydive animations and keeps the emotes in step between
 * clients. The owner's input leads through InitiateStoredDance and InitiateDance to a call on all
 * copies, and RPCInitiateDance starts the emote there. The owner's timer or ForceStopDance sends
 * the matching end call, and RPCEndOfDance undoes the start. currentDance holds the running emote
 * and is empty otherwise; the owner alone also swaps cameras and listens for a cancel. Copies
 * owned elsewhere derive their walking direction from the change in position.
 */
#include "player/CharacterAnimatorManager.h"

#include "catalogue/Emote.h"
#include "catalogue/WeaponCarrier.h"
#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "engine/CavityEffect.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "modes/BattleRoyaleManager.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/Setup.h"
#include "player/ThirdPersonCamera.h"
#include "services/tween/Tweens.h"
#include "shell/DebugNew.h"

#include <algorithm>
#include <array>

namespace zarn {

namespace {

using services::realtime::RpcTarget;
using services::realtime::Value;

// The bools a player may set on everyone's copy of its character.
constexpr std::array<const char*, 2> kSharedBools{"umbrella", "atv"};

float Now() { return engine::Time::Current().time; }

// Null when there is no carrier or it has no data yet, so callers test the result before they use
// the list.
const std::vector<std::shared_ptr<const Emote>>* Emotes() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    return carrier && carrier->data ? &carrier->data->emotes : nullptr;
}

// Skips null entries and returns the first match. The pointer belongs to the catalogue, so it must
// not be deleted or kept beyond the catalogue's life.
const Emote* EmoteNamed(const std::string& name) {
    const auto* emotes = Emotes();
    if (!emotes) return nullptr;
    for (const auto& emote : *emotes)
        if (emote && emote->name == name) return emote.get();
    return nullptr;
}

void Refuse(const std::string& what) { DebugNew::LogWarning("CharacterAnimatorManager." + what); }

} // namespace

bool CharacterAnimatorManager::IsMine() const {
    const services::realtime::NetworkView* view = networkView();
    return view && view->IsMine();
}

// Returns false without sending when the view is missing or belongs to another client, which lets
// callers leave out their own ownership test.
bool CharacterAnimatorManager::Send(const std::string& method, Value::Array args) const {
    services::realtime::NetworkView* view = networkView();
    return view && view->IsMine() && view->SendRpc(method, RpcTarget::All, std::move(args));
}

void CharacterAnimatorManager::Start() {
    // Seeds the position, so the first estimate does not take the distance from an unset start
    // point for movement.
    if (parentPlayer) lastPlayerPosition = parentPlayer->position();
    InvokeRepeating("PeriodicUpdate", updateRate, updateRate, [this] { PeriodicUpdate(); });
    if (BattleRoyaleManager::GameIsRunning() && animator) animator->SetLayerWeight(kSkydiveLayer, 1);
}

void CharacterAnimatorManager::PeriodicUpdate() {
    if (!parentPlayer || !animator) return;
    // One animator value serves both directions, and forward or backward motion wins: walking
    // diagonally shows the walk, while the sideways value counts when the other is 0.
    animator->SetFloat("Move", estimatedMoveVertical != 0 ? estimatedMoveVertical : estimatedMoveHorizontal);
}

void CharacterAnimatorManager::Update() {
    if (IsMine()) OwnerUpdate();
    else EstimateMotion();
}

void CharacterAnimatorManager::EstimateMotion() {
    if (!parentPlayer) return;
    const engine::Vector3 at = parentPlayer->position();
    const engine::Vector3 d = at - lastPlayerPosition;
    // Each way counts on its own once it is fast enough, so walking sideways is not read as walking back.
    const float reach = velMoveTreshold * engine::Time::Current().deltaTime;
    // Projects the step onto one axis. With a threshold of 1 and a frame of 0.02 the reach is
    // 0.02, so a step of 0.05 forward and 0.01 right gives 1 and 0.
    auto along = [&](engine::Vector3 axis) {
        const float part = engine::Vector3::Dot(d, axis);
        return part > reach ? 1.0f : part < -reach ? -1.0f : 0.0f;
    };
    if (d.magnitude() > reach) {
        estimatedMoveVertical = along(parentPlayer->forward());
        estimatedMoveHorizontal = along(parentPlayer->right());
    } else {
        estimatedMoveVertical = estimatedMoveHorizontal = 0;
    }
    lastPlayerPosition = at;
}

void CharacterAnimatorManager::OwnerUpdate() {
    if (!playerInput) return;
    const bool cancel = playerInput->isMobile ? playerInput->Movement(true).magnitude() > 0
                                              : engine::Input::Current().anyKeyDown;
    if (localIsListeningForDanceCancel) {
        // The guard time since the start keeps the key press that began the emote from cancelling
        // it at once.
        if (cancel && Now() - lastDance > kCancelGuard) {
            lastDance = Now();
            ForceStopDance();
        }
        // Returns even without a cancel, so a running emote never reaches the check that starts a
        // new one.
        return;
    }
    if (playerInput->Dance()) InitiateStoredDance();
}

void CharacterAnimatorManager::InitiateStoredDance() {
    const int index = PlayerDataStore::GetInt("emote", 0);
    const auto* emotes = Emotes();
    const int count = emotes ? static_cast<int>(emotes->size()) : 0;
    // The stored number may come from a different catalogue, so its range and the entry itself are
    // checked before use. What travels on is the name, which each client looks up for itself.
    if (index < 0 || index >= count || !(*emotes)[index]) {
        Refuse("InitiateStoredDance: stored emote " + std::to_string(index) + " is not among the " +
               std::to_string(count) + " emotes of the catalogue, no emote played");
        return;
    }
    InitiateDance((*emotes)[index]->name);
}

void CharacterAnimatorManager::InitiateDance(const std::string& danceName) {
    // lastDance is renewed at both the start and the end of an emote, so this guard also spaces
    // out quick restarts after a cancel.
    if (localIsListeningForDanceCancel || Now() - lastDance < kRestartGuard) return;
    if (Shooter* s = shooter.get()) {
        // An emote does not start while the player crouches, reloads or is in the air; without a
        // shooter these conditions are not checked.
        if (s->isCrouching || s->isReloading) return;
        if (const auto* controller = s->GetComponent<PlayerController>(); controller && !controller->onGround)
            return;
    }
    Send("RPCInitiateDance", {Value(danceName)});
}

// Falls back to the catalogue's first emote for an unknown name, unlike RPCInitiateDance, which
// ignores the call. The result is null when the catalogue is missing or empty.
const Emote* CharacterAnimatorManager::FindEmote(const std::string& musicName) {
    if (const Emote* named = EmoteNamed(musicName)) return named;
    const auto* emotes = Emotes();
    return emotes && !emotes->empty() ? emotes->front().get() : nullptr;
}

void CharacterAnimatorManager::ResetModelRotation() {
    if (!animator) return;
    engine::Transform& model = animator->transform();
    model.SetLocalRotation(engine::Quaternion::identity());
    // The model's parent is reset too, unless it is the player object itself, whose turn is the player's look.
    engine::Transform* parent = model.parent();
    if (parent && parent != parentPlayer.get()) parent->SetLocalRotation(engine::Quaternion::identity());
}

void CharacterAnimatorManager::RPCInitiateDance(const std::string& danceName) {
    // Another player's name is played only when it is one of ours.
    const Emote* e = EmoteNamed(danceName);
    if (!e) {
        Refuse("RPCInitiateDance: emote \"" + danceName + "\" is not in the catalogue, call ignored");
        return;
    }
    if (animator) {
        // Comes before Play, so the emote starts from a straight model whatever turn was left on
        // it.
        ResetModelRotation();
        animator->Play(e->name, kEmoteLayer, 0);
        animator->SetLayerWeight(kEmoteLayer, 1);
    }
    // A clip of 4 seconds with an addition of -0.5 lasts 3.5; the maximum keeps a larger negative
    // addition from giving a negative wait.
    const float duration = std::max(0.0f, e->animationClip.length + e->animationTimeAdd);
    if (engine::AudioSource* music = danceSource.get()) {
        music->clip = e->clip;
        music->pitch = e->audioPitch;
        music->volume = e->audioVolume;
        music->Play();
    }
    currentDance = e->name;
    if (!IsMine()) {
        // Other copies hide the weapon for the emote and stop here; timer, cameras and input
        // belong to the owner.
        if (shooter) shooter->SetGlobalWeapon(false);
        return;
    }
    StartEndTimer(duration);
    localIsListeningForDanceCancel = true;
    if (tpsCamera) {
        // Matching the field of view before the swap keeps the zoom the same as the view changes
        // to third person.
        if (fpsCamera) tpsCamera->fieldOfView = fpsCamera->fieldOfView;
        if (auto* cavity = tpsCamera->GetComponent<engine::CavityEffect>())
            cavity->SetEnabled(engine::PlayerPrefs::Current().GetInt("sscc", 0) == 1);
    }
    if (fpsCamera) fpsCamera->gameObject().SetActive(false);
    if (tpsCamera) tpsCamera->gameObject().SetActive(true);
    if (playerInput) playerInput->OnDanceStatus(false);
    lastDance = Now();
}

void CharacterAnimatorManager::StartEndTimer(float seconds) {
    // A timer left from an earlier emote would cut the new one short, so it is stopped before
    // another starts.
    if (danceCancelCoroutine) StopCoroutine(danceCancelCoroutine);
    danceCancelCoroutine = {};
    if (gameObject().activeInHierarchy()) danceCancelCoroutine = StartCoroutine(IenuEndOfDance(seconds));
}

engine::Routine CharacterAnimatorManager::IenuEndOfDance(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Cleared before the end call, because RPCEndOfDance stops whatever timer is still stored and
    // this routine is the one running.
    danceCancelCoroutine = {};
    Send("RPCEndOfDance", {});
}

void CharacterAnimatorManager::ForceStopDance() {
    // Nothing runs: no end goes out, so a hit or a pause does not undo the player's state.
    if (!IsMine() || currentDance.empty()) return;
    // Listening ends here, before the end call is handled, so further key presses do not send it
    // again.
    localIsListeningForDanceCancel = false;
    if (danceCancelCoroutine) StopCoroutine(danceCancelCoroutine);
    danceCancelCoroutine = {};
    // At once rather than a frame later: callers may deactivate the object in this frame, which
    // would end a waiting timer and leave the others dancing.
    Send("RPCEndOfDance", {});
}

void CharacterAnimatorManager::RPCEndOfDance() {
    // The timer and a cancel can both send an end; the second finds the name empty and changes
    // nothing.
    if (currentDance.empty()) return;
    currentDance.clear();
    if (danceSource) danceSource->Stop();
    if (animator) {
        const bool seated = shooter && shooter->currentATV;
        // On a vehicle the emote layer keeps its state and weight, and just the model's rotation
        // is reset.
        if (!seated) {
            animator->Play(kNoEmoteState, kEmoteLayer, 0);
            animator->SetLayerWeight(kEmoteLayer, 0);
        }
        ResetModelRotation();
    }
    if (!IsMine()) {
        if (shooter) shooter->SetGlobalWeapon(true);
        return;
    }
    if (danceCancelCoroutine) StopCoroutine(danceCancelCoroutine);
    danceCancelCoroutine = {};
    lastDance = Now();
    if (playerInput) playerInput->OnDanceStatus(true);
    localIsListeningForDanceCancel = false;
    ThirdPersonCamera* view = tpsCamera ? tpsCamera->GetComponent<ThirdPersonCamera>() : nullptr;
    if (view) view->EndOfDance();
    engine::Ref<CharacterAnimatorManager> self = this;
    // The first-person camera returns after a delay and stays off while the falling camera is
    // active, so two views do not compete during a skydive. The third-person camera goes off in
    // either case.
    services::tween::Tweens::DelayedCall(kCameraSwapBack, [self] {
        if (!self || !self->currentDance.empty()) return; // gone, or the next emote already took the view
        const bool skydiving = self->fallingBrCamera && self->fallingBrCamera->gameObject().activeInHierarchy();
        if (self->fpsCamera && !skydiving) self->fpsCamera->gameObject().SetActive(true);
        if (self->tpsCamera) self->tpsCamera->gameObject().SetActive(false);
    });
}

void CharacterAnimatorManager::SetCrouch(bool crouch) {
    // The state is stored even when the animator cannot take it, for instance while the object is
    // inactive.
    networkCrouching = crouch;
    if (animator && gameObject().activeInHierarchy()) animator->SetBool("crouch", crouch);
}

void CharacterAnimatorManager::SetAirState(bool isGrounded) {
    networkGrounded = isGrounded;
    if (animator && gameObject().activeInHierarchy()) animator->SetTrigger(isGrounded ? "land" : "jump");
}

void CharacterAnimatorManager::SetHoldAnimation(int weaponType) {
    // The state's name is the weapon type written as a number, so type 3 plays the state "3".
    if (animator) animator->Play(std::to_string(weaponType), kHoldLayer, 0);
}

void CharacterAnimatorManager::SetFallingNormal(float normal) {
    if (animator) animator->SetFloat("fallingnormal", normal);
}

void CharacterAnimatorManager::OpenUmbrella() { SetAnimatorBoolForEveryone("umbrella", true); }

// Takes back, on all copies, the skydive layer weight that Start sets to 1 while a battle-royale
// match runs.
void CharacterAnimatorManager::Land() { SetAnimatorLayerWeightForEveryone(kSkydiveLayer, 0); }

void CharacterAnimatorManager::SetAnimatorBoolForEveryone(const std::string& boolName, bool value) {
    Send("RPCSetAnimatorBoolForEveryone", {Value(boolName), Value(value)});
}

void CharacterAnimatorManager::RPCSetAnimatorBoolForEveryone(const std::string& boolName, bool value) {
    // A name outside the shared list is refused before it reaches the animator, so a remote call
    // cannot switch other bools.
    if (std::find(kSharedBools.begin(), kSharedBools.end(), boolName) == kSharedBools.end()) {
        Refuse("RPCSetAnimatorBoolForEveryone: \"" + boolName + "\" is not set for everyone, call ignored");
        return;
    }
    if (animator) animator->SetBool(boolName, value);
    // Opening the umbrella also ends the smoke from the fists; closing it leaves the smoke alone.
    if (boolName == "umbrella" && value)
        if (Setup* setup = GetComponentInParent<Setup>()) setup->StopSmokeFists();
}

void CharacterAnimatorManager::SetAnimatorLayerWeightForEveryone(int layerIndex, float weight) {
    Send("RPCSetAnimatorLayerWeightForEveryone", {Value(layerIndex), Value(weight)});
}

void CharacterAnimatorManager::RPCSetAnimatorLayerWeightForEveryone(int layerIndex, float weight) {
    if (animator) animator->SetLayerWeight(layerIndex, weight);
}

} // namespace zarn
