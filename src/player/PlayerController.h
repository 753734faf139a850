#pragma once

#include "engine/LayerMask.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/World.h"

#include <limits>
#include <string>
#include <vector>

namespace engine {
class Camera;
class CavityEffect;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace zarn {

class ATV;
class CharacterAnimatorManager;
class CrosshairReticle;
class JumpPad;
class ParticleSystemExtension;
class PlayerInput;
class Recoil;
class Shooter;
class TeamMember;

/*
  Moves the local player's object: the wish direction is added to the velocity
  up to a speed cap, strongly on the ground and weakly in the air, with friction
  on the ground only and gravity in the air only. It also turns the body and the
  camera from the look input, relays crouch and aim to the combat controller,
  handles ladders, jump pads, the dash and knock-back, and works out the
  crosshair spread each frame. In battle royale it runs the skydive from the
  bus: falling, the umbrella at a fixed height, and the landing that every
  client is told of.
  Rule: every physics step reads the rigidbody's velocity into `vel`, changes it
  and writes it back; `onGround` holds only from the contact reports of one step
  to the next step, which clears it. Only the owner's copy runs it.
*/
class PlayerController : public engine::MonoBehaviour {
public:
    static constexpr float ladderClimbSpeed = 6.2f;
    static constexpr float maxYVelocityFalling = -18;
    static constexpr float aimAssistIntensityPhone = 0.4f;
    static constexpr float minAngleForAutoShootPhone = 3.5f;
    static constexpr float minAngleForAimAssistPhone = 6.5f;
    static constexpr float aimAssistIntensityLaptop = 0.04f;
    static constexpr float minAngleForAutoShootLaptop = 0.9f;
    static constexpr float minAngleForAimAssistLaptop = 2.0f;
    static constexpr float PLAYER_HEIGHT = 2.05f;
    static constexpr int kNoGameMode = -1;
    static constexpr float kDashDistance = 20;
    // The skydive's umbrella opens at or below this height.
    static constexpr float kUmbrellaHeight = 29;
    static constexpr float kUmbrellaFallSpeed = 3.42f;
    static constexpr const char* BR_LAND_RPC = "RPCBRLand";

    // Per-client statics.
    struct Statics {
        bool aimAssistInAction = false;
        std::vector<engine::Ref<Shooter>> shooters; // every live player's combat controller
    };
    static bool& aimAssistInAction() { return engine::World::CurrentStatics<Statics>().aimAssistInAction; }
    static const std::vector<engine::Ref<Shooter>>& shooters() {
        return engine::World::CurrentStatics<Statics>().shooters;
    }
    static void RegisterShooter(Shooter& s);
    static void UnregisterShooter(Shooter& s);

    static constexpr int kNoMolotovZone = -1;
    static constexpr float kMolotovTickPeriod = 0.33f;
    static constexpr float kZoneTickPeriod = 1;
    static constexpr int kZoneDamage = 5;

    // A fire zone burnt out; its object's name is its id. Whoever stood in it
    // stops burning although no trigger exit was reported.
    static void OnMolotovEnded(const std::string& molotovName);

    // Tunables of the player object template.
    float mouseSensitivity = 1;
    float groundAcceleration = 100;
    float airAcceleration = 100;
    float groundLimit = 12;
    float crouchGroundLimit = 4;
    float airLimit = 1;
    float gravity = 16;
    float friction = 6;
    float jumpHeight = 6; // a vertical speed, not a height
    float rampSlideLimit = 5; // negative: off
    float slopeLimit = 45;
    bool additiveJump = true;
    bool autoJump = true;
    bool clampGroundSpeed = false;
    engine::LayerMask obstacleMask = engine::Physics::DefaultRaycastLayers;

    // Template wiring.
    engine::Ref<engine::Transform> dashFill; // its parent is the meter frame, whose child 1 is the "ready" mark
    engine::Ref<engine::Collider> myCollider;
    std::vector<engine::Ref<engine::CavityEffect>> cavityEffects;
    engine::Ref<TeamMember> teamMember;
    engine::Ref<Shooter> shooter;
    engine::Ref<Recoil> recoil;
    engine::Ref<CrosshairReticle> crosshair;
    engine::Ref<ParticleSystemExtension> fastPS; // speed lines
    engine::Ref<PlayerInput> playerInput;
    engine::Ref<engine::Transform> playerCameraParent; // the pitch pivot
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<CharacterAnimatorManager> characterAnimatorManager;
    engine::Ref<engine::GameObject> umbrellaGfx; // removed on every copy at the landing
    engine::Ref<engine::Transform> umbrellaRotator; // the pivot that tilts it

    // State.
    float initialGroundLimit = 0, initialAirLimit = 0, initialAirAcceleration = 0;
    float senseMulti = 1;
    int currentGameModeId = kNoGameMode;
    bool isVozaDaruzi = false, isBR = false;
    engine::Ref<engine::Rigidbody> rb;
    engine::Vector3 vel;
    engine::Vector3 inputDir;
    engine::Vector3 groundNormal;
    bool onGround = false;
    bool jumpPending = false;
    bool ableToJump = true;
    bool doubleJumped = false;
    float lastJumpTime = 0;
    engine::Ref<engine::Transform> currentLadder;
    bool lastFrameOnLadder = false;
    float ladderExitTime = 0;
    engine::Ref<JumpPad> lastJumpPad;
    bool canDash = false;
    float dashMana = 0;
    bool crouching_input = false, last_crouching_input = false, last_aiming_input = false;
    engine::Vector2 movement;
    float resolutionScaleWebLookMulti = 1;
    bool bypassMouseLook = false;
    float currentInstability = 0;
    bool devOptionsEnabled = false;
    int settingsRefreshes = 0; // how often the device settings were read again
    // The fire zone stood in: the actor number of its thrower.
    int insideMolotovZone = kNoMolotovZone;
    // Outside the battle-royale safe zone; false until the first exit.
    bool dealZoneDamage = false;
    // When the battle-royale skydive lands; never until the drop sets it.
    float landedBrTime = std::numeric_limits<float>::max();
    bool landedBr() const;
    bool openedUmbrella = false;
    engine::Vector3 lerpedUmbrellaVel; // smoothed umbrella tilt, degrees

    // One step of the skydive, n in [0.38, 1]: with the umbrella closed the
    // fall speed is 18 x n; with it open the player glides.
    void SetYVelNormal(float n);
    // The owner's landing, as every copy hears of it.
    void RPCBRLand();

    // The look angles in degrees: x pitch, y yaw.
    engine::Vector3 InputRot() const { return _inputRot; }

    void ResetMomentum(bool resetRotation);
    void ResetJumps();
    void SetSpeedMultis(float ground, float air);
    // Knock-back of the player's own shotgun.
    void ImpactForce(engine::Vector3 v);
    // Entering (vehicle given) or leaving (nullptr) the ATV.
    void SetMyVehicle(ATV* atv);
    void Dash(engine::Vector3 direction);
    void ResetParams();
    void ForceQuitMolotov() { insideMolotovZone = kNoMolotovZone; }
    // The device settings changed.
    void OnSettingsChanged();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override { GroundTest(collision); }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    static constexpr float kJumpCooldown = 0.1f;
    static constexpr float kSlowUpdatePeriod = 2.33f;

    void GroundTest(const engine::Collision& collision);
    void UpdateDash();
    void Look();
    void MovementInput();
    void CrosshairSpread();
    void SpeedLines();
    void FollowOnMinimaps();
    engine::Vector2 AimAssist(float autoShootAngle, float aimAssistAngle, float intensity);
    void Jump(bool force);
    void LaunchFromJumpPad(const JumpPad& pad);
    void StartJumpTimer();
    engine::Routine IenuJumpTimer();
    void GroundMove(float dt);
    void AirMove(float dt);
    void SlowUpdate();
    void ApplyOcclusionCulling();
    void MolotovUpdate();
    void ZoneUpdate();
    // The movement preset of the running mode; the first that applies wins.
    void ApplyModePreset();
    // Slow, grounded movement with no auto jump, shared by the bomb rounds and battle royale.
    void ApplyFirmMovement();
    void ApplySkydivePreset();
    void SkydiveUpdate();
    void OpenUmbrella();
    void LandBr();
    void ResetUmbrellaTilt();
    void RegisterRemoteCalls();
    // The local player's copy; a player object outside the rooms service counts as one.
    bool IsOwnCopy() const;
    // A custom map's movement, once its settings have arrived.
    engine::Routine IenuWaitForMapSettings();
    void SetAirLimit(float limit) { airLimit = initialAirLimit = limit; }
    void SetGroundLimit(float limit) { groundLimit = initialGroundLimit = limit; }
    // How far the body can travel along `direction` before it meets a wall, up to `distance`.
    float ClearDistance(engine::Vector3 direction, float distance) const;
    int CurrentGameModeId() const;
    float CameraFieldOfView() const;
    engine::Transform& Body() const { return transform(); }

    engine::Vector3 _inputRot;
    engine::RoutineHandle jumpTimer;
};

} // namespace zarn
