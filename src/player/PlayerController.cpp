/*
 * Turns the player's input into view angles and body movement, and applies each game mode's
 * movement rules. Update records the look angles, the wanted direction and a pending jump;
 * FixedUpdate then reads the rigidbody's velocity into vel, changes it by ladder, ground or air
 * rules and writes it back. Ground contact comes from collisions and is cleared at the end of each
 * physics step, so it has to be reported anew. Start picks the limits by mode and starts the
 * repeating timers for settings, fire and zone damage. In battle royale a glide and an umbrella
 * phase come before the normal movement.
 */
#include "player/PlayerController.h"

#include "combat/ParticleSystemExtension.h"
#include "combat/Recoil.h"
#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "editor/CustomMapLoader.h"
#include "editor/MapBuilder.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/CavityEffect.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Light.h"
#include "engine/Mathf.h"
#include "engine/PlayerPrefs.h"
#include "engine/Quaternion.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "modes/ZoneManager.h"
#include "player/ATV.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CrosshairReticle.h"
#include "player/CursorController.h"
#include "player/Health.h"
#include "player/JumpPad.h"
#include "player/PlayerInput.h"
#include "player/Setup.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AudioManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace zarn {

namespace {

// Stands in when no usable render scale is stored; it gives a look multiplier of 1 / 0.9, about
// 1.11.
constexpr float kDefaultRenderScaleWeb = 0.9f;
// What a fresh camera shows, for a controller wired without one.
constexpr float kNoCameraFieldOfView = 60;
// The own player's parts are on this layer on the owner's copy.
constexpr int kOwnPlayerLayer = 7;
// Gap the dash keeps from the wall it stops at.
constexpr float kDashSkin = 0.05f;

engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }

// Angle in degrees (-180..180) and axis of a rotation.
void ToAngleAxis(engine::Quaternion q, float& angle, engine::Vector3& axis) {
    // The w part is the cosine of half the angle, so 0.7071 means 90 degrees. Normalizing and
    // clamping keep acos and the square root within their domain. A rotation near zero has no
    // defined axis, so the right axis stands in for it.
    q = q.normalized();
    float w = std::clamp(q.w, -1.0f, 1.0f);
    angle = 2 * std::acos(w) * engine::Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1 - w * w));
    axis = s < 1e-6f ? engine::Vector3::right() : engine::Vector3{q.x / s, q.y / s, q.z / s};
    // Takes the short way round: 350 degrees becomes -10 about the same axis.
    if (angle > 180) angle -= 360;
}

// The scene's gliding sound, when it has one.
engine::AudioSource* GlidingSfx(engine::World& world) {
    engine::GameObject* object = world.Find("GlidingSfx");
    return object ? object->GetComponent<engine::AudioSource>() : nullptr;
}

// A fire zone's id is its object's name in decimal digits.
std::optional<int> MolotovZoneId(const std::string& name) {
    int id = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name has to be a number that fits an int: "12" gives 12, while "12a", an empty
    // name or an overflowing number gives no id.
    if (name.empty() || error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return id;
}

} // namespace

void PlayerController::RegisterShooter(Shooter& s) {
    auto& list = engine::World::CurrentStatics<Statics>().shooters;
    // Entries whose shooter is gone are dropped first, and the search that follows keeps a second
    // registration from adding a duplicate.
    std::erase_if(list, [](const engine::Ref<Shooter>& r) { return !r; });
    if (std::find(list.begin(), list.end(), &s) == list.end()) list.emplace_back(s);
}

void PlayerController::UnregisterShooter(Shooter& s) {
    std::erase_if(engine::World::CurrentStatics<Statics>().shooters,
                  [&s](const engine::Ref<Shooter>& r) { return !r || r.get() == &s; });
}

void PlayerController::Awake() {
    // Look sets the body's rotation outright from these angles, so without this the first frame
    // would turn a spawned player to yaw 0.
    _inputRot.y = Body().eulerAngles().y;
    // Taken before Start applies a preset. GroundTest returns to the initial air values on
    // landing, and SetSpeedMultis scales from the initial limits.
    initialAirLimit = airLimit;
    initialAirAcceleration = airAcceleration;
    initialGroundLimit = groundLimit;
    RegisterRemoteCalls();
}

void PlayerController::RegisterRemoteCalls() {
    auto* view = GetComponent<services::realtime::NetworkView>();
    if (!view) return;
    view->RegisterRpc(BR_LAND_RPC, *this, [this, view](const services::realtime::Value::Array&,
                                                       const services::realtime::RpcInfo& info) {
        // Only the view's owner may announce its own landing; a call from another actor is logged
        // and dropped.
        if (info.senderActor != view->OwnerActorNr()) {
            DebugNew::LogWarning(std::string("PlayerController.") + BR_LAND_RPC + ": ignored a call from actor " +
                                 std::to_string(info.senderActor) + ", who does not own the view");
            return;
        }
        RPCBRLand();
    });
}

bool PlayerController::IsOwnCopy() const {
    auto* view = GetComponent<services::realtime::NetworkView>();
    // A controller without a network view counts as the player's own.
    return !view || view->IsMine();
}

void PlayerController::Start() {
    rb = GetComponent<engine::Rigidbody>();
    devOptionsEnabled = Prefs().GetInt("developerOptions", 0) == 1;
    senseMulti = Prefs().GetFloat("sense", 1);
    bool cavity = Prefs().GetInt("sscc", 0) == 1;
    for (auto& effect : cavityEffects)
        if (effect) effect->SetEnabled(cavity);
    ApplyOcclusionCulling();
    currentGameModeId = CurrentGameModeId();
    // A custom map brings its own limits, which may not be there yet, so a coroutine waits for
    // them and the mode preset is skipped.
    if (CustomMapLoader::inCustomRoom()) StartCoroutine(IenuWaitForMapSettings());
    else ApplyModePreset();
    // Only the own copy stamps the match start; otherwise the start of another player's copy would
    // overwrite the time.
    if (MapInfo::IsParkour() && IsOwnCopy())
        if (MapInfo* match = MapInfo::instance())
            match->matchStartServerTime = services::realtime::RealtimeClient::Current().Time();
    InvokeRepeating("SlowUpdate", 0, kSlowUpdatePeriod, [this] { SlowUpdate(); });
    if (SearchAndDestroyManager::Instance())
        InvokeRepeating("MolotovUpdate", 0, kMolotovTickPeriod, [this] { MolotovUpdate(); });
    if (BattleRoyaleManager::Instance()) InvokeRepeating("ZoneUpdate", 0, kZoneTickPeriod, [this] { ZoneUpdate(); });
    if (dashFill && dashFill->parent()) dashFill->parent()->gameObject().SetActive(canDash);
}

void PlayerController::ApplyModePreset() {
    switch (currentGameModeId) {
    case GameMode::PARKOUR_ID:
        SetAirLimit(3.5f);
        // The initial value has to change along with airAcceleration, because GroundTest copies it
        // back on each walkable contact and would otherwise undo the preset.
        initialAirAcceleration = 2000;
        groundAcceleration = 1900;
        airAcceleration = 2000;
        gravity = 32.12f;
        return;
    case GameMode::OWN_MOVEMENT_ID:
        canDash = true;
        SetAirLimit(1.4f);
        gravity = 17.12f;
        // Multiplies in place, so the preset has to run once per controller; a second run would
        // give 2.56 times the height.
        jumpHeight *= 1.6f;
        return;
    case GameMode::TRICK_ID:
        canDash = true;
        initialAirAcceleration = 800;
        SetAirLimit(2.4f);
        groundAcceleration = 800;
        airAcceleration = 800;
        gravity = 11.24f;
        jumpHeight *= 2;
        return;
    default:
        break;
    }
    if (MapInfo::isVozaDaruzi()) {
        ApplyFirmMovement();
        isVozaDaruzi = true;
        return;
    }
    // The other copies neither fall nor own the client's shooting switch.
    if (BattleRoyaleManager::GameIsRunning() && IsOwnCopy()) ApplySkydivePreset();
}

void PlayerController::ApplyFirmMovement() {
    // With autoJump off, Jump consumes the pending press, so holding the button gives one jump.
    autoJump = false;
    SetGroundLimit(15);
    gravity = 24;
    jumpHeight = 9;
    SetAirLimit(10);
    initialAirAcceleration = 60;
    groundAcceleration = 1200;
    airAcceleration = 60;
}

void PlayerController::ApplySkydivePreset() {
    if (crosshair) crosshair->centerPoint = false;
    PlayerInput::disableShooting() = true;
    autoJump = false;
    isVozaDaruzi = false;
    isBR = true;
    SetGroundLimit(15);
    gravity = 0.3f;
    // Sets the starting fall speed at half of maxYVelocityFalling and, with it, an air limit of
    // 7.5 - 1.25 = 6.25.
    SetYVelNormal(0.5f);
    jumpHeight = 9;
    initialAirAcceleration = 60;
    groundAcceleration = 1200;
    airAcceleration = 60;
    if (engine::AudioSource* sfx = GlidingSfx(world())) {
        sfx->SetEnabled(true);
        sfx->Play();
    }
}

engine::Routine PlayerController::IenuWaitForMapSettings() {
    // The settings are dereferenced only after the wait, when the pointer is known to be set. The
    // accelerations are fixed here, while limits, gravity and dashing come from the map.
    co_await engine::WaitUntil{[] { return MapBuilder::currentMapSettings() != nullptr; }};
    const MapSettings& settings = *MapBuilder::currentMapSettings();
    canDash = settings.allowDash;
    initialAirAcceleration = 100;
    SetAirLimit(settings.airLimit);
    SetGroundLimit(settings.groundLimit);
    groundAcceleration = 600;
    airAcceleration = 100;
    gravity = settings.gravity;
}

// The largest float marks a player who has not landed, so the comparison stays false until a
// landing stores the current time.
bool PlayerController::landedBr() const { return world().time().time >= landedBrTime; }

// Opening is tested before landing, so a frame that meets both conditions opens the umbrella and a
// later one lands. LandBr sets the landing time, after which both branches fail.
void PlayerController::SkydiveUpdate() {
    // Once landed, the walk off a roof opens no umbrella.
    if (!openedUmbrella && !landedBr() && Body().position().y <= kUmbrellaHeight) OpenUmbrella();
    else if (onGround && !landedBr()) LandBr();
}

void PlayerController::OpenUmbrella() {
    if (ZoneManager* zone = ZoneManager::Instance()) zone->PlaySound(ZoneManager::UMBRELLA_SOUND);
    if (characterAnimatorManager) characterAnimatorManager->OpenUmbrella();
    openedUmbrella = true;
    if (engine::AudioSource* sfx = GlidingSfx(world())) {
        sfx->SetEnabled(true);
        sfx->volume *= 0.5f;
        sfx->Play();
    }
}

void PlayerController::LandBr() {
    PlayerInput::disableShooting() = false;
    if (crosshair) crosshair->centerPoint = true;
    // Stored before the remote call below, so that if RPCBRLand runs on this copy it finds the
    // time set and keeps it.
    landedBrTime = world().time().time;
    if (engine::GameObject* sfx = world().Find("GlidingSfx")) world().Destroy(*sfx);
    if (playerInput) playerInput->Land();
    Setup* setup = GetComponent<Setup>();
    if (setup) setup->KillSmokeFists();
    if (characterAnimatorManager) characterAnimatorManager->Land();
    if (setup) setup->Land();
    ResetUmbrellaTilt();
    // The firm movement replaces the near-weightless glide values. Leaving isBR set keeps the
    // horizontal speed cap in FixedUpdate active after the landing.
    ApplyFirmMovement();
    isVozaDaruzi = false;
    isBR = true;
    if (auto* view = GetComponent<services::realtime::NetworkView>())
        view->RPC(BR_LAND_RPC, services::realtime::RpcTarget::AllBuffered);
}

void PlayerController::RPCBRLand() {
    if (umbrellaGfx) world().Destroy(*umbrellaGfx);
    // The other copies learn of the landing only here; their neck follows the pitch from now on.
    if (landedBrTime == std::numeric_limits<float>::max()) landedBrTime = world().time().time;
}

void PlayerController::ResetUmbrellaTilt() {
    if (umbrellaRotator) umbrellaRotator->SetLocalRotation(engine::Quaternion::identity());
}

// Before the umbrella opens, n scales the fall speed and trades it against steering: n = 0 allows
// an air limit of 7.5, n = 1 only 5. Under the umbrella n is ignored, the fall speed is constant
// and the limit is 9. After landing only the tilt is reset.
void PlayerController::SetYVelNormal(float n) {
    if (landedBr()) {
        ResetUmbrellaTilt();
        return;
    }
    if (!openedUmbrella) {
        ResetUmbrellaTilt();
        PlayerInput::disableShooting() = true;
        vel.y = maxYVelocityFalling * n;
        if (rb) rb->velocity = vel;
        SetAirLimit(7.5f - 2.5f * n);
        if (characterAnimatorManager) characterAnimatorManager->SetFallingNormal(n);
        return;
    }
    vel.y = -kUmbrellaFallSpeed;
    engine::Vector3 l = Body().InverseTransformDirection(vel);
    // The share of the gap closed per call grows with the frame time, about 0.14 at 0.02 seconds.
    // The clamp keeps a long frame from overshooting the target.
    float t = engine::Mathf::Clamp01(world().time().deltaTime * 6.9f);
    // Forward speed tips the umbrella about its x axis and sideways speed about its z axis, hence
    // the swapped components. At 10 units forward the first target is -12.15, which the negation
    // below turns into a tilt of 12.15 degrees.
    lerpedUmbrellaVel = engine::Vector3::Lerp(lerpedUmbrellaVel, {l.z * -0.45f * 2.7f, 0, l.x * 2.7f}, t);
    if (umbrellaRotator) umbrellaRotator->SetLocalEulerAngles(-lerpedUmbrellaVel);
    if (rb) rb->velocity = vel;
    SetAirLimit(9);
}

void PlayerController::Update() {
    if (BattleRoyaleManager::GameIsRunning()) SkydiveUpdate();
    // An empty dash bar refills in four seconds; UpdateDash accepts it slightly early, above 0.99.
    if (canDash) dashMana = engine::Mathf::Clamp01(dashMana + 0.25f * world().time().deltaTime);

    Weapon* weapon = shooter ? shooter->currentLocalWeapon.get() : nullptr;
    if (SearchAndDestroyManager::Instance() && weapon && weapon->weaponType == Weapon::WeaponType::Bomb &&
        weapon->IsBeingPlanted())
        PlayerInput::disableMovement() = true;

    // Look comes before MovementInput, which turns the stick direction by the body's rotation and
    // so uses this frame's yaw.
    Look();
    MovementInput();
    CrosshairSpread();
    SpeedLines();
    FollowOnMinimaps();
    UpdateDash();
}

void PlayerController::UpdateDash() {
    if (!canDash) return;
    bool ready = dashMana > 0.99f;
    // The second child is shown only while a dash is ready; the count check guards the index.
    if (dashFill && dashFill->parent() && dashFill->parent()->childCount() > 1)
        dashFill->parent()->GetChild(1)->gameObject().SetActive(ready);
    if (ready && world().input().GetKeyDown(engine::KeyCode::E)) {
        dashMana = 0;
        // The dash follows the camera's pitch as well, so looking up dashes upward. Without a
        // camera the body's level forward is used.
        Dash(playerCamera ? playerCamera->transform().forward() : Body().forward());
    }
    if (dashFill) dashFill->SetLocalScale({1, dashMana, 1});
}

void PlayerController::SpeedLines() {
    if (!fastPS || !rb) return;
    engine::Vector3 forward = playerCamera ? playerCamera->transform().forward() : Body().forward();
    engine::Vector3 velocity = rb->velocity;
    // Needs more than 20 units of speed and a heading within about 72 degrees of the view, since
    // the cosine of that angle is 0.3. Falling backwards shows no lines.
    fastPS->setIsPlaying(velocity.magnitude() > 20 && engine::Vector3::Dot(velocity.normalized(), forward) > 0.3f);
    float f = CameraFieldOfView() * 0.023f;
    fastPS->transform().SetLocalScale({f / 95, 0.8f * f / 95, f / 95});
}

void PlayerController::FollowOnMinimaps() {
    if (isVozaDaruzi)
        if (auto* bombMode = SearchAndDestroyManager::Instance()) bombMode->UpdateMapCameraTransform(Body());
    if (auto* royale = BattleRoyaleManager::Instance()) royale->UpdateMapCameraTransform(Body());
}

void PlayerController::Look() {
    engine::Vector2 look = playerInput ? playerInput->Look() : engine::Vector2{};
    // Cleared each frame, so the flag is up only while AimAssist below finds a target that meets
    // its conditions.
    aimAssistInAction() = false;
    engine::Vector2 assist;
    if (PlatformDetector::isMobile())
        assist = AimAssist(minAngleForAutoShootPhone, minAngleForAimAssistPhone, aimAssistIntensityPhone);
    else if (PlatformDetector::possiblyLaptop())
        assist = AimAssist(minAngleForAutoShootLaptop, minAngleForAimAssistLaptop, aimAssistIntensityLaptop);

    // The field of view scales the turn speed: 80 degrees gives a factor of 1, a zoomed view of 20
    // gives 0.25. A time scale of 0 stops the player's own look input.
    float k = world().time().timeScale * resolutionScaleWebLookMulti *
              (mouseSensitivity * CameraFieldOfView() * 0.0125f);
    _inputRot.y += look.x * senseMulti * k + assist.x;
    // Pitch grows downward, so both the upward look and the upward assist are subtracted.
    _inputRot.x -= look.y * senseMulti * k + assist.y;
    _inputRot.x = std::clamp(_inputRot.x, -90.0f, 90.0f);

    // In a vehicle the angles keep accumulating but are not applied to the body or the camera.
    if (!bypassMouseLook) {
        Body().SetRotation(engine::Quaternion::Euler(0, _inputRot.y, 0));
        if (playerCameraParent) playerCameraParent->SetLocalRotation(engine::Quaternion::Euler(_inputRot.x, 0, 0));
    }
    // The cast drops the fraction toward zero, so -12.7 becomes -12.
    if (shooter) shooter->neckNetworkXRotation = static_cast<int>(_inputRot.x);
}

// Picks the nearest visible opponent within the aimAssistAngle cone and returns the yaw and pitch
// to add to the view. Nearness decides, not how close the target is to the crosshair.
engine::Vector2 PlayerController::AimAssist(float autoShootAngle, float aimAssistAngle, float intensity) {
    if (!playerCamera) return {};
    const engine::Transform& cam = playerCamera->transform();
    engine::Vector3 eye = cam.position();
    engine::Vector3 forward = cam.forward();
    int ownTeam = teamMember ? teamMember->thisTeamCode : TeamMember::kNoTeam;

    const Shooter* target = nullptr;
    float d = std::numeric_limits<float>::infinity();
    engine::Vector3 toTarget;
    for (const engine::Ref<Shooter>& candidate : shooters()) {
        if (!candidate || candidate.get() == shooter.get()) continue;
        engine::Vector3 to = candidate->transform().position() + engine::Vector3::up() * PLAYER_HEIGHT - eye;
        float distance = to.magnitude();
        // The zero-distance test also protects the division in the raycast below.
        if (distance <= 0 || engine::Vector3::Angle(forward, to) > aimAssistAngle) continue;
        if (engine::Physics::Raycast(eye, to / distance, distance, obstacleMask)) continue;
        // Teammates are skipped only when the player has a team; without one, each other shooter
        // remains a candidate.
        if (ownTeam != TeamMember::kNoTeam && candidate->teamMember &&
            candidate->teamMember->thisTeamCode == ownTeam)
            continue;
        if (distance < d) {
            target = candidate.get();
            d = distance;
            toTarget = to;
        }
    }
    if (!target) return {};

    engine::Vector3 u = toTarget / d;
    float ay = u.y - forward.y;
    float angle = 0;
    engine::Vector3 axis;
    // This is the rotation that carries the camera onto the target, and its share about the
    // vertical axis is the yaw error. A level target 10 degrees to the right gives ax = 10, so the
    // returned yaw is 2.7 times the intensity.
    ToAngleAxis(engine::Quaternion::LookRotation(u) * engine::Quaternion::Inverse(cam.rotation()), angle, axis);
    float ax = angle * axis.y;

    Weapon* weapon = shooter ? shooter->currentLocalWeapon.get() : nullptr;
    // A weapon blocks the flag when the target is at or beyond its range; with no weapon the range
    // test passes.
    aimAssistInAction() = std::fabs(angle) < autoShootAngle && std::fabs(ay) < autoShootAngle &&
                          !(weapon && weapon->maxDistance <= d) && cam.gameObject().activeInHierarchy();
    return {ax * 0.27f * intensity, ay * 23 * intensity};
}

void PlayerController::MovementInput() {
    movement = playerInput ? playerInput->Movement(false) : engine::Vector2{};
    if (movement != engine::Vector2{}) {
        // The stored flag is written only on the first movement, and the shooter is told whether
        // this was that one.
        bool isFirstTime = !Shooter::everMoved();
        if (isFirstTime) {
            Prefs().SetInt("moved", 1);
            Shooter::everMoved() = true;
        }
        if (shooter) shooter->OnMove(isFirstTime);
    }

    Weapon* weapon = shooter ? shooter->currentLocalWeapon.get() : nullptr;
    bool aiming = playerInput && playerInput->Aiming() && weapon && weapon->isAiming;
    // Crouching counts only on the ground, so stepping off an edge ends it even while the button
    // is held.
    crouching_input = playerInput && playerInput->Crouch() && onGround;

    if (playerInput && playerInput->MobilePausedDown())
        if (CursorController* cursor = CursorController::instance()) cursor->OnEscapeJS();

    if (shooter) {
        if (aiming != last_aiming_input) shooter->SetCrouch(crouching_input, aiming, false);
        // The only call that tells the other clients.
        if (crouching_input != last_crouching_input) shooter->SetCrouch(crouching_input, aiming, true);
    }
    last_aiming_input = aiming;
    last_crouching_input = crouching_input;

    // Normalizing keeps diagonals from being faster: (1, 1) becomes length 1, not 1.41. The
    // direction is in world space, as FixedUpdate needs it.
    inputDir = (Body().rotation() * engine::Vector3{movement.x, 0, movement.y}).normalized();

    if (playerInput) {
        // The press is kept until a physics step uses it, because a frame may pass without one.
        // Releasing the button first cancels it.
        if (playerInput->JumpDown()) jumpPending = true;
        if (playerInput->JumpUp()) jumpPending = false;
    }
}

void PlayerController::CrosshairSpread() {
    Weapon* weapon = shooter ? shooter->currentLocalWeapon.get() : nullptr;
    if (!weapon) {
        engine::Debug::LogError("Shotter.currentLocalWeapon is null");
        return;
    }
    float m = weapon->instabilityMultiplier * (shooter->isCrouching ? 0.7f : 1.0f);
    // Being airborne adds a penalty that swings between 15 and 25 with time.
    float air = onGround ? 0 : std::fabs(std::sin(world().time().time)) * 10 + 15;
    float recoilValue = recoil ? recoil->currentRecoil : 0;
    // Spread grows with speed, recoil and the weapon's own instability, and a multiplier above 1
    // costs extra. With m = 1.5 at speed 4 on the ground, no static part and no recoil, it is 10 +
    // 1.5 * 12 = 28, so the crosshair size is 73.
    currentInstability = std::max(m - 1, 0.0f) * 20 +
                         m * (vel.magnitude() * 3 + weapon->staticInstabilityAdd + air + recoilValue * 5);
    if (currentGameModeId == GameMode::TRICK_ID) currentInstability = 0;
    if (crosshair) crosshair->size = currentInstability + 45;
}

void PlayerController::GroundTest(const engine::Collision& collision) {
    // cos(slopeLimit): the lowest normal height a walkable surface has.
    float walkable = std::sin((slopeLimit + 90) * engine::Mathf::Deg2Rad);
    for (const engine::ContactPoint& contact : collision.contacts) {
        // With a slope limit of 45 the threshold is about 0.707; a wall's normal has a height near
        // 0 and does not count as ground.
        if (contact.normal.y <= walkable) continue;
        groundNormal = contact.normal;
        onGround = true;
        doubleJumped = false;
        // Temporary air values end here, on the first walkable contact, including an air limit set
        // by SetSpeedMultis.
        airAcceleration = initialAirAcceleration;
        airLimit = initialAirLimit;
        return;
    }
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (!isActiveAndEnabled()) return; // the owner's copy only
    if (other.CompareTag("Ladder")) {
        currentLadder = other.transform();
    } else if (other.CompareTag("JumpPad") && other.GetComponent<JumpPad>()) {
        lastJumpPad = other.GetComponent<JumpPad>();
    } else if (other.CompareTag("MolotovZone") && MolotovZoneId(other.gameObject().name())) {
        // The id is kept for MolotovUpdate, which deals the damage on its timer and uses the same
        // number to look up the thrower.
        insideMolotovZone = *MolotovZoneId(other.gameObject().name());
    } else if (other.CompareTag("ParkourFinish")) {
        MapInfo::parkourGameFinished() = true;
    } else if (other.CompareTag("Zone")) {
        // Being inside the zone is the harmless state; ZoneUpdate hurts the player after an exit
        // sets this flag again.
        dealZoneDamage = false;
    }
}

void PlayerController::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Ladder")) currentLadder = nullptr;
    else if (other.CompareTag("MolotovZone")) insideMolotovZone = kNoMolotovZone;
    else if (other.CompareTag("Zone")) dealZoneDamage = true;
}

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
    GroundTest(collision);
    engine::GameObject* other = collision.gameObject();
    if (!other || !other->CompareTag("Lava")) return;
    Health* health = GetComponent<Health>();
    if (!health) return;
    auto* view = GetComponent<services::realtime::NetworkView>();
    // Lava goes straight to the death call instead of taking health in steps.
    health->LocalDie(view ? view->Owner() : nullptr, shooter.get(), "", true);
}

// A trigger that disappears sends no exit event, so the end of a fire has to clear its id from the
// controllers still standing in it. The search includes inactive ones.
void PlayerController::OnMolotovEnded(const std::string& molotovName) {
    std::optional<int> id = MolotovZoneId(molotovName);
    if (!id) return;
    for (PlayerController* controller : engine::World::Require().FindObjectsOfType<PlayerController>(true))
        if (controller->insideMolotovZone == *id) controller->insideMolotovZone = kNoMolotovZone;
}

void PlayerController::MolotovUpdate() {
    if (insideMolotovZone == kNoMolotovZone) return;
    SearchAndDestroyManager* bomb = SearchAndDestroyManager::Instance();
    // Fire deals no damage during the buy phase, although the player still counts as inside it.
    if (!bomb || bomb->currentGameState == SearchAndDestroyManager::GameState::BuyPhase) return;
    Health* health = GetComponent<Health>();
    if (!health) return;
    int amount = world().random().Range(14, 22);
    // The thrower may have left the room: the fire still burns, without an attacker.
    services::realtime::Room* room = services::realtime::RealtimeClient::Current().CurrentRoom();
    services::realtime::Player* thrower = room ? room->GetPlayer(insideMolotovZone) : nullptr;
    health->TakeHealth(true, amount, "Molotov", thrower, nullptr, Body().position());
}

void PlayerController::ZoneUpdate() {
    if (!dealZoneDamage || !BattleRoyaleManager::GameIsRunning()) return;
    if (Health* health = GetComponent<Health>())
        health->TakeHealth(true, kZoneDamage, "", nullptr, nullptr, Body().position());
}

void PlayerController::FixedUpdate() {
    if (!rb) return;
    float dt = world().time().deltaTime;
    float now = world().time().time;
    // Read anew each step, so what the physics engine did to the body, such as stopping it at a
    // wall, carries into the next calculation.
    vel = rb->velocity;

    if (isVozaDaruzi || isBR) {
        float cap = onGround ? initialGroundLimit : initialAirLimit;
        if (std::hypot(vel.x, vel.z) > cap) {
            // The whole velocity sets the direction, so a rising or falling
            // player ends below the cap.
            engine::Vector3 capped = vel.normalized() * cap;
            // With a cap of 10 and a velocity of (12, -9, 0) the length is 15, so x becomes 8
            // while the fall speed stays -9.
            vel.x = capped.x;
            vel.z = capped.z;
        }
    }

    // A pad takes precedence over a pending jump, so the two never add up within one step.
    if (lastJumpPad)
        LaunchFromJumpPad(*lastJumpPad);
    else if (jumpPending && onGround)
        Jump(false);

    // The second jump needs 0.2 seconds since the last one, so a single step cannot perform both.
    // It is forced because the jump cooldown may still be running, and doubleJumped blocks a third
    // until GroundTest or ResetJumps clears it.
    if (jumpPending && !doubleJumped && !onGround && now - lastJumpTime > 0.2f &&
        currentGameModeId == GameMode::TRICK_ID) {
        doubleJumped = true;
        Jump(true);
    }

    // A ramp launch is airborne, so friction does not brake it.
    if (rampSlideLimit >= 0 && vel.y > rampSlideLimit) onGround = false;

    if (currentLadder) {
        const engine::Transform& ladder = *currentLadder;
        // Facing along the ladder replaces the velocity: full climb speed up or down, 0.4 of it
        // sideways. Gravity is not applied in this branch, so a player without input hangs still.
        if (engine::Vector3::Dot(Body().forward(), ladder.forward()) > 0) {
            vel = ladder.right() * (movement.x * ladderClimbSpeed * 0.4f) +
                  engine::Vector3::up() * (movement.y * ladderClimbSpeed);
        } else if (movement.y > 0) {
            ladderExitTime = now;
            lastFrameOnLadder = false;
            vel = Body().forward() * 10;
        }
        if (jumpPending) {
            // This time marks a deliberate exit: for 0.1 seconds it holds back the throw over the
            // edge in the branch below.
            ladderExitTime = now;
            lastFrameOnLadder = false;
            vel = ladder.forward() * -10;
        }
        if (movement.y < 0 && onGround) {
            ladderExitTime = now;
            lastFrameOnLadder = false;
            GroundMove(dt);
        }
    } else if (lastFrameOnLadder && now - ladderExitTime > 0.1f) {
        // Climbed past the top: thrown over the edge unless steering sideways.
        if (std::fabs(movement.x) < 0.1f) vel = Body().forward() * 10 + engine::Vector3{0, 10, 0};
    } else if (onGround) {
        GroundMove(dt);
    } else {
        // Gravity acts only in this branch, so a grounded player does not build up fall speed from
        // it.
        vel.y -= gravity * dt;
        AirMove(dt);
    }

    rb->velocity = vel;
    // Cleared after use, so a player who walks off an edge counts as airborne in the next step
    // unless a collision reports ground again. Update reads the flag in between.
    onGround = false;
    groundNormal = {};
    lastFrameOnLadder = static_cast<bool>(currentLadder);
}

void PlayerController::GroundMove(float dt) {
    // The double cross product lays the direction onto the slope, so walking does not push into or
    // off the ground. On a 30 degree slope a straight uphill direction keeps 0.87 of its length,
    // and a zero normal yields no direction at all.
    inputDir = engine::Vector3::Cross(engine::Vector3::Cross(groundNormal, inputDir), groundNormal);

    float wish = shooter && shooter->isCrouching ? crouchGroundLimit : groundLimit;
    float add = wish - engine::Vector3::Dot(vel, inputDir);
    if (add > 0) {
        // Adds just the speed missing along the wanted direction. With a limit of 15, a current
        // 14.5, an acceleration of 1200 and a step of 0.02 the push could be 24, but only 0.5 is
        // added.
        vel += inputDir * std::min(add, groundAcceleration * dt);
        if (clampGroundSpeed && vel.magnitude() > groundLimit) vel = vel.normalized() * groundLimit;
    }
    // The clamp keeps strong friction or a long step from reversing the motion; at worst the
    // player stops.
    vel *= engine::Mathf::Clamp01(1 - dt * friction);
}

void PlayerController::AirMove(float dt) {
    // Only speed along the input is limited, not the total. Moving forward at 10 with a sideways
    // input and a limit of 1.4, a player can still gain 1.4 sideways, which is how steering in the
    // air builds speed.
    float add = airLimit - (vel.x * inputDir.x + vel.z * inputDir.z);
    if (add <= 0) return;
    vel += inputDir * std::min(add, airAcceleration * dt);
}

void PlayerController::Jump(bool force) {
    if (!force && !ableToJump) return;
    // Fall speed is dropped so that it does not weaken the jump. When rising at 3 with a
    // jumpHeight of 9, an additive jump leaves at 12 and a plain one at 9; jumpHeight is a speed,
    // not a distance.
    if (vel.y < 0 || !additiveJump) vel.y = 0;
    lastJumpTime = world().time().time;
    onGround = false;
    vel.y += jumpHeight;
    // With autoJump the press stays pending, so a held button jumps again after landing.
    if (!autoJump) jumpPending = false;
    StartJumpTimer();
}

void PlayerController::LaunchFromJumpPad(const JumpPad& pad) {
    if (pad.directional)
        vel = pad.transform().up() * (pad.height * 10);
    else
        vel.y = std::sqrt(pad.height * 3 * 2 * std::fabs(gravity));
    if (shooter) shooter->PlayJumpPad(pad.id);
    float cap = pad.directional ? 5000 : 40;
    if (vel.magnitude() > cap) vel = vel.normalized() * cap;
    onGround = false;
    // Forgetting the pad makes one entry launch once; touching it again sets it anew.
    lastJumpPad = nullptr;
    StartJumpTimer();
}

void PlayerController::StartJumpTimer() {
    // One timer at a time, so an earlier jump cannot end the pause of a later one.
    StopCoroutine(jumpTimer);
    jumpTimer = StartCoroutine(IenuJumpTimer());
}

engine::Routine PlayerController::IenuJumpTimer() {
    // Holds back ordinary jumps only; a forced one ignores it. Jump pads start the same pause.
    ableToJump = false;
    co_await engine::WaitForSeconds{kJumpCooldown};
    ableToJump = true;
}

void PlayerController::Dash(engine::Vector3 direction) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound("dash");
    engine::Vector3 offset = direction * kDashDistance;
    float length = offset.magnitude();
    if (length > 0) {
        engine::Vector3 unit = offset / length;
        // The clear distance is covered at once, and the impulse below then carries the body on.
        Body().Translate(unit * ClearDistance(unit, length));
    }
    if (rb) rb->AddForce((direction + engine::Vector3::up() * 0.2f) * 3000, engine::ForceMode::Impulse);
}

float PlayerController::ClearDistance(engine::Vector3 direction, float distance) const {
    // A wall blocks the dash where it meets the body's middle or its head; the
    // feet are left out, so the floor and low steps do not.
    const int mask = engine::Physics::DefaultRaycastLayers & ~(1 << kOwnPlayerLayer);
    const auto triggers = engine::QueryTriggerInteraction::Ignore;
    float allowed = distance;
    auto sweep = [&](engine::Vector3 origin, float radius) {
        engine::RaycastHit hit;
        // The sweep looks slightly past the dash so that the gap also holds at its far end. A wall
        // met at 3 allows 2.95, and the shortest result of all sweeps wins.
        if (engine::Physics::SphereCast(origin, radius, direction, hit, distance + kDashSkin, mask, triggers))
            allowed = std::min(allowed, hit.distance - kDashSkin);
    };
    if (myCollider && myCollider->isActiveAndEnabled()) {
        engine::ColliderShape shape = myCollider->WorldShape();
        if (shape.kind == engine::ColliderShape::Kind::Rounded) {
            // The sphere is thinner than the body, so a surface the body already touches does not
            // block a dash along it. The lower bound keeps the radius positive.
            float radius = std::max(shape.radius - kDashSkin, kDashSkin);
            sweep((shape.a + shape.b) * 0.5f, radius);
            // The higher end is chosen by position, because the shape's ends may come in either
            // order.
            sweep(shape.a.y > shape.b.y ? shape.a : shape.b, radius);
        } else {
            float half = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
            sweep(shape.center, std::max(half - kDashSkin, kDashSkin));
        }
    } else {
        sweep(Body().position(), kDashSkin);
    }
    // A wall nearer than the gap would give a negative distance; the body then stays where it is
    // instead of moving backwards.
    return std::max(allowed, 0.0f);
}

void PlayerController::ImpactForce(engine::Vector3 v) {
    if (!rb) return;
    bool trickMode = currentGameModeId == GameMode::TRICK_ID;
    // Outside trick mode a push against the current motion is ignored, while a standing player,
    // whose dot product is 0, is still pushed. Trick mode accepts any direction at six times the
    // strength, 3300 instead of 550.
    if (!trickMode && engine::Vector3::Dot(v, rb->velocity) <= -0.1f) return;
    float f = trickMode ? 6 : 1;
    rb->AddForce((v + engine::Vector3::up() * 0.2f) * (550 * f), engine::ForceMode::Impulse);
}

// Passing null means leaving the vehicle and reverses each switch. While driving, the body is
// kinematic and has no active collider, so the vehicle alone moves it.
void PlayerController::SetMyVehicle(ATV* atv) {
    Setup* setup = GetComponent<Setup>();
    bool driving = atv != nullptr;
    if (setup) setup->SetGfxSmoothPosition(!driving);
    if (rb) rb->isKinematic = driving;
    if (myCollider) myCollider->SetEnabled(!driving);
    bypassMouseLook = driving;
}

void PlayerController::ResetMomentum(bool resetRotation) {
    if (rb) {
        rb->velocity = {};
        rb->angularVelocity = {};
    }
    vel = {};
    if (resetRotation) {
        inputDir = {};
        // This also zeroes the yaw, so the next Look faces the body along world forward unless the
        // angles are set again first.
        _inputRot = {};
    }
    if (shooter) shooter->SetAirState(true);
    groundNormal = {};
    ableToJump = true;
}

void PlayerController::ResetJumps() {
    ableToJump = true;
    // Grants ground contact for the coming physics step only, since FixedUpdate clears it at its
    // end.
    onGround = true;
    jumpPending = false;
    doubleJumped = false;
}

void PlayerController::SetSpeedMultis(float ground, float air) {
    // Scaling from the initial limits keeps repeated calls from compounding: 15 at 0.8 is 12
    // however often it is set.
    groundLimit = initialGroundLimit * ground;
    airLimit = initialAirLimit * air;
}

void PlayerController::ResetParams() {
    // Restores the air values only; a ground limit changed by SetSpeedMultis stays.
    airAcceleration = initialAirAcceleration;
    airLimit = initialAirLimit;
}

void PlayerController::SlowUpdate() {
    float renderScale = Prefs().GetFloat("renderScaleWeb", kDefaultRenderScaleWeb);
    // A lower render scale needs a larger look multiplier: 0.5 gives 2.
    float multi = 1 / renderScale;
    // A stored scale of 0 or less (or not a number) would make the look scale
    // infinite or backwards; it reads as the default instead.
    if (!(renderScale > 0) || !std::isfinite(multi)) multi = 1 / kDefaultRenderScaleWeb;
    resolutionScaleWebLookMulti = multi;
    ApplyOcclusionCulling();
}

void PlayerController::ApplyOcclusionCulling() {
    // High-quality shadows need the occluded casters drawn.
    bool shadowsAtQuality = Prefs().GetInt("shadows", 0) == 1 && Prefs().GetInt("quality", 0) >= 2;
    // Culling is switched off only when shadows are on and the quality level is at least 2.
    if (playerCamera) playerCamera->useOcclusionCulling = !shadowsAtQuality;
}

void PlayerController::OnSettingsChanged() {
    ++settingsRefreshes;
    // Start reads the same keys, so a changed sensitivity takes effect without a respawn.
    senseMulti = Prefs().GetFloat("sense", 1);
    devOptionsEnabled = Prefs().GetInt("developerOptions", 0) == 1;
    bool hardShadows = !PlatformDetector::isMobileWeb() && Prefs().GetInt("shadows", 1) == 1;
    for (engine::Light* light : world().FindObjectsOfType<engine::Light>())
        light->shadows = hardShadows ? engine::LightShadows::Hard : engine::LightShadows::None;
}

int PlayerController::CurrentGameModeId() const {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    // Without a current mode the result matches no preset, and ApplyModePreset goes on to its map
    // and battle royale checks.
    return mode ? mode->id : kNoGameMode;
}

// The camera's field of view as it is now, so a zoomed-in view turns slower.
float PlayerController::CameraFieldOfView() const {
    return playerCamera ? playerCamera->fieldOfView : kNoCameraFieldOfView;
}

} // namespace zarn
