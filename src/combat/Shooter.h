#pragma once

#include "catalogue/WeaponCarrier.h"
#include "combat/Weapon.h"
#include "engine/Color.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "engine/World.h"
#include "modes/OnKilledUI.h"
#include "player/ATV.h"
#include "player/PlayerController.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkBehaviour.h"
#include "services/realtime/NetworkView.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Input;
class CapsuleCollider;
class GameObject;
class Text;
class Transform;
struct RaycastHit;
} // namespace engine

namespace zarn {

class CharacterAnimatorManager;
class CharacterSkinManager;
class CrosshairReticle;
class GunGameProgress;
class Health;
class Hitmark;
class PlayerInput;
class WeaponGameplayIcon;
class WeaponRecord;
class WorldHitmark;

/*
  The combat controller of a player object, on every copy. The owner's copy
  reads the fire, aim, slot and reload input, switches weapons, fires and
  decides every hit; the other copies show the third-person weapon and replay
  the owner's remote calls and relay them to the player's other components.
  A remote call is acted on only when its sender owns this copy's view (a
  barrel explosion excepted: the rocket of a dead shooter goes off on another
  client), and every value in it is range-checked before use.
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
    // distance is only kept here.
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
    engine::Ref<CharacterAnimatorManager> characterAnimatorManager;
    engine::Ref<CharacterSkinManager> characterSkinManager; // its body texture dresses the hands
    engine::Ref<PlayerInput> playerInput;
    std::vector<engine::Ref<WeaponGameplayIcon>> weaponIcons; // one per slot
    // Hit volumes; crouching resizes them on every copy. Standing sizes are the
    // authored ones, taken when the controller wakes.
    engine::Ref<engine::CapsuleCollider> myCapsuleCollider;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::CapsuleCollider> legs;
    struct HitVolumes {
        float bodyHeight = 2.8f;
        float headY = 2.407f;
        float legsHeight = 1.904834f;
        float legsCenterY = 0.5803571f;
    };
    HitVolumes standingVolumes;
    HitVolumes crouchingVolumes{2.2f, 1.83f, 1.53f, 0.38f};
    // Crouch poses of the first-person camera holder and the weapon holder (Euler degrees).
    engine::Vector3 crouchPosition{0, -0.45f, 0};
    engine::Vector3 crouchRotation{0, 0, 0};
    engine::Vector3 weaponCrouchRotation{0, 0, -12};
    // HUD hit markers and the world's damage numbers; a busy pool reuses element 0.
    std::vector<engine::Ref<Hitmark>> hitmarks;
    std::vector<engine::Ref<WorldHitmark>> worldHitmarks;
    engine::Ref<GunGameProgress> gunGameProgressUI;
    int shootLayerMask = engine::Physics::DefaultRaycastLayers & ~(1 << kOwnPlayerLayer);

    // What the movement model reads and tells.
    engine::Ref<Weapon> currentLocalWeapon;
    engine::Ref<Weapon> currentGlobalWeapon;
    engine::Ref<TeamMember> teamMember;
    engine::Ref<ATV> currentATV; // the driven vehicle; empty on foot
    bool isCrouching = false;
    int neckNetworkXRotation = 0; // camera pitch in degrees, streamed by the owner
    static constexpr const char* kNeckStream = "__neck";
    static constexpr float kNeckSendsPerSecond = 20;
    static constexpr int kMaxNeckPitch = 90;
    // Targets the crouch easing moves the holders to.
    engine::Vector3 targetCameraHolderPosition{0, 0, 0};
    engine::Vector3 targetCameraHolderEuler{0, 0, 0};
    engine::Vector3 targetWeaponHolderEuler{0, 0, 0};

    struct MovementStatics {
        bool everMoved = false; // the player moved at least once on this device
    };
    static bool& everMoved() { return engine::World::CurrentStatics<MovementStatics>().everMoved; }

    // Owner: the crouch targets, told to every copy when pushing.
    void SetCrouch(bool crouch, bool aiming, bool pushToOthers);
    void RPCSetCrouch(bool crouch);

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
    // The movement controller saw movement input; the first ever hides the move hint.
    void OnMove(bool isFirstTime);

    // ---- Frame and HUD tips ----
    static constexpr float kNeckRest = -167.244f;
    static constexpr float kLookRayLength = 5;
    static constexpr const char* kMoveTip = "[WASD] To Move";
    static constexpr const char* kAwayTip = "Move to stay in the match!";
    static constexpr const char* kNoAimTip = "No Aiming for this weapon!";
    float lerpedNeckNetworkXRotation = kNeckRest;
    engine::Ref<engine::Transform> overrideSpine3; // the upper spine; its rotation shows the neck
    float lastAnyKeyTime = 0;
    double spawnTime = -1; // network time of the spawn
    bool isInspectTip = false;
    bool canSwitchTeam = false;
    int generalReaycastMask = engine::Physics::DefaultRaycastLayers & ~(1 << kOwnPlayerLayer);
    float minTotalHeadshotsSoFarTimeInterval = 0;
    engine::Ref<engine::Transform> cameraHolder; // first-person camera holder, eased on crouch
    engine::Ref<engine::Transform> weaponHolder; // first-person weapon holder, eased on crouch
    engine::Ref<engine::Transform> offsetVozadaruzi;
    engine::Ref<engine::Transform> crosshairParent;

    // A player may leave a team that has at least two players more than the other.
    void UpdateCanSwitchTeam();
    void OnFlash(float flashStrength);
    static float EaseOutExpo(float x) { return x == 1 ? 1 : 1 - std::pow(2.0f, -10 * x); }
    // For a HUD button: the buy menu of the bomb-defuse mode.
    static void RequestToOpenBuyMenu();

    // ---- Relays to the player's other components, on every copy ----
    static constexpr int kAnimatorLayers = 4;
    static constexpr size_t kMaxAnimatorName = 64;
    void RPCInitiateDance(const std::string& danceName);
    void RPCEndOfDance();
    void RPCSetAnimatorBoolForEveryone(const std::string& boolName, bool value);
    void RPCSetAnimatorLayerWeightForEveryone(int layerIndex, float weight);
    void SetAirState(bool isGrounded);
    void RPCSetAirState(bool isGrounded);
    void PlayJumpPad(int jumpPadId);
    void RPCJumpPad(int jumpPadId);
    // The owner hides for 0.05 s steps, the other copies for 0.1 s.
    void TeleportTo(engine::Vector3 position, engine::Quaternion rotation);
    void TeleportTo(engine::Vector3 position, engine::Quaternion rotation, float wait);
    void RPCTeleportTo(engine::Vector3 position, engine::Quaternion rotation);
    // Null leaves the vehicle.
    void SetMyVehicle(ATV* aTV);
    void SetGlobalWeapon(bool active);
    void RPCDefuseBomb();
    void TryStopDefuse();
    void RPCStopDefuseBomb();
    // A barrel blast as every client shows it; the one call taken from any sender.
    // Any client may send it on any view; only a call from the view's owner lets
    // the owner's copy deal the blast.
    void RPCExplodeBarrel(const std::string& barrelId, double atTime, bool fromOwner = true);
    // How far a barrel call's time may stray from this client's network time.
    static constexpr double kMaxBarrelTimeSkew = 10;
    void RPCForceGameEndedForAll();

    // ---- HUD lines ----
    void SetCustomBottomTip(const std::string& txt);
    void HideCustomBottomTip();
    // Red at 0, yellow at 0.5, green at 1; white in the bomb-defuse mode.
    static engine::Color GetColorFromFloat(float value);

    void Awake() override;
    void Start() override;
    void Update() override;
    // Aim assist looks for every live combat controller; the inventory editor's
    // swaps reach every enabled one.
    void OnEnable() override;
    void OnDisable() override;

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
    // The damage `weapon` deals to a body in the current mode, before hit part and distance.
    int DamageOf(const Weapon& weapon) const;
    // The most one shot of the weapon this copy holds can deal; more is refused.
    int MaxShotDamage() const;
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
    // A chicken this player killed, worth `scoreToGive`.
    void OnKilledChick(int scoreToGive);
    // Chicken kinds by worth: 0 plain, 1 at 500, 2 at 2000, 3 at 20000.
    static int ChickenType(int scoreToGive);
    // The first marker that is not shown, else element 0; null without markers.
    Hitmark* GetAvailableHitmark() const;
    WorldHitmark* GetAvailableWorldHitmark() const;
    engine::Routine IenuDisableHitmarks(engine::Ref<Hitmark> hitmark, engine::Ref<WorldHitmark> worldHitmark);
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

    engine::Ref<OnKilledUI> onKilledUI; // the HUD's kill popup

    // ---- Per-client statics ----
    // The local player's current slot and gun-game place; they outlive the
    // player object, as does its loadout, which the class keeper holds.
    struct LoadoutStatics {
        int currentGunGameWeaponIndex = 0;
        int currentLocalWeaponIndex = -1;
        int totalHeadshotsSoFar = 0; // not yet stored
        bool isGunGame = false;
        float lastRequestedAimWhenImpossible = kNoAimRequest;
    };
    static LoadoutStatics& Loadout() { return engine::World::CurrentStatics<LoadoutStatics>(); }
    static std::array<int, kSlots>& selectedWeaponIndexes() { return WeaponCarrier::selectedWeaponIndexes(); }
    static int& currentGunGameWeaponIndex() { return Loadout().currentGunGameWeaponIndex; }
    static int& currentLocalWeaponIndex() { return Loadout().currentLocalWeaponIndex; }
    static int& totalHeadshotsSoFar() { return Loadout().totalHeadshotsSoFar; }
    // Stores the headshots not yet stored, however few (the match ended).
    static void StorePendingHeadshots();
    static bool& isGunGame() { return Loadout().isGunGame; }
    static float& lastRequestedAimWhenImpossible() { return Loadout().lastRequestedAimWhenImpossible; }

    // The catalogue record of a weapon index; null outside the catalogue.
    static const WeaponRecord* WeaponAt(int weaponIndex);
    // A magazine for the weapon: its maxAmmo, or -1 when it is unlimited or no weapon.
    static int MagazineOf(int weaponIndex);

private:
    void RegisterRemoteCalls(services::realtime::NetworkView& view);
    void RegisterRelays(services::realtime::NetworkView& view);
    bool FromOwner(const services::realtime::RpcInfo& info, const char* method) const;
    // Takes `method` from the owner only, with one value of each parameter's type
    // that `inRange` passes; any other call is logged as "Shooter.<method>: <refusal>".
    template <class Check, class... Params>
    void BindRpc(services::realtime::NetworkView& view, const char* method, void (Shooter::*handler)(Params...),
                 const char* refusal, Check inRange);
    void ReadInstantiationData(const services::realtime::NetworkView* view);
    void SetUpOwnLoadout();
    // Dresses the character in its skin and hat.
    void ApplyCharacterSkin();
    void RebuildMagazines();
    void FillSlot(int slot, int weaponIndex, int ammo);
    // Filled slots show their weapon, `usingSlot` marked; empty ones hide.
    void RefreshIcons(int usingSlot);
    // The hands of the first-person weapon take the character's body texture.
    void DressHands(Weapon& weapon);
    int inventorySwapHandler = 0;
    void StartReload();
    Weapon* MakeWeapon(int weaponIndex, engine::Transform& parent);
    void UpdateWeaponInput(PlayerInput& input);
    void UpdateSwitchingInput(PlayerInput& input);
    void ShowBottomTip(bool show);
    void WriteAmmoText();
    bool SameTeam(const services::realtime::NetworkView& view) const;
    // Chickens, barrels, flags, balls and eggs that the centre ray met.
    void HitWorldObject(const engine::RaycastHit& hit, const Weapon& weapon, engine::Vector3 shooterForward);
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
    void TakeStandingVolumes();
    void ApplyHitVolumes(bool crouch);
    void StartOwnHud();
    void SendNeck();
    void UpdateNeck();
    void UpdateTeamSwitch(const engine::Input& keys);
    void UpdateGeneralTip();
    void UpdateLookRays(const engine::Input& keys);
    void LookForBomb(const engine::Input& keys, const engine::RaycastHit* hit);
    void LookAroundRoyale(const engine::RaycastHit* hit);
    void UpdateCrouchEasing();
    void FlushHeadshots();
    void ShowGeneralTip(const std::string& text);
    void HideGeneralTip();
    float nextNeckSendAt = 0;
    int lastSentNeck = 0;
    bool neckSentOnce = false;
};

} // namespace zarn
