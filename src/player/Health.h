#pragma once

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "services/realtime/NetworkView.h"

#include <string>
#include <vector>

namespace services::realtime {
class Player;
}

namespace zarn {

class DamageCircle;
class RagdollPlayer;
class Shooter;

/*
  The hit points of one copy of a player object. Every client applies every
  damage to its own copy, so all copies agree; the owner's copy is the one that
  decides the death: it runs LocalDie (penalties, feed line, death camera,
  network destroy) while every other copy runs GlobalDie (ragdoll, kill
  backup, assist check, feed line).
  Rules: a copy dies once. A hit that takes it from above 0 to 0 is the only
  one that kills; anything that reaches a dead copy runs nothing. The two
  remote calls of this component are taken only from the view's owner and
  only with values in range.
*/
class Health : public engine::MonoBehaviour {
public:
    static constexpr double MINE_SPAWN_PROTECTION = 3.4;
    static constexpr double OTHER_SPAWN_PROTECTION = 3.3;
    static constexpr double NEVER_PROTECTED = -1;
    static constexpr double PROTECTION_ENDED = -999;
    // Nothing heals or hurts by more in one call; -9999 is the full heal.
    static constexpr int MAX_AMOUNT = 9999;
    static constexpr float FALL_DEATH_Y = -200;
    static constexpr int MOLOTOV_ICON = 33;
    static constexpr int GRENADE_ICON = 34;
    static constexpr const char* TAKE_HEALTH_RPC = "RPCTakeHealth";
    static constexpr const char* MAX_HEALTH_RPC = "RpcOnMaxHealthChanged";
    static constexpr const char* ENSURE_KILL_RPC = "RPCEnsureKill";

    int maxHealth = 100;
    int currentHealth = 100;
    bool localDied = false;
    bool globalDied = false;
    double spawnTime = NEVER_PROTECTED;
    float lastHitOrShotTime = 0;
    float hpFillLerpX = 1;
    std::string myKillerName;
    engine::Vector3 lastHitPoint;
    engine::Ref<Shooter> shooter;
    engine::Ref<RagdollPlayer> myRagdoll;

    // Template wiring.
    engine::Ref<engine::GameObject> shieldPanel;
    // Child 0: the sliding label holder; child 1: the fading image.
    engine::Ref<engine::GameObject> spawnProtectedVignette;
    engine::Ref<engine::Text> spawnProtectedTxt;
    engine::Ref<engine::GameObject> spawnProtectedGO;
    engine::Ref<engine::Transform> globalHealthFill;
    engine::Ref<engine::Transform> globalHealthLerpFill;
    engine::Ref<engine::Image> hitVignette;
    engine::Ref<engine::Image> healthFill;
    engine::Ref<engine::Text> healthTxt;
    engine::Ref<engine::GameObject> head;
    engine::Ref<engine::GameObject> legs;
    // Death screen templates of the regular, bomb-defuse and battle-royale modes.
    engine::Ref<engine::GameObject> backInCanvas;
    engine::Ref<engine::GameObject> vozadaruziBackInCanvas;
    engine::Ref<engine::GameObject> battleRoyaleBackInCanvas;
    engine::Ref<engine::Camera> cam;
    std::vector<engine::Ref<engine::GameObject>> globalGfx;
    std::vector<engine::Ref<DamageCircle>> damageCircles;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A negative amount heals.
    void TakeHealth(bool showIndicator, int amount, const std::string& hitTagName, services::realtime::Player* by,
                    Shooter* byShooter, engine::Vector3 hitPos);
    // The last TakeHealth on this copy took it from above 0 to 0; kill scoring reads it.
    bool LastHitKilled() const { return lastHitKilled; }
    bool IsSpawnProtected() const;
    // Firing ends the protection on every copy.
    void OnShoot() { spawnTime = PROTECTION_ENDED; }
    int GetMaxHealth() const { return maxHealth; }
    // Owner's copy only: damage or heal every copy through the network.
    void InitiateTakeHealth(int amount);
    void AddHealth(int amount) { InitiateTakeHealth(-amount); }
    void OnTeleport();
    void TryStartHealthRegen();
    // Sets the maximum on every copy, also for players who join later.
    void OnMaxHpChanged(int newMaxHp);
    void OnBombExploaded(engine::Vector3 bombPos);
    void LocalDie(services::realtime::Player* killerPlayer, Shooter* killer, const std::string& hitTag,
                  bool willRespawn);
    // `by` and `hitTag` name a killer without a combat controller (a thrown grenade).
    void GlobalDie(Shooter* killer, services::realtime::Player* by = nullptr, const std::string& hitTag = {});

    // The nickname, or "Guest_<actor>" when it is blank.
    static std::string DisplayName(const services::realtime::Player* player, int actorNumber);
    // Red at 0, green at 1; white in the bomb-defuse mode.
    static engine::Color HealthColor(float f);
    // 145 at the bomb, nothing from 120 units on.
    static int BombDamage(float distance);

private:
    bool IsMine() const { return view && view->IsMine(); }
    bool IsDead() const { return localDied || globalDied || currentHealth <= 0; }
    double NetworkTime() const;
    void RegisterRpcs();
    void RPCTakeHealth(const services::realtime::Value::Array& args, const services::realtime::RpcInfo& info);
    void RpcOnMaxHealthChanged(const services::realtime::Value::Array& args,
                               const services::realtime::RpcInfo& info);
    bool FromOwner(const char* method, const services::realtime::RpcInfo& info) const;
    void ReadSpawnTime();
    int StartingMaxHealth() const;
    void RefreshBars();
    void RefreshHud(float f);
    void ShowMarker(bool showUIIndicator, engine::Transform* byy);
    void RestartRegen();
    engine::Routine IenuRegenHealth();
    engine::Routine IenuOnSpawn();
    engine::Routine IenuHideMarker(engine::Ref<DamageCircle> circle);
    void AddKillFeedLine(const std::string& killer, const std::string& victim, int icon, bool flip) const;
    std::string OwnerDisplayName() const;

    engine::Ref<services::realtime::NetworkView> view;
    engine::RoutineHandle regenRoutine;
    bool lastHitKilled = false;
    bool maxHealthFromCall = false;
    std::string ownerName; // as this copy last saw it

};

} // namespace zarn
