#pragma once

#include "combat/Weapon.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "engine/World.h"
#include "player/ATV.h"
#include "player/PlayerController.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkBehaviour.h"
#include "services/realtime/NetworkView.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Text;
class Transform;
struct RaycastHit;
} // namespace engine

namespace zarn {

class CrosshairReticle;
class Health;
class PlayerInput;
class WeaponRecord;

/*
  The combat controller of a player object, on every copy. The owner's copy
  reads the fire, aim, slot and reload input, switches weapons, fires and
  decides every hit; the other copies show the third-person weapon and replay
  the owner's remote calls. A remote call is acted on only when its sender owns
  this copy's view, and every value in it is range-checked before use.
  Rule: the loadout is the local player's (per client); magazines belong to the
  copy and are parallel to the loadout.
*/
class Shooter : public services::realtime::NetworkBehaviour {
public:
    static constexpr int kSlots = 5;
    static constexpr int kBombWeapon = 31;
    static constexpr int kKnifeWeapon = 3;
    static constexpr int kWeaponLayer = 15;
    static constexpr int kOwnPlayerLayer = 7;
    static constexpr float kNoAimRequest = -1000;
    // More points than any shotgun casts; a longer shot record is refused.
    static constexpr int kMaxShotPoints = 64;
    static constexpr const char* kLastWeaponPref = "lastLocalWeaponIndex";
    static constexpr const char* kSpawnProtectedTip = "Spawn protected!";

    // Hit parts as they travel in a shot: 0 body, 1 head, 2 legs, -1 none.
    static constexpr std::array<const char*, 3> kHitTagNames{"Bodyshot", "Headshot", "Legshot"};
    static std::string HitTagName(int hitTagNameIndex);

    // Owned by this client; taken from the view when the component wakes.
    bool isMine = false;
    // Far clip of the player's camera. The engine's cameras draw nothing, so the
    // distance is kept here for the camera work to pick up.
    float farClipPlane = 270;

    void SetRenderDistance(float distance) { farClipPlane = distance; }

    // ---- Given by the player template ----
    engine::Ref<engine::Camera> cam; // rays start here; the player's own position without one
    engine::Ref<engine::Camera> weaponCamera;
    engine::Ref<engine::Transform> localWeaponParent;  // first-person holder; the player's root without one
    engine::Ref<engine::Transform> globalWeaponParent; // third-person holder; no third-person weapon without one
    engine::Ref<engine::Transform> weaponOffsetParent;
    engine::Ref<engine::GameObject> sniperMask;
    engine::Ref<CrosshairReticle> crosshair;
    engine::Ref<engine::GameObject> reloadingImage; // the reload bar; its x scale is the time left
    engine::Ref<engine::Text> reloadTipTxt;         // its parent is the bottom tip line
    engine::Ref<engine::Text> ammoTxt;
    engine::Ref<engine::Text> generalTipTxt; // its parent is the general tip line
    engine::Ref<engine::GameObject> onShotPanel;
    int shootLayerMask = engine::Physics::DefaultRaycastLayers & ~(1 << kOwnPlayerLayer);

    // What the movement model reads and tells.
    engine::Ref<Weapon> currentLocalWeapon;
    engine::Ref<Weapon> currentGlobalWeapon;
    engine::Ref<TeamMember> teamMember;
    engine::Ref<ATV> currentATV; // the driven vehicle; empty on foot
    bool isCrouching = false;
    int neckNetworkXRotation = 0; // camera pitch, streamed to the other clients later

    struct MovementStatics {
        bool everMoved = false; // the player moved at least once on this device
    };
    static bool& everMoved() { return engine::World::Require().Statics<MovementStatics>().everMoved; }

    void SetCrouch(bool crouch, bool /*aiming*/, bool /*pushToOthers*/) { isCrouching = crouch; }

    // ---- Magazines of this copy, parallel to the loadout; -1 is unlimited ----
    std::vector<int> localWeaponAmmos = std::vector<int>(6, 0);
    std::vector<int> localMaxWeaponAmmos = std::vector<int>(6, 0);

    // ---- Firing state ----
    float shootingTimer = 0;     // earliest time of the next shot
    float changeWeaponTimer = 0; // no shot before this time
    float currentFireRate = 0;
    float currentRange = 9999;
    int currentDamage = 0;
    float currentReloadTime = 2;
    bool isReloading = false;
    bool lastIsShooting = false;
    std::string lastHitTag;
    engine::RoutineHandle currentReload;
    int currentMouseWheelWeaponIndex = 0;
    int lastMouseWheelWeaponIndex = 0;
    float lastParkourRespawnKeyPressed = 0;
    float startedAt = 0; // game time the object started

    // Set up from the instantiation data [class, skin, level, hat, time].
    int myClassIndex = 0;
    int mySkinIndex = 0;
    int myHatIndex = 0;

    // The match is on for this player; the end of the match clears it, and no
    // shot is sent without it.
    bool gameRunning = true;
    static constexpr int grantXpOnAssist = 25;
    // Another player died; a hit on them earlier earns this player an assist.
    void OnOtherPlayerEliminated(Shooter* killer, int whoID);
    void OnMove(bool /*isFirstTime*/) {}
    void SetAirState(bool /*isGrounded*/) {}
    void PlayJumpPad(int /*jumpPadId*/) {}

    void Awake() override;
    void Start() override;
    void Update() override;
    // Aim assist looks for every live combat controller.
    void OnEnable() override { PlayerController::RegisterShooter(*this); }
    void OnDisable() override { PlayerController::UnregisterShooter(*this); }

    // ---- Loadout, switching and reload ----
    void SetWeapon(int localweaponIndex, bool force);
    // A negative slot means the current one; ammo -1 means a full magazine.
    void GiveWeapon(int onLocalSlotIndex, int weaponIndex, int ammo);
    void RemoveWeapon(int onLocalSlotIndex);
    void SetBomb(bool giveBomb, bool isPlanting);
    // useWeapons null: the round's default loadout for the team; myTeam is a
    // team code, TeamMember::kNoTeam for the local player's own.
    void NewVozaDaruziRoundStarted(std::vector<int>* useWeapons, int planterId, int myTeam = TeamMember::kNoTeam);
    void OnSpawnedBattleRoyale();
    // The class changed outside the loadout screen; -1 keeps the current slot.
    void OnClassChangedExternally(int newClass, int localWeaponIndexToSet);
    int GetCurrentAmmo() const;
    void HandleInventorySwap(int indexA, int indexB);
    void UpdateWeaponUIAndSetIndex0();
    void ParkourModeRespawn();
    engine::Routine IenuReload(float reloadTime);
    engine::Routine IenuWaitForMapSettings();

    // ---- Firing ----
    void Shoot(int recursiveBurst);
    // The multiplier of a hit part and the view it belongs to (null: none).
    static float GetMultiFromRaycastHit(const engine::RaycastHit& hit, services::realtime::NetworkView*& otherView);
    static float CalculateDamageByDistance(float currentDistance, float minDistance, float maxDistance,
                                           float maxDamage);
    engine::Routine IenuShootAgain(float afterTime, int burstRecursive);
    engine::Routine IenuOnShotPanel();

    // ---- Remote calls (handled on the copies that receive them) ----
    void RPCShoot(const std::vector<engine::Vector3>& ats, const std::vector<engine::Vector3>& hitNormals,
                  int targetId, int damage, int hitTagNameIndex);
    void RpcOnMouseUp();
    void RPCSetWeapon(int weaponIndex, int skinIndex);
    void RPCOnClassChanged(int newClass, int skinIndex, int hatIndex);

    // ---- Kill credit (owner's copy) ----
    static constexpr float KILL_ROW_DELTA_TIME = 10;
    static constexpr const char* kEnsureKillRpc = "RPCEnsureKill";

    // Feedback for a hit this player dealt; scores the kill when this hit was
    // the one that took the victim's copy to 0.
    void OnHitted(int damageDealt, Health* who, const std::string& hitTag);
    void OnKilled(int damageDealt, Health* who, const std::string& hitTag);
    // The killer's client keeps one buffered death call per killer, so the
    // victim's own client and late joiners run the death.
    void EnsureKill(int viewID);
    void RPCEnsureKill(int whoId);

    // Points and label part of a kill row; row 1 and rows above 25 add nothing.
    struct KillRow {
        int points = 0;
        const char* label = "";
        bool chat = false;
    };
    static KillRow KillRowOf(int row);
    // The match-chat line of a streak.
    static std::string KillStreakLine(const std::string& playerName, int row);

    // Blast damage of this player's rocket or barrel, relayed to every copy.
    // At most one rocket relay a second is sent and accepted per copy.
    void ExplosiveDamage(int damage, bool showFeedback, const std::vector<int>& targetViewIDs);
    void RPCExplosiveDamage(int damage, bool showFeedback, const std::vector<int>& targetViewIDs);
    void BarrelExplosiveDamage(const std::vector<int>& damages, bool showFeedback,
                               const std::vector<int>& targetViewIDs);
    void RPCBarrelExplosiveDamage(const std::vector<int>& damages, bool showFeedback,
                                  const std::vector<int>& targetViewIDs);
    float lastExplosiveDamageSendTime = 0;
    float lastExplosiveDamageReceiveTime = 0;

    int lastDamageDealt = 0;
    std::vector<int> IDsHitted; // views this player damaged
    float lastKilledTime = 0;
    int currentKillRow = 0;

    // The kill popup belongs to the match HUD, which is not built yet; until
    // then it keeps what it was last asked to show.
    struct KillPopup {
        int shown = 0;
        int score = 0;
        std::string specialMessage;
        void Show(int s, const std::string& message) {
            ++shown;
            score = s;
            specialMessage = message;
        }
    } onKilledUI;

    // ---- Per-client statics ----
    // The local player's loadout (catalogue indexes, -1 an empty slot), its
    // current slot and gun-game place; they outlive the player object.
    struct LoadoutStatics {
        std::array<int, kSlots> selectedWeaponIndexes{4, 1, 2, -1, -1};
        int currentGunGameWeaponIndex = 0;
        int currentLocalWeaponIndex = -1;
        int totalHeadshotsSoFar = 0; // not yet stored
        bool isGunGame = false;
        float lastRequestedAimWhenImpossible = kNoAimRequest;
    };
    static LoadoutStatics& Loadout() { return engine::World::Require().Statics<LoadoutStatics>(); }
    static std::array<int, kSlots>& selectedWeaponIndexes() { return Loadout().selectedWeaponIndexes; }
    static int& currentGunGameWeaponIndex() { return Loadout().currentGunGameWeaponIndex; }
    static int& currentLocalWeaponIndex() { return Loadout().currentLocalWeaponIndex; }
    static int& totalHeadshotsSoFar() { return Loadout().totalHeadshotsSoFar; }
    static bool& isGunGame() { return Loadout().isGunGame; }
    static float& lastRequestedAimWhenImpossible() { return Loadout().lastRequestedAimWhenImpossible; }

    // The catalogue record of a weapon index; null outside the catalogue.
    static const WeaponRecord* WeaponAt(int weaponIndex);
    // A magazine for the weapon: its maxAmmo, or -1 when it is unlimited or no weapon.
    static int MagazineOf(int weaponIndex);

private:
    void RegisterRemoteCalls(services::realtime::NetworkView& view);
    bool FromOwner(const services::realtime::RpcInfo& info, const char* method) const;
    void ReadInstantiationData(const services::realtime::NetworkView* view);
    void SetUpOwnLoadout();
    void RebuildMagazines();
    void FillSlot(int slot, int weaponIndex, int ammo);
    void StartReload();
    Weapon* MakeWeapon(int weaponIndex, engine::Transform& parent);
    void UpdateWeaponInput(PlayerInput& input);
    void UpdateSwitchingInput(PlayerInput& input);
    void ShowBottomTip(bool show);
    void WriteAmmoText();
    bool SameTeam(const services::realtime::NetworkView& view) const;
    int CurrentModeId() const;
    engine::Vector3 CameraPosition() const;
    engine::Vector3 CameraForward() const;
    bool IsOwnHealth(const Health* who) const;
    // Damages each target on this copy; the first victim, or null.
    Health* ApplyBlast(const std::vector<int>& damages, const std::vector<int>& targetViewIDs,
                       const std::string& hitTag);
    // False when the ladder is finished and the match ends.
    bool StepGunGameLadder();
    std::string MyDisplayName() const;
    bool SlotIsValid(int slot) const { return slot >= 0 && slot < kSlots; }
};

} // namespace zarn
