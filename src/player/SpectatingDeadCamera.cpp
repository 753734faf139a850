/*
 * Sets up a detached spectating camera and its death screen, then each frame reads the switch
 * keys, refreshes the numbers and trails the watched player. The watched player changes only
 * through SetSpectate, which moves the spectated mark along with the reference. Init tries the
 * killer first; with nobody watched, Update asks FindSomeoneToWatch before it follows. OnDestroy
 * takes down the screen and clears the last mark.
 */
#include "player/SpectatingDeadCamera.h"

#include "combat/Shooter.h"
#include "engine/AudioListener.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LayerMask.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/PostProcessLayer.h"
#include "engine/RaycastHit.h"
#include "engine/WaypointIndicator.h"
#include "engine/World.h"
#include "front/ScreenTransition.h"
#include "player/CursorController.h"
#include "player/DeadCamera.h"
#include "player/Health.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/Value.h"
#include "shell/CameraFacingBillboard.h"
#include "shell/DebugNew.h"

#include <algorithm>
#include <vector>

namespace zarn {

namespace {

using engine::Vector3;

// Offsets from the watched player's position. For a player at the origin facing +z with +x on the
// right, the camera wants (0.9, 3.35, -2.5) and looks at (0.3, 3.05, 5).
constexpr float kFollowHeight = 3.35f;
constexpr float kFollowBack = 2.5f;
constexpr float kFollowSide = 0.9f;
constexpr float kPivotHeight = 2.5f;
constexpr float kWallGap = 0.1f;
constexpr float kFollowSpeed = 18;
constexpr float kAimHeight = 3.05f;
constexpr float kAimSide = 0.3f;
constexpr float kAimAhead = 5;

// A player property as the screen prints it; empty when missing.
std::string PropertyText(const services::realtime::Player& player, const char* key) {
    const services::realtime::Value* value = player.CustomProperties().Find(std::string(key));
    if (!value) return "";
    // A value of a type not tried here prints as empty text too.
    if (auto i = value->If<int>()) return std::to_string(*i);
    if (auto f = value->If<float>()) return engine::ToInvariantString(*f);
    if (auto d = value->If<double>()) return engine::ToInvariantString(*d);
    if (auto s = value->If<std::string>()) return *s;
    return "";
}

// Sorting by id makes the order repeatable between calls, so a step forward and then one back
// returns to the same player while the set is unchanged.
std::vector<Shooter*> ShootersByInstanceId(engine::World& w) {
    std::vector<Shooter*> shooters = w.FindObjectsOfType<Shooter>();
    std::sort(shooters.begin(), shooters.end(),
              [](const Shooter* a, const Shooter* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return shooters;
}

} // namespace

void SpectatingDeadCamera::Init(const std::string& hitTag, engine::GameObject* backInC,
                                services::realtime::Player* killerPlayer, Shooter* killer) {
    gameObject().SetActive(true);
    // Leaving the parent keeps the camera from moving, or being destroyed, with the player object.
    transform().SetParent(nullptr);
    hitTagName = hitTag;
    backInCanvasTemplate = backInC;

    // Stays -1 unless both the killer's player and shooter are given; a killer without a shooter
    // is still named on the screen but not watched.
    int classUsed = -1;
    if (killerPlayer && killer) {
        SetSpectate(&killer->transform());
        classUsed = killer->myClassIndex;
    }
    std::string killerName =
        killerPlayer ? Health::DisplayName(killerPlayer, killerPlayer->ActorNumber()) : DeadCamera::VOID_NAME;

    if (engine::GameObject* screen = DeadCamera::InstantiateDeathScreen(backInC)) {
        deathScreen = screen;
        InitScreen(*screen, killerPlayer, killerName, classUsed);
    }

    myCamera = GetComponent<engine::Camera>();
    if (!myCamera) myCamera = gameObject().AddComponent<engine::Camera>();
    // Each other camera goes with its whole object, so nothing that must survive may sit on one of
    // those children.
    for (engine::Camera* other : gameObject().GetComponentsInChildren<engine::Camera>(true))
        if (other != myCamera.get()) world().Destroy(other->gameObject());
    if (!GetComponent<engine::AudioListener>()) gameObject().AddComponent<engine::AudioListener>();
    if (auto* layer = GetComponent<engine::PostProcessLayer>()) layer->SetEnabled(true);
    else gameObject().AddComponent<engine::PostProcessLayer>();

    myCamera->fieldOfView = FIELD_OF_VIEW;
    myCamera->cullingMask = ~engine::LayerMask::GetMask("Minimap");
    gameObject().SetTag("MainCamera");
    CameraFacingBillboard::RenewAll(&transform());

    if (BeforeTheFight()) {
        // The transition may call back after this camera is gone, so the callback holds a
        // reference it can test instead of a bare this.
        engine::Ref<SpectatingDeadCamera> self = this;
        ScreenTransition::Set(true, [self] {
            if (self) DeadCamera::RespawnAction(*self, self->deathScreen.get());
        });
    }
    // The first watch happened before the death screen existed.
    Invoke("ReapplySpectate", 0.1f, [this] { SetSpectate(spectate()); });
    if (auto* indicator = world().FindObjectOfType<engine::WaypointIndicator>()) indicator->mainCamera = myCamera;
    else if (IsBombMode()) DebugNew::LogError("No waypoint indicator to hand the spectating camera to");
    CursorController::SoftShowCurosr(true);
}

void SpectatingDeadCamera::SetSpectate(engine::Transform* watched) {
    // The old mark is cleared before the field is overwritten, while the previous player can still
    // be reached. Setting the same player again clears the mark and then sets it anew.
    MarkSpectated(_spectate.get(), false);
    _spectate = watched;
    if (!watched) return;
    auto* view = watched->GetComponent<services::realtime::NetworkView>();
    if (HasScreen() && view) {
        services::realtime::Player* owner = view->Owner();
        ShowSpectating(owner ? owner->NickName() : "", *view);
        MarkSpectated(watched, true);
    }
    FollowOnMinimap(*watched);
}

void SpectatingDeadCamera::ChangeSpectator(int move) {
    engine::Transform* watched = spectate();
    Shooter* current = watched ? watched->GetComponent<Shooter>() : nullptr;
    float now = world().time().time;
    // Only an accepted switch restarts the cooldown: after one at 10.0 s, a press at 10.3 is
    // ignored and one at 10.5 works.
    if (!current || now - lastChangeSpectatorTime < SWITCH_COOLDOWN) return;
    lastChangeSpectatorTime = now;
    std::vector<Shooter*> shooters = ShootersByInstanceId(world());
    int count = static_cast<int>(shooters.size());
    int index = static_cast<int>(std::find(shooters.begin(), shooters.end(), current) - shooters.begin());
    // With three players, index 2 plus 1 gives 3 and wraps to 0, while index 0 minus 1 wraps to 2.
    // A lone player comes back to itself.
    int next = index + move;
    if (next < 0) next = count - 1;
    else if (next >= count) next = 0;
    SetSpectate(&shooters[static_cast<std::size_t>(next)]->transform());
}

void SpectatingDeadCamera::Update() {
    ReadSwitchKeys();
    ShowWatchedStats();
    // A false result means there is nobody to follow this frame; a true one guarantees that
    // spectate() is set for the dereference below.
    if (!spectate() && !FindSomeoneToWatch()) return;
    Follow(*spectate());
}

void SpectatingDeadCamera::ReadSwitchKeys() {
    engine::Input& input = world().input();
    using engine::KeyCode;
    if (IsBombMode() && input.GetKeyDown(KeyCode::Escape)) {
        CursorController::LockCursor(false);
        CursorController::StaticOnEscape();
    }
    // The count is tested first because touch 0 exists only while a finger is down.
    bool tapped = input.touchCount > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
    if (input.GetKeyDown(KeyCode::RightArrow) || input.GetKeyDown(KeyCode::D) || input.GetKeyDown(KeyCode::Space) ||
        input.GetMouseButtonDown(0) || tapped) {
        ChangeSpectator(1);
    } else if (input.GetKeyDown(KeyCode::LeftArrow) || input.GetKeyDown(KeyCode::A) ||
               (IsBombMode() && input.GetMouseButtonDown(1))) {
        ChangeSpectator(-1);
    }
}

void SpectatingDeadCamera::ShowWatchedStats() {
    engine::Text* damageTxt = DamageText();
    // Cleared before the round-ended check, so old numbers vanish when nobody is watched and text
    // the mode writes there is not wiped.
    if (damageTxt) damageTxt->text = "";
    if (ShowRoundEnded()) return;
    engine::Transform* watched = spectate();
    auto* view = watched ? watched->GetComponent<services::realtime::NetworkView>() : nullptr;
    services::realtime::Player* owner = view ? view->Owner() : nullptr;
    if (!damageTxt || !owner) return;
    damageTxt->text = engine::Format(STATS_TEXT, {PropertyText(*owner, DamageKey()), PropertyText(*owner, KillsKey())});
}

bool SpectatingDeadCamera::FindSomeoneToWatch() {
    std::vector<Shooter*> shooters = world().FindObjectsOfType<Shooter>();
    // The loop runs on past a match: each SetSpectate replaces the one before, so the last teamed
    // player in the list stays watched.
    for (Shooter* shooter : shooters)
        if (shooter->teamMember && shooter->teamMember->HasTeam()) SetSpectate(&shooter->transform());
    if (spectate()) return true;
    if (WatchTheBomb()) return false;
    // The mode's bomb hook may have set someone to watch even though it returned false, so this is
    // asked again before the random pick.
    if (spectate()) return true;
    if (shooters.empty()) {
        if (engine::Transform* fallback = FallbackOrientation()) {
            transform().SetPosition(fallback->position());
            transform().SetRotation(fallback->rotation());
        }
        Warn("No shooters, currentWorldBomb is null, lastKnownWorldBombPosition is unkown. No idea on where to place "
             "this camera.");
        return false;
    }
    // The upper bound is exclusive: three shooters give 0 to 2. The return above ensures that the
    // list is not empty here.
    int pick = world().random().Range(0, static_cast<int>(shooters.size()));
    SetSpectate(&shooters[static_cast<std::size_t>(pick)]->transform());
    return true;
}

void SpectatingDeadCamera::Follow(const engine::Transform& watched) {
    Vector3 p = watched.position();
    Vector3 f = watched.forward();
    Vector3 r = watched.right();
    Vector3 u = Vector3::up();
    Vector3 wanted = p + u * kFollowHeight - f * kFollowBack + r * kFollowSide;
    Vector3 pivot = p + u * kPivotHeight;
    // The ray runs from a point above the player to the wanted spot, about 2.79 units long, and
    // only the Map layer blocks it. A wall met 2 units along puts the camera at 1.9, just in front
    // of it. The length test guards the division.
    Vector3 toWanted = wanted - pivot;
    float length = toWanted.magnitude();
    engine::RaycastHit hit;
    if (length > 0 &&
        engine::Physics::Raycast(pivot, toWanted / length, hit, length, engine::LayerMask::GetMask("Map")))
        wanted = hit.point - (toWanted / length) * kWallGap;
    float dt = world().time().deltaTime;
    // At 60 frames per second this closes 0.3 of the gap per frame. From a frame time of 1/18 s
    // the factor is held at 1, so a slow frame lands on the target instead of overshooting.
    transform().SetPosition(Vector3::Lerp(transform().position(), wanted, engine::Mathf::Clamp01(dt * kFollowSpeed)));
    // Aiming must follow the move, since the direction depends on where the camera now stands. The
    // target lies ahead of the player, which gives a view past the shoulder.
    transform().LookAt(p + u * kAimHeight + r * kAimSide + f * kAimAhead);
    FollowOnMinimap(watched);
}

void SpectatingDeadCamera::OnDestroy() {
    if (deathScreen) world().Destroy(*deathScreen);
    MarkSpectated(spectate(), false);
}

void SpectatingDeadCamera::MarkSpectated(engine::Transform* watched, bool spectated) {
    // Lets callers pass the previous player without checking whether there was one.
    if (!watched) return;
    if (auto* team = watched->GetComponent<TeamMember>()) team->SetIsBeingSpectated(spectated);
}

} // namespace zarn
