/*
 * Applies a shooter's actions to its copy on each client that receives them: emotes, animator
 * state, crouching, jump pads, teleports, vehicles and bomb defusing. The sending methods act only
 * for the copy owned here and pass the action on as a named call; the matching RPC method then
 * does the work where the call arrives. Animator changes go through characterAnimatorManager and
 * are dropped when there is none. Arguments from the network are checked in RegisterRemoteCalls
 * and RegisterRelays before an RPC method here runs.
 */
#include "combat/Shooter.h"

#include "combat/ExplosiveBarrel.h"
#include "combat/Knife.h"
#include "combat/ShooterInternal.h"
#include "combat/WorldBomb.h"
#include "engine/Camera.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CrosshairReticle.h"
#include "player/Health.h"
#include "player/JumpPad.h"
#include "player/PlayerInput.h"
#include "rooms/MapInfo.h"
#include "services/realtime/NetworkTransformView.h"
#include "services/tween/Tweens.h"
#include "shell/CameraFacingBillboard.h"
#include "shell/DebugNew.h"

#include <string>

namespace zarn {

using namespace shooter_internal;

namespace {

constexpr float kOwnerTeleportStep = 0.05f;
// The longer wait on other clients shows the shooter again 0.2 after the call arrives.
constexpr float kOtherTeleportStep = 0.1f;
// Animator layer that gets weight 1 while seated and 0 on leaving.
constexpr int kVehicleLayer = 2;

} // namespace

// ---- Relays ----

void Shooter::RPCForceGameEndedForAll() {
    if (MapInfo* match = MapInfo::instance()) match->OnGameEnded(0);
}

void Shooter::RPCInitiateDance(const std::string& danceName) {
    if (characterAnimatorManager) characterAnimatorManager->RPCInitiateDance(danceName);
}

void Shooter::RPCEndOfDance() {
    if (characterAnimatorManager) characterAnimatorManager->RPCEndOfDance();
}

void Shooter::RPCSetAnimatorBoolForEveryone(const std::string& boolName, bool value) {
    if (characterAnimatorManager) characterAnimatorManager->RPCSetAnimatorBoolForEveryone(boolName, value);
}

// A call from the network gets here only with a layer from 0 to kAnimatorLayers - 1 and a weight
// from 0 to 1; RegisterRelays refuses the rest.
void Shooter::RPCSetAnimatorLayerWeightForEveryone(int layerIndex, float weight) {
    if (characterAnimatorManager) characterAnimatorManager->RPCSetAnimatorLayerWeightForEveryone(layerIndex, weight);
}

// Sent to the others only, so the owner's own animator is not changed by this call.
void Shooter::SetAirState(bool isGrounded) {
    NetworkView* view = networkView();
    if (view && view->IsMine()) view->RPC("RPCSetAirState", RpcTarget::Others, isGrounded);
}

void Shooter::RPCSetAirState(bool isGrounded) {
    if (characterAnimatorManager) characterAnimatorManager->SetAirState(isGrounded);
}

// Sets the camera and weapon targets on this copy at once but leaves the hit volumes alone. Those
// change in RPCSetCrouch, which the owner receives too because the call goes to All. With
// pushToOthers false, or on a copy not owned here, the hit volumes keep their shape.
void Shooter::SetCrouch(bool crouch, bool aiming, bool pushToOthers) {
    isCrouching = crouch;
    targetCameraHolderPosition = crouch ? crouchPosition : engine::Vector3{0, 0, 0};
    targetCameraHolderEuler = crouch ? crouchRotation : engine::Vector3{0, 0, 0};
    // Aiming keeps the weapon straight in front of the eye.
    targetWeaponHolderEuler = crouch && !aiming ? weaponCrouchRotation : engine::Vector3{0, 0, 0};
    NetworkView* view = networkView();
    if (pushToOthers && view && view->IsMine()) view->RPC("RPCSetCrouch", RpcTarget::All, crouch);
}

// The hit volumes change even when there is no animator manager. The owner's copy only records the
// networked state, while other copies hand it to the animator manager's SetCrouch.
void Shooter::RPCSetCrouch(bool crouch) {
    ApplyHitVolumes(crouch);
    if (!characterAnimatorManager) return;
    if (isMine) characterAnimatorManager->networkCrouching = crouch;
    else characterAnimatorManager->SetCrouch(crouch);
}

// Must run while the colliders still have their standing shape. After ApplyHitVolumes(true) it
// would store the crouched sizes as the standing ones, and the shooter would never regain full
// height. A missing part leaves its stored value as it was.
void Shooter::TakeStandingVolumes() {
    if (const engine::CapsuleCollider* body = myCapsuleCollider.get()) standingVolumes.bodyHeight = body->height;
    if (const engine::Transform* h = head.get()) standingVolumes.headY = h->localPosition().y;
    if (const engine::CapsuleCollider* l = legs.get()) {
        standingVolumes.legsHeight = l->height;
        standingVolumes.legsCenterY = l->center.y;
    }
}

void Shooter::ApplyHitVolumes(bool crouch) {
    const HitVolumes& v = crouch ? crouchingVolumes : standingVolumes;
    if (engine::CapsuleCollider* body = myCapsuleCollider.get()) {
        body->height = v.bodyHeight;
        // Half the height as centre keeps the foot of an upright capsule at local y 0: a height of
        // 1.2 gives a centre of 0.6 and a span from 0 to 1.2, so crouching lowers only the top.
        body->center = {0, v.bodyHeight * 0.5f, 0};
    }
    // Local x and z are set to zero as well, so a sideways offset of the head does not survive
    // this call.
    if (engine::Transform* h = head.get()) h->SetLocalPosition({0, v.headY, 0});
    if (engine::CapsuleCollider* l = legs.get()) {
        l->height = v.legsHeight;
        l->center = {0, v.legsCenterY, 0};
    }
}

void Shooter::PlayJumpPad(int jumpPadId) {
    NetworkView* view = networkView();
    if (view && view->IsMine()) view->RPC("RPCJumpPad", RpcTarget::All, jumpPadId);
}

// An id with no pad on this client is ignored.
void Shooter::RPCJumpPad(int jumpPadId) {
    if (JumpPad* pad = JumpPad::Find(jumpPadId)) pad->Play();
}

// Does nothing on a copy that is not owned here. The owner starts its own move first, then tells
// the others, who run the same steps with their longer wait.
void Shooter::TeleportTo(engine::Vector3 position, engine::Quaternion rotation) {
    NetworkView* view = networkView();
    if (!view || !view->IsMine()) return;
    TeleportTo(position, rotation, kOwnerTeleportStep);
    view->RPC("RPCTeleportTo", RpcTarget::Others, position, rotation);
}

void Shooter::RPCTeleportTo(engine::Vector3 position, engine::Quaternion rotation) {
    TeleportTo(position, rotation, kOtherTeleportStep);
}

// Hidden for two steps, so nobody sees the player slide across the map.
void Shooter::TeleportTo(engine::Vector3 position, engine::Quaternion rotation, float wait) {
    if (onKilledUI) onKilledUI->Hide();
    SetActive(onShotPanel, false);
    if (characterAnimatorManager) {
        characterAnimatorManager->ForceStopDance();
        characterAnimatorManager->RPCEndOfDance();
    }
    PlayerController* controller = GetComponent<PlayerController>();
    // Momentum is cleared before the object is switched off, so speed from the old place is not
    // carried to the new one.
    if (controller) controller->ResetMomentum(true);
    if (Health* health = GetComponent<Health>()) health->OnTeleport();
    gameObject().SetActive(false);
    using services::tween::Tweens;
    // The delayed calls can outlive the shooter, so each one tests this reference before it
    // touches anything.
    engine::Ref<Shooter> self = this;
    Tweens::DelayedCall(wait, [self, position, rotation, wait] {
        if (!self) return;
        if (self->onKilledUI) self->onKilledUI->Hide();
        self->transform().SetPosition(position);
        self->transform().SetRotation(rotation);
        // The move happens while the object is still inactive; one more wait passes before it is
        // shown at the new place.
        Tweens::DelayedCall(wait, [self, wait] {
            if (!self) return;
            if (self->onKilledUI) self->onKilledUI->Hide();
            self->gameObject().SetActive(true);
            if (auto* c = self->GetComponent<PlayerController>()) c->ResetJumps();
            CameraFacingBillboard::RenewAll(nullptr);
            Tweens::DelayedCall(wait, [self] {
                if (!self) return;
                if (auto* c = self->GetComponent<PlayerController>()) c->ResetJumps();
            });
        });
    });
}

// A null vehicle means getting out. Animator, parenting and position sync change on every copy
// this runs on, while input and cameras change only on the owned one, below the isMine checks.
void Shooter::SetMyVehicle(ATV* aTV) {
    if (characterAnimatorManager) {
        characterAnimatorManager->ForceStopDance();
        characterAnimatorManager->RPCEndOfDance();
    }
    currentATV = aTV;
    if (auto* controller = GetComponent<PlayerController>()) controller->SetMyVehicle(aTV);
    const bool entering = aTV != nullptr;
    if (CrosshairReticle* reticle = crosshair.get()) reticle->centerPoint = !entering;
    if (characterAnimatorManager) {
        characterAnimatorManager->RPCSetAnimatorLayerWeightForEveryone(kVehicleLayer, entering ? 1.0f : 0.0f);
        characterAnimatorManager->RPCSetAnimatorBoolForEveryone("atv", entering);
    }
    // While seated, the position comes from the seat it is parented to; network position updates
    // would pull the shooter away from it.
    if (auto* follow = GetComponent<services::realtime::NetworkTransformView>()) follow->SetEnabled(!entering);
    if (!entering) {
        DebugNew::LogError("exit!");
        // Keeps the world position, so the shooter stays where the vehicle left it.
        transform().SetParent(nullptr, true);
        if (!isMine) return;
        // These flags belong to the whole client, not to one shooter, so another player's copy
        // must return before reaching them.
        PlayerInput::disableMovement() = false;
        PlayerInput::disableShooting() = false;
        if (engine::Camera* weapons = weaponCamera.get()) {
            weapons->gameObject().SetActive(true);
            if (engine::Transform* parent = weapons->transform().parent()) parent->gameObject().SetActive(true);
        }
        return;
    }
    DebugNew::LogError("enter!");
    if (engine::Transform* seat = aTV->playerParentSit.get()) {
        transform().SetParent(seat, false);
        transform().SetLocalPosition({0, 0, 0});
        transform().SetLocalRotation(engine::Quaternion::identity());
    }
    if (!isMine) return;
    if (BattleRoyaleManager* royale = BattleRoyaleManager::Instance()) royale->HideTip();
    // The argument true includes cameras on inactive objects. On getting out, the weapon camera
    // and its parent are switched on again.
    for (engine::Camera* camera : gameObject().GetComponentsInChildren<engine::Camera>(true)) {
        DebugNew::LogError("disabling: " + camera->gameObject().name());
        camera->gameObject().SetActive(false);
    }
    if (engine::GameObject* follow = aTV->myCameraFollow.get()) follow->SetActive(true);
    PlayerInput::disableMovement() = true;
    PlayerInput::disableShooting() = true;
}

void Shooter::SetGlobalWeapon(bool active) {
    Weapon* weapon = currentGlobalWeapon.get();
    if (!weapon) return;
    // A knife keeps its own object active and only its model is shown or hidden; other weapons are
    // switched as a whole.
    if (!dynamic_cast<Knife*>(weapon)) {
        weapon->gameObject().SetActive(active);
    } else if (engine::GameObject* model = weapon->GetFirstWeaponRendererObject()) {
        model->SetActive(active);
    }
}

// ---- Bomb defuse ----

void Shooter::RPCDefuseBomb() {
    NetworkView* view = networkView();
    if (WorldBomb* bomb = PlantedBomb(); bomb && view) bomb->TryDefuse(isMine, view->ViewID());
}

// Only the shooter whose view id the bomb holds as its defuser may stop the defuse, so a player
// standing by cannot cancel a teammate's attempt.
void Shooter::TryStopDefuse() {
    NetworkView* view = networkView();
    WorldBomb* bomb = PlantedBomb();
    if (!isMine || !view || !bomb || bomb->isBeingDefusedById != view->ViewID()) return;
    view->RPC("RPCStopDefuseBomb", RpcTarget::AllViaServer);
}

void Shooter::RPCStopDefuseBomb() {
    WorldBomb* bomb = PlantedBomb();
    if (!bomb) return;
    bomb->StopDefuse();
    if (isMine) SearchAndDestroyManager::Instance()->OnStopDefuse();
}

// An id that matches no object, or an object without a barrel component, is ignored. The flag
// passed on is true only on the owner's client and only for a call the owner sent; a barrel set
// off by someone else gets false everywhere.
void Shooter::RPCExplodeBarrel(const std::string& barrelId, double atTime, bool fromOwner) {
    engine::GameObject* object = world().Find(barrelId);
    if (ExplosiveBarrel* barrel = object ? object->GetComponent<ExplosiveBarrel>() : nullptr)
        barrel->Explodato(atTime, isMine && fromOwner, this);
}

} // namespace zarn
