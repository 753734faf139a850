#pragma once

#include "combat/Weapon.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "player/ATV.h"
#include "player/PlayerController.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"

#include <array>

namespace zarn {

// The combat controller of a player object. Only what the device settings apply
// and what the movement model reads and tells is here yet.
class Shooter : public engine::MonoBehaviour {
public:
    // Owned by this client. Stands in for the network view's ownership until
    // networking exists.
    bool isMine = false;
    // Far clip of the player's camera. The engine's cameras draw nothing, so the
    // distance is kept here for the camera work to pick up.
    float farClipPlane = 270;

    void SetRenderDistance(float distance) { farClipPlane = distance; }

    // What the movement model reads and tells. The weapon and team work fill in
    // the handles; the relays to the other clients do not exist yet, so the
    // calls below only keep the state.
    engine::Ref<Weapon> currentLocalWeapon;
    engine::Ref<TeamMember> teamMember;
    engine::Ref<ATV> currentATV; // the driven vehicle; empty on foot
    bool isCrouching = false;
    int neckNetworkXRotation = 0; // camera pitch, streamed to the other clients later

    struct MovementStatics {
        bool everMoved = false; // the player moved at least once on this device
    };
    static bool& everMoved() { return engine::World::Require().Statics<MovementStatics>().everMoved; }

    void SetCrouch(bool crouch, bool /*aiming*/, bool /*pushToOthers*/) { isCrouching = crouch; }

    // The match is on for this player; the end of the match clears it.
    bool gameRunning = true;
    // Another player was eliminated; assist credit comes with kill scoring.
    void OnOtherPlayerEliminated(Shooter* /*killer*/, int /*whoID*/) {}
    // The class changed outside the loadout screen; the loadout work switches weapons.
    void OnClassChangedExternally(int /*newClass*/, int /*localSlot*/) {}
    void OnMove(bool /*isFirstTime*/) {}
    void SetAirState(bool /*isGrounded*/) {}
    void PlayJumpPad(int /*jumpPadId*/) {}

    void Awake() override {
        if (auto* view = GetComponentInParent<services::realtime::NetworkView>()) isMine = view->IsMine();
    }

    // Aim assist looks for every live combat controller.
    void OnEnable() override { PlayerController::RegisterShooter(*this); }
    void OnDisable() override { PlayerController::UnregisterShooter(*this); }

    // The local player's loadout and gun-game place, per client; the loadout
    // work fills them in. -1 is an empty slot.
    struct LoadoutStatics {
        std::array<int, 5> selectedWeaponIndexes{-1, -1, -1, -1, -1};
        int currentGunGameWeaponIndex = 0;
    };
    static LoadoutStatics& Loadout() { return engine::World::Require().Statics<LoadoutStatics>(); }
    static std::array<int, 5>& selectedWeaponIndexes() { return Loadout().selectedWeaponIndexes; }
    static int& currentGunGameWeaponIndex() { return Loadout().currentGunGameWeaponIndex; }
};

} // namespace zarn
