/*
 * Keeps one player's hit points on each client's copy and carries out the death. Damage enters
 * through TakeHealth, while healing, regeneration and new maximums are sent by the owner as RPCs,
 * which a copy accepts only from the owner of its view. At 0 hit points the owner's copy goes to
 * LocalDie, which sets up the death view and removes the networked object, and the other copies go
 * to GlobalDie, which shows the body and credits the killer. `localDied` and `globalDied` let each
 * path run once. Awake registers the RPCs, so one may arrive before Start has run.
 */
#include "player/Health.h"

#include "catalogue/GameMode.h"
#include "catalogue/WeaponCarrier.h"
#include "combat/DamageCircle.h"
#include "combat/Shooter.h"
#include "engine/Collider.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Mathf.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "menus/ChatManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/BattleRoyaleDeadCamera.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CursorController.h"
#include "player/DeadCamera.h"
#include "player/KeybindManager.h"
#include "player/PlayerInput.h"
#include "player/RagdollPlayer.h"
#include "player/VozadaruziDeadCamera.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "services/tween/Tweens.h"
#include "shell/AudioManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zarn {

namespace {

using services::realtime::NetworkView;
using services::realtime::RealtimeClient;
using services::realtime::RpcInfo;
using services::realtime::RpcTarget;
using services::realtime::Value;
using services::tween::Tweens;

// After a hit at 0 s the first 5 points are sent at 4.9 s (4.5 + 0.4), then 5 more every 0.4 s
// until full or hit again.
constexpr float REGEN_FIRST_WAIT = 4.5f;
constexpr float REGEN_IDLE = 4;
constexpr float REGEN_STEP_WAIT = 0.4f;
constexpr int REGEN_STEP = 5;
constexpr float MARKER_SECONDS = 1.5f;
// Clocks of the backend and the clients drift a little; a spawn time further
// ahead than this is not a real one.
constexpr double SPAWN_TIME_TOLERANCE = 1;
const char* const VOID_NAME = "The Void";

// The third-person weapon's object of a combat controller; none without one.
engine::GameObject* GlobalWeapon(const Shooter& s) {
    Weapon* weapon = s.currentGlobalWeapon.get();
    return weapon ? &weapon->gameObject() : nullptr;
}

engine::GameObject* LocalWeapon(const Shooter& s) {
    Weapon* weapon = s.currentLocalWeapon.get();
    return weapon ? &weapon->gameObject() : nullptr;
}

NetworkView* ViewOf(const Shooter* s) { return s ? s->GetComponentInParent<NetworkView>() : nullptr; }

// Null also for a member who has no team yet, so callers treat "no team" and "no member" alike.
TeamMember* TeamOf(const Shooter* s) {
    TeamMember* team = s ? s->teamMember.get() : nullptr;
    return team && team->HasTeam() ? team : nullptr;
}

// No weapon gives icon 0, while a weapon that cannot be looked up for want of a carrier gives
// NOT_FOUND.
int WeaponIcon(engine::GameObject* weapon) {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (!weapon) return 0;
    return carrier ? carrier->InstanceRealIndexOfWeaponByName(weapon->name()) : WeaponCarrier::NOT_FOUND;
}

int CurrentModeId() {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    return mode ? mode->id : -1;
}

void SetScaleX(engine::Transform& t, float x) {
    engine::Vector3 scale = t.localScale();
    scale.x = x;
    t.SetLocalScale(scale);
}

} // namespace

// A blank nickname, or a missing player, becomes the guest name with the actor number, such as the
// guest name followed by "_7" for actor 7. The result is therefore never blank, which OnDestroy
// relies on.
std::string Health::DisplayName(const services::realtime::Player* player, int actorNumber) {
    std::string name = player ? player->NickName() : std::string();
    if (TextHelpers::IsBlank(name))
        name = engine::Format("{0}_{1}", {std::string(NetworkManager::GUEST_NAME), std::to_string(actorNumber)});
    return name;
}

engine::Color Health::HealthColor(float f) {
    if (SearchAndDestroyManager::Instance()) return engine::Color::white();
    // Hue from red (0) to green (120 degrees), full saturation and value.
    float hue = std::clamp(f, 0.0f, 1.0f) * 120.0f / 60.0f;
    // With f = 0.25 the hue is 0.5 and x is 0.5, which gives orange (1, 0.5, 0). With f = 0.5 x is
    // 1, which gives yellow, and with f = 1 the hue is 2 and x is 0, which gives green.
    float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
    return hue < 1 ? engine::Color(1, x, 0) : engine::Color(x, 1, 0);
}

// Falls in a straight line from 145 at the bomb to 0 at 120 units and beyond. At 60 units the
// result is 72.5, which rounds to 72.
int Health::BombDamage(float distance) {
    double damage = 145.0 - std::min(static_cast<double>(distance) / 120.0, 1.0) * 145.0;
    return static_cast<int>(std::nearbyint(damage)); // halves to even
}

void Health::Awake() {
    view = GetComponentInParent<NetworkView>();
    RegisterRpcs();
}

void Health::RegisterRpcs() {
    if (!view) return;
    view->RegisterRpc(TAKE_HEALTH_RPC, *this, [this](const Value::Array& args, const RpcInfo& info) {
        RPCTakeHealth(args, info);
    });
    view->RegisterRpc(MAX_HEALTH_RPC, *this, [this](const Value::Array& args, const RpcInfo& info) {
        RpcOnMaxHealthChanged(args, info);
    });
}

// A copy without a view has no owner to compare with, so it refuses the call too.
bool Health::FromOwner(const char* method, const RpcInfo& info) const {
    if (view && info.senderActor == view->OwnerActorNr()) return true;
    DebugNew::Log(engine::Format("{0} ignored: actor {1} does not own view {2}",
                                 {std::string(method), info.senderActor, view ? view->ViewID() : 0}));
    return false;
}

double Health::NetworkTime() const { return RealtimeClient::Current().Time(); }

void Health::Start() {
    myRagdoll = GetComponent<RagdollPlayer>();
    shooter = GetComponent<Shooter>();
    globalDied = false;
    localDied = false;
    // A buffered maximum that reached this copy before it started is the current one.
    if (!maxHealthFromCall) maxHealth = StartingMaxHealth();
    currentHealth = maxHealth;
    ReadSpawnTime();
    ownerName = OwnerDisplayName();
    // What follows concerns the owner's own screen; the other copies are finished here.
    if (!IsMine()) return;

    engine::World& w = world();
    if (shieldPanel && !BattleRoyaleManager::Instance()) w.Destroy(*shieldPanel);
    if (spawnProtectedGO) w.Destroy(*spawnProtectedGO);
    if (LeaderboardManager* leaderboard = LeaderboardManager::Instance()) leaderboard->OnMyPlayerSpawned();
    RefreshHud(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
    if (globalHealthFill) globalHealthFill->SetLocalScale({1, 1, 1});
    StartCoroutine(IenuOnSpawn());
}

// The mode decides before the class does: 100 in battle royale, search and destroy and gun game,
// then 105 in the trick mode. Only after that does the class's own health count, with 100 standing
// in when the class is unknown or its health is not positive.
int Health::StartingMaxHealth() const {
    if (BattleRoyaleManager::Instance() || SearchAndDestroyManager::Instance() || Shooter::isGunGame()) return 100;
    if (CurrentModeId() == GameMode::TRICK_ID) return 105;
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (!shooter || !carrier || !carrier->data) return 100;
    const auto& classes = carrier->data->classes;
    int index = shooter->myClassIndex;
    if (index < 0 || index >= static_cast<int>(classes.size()) || !classes[static_cast<std::size_t>(index)]) {
        DebugNew::Log(engine::Format("Health: class {0} is not in the catalogue, 100 hit points", {index}));
        return 100;
    }
    int health = classes[static_cast<std::size_t>(index)]->health;
    return health > 0 ? health : 100;
}

void Health::ReadSpawnTime() {
    // The spawn time is element 4 of the instantiation data and must be a double. Shorter data or
    // another type leaves `spawnTime` as it was. At network time 100 a value of 101 is accepted
    // and 101.5 refused.
    const Value::Array* data = view ? &view->InstantiationData() : nullptr;
    if (!data || data->size() <= 4) return;
    const double* at = (*data)[4].If<double>();
    if (!at) return;
    // A spawn time in the future would keep the player protected for as long as it says.
    if (!std::isfinite(*at) || *at > NetworkTime() + SPAWN_TIME_TOLERANCE) {
        DebugNew::Log(engine::Format("Health: spawn time {0} of view {1} is out of range, no protection",
                                     {*at, view->ViewID()}));
        return;
    }
    spawnTime = *at;
}

bool Health::IsSpawnProtected() const {
    if (spawnTime <= NEVER_PROTECTED) return false;
    // The owner's copy and the others use windows of their own, so they can disagree for a moment
    // about whether a hit counts. A spawn time slightly ahead of the clock gives a negative age,
    // which still counts as protected.
    double window = IsMine() ? MINE_SPAWN_PROTECTION : OTHER_SPAWN_PROTECTION;
    return NetworkTime() - spawnTime < window;
}

// Applies a hit, or a heal when `amount` is negative, to this copy alone; nothing is sent from
// here. `by` and `byShooter` may be null, in which case nobody is credited and no hit marker
// appears.
void Health::TakeHealth(bool showIndicator, int amount, const std::string& hitTagName,
                        services::realtime::Player* by, Shooter* byShooter, engine::Vector3 hitPos) {
    // Cleared before the early returns, so that a refused hit does not leave the result of an
    // earlier one standing.
    lastHitKilled = false;
    // A copy dies once: what reaches it afterwards (a late bullet, a second
    // attacker) neither kills it again nor credits anyone.
    if (IsDead()) return;
    if (shooter && !shooter->gameRunning) return;
    if (IsSpawnProtected()) return;
    if (BattleRoyaleManager::Instance() && !BattleRoyaleManager::GameIsRunning()) return;
    // Both sides need a team for the hit to be dropped as friendly fire. A player's own shooter is
    // let through, so players can hurt themselves.
    TeamMember* attackerTeam = TeamOf(byShooter);
    TeamMember* ownTeam = TeamOf(shooter.get());
    if (attackerTeam && ownTeam && attackerTeam->thisTeamCode == ownTeam->thisTeamCode && byShooter != shooter.get())
        return;

    // Heals and bomb hits carry no player and leave the last attacker's name in place.
    if (by) myKillerName = DisplayName(by, by->ActorNumber());
    lastHitPoint = hitPos;
    // Wide arithmetic: no amount can wrap the hit points around.
    long long next = static_cast<long long>(currentHealth) - amount;
    // 30 points less 45 gives -15, which becomes 0; 98 points healed by 5 gives 103, which becomes
    // the maximum of 100.
    currentHealth = static_cast<int>(std::clamp<long long>(next, 0, maxHealth));
    RefreshBars();

    // Heals must stay out of this block: a regeneration step comes back through here, and
    // restarting the routine on it would put the 4.5 s wait before every step.
    if (IsMine() && amount > 0) {
        if (spawnProtectedGO) world().Destroy(*spawnProtectedGO);
        if (shooter) {
            Weapon* weapon = shooter->currentLocalWeapon.get();
            if ((!weapon || !weapon->isAiming) && shooter->characterAnimatorManager)
                shooter->characterAnimatorManager->ForceStopDance();
        }
        ShowMarker(showIndicator, byShooter ? &byShooter->transform() : nullptr);
        lastHitOrShotTime = world().time().time;
        RestartRegen();
    }
    if (currentHealth > 0) return;

    lastHitKilled = true;
    // Told on every copy, before the paths for owner and others part.
    if (SearchAndDestroyManager* bomb = SearchAndDestroyManager::Instance()) bomb->OnPlayerDied(view.get());
    if (IsMine()) {
        LocalDie(by, byShooter, hitTagName, true);
        return;
    }
    // The owner's copy does not reach this call; LocalDie makes its own, because a fall gets there
    // without passing through TakeHealth.
    if (BattleRoyaleManager::GameIsRunning()) BattleRoyaleManager::Instance()->OnPlayerDied(view.get());
    GlobalDie(byShooter, by, hitTagName);
}

void Health::RefreshBars() {
    // A maximum of 0 shows empty bars instead of dividing by zero.
    float f = maxHealth > 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0;
    if (globalHealthFill) globalHealthFill->SetLocalScale({f, 1, 1});
    if (IsMine()) RefreshHud(f);
}

void Health::RefreshHud(float f) {
    if (healthFill) {
        SetScaleX(healthFill->transform(), f);
        healthFill->color = Shooter::GetColorFromFloat(f);
    }
    if (healthTxt)
        healthTxt->text = engine::Format("<color=white>{0}</color>/{1}", {currentHealth, maxHealth});
    if (hitVignette) {
        // The red edge stops growing at half health. With the default setting of 0.6, 80% health
        // gives an alpha of 0.12, and 50% or less gives 0.3.
        float alpha = std::clamp(1 - f, 0.0f, 0.5f) * world().prefs().GetFloat("vignette", 0.6f);
        hitVignette->color = engine::Color(1, 0.15f, 0.15f, alpha);
    }
}

void Health::ShowMarker(bool showUIIndicator, engine::Transform* byy) {
    if (!byy) return;
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound("gethit");
    if (!showUIIndicator || damageCircles.empty()) return;
    // Takes the first circle not in use, so several attackers can be shown at once. When all are
    // in use the first one is pointed at the new attacker.
    engine::Ref<DamageCircle> chosen = damageCircles.front();
    for (const auto& circle : damageCircles)
        if (circle && !circle->gameObject().activeSelf()) {
            chosen = circle;
            break;
        }
    if (!chosen) return;
    chosen->by = byy;
    chosen->gameObject().SetActive(true);
    chosen->Init();
    StartCoroutine(IenuHideMarker(chosen));
}

engine::Routine Health::IenuHideMarker(engine::Ref<DamageCircle> circle) {
    co_await engine::WaitForSecondsRealtime{MARKER_SECONDS};
    if (circle) circle->gameObject().SetActive(false);
}

// Changes nothing here directly: the owner's copy is among the receivers and applies the amount in
// RPCTakeHealth like the others, which keeps the copies in step.
void Health::InitiateTakeHealth(int amount) {
    if (!IsMine()) return;
    view->RPC(TAKE_HEALTH_RPC, RpcTarget::All, amount);
}

void Health::RPCTakeHealth(const Value::Array& args, const RpcInfo& info) {
    if (!FromOwner(TAKE_HEALTH_RPC, info)) return;
    // Exactly one integer within MAX_AMOUNT either way is accepted; anything else is logged and
    // dropped. The amount is then applied without an attacker, so a death from it credits nobody.
    const int* amount = args.size() == 1 ? args[0].If<int>() : nullptr;
    if (!amount || *amount < -MAX_AMOUNT || *amount > MAX_AMOUNT) {
        DebugNew::Log(engine::Format("RPCTakeHealth ignored: amount {0} out of range",
                                     {args.size() == 1 ? args[0].ToString() : std::string("missing")}));
        return;
    }
    TakeHealth(true, *amount, "", nullptr, nullptr, transform().position());
}

void Health::OnTeleport() {
    // Heals by the largest amount the RPC accepts; TakeHealth cuts it off at the maximum.
    InitiateTakeHealth(-MAX_AMOUNT);
    if (spawnProtectedVignette) world().Destroy(*spawnProtectedVignette);
}

void Health::TryStartHealthRegen() {
    if (!IsMine() || currentHealth >= maxHealth) return;
    RestartRegen();
}

void Health::RestartRegen() {
    // Two routines side by side would heal at twice the rate.
    if (regenRoutine) StopCoroutine(regenRoutine);
    regenRoutine = StartCoroutine(IenuRegenHealth());
}

engine::Routine Health::IenuRegenHealth() {
    co_await engine::WaitForSeconds{REGEN_FIRST_WAIT};
    // The first wait is longer than the idle time, so an undisturbed routine passes this test.
    // Health is read again after each step, because the heal arrives through the RPC.
    while (world().time().time - lastHitOrShotTime > REGEN_IDLE && currentHealth < maxHealth) {
        co_await engine::WaitForSeconds{REGEN_STEP_WAIT};
        InitiateTakeHealth(-REGEN_STEP);
    }
}

void Health::OnMaxHpChanged(int newMaxHp) {
    if (!IsMine()) return;
    // The earlier buffered call is removed first, so that a player who joins later receives just
    // the newest maximum.
    RealtimeClient::Current().RemoveBufferedRPCs(*view, MAX_HEALTH_RPC);
    view->RPC(MAX_HEALTH_RPC, RpcTarget::AllBuffered, newMaxHp);
}

void Health::RpcOnMaxHealthChanged(const Value::Array& args, const RpcInfo& info) {
    if (!FromOwner(MAX_HEALTH_RPC, info)) return;
    const int* newMaxHp = args.size() == 1 ? args[0].If<int>() : nullptr;
    // A maximum of 0 or less would leave the bars without a scale and the player without a life.
    if (!newMaxHp || *newMaxHp < 1 || *newMaxHp > MAX_AMOUNT) {
        DebugNew::Log(engine::Format("RpcOnMaxHealthChanged ignored: maximum {0} out of range",
                                     {args.size() == 1 ? args[0].ToString() : std::string("missing")}));
        return;
    }
    // Tells Start to keep this maximum instead of working one out from mode and class.
    maxHealthFromCall = true;
    int old = maxHealth;
    maxHealth = *newMaxHp;
    // A raised maximum leaves the hit points alone and lets them regenerate: 80 of 100 becomes 80
    // of 150. A lower or equal one sets them to the new maximum, so 120 of 150 becomes 100 of 100.
    if (old < maxHealth) TryStartHealthRegen();
    else currentHealth = maxHealth;
    currentHealth = std::clamp(currentHealth, 0, maxHealth);
    RefreshBars();
}

void Health::OnBombExploaded(engine::Vector3 bombPos) {
    // Uses this copy's own position, so the damage can differ slightly between clients when their
    // copies stand in different places.
    float distance = engine::Vector3::Distance(transform().position(), bombPos);
    TakeHealth(true, BombDamage(distance), "", nullptr, nullptr, transform().position());
}

void Health::Update() {
    if (!IsMine()) {
        if (spawnProtectedGO) spawnProtectedGO->SetActive(IsSpawnProtected());
        if (globalHealthFill) {
            float scale = globalHealthFill->localScale().x;
            // After a loss the trail closes 0.8 of the gap per second, and after a heal 10. The
            // fraction is capped at 1, so a long frame cannot overshoot.
            float rate = hpFillLerpX > scale ? 0.8f : 10.0f; // the trail lags behind a loss
            hpFillLerpX += (scale - hpFillLerpX) * std::clamp(rate * world().time().deltaTime, 0.0f, 1.0f);
            if (globalHealthLerpFill) SetScaleX(*globalHealthLerpFill, hpFillLerpX - 0.03f);
        }
    }
    if (transform().position().y >= FALL_DEATH_Y) return;
    if (shooter) {
        const engine::KeyCode respawnKey = KeybindManager::currentKeys()[KeybindManager::kReload];
        shooter->SetCustomBottomTip(engine::Format("[{0}] Respawn", {engine::KeyCodeName(respawnKey)}));
    }
    // In parkour the player respawns by key instead.
    if (CurrentModeId() == GameMode::PARKOUR_ID) return;
    // Called each frame while the player is below the limit; LocalDie itself turns away other
    // players' copies and repeated calls. The owner is passed as the killer, so a fall is scored
    // as a self-kill.
    LocalDie(view ? view->Owner() : nullptr, shooter.get(), "", true);
}

// The owner's side of a death, reached from TakeHealth and from a fall. With `willRespawn` false
// the player is removed without a death camera, and the leaderboard is not told of the death.
void Health::LocalDie(services::realtime::Player* killerPlayer, Shooter* killer, const std::string& hitTag,
                      bool willRespawn) {
    if (!IsMine() || localDied) return;
    RealtimeClient& rooms = RealtimeClient::Current();
    if (BattleRoyaleManager::GameIsRunning()) BattleRoyaleManager::Instance()->OnPlayerDied(view.get());
    if (shooter) {
        // Defusing, vehicle, buy menu and touch controls are let go while the player object still
        // exists, since the last step destroys it.
        shooter->TryStopDefuse();
        if (shooter->currentATV) shooter->SetMyVehicle(nullptr);
    }
    SearchAndDestroyManager* bomb = SearchAndDestroyManager::Instance();
    if (bomb) {
        bomb->lastSelectedWeapons.clear();
        bomb->TryCloseBuyMenu();
    }
    if (PlatformDetector::isMobile() && shooter)
        if (PlayerInput* input = shooter->playerInput.get()) input->KillMobileControls();
    LeaderboardManager* leaderboard = LeaderboardManager::Instance();
    if (willRespawn && leaderboard) leaderboard->OnMyPlayerDied();
    localDied = true;

    if (killerPlayer) {
        bool visibleRoom = rooms.CurrentRoom() && rooms.CurrentRoom()->IsVisible();
        if (killerPlayer->ActorNumber() == view->OwnerActorNr() && leaderboard)
            leaderboard->AddScoreAndKill(-100, visibleRoom);
        myKillerName = DisplayName(killerPlayer, killerPlayer->ActorNumber());
        services::realtime::Player* me = rooms.LocalPlayer();
        std::string victim = DisplayName(me, me ? me->ActorNumber() : view->OwnerActorNr());
        // The hit tag is looked at before the weapon, so a grenade kill does not show the gun the
        // killer holds by then.
        int icon = 0;
        if (hitTag == "Molotov") icon = MOLOTOV_ICON;
        else if (hitTag == "Grenade") icon = GRENADE_ICON;
        else if (killer) icon = WeaponIcon(GlobalWeapon(*killer));
        // The flip follows the victim's team here, with no team counting as T; GlobalDie takes it
        // from the killer's team.
        TeamMember* ownTeam = TeamOf(shooter.get());
        AddKillFeedLine(myKillerName, victim, icon, !ownTeam || ownTeam->thisTeamCode == TeamMember::T_CODE);
    }

    if (willRespawn) {
        if (!PlatformDetector::isMobile() && !CursorController::isCursorLocked()) {
            // Died in a menu: back to the pause state, no death camera.
            CursorController::LockCursor(false);
            CursorController::StaticOnEscape();
            MapInfo* match = MapInfo::instance();
            if (match && match->defaultCamera) {
                match->defaultCamera->gameObject().SetActive(true);
                engine::Ref<engine::Camera> camera = match->defaultCamera;
                // Switching the camera on a second time undoes anything that turns it off within
                // this 0.1 s.
                Tweens::DelayedCall(0.1f, [camera] {
                    if (camera) camera->gameObject().SetActive(true);
                });
            }
        } else if (cam) {
            // The death view is added to the player's own camera, and its class depends on the
            // mode: search and destroy first, then a running battle royale, then the regular one.
            engine::GameObject& camera = cam->gameObject();
            if (bomb) {
                camera.AddComponent<VozadaruziDeadCamera>().Init(hitTag, vozadaruziBackInCanvas.get(), killerPlayer,
                                                                  killer);
            } else if (BattleRoyaleManager::GameIsRunning()) {
                camera.AddComponent<BattleRoyaleDeadCamera>().Init(hitTag, battleRoyaleBackInCanvas.get(),
                                                                    killerPlayer, killer);
            } else {
                camera.AddComponent<DeadCamera>().Init(hitTag, backInCanvas.get(), killerPlayer, killer);
            }
        }
    }
    // Must stay last. DeadCamera's Init has by now detached the camera; destroying the player
    // first would take the camera with it.
    rooms.Destroy(gameObject());
}

// The death as the other clients see it. The body stays as a ragdoll until the networked object is
// removed.
void Health::GlobalDie(Shooter* killer, services::realtime::Player* by, const std::string& hitTag) {
    if (IsMine() || globalDied) return;
    RealtimeClient& rooms = RealtimeClient::Current();
    NetworkView* killerView = ViewOf(killer);
    // Either branch leaves a name that is not blank, so OnDestroy adds no second line for this
    // death. The name in the kill feed is worked out separately below.
    if (killerView) {
        myKillerName = DisplayName(killerView->Owner(), killerView->OwnerActorNr());
    } else {
        services::realtime::Player* me = rooms.LocalPlayer();
        myKillerName = DisplayName(nullptr, me ? me->ActorNumber() : 0);
    }
    engine::World& w = world();
    // Uses the hit point that TakeHealth stored just before, with a random strength between 0.8
    // and 1.55.
    if (myRagdoll) myRagdoll->TurnIntoRagdoll(lastHitPoint, w.random().Range(0.8f, 1.55f));
    for (const auto& object : globalGfx)
        if (object) object->SetActive(false);
    // Further shots pass through the body.
    if (engine::Collider* body = GetComponent<engine::Collider>()) w.Destroy(*body);
    if (head) w.Destroy(*head);
    if (legs) w.Destroy(*legs);

    int viewId = view ? view->ViewID() : 0;
    if (killer) killer->EnsureKill(viewId);
    if (NetworkManager* net = NetworkManager::instance()) net->OnOtherPlayerDied(killer, viewId);
    globalDied = true;

    // The owner of the killer's view comes first, then the player named in the hit, and "The Void"
    // when neither is known.
    std::string killerName = killerView ? DisplayName(killerView->Owner(), killerView->OwnerActorNr())
                             : by       ? DisplayName(by, by->ActorNumber())
                                        : VOID_NAME;
    int icon = 0;
    if (hitTag == "Molotov") {
        icon = MOLOTOV_ICON;
    } else if (hitTag == "Grenade") {
        icon = GRENADE_ICON;
    } else if (killer) {
        // The third-person weapon is preferred; the first-person one serves when the killer has no
        // third-person weapon on this client.
        if (engine::GameObject* weapon = GlobalWeapon(*killer)) icon = WeaponIcon(weapon);
        else if (engine::GameObject* local = LocalWeapon(*killer)) icon = WeaponIcon(local);
    }
    TeamMember* killerTeam = TeamOf(killer);
    AddKillFeedLine(killerName, OwnerDisplayName(), icon,
                    killerTeam && killerTeam->thisTeamCode == TeamMember::CT_CODE);
}

void Health::AddKillFeedLine(const std::string& killer, const std::string& victim, int icon, bool flip) const {
    if (ChatManager* chat = ChatManager::Instance())
        chat->AddMessage("<color=#83DE72>" + killer + "</color> killed <color=#EE4E51>" + victim, icon, flip);
}

std::string Health::OwnerDisplayName() const {
    // Without a view the name recorded in Start is all there is, and it is blank before Start has
    // run.
    if (!view) return ownerName;
    services::realtime::Player* owner = view->Owner();
    // A player who left the room is known only by the name this copy saw.
    if (!owner && !ownerName.empty()) return ownerName;
    return DisplayName(owner, view->OwnerActorNr());
}

void Health::OnDestroy() {
    // A name here means that a hit or one of the death paths already recorded a killer, and no
    // line is written.
    if (!TextHelpers::IsBlank(myKillerName)) return;
    // Deaths that only the owner's client computed, and players who left.
    if (ChatManager* chat = ChatManager::Instance())
        chat->AddMessage(std::string("<color=#83DE72>") + VOID_NAME + "</color> killed <color=#EE4E51>" +
                             OwnerDisplayName(),
                         0, false);
}

// Plays the spawn protection display on the owner's screen: slide in, count down, slide out,
// remove. Child 0 of the vignette is the part that slides and child 1 the picture that fades.
engine::Routine Health::IenuOnSpawn() {
    if (!spawnProtectedVignette) co_return;
    engine::Ref<engine::GameObject> vignette = spawnProtectedVignette;
    vignette->SetActive(true);
    // Looked up afresh at each use, because OnTeleport can destroy the vignette while tweens are
    // still running; a missing object or child gives null and the step is skipped.
    auto holder = [vignette]() -> engine::RectTransform* {
        if (!vignette || vignette->transform().childCount() < 1) return nullptr;
        return vignette->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
    };
    auto image = [vignette]() -> engine::Image* {
        if (!vignette || vignette->transform().childCount() < 2) return nullptr;
        return vignette->transform().GetChild(1)->gameObject().GetComponent<engine::Image>();
    };
    auto slide = [holder](float y, float duration) {
        if (!holder()) return;
        Tweens::To([holder] { return holder() ? holder()->anchoredPosition.y : 0.0f; },
                   [holder](float v) {
                       if (holder()) holder()->anchoredPosition.y = v;
                   },
                   y, duration);
    };
    auto fade = [image](float alpha, float duration) {
        if (!image()) return;
        Tweens::To([image] { return image() ? image()->color.a : 0.0f; },
                   [image](float v) {
                       if (image()) image()->color.a = v;
                   },
                   alpha, duration);
    };
    if (auto* rect = holder()) rect->anchoredPosition = {0, -50};
    if (auto* picture = image()) picture->color = engine::Color(0, 50.0f / 255.0f, 1, 0);
    co_await engine::WaitForSecondsRealtime{0.2f};
    // Checked again after the wait, during which the vignette may have gone. In battle royale the
    // display ends here, with the picture still fully transparent.
    if (!vignette || BattleRoyaleManager::Instance()) co_return;
    float strength = world().prefs().GetFloat("vignette", 0.6f);
    slide(50, 0.1f);
    // With the default setting of 0.6 the picture fades in to an alpha of 0.24.
    fade(strength * 0.4f, 0.2f);
    // The label shows spawn time plus window minus now, so it reaches 0.0 just as IsSpawnProtected
    // turns false and ends the loop.
    while (IsSpawnProtected()) {
        if (spawnProtectedTxt)
            spawnProtectedTxt->text =
                engine::Format("Spawn Protection {0:F1}", {spawnTime - NetworkTime() + MINE_SPAWN_PROTECTION});
        co_await engine::NextFrame{};
    }
    if (spawnProtectedTxt) spawnProtectedTxt->text.clear();
    slide(-40, 0.6f);
    fade(0, 1);
    // The vignette goes when the slide out ends; the fade would last 1 s, and its remaining steps
    // find no picture and do nothing.
    Tweens::DelayedCall(0.6f, [vignette] {
        if (vignette) vignette->world().Destroy(*vignette);
    });
}

} // namespace zarn
