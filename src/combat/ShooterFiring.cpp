/*
 * Turns the owner's fire input into shots and applies each shot on the copies that receive it.
 * UpdateWeaponInput calls Shoot, which spends a round, casts rays from the camera, settles one
 * target and one damage figure and sends them through RPCShoot. That method tests the message
 * against the weapon its copy knows before it plays the shot or takes health. The owner works with
 * currentLocalWeapon, the other copies with currentGlobalWeapon. lastHitTag is set while the rays
 * are judged and feeds the owner's hit feedback, while the sent part index names the hit for
 * TakeHealth.
 */
#include "combat/Shooter.h"

#include "catalogue/GameMode.h"
#include "combat/AimableWeapon.h"
#include "combat/Ball.h"
#include "combat/Bomb.h"
#include "combat/BurstWeapon.h"
#include "combat/ExplosiveBarrel.h"
#include "combat/Flamethrower.h"
#include "combat/Grenade.h"
#include "combat/Knife.h"
#include "combat/Recoil.h"
#include "combat/RocketLauncher.h"
#include "combat/ShooterInternal.h"
#include "combat/Shotgun.h"
#include "data/PlayerDataStore.h"
#include "engine/Camera.h"
#include "engine/Cursor.h"
#include "engine/GameObject.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "modes/ChickenController.h"
#include "modes/Egg.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/Health.h"
#include "player/KeybindManager.h"
#include "player/PlayerInput.h"
#include "rooms/MapInfo.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zarn {

using namespace shooter_internal;

namespace {

constexpr float kRayNoHitLength = 100;
// Turns instability into an offset on a unit forward vector: 40 gives up to 0.02 on each axis, a
// little over one degree.
constexpr float kSpreadScale = 0.0005f;

// Damage multipliers of the hit parts, in the order of Shooter::kHitTagNames.
constexpr std::array<float, 3> kPartMultipliers{1, 1.5f, 0.5f};
// This also travels in RPCShoot when the centre ray scored no part. It must not reach
// MultiplierOf, whose cast to size_t would turn -1 into a huge index.
constexpr int kNoPart = -1;
// The random factor on a shot's damage.
constexpr float kLeastDamageRoll = 0.93f;
// MaxShotDamage uses the same upper bound, so raising the roll here raises what the receivers
// accept. With 30 damage at full range the sent figure lies between 27 and 32.
constexpr float kMostDamageRoll = 1.07f;
// A shot's kick: the weapon's recoil values scaled, harder in the bomb rounds.
constexpr float kRecoilCrosshair = 4;
constexpr float kRecoilPhysical = 1.5f;
constexpr float kRoundsRecoilPhysical = 1.8f;

// The player view a ray met and the part of it: 0 (body) for a collider on the
// view itself, 1 or 2 for the head or legs under it; kNoPart for any other
// collider under the view, or when the ray met no player.
int HitPartOf(const engine::RaycastHit& hit, NetworkView*& view) {
    view = nullptr;
    engine::GameObject* object = hit.gameObject();
    if (!object) return kNoPart;
    view = object->GetComponent<NetworkView>();
    if (view) return 0;
    engine::Transform* parent = object->transform().parent();
    view = parent ? parent->gameObject().GetComponent<NetworkView>() : nullptr;
    if (!view) return kNoPart;
    if (object->tag() == "Head") return 1;
    if (object->tag() == "Legs") return 2;
    // The view stays set here. A caller tells a player's untagged collider from the world by the
    // view, not by the part.
    return kNoPart;
}

// The points one shot of `held` sends: one per ray, a shotgun casting one per
// pellet. A copy that does not know the weapon yet allows the most any shotgun casts.
size_t MaxShotPoints(const Weapon* held) {
    if (!held) return Shooter::kMaxShotPoints;
    const auto* shotgun = dynamic_cast<const Shotgun*>(held);
    // A pellet count of 0 still allows one point, as Shoot casts the centre ray regardless.
    // bulletsPerShot has to stay within kMaxShotPoints, because Shoot sends a point per pellet and
    // RPCShoot drops a message with more.
    return shotgun ? static_cast<size_t>(std::clamp(shotgun->bulletsPerShot, 1, Shooter::kMaxShotPoints)) : 1;
}

float MultiplierOf(int hitPart) { return kPartMultipliers[static_cast<size_t>(hitPart)]; }

Value::Array PointsValue(const std::vector<engine::Vector3>& points) {
    Value::Array out;
    out.reserve(points.size());
    for (const engine::Vector3& p : points) out.emplace_back(p);
    return out;
}

} // namespace

// ---- Fire input (owner) ----

void Shooter::UpdateWeaponInput(PlayerInput& input) {
    bool pressed = false, released = false;
    bool held = input.Shooting(pressed, released);
    bool aim = input.Aiming();
    Weapon* weapon = currentLocalWeapon.get();
    if (PlatformDetector::isMobile()) {
        // On mobile the held state stands in for the press, so a weapon that fires once per press
        // on desktop repeats here for as long as the button is down, paced by shootingTimer.
        pressed = held;
        if (weapon && weapon->holdToAim) aim = held;
        if (weapon && weapon->shootOnRelease) {
            // The shot goes off when the button is let go. lastIsShooting then records this state,
            // so the mouse-up branch below runs after the shot, on a later frame, once released
            // reads false again.
            pressed = held = released;
        } else if (!held) {
            pressed = held = PlayerController::aimAssistInAction();
        }
    }
    if (input.Inspect() && !isReloading && weapon) weapon->Inspect();
    if (!held && lastIsShooting) {
        if (weapon) weapon->OnUserMouseUp();
        if (NetworkView* view = networkView()) view->RPC("RpcOnMouseUp", RpcTarget::Others);
    }
    weapon = currentLocalWeapon.get();
    // Only this test enforces the fire rate. Shoot itself does not look at shootingTimer, which
    // lets the repeats of a burst come faster than currentFireRate.
    if (weapon && ((pressed && !weapon->holdToShoot) || (held && weapon->holdToShoot)) && Now() > shootingTimer)
        Shoot(1);
    weapon = currentLocalWeapon.get();
    if (weapon) {
        const bool aimable = dynamic_cast<AimableWeapon*>(weapon) != nullptr;
        if (aim && !isReloading && !(aimable && SearchAndDestroyManager::Instance())) weapon->Aim();
        else weapon->StopAim();
    }
    lastIsShooting = held;
}

// ---- Firing (owner) ----

engine::Vector3 Shooter::CameraPosition() const {
    return cam ? cam->transform().position() : transform().position();
}

engine::Vector3 Shooter::CameraForward() const {
    return cam ? cam->transform().forward() : transform().forward();
}

bool Shooter::SameTeam(const NetworkView& view) const {
    const TeamMember* theirs = view.gameObject().GetComponent<TeamMember>();
    const TeamMember* mine = teamMember.get();
    return theirs && theirs->HasTeam() && mine && mine->HasTeam() && theirs->thisTeamCode == mine->thisTeamCode;
}

float Shooter::GetMultiFromRaycastHit(const engine::RaycastHit& hit, NetworkView*& otherView) {
    const int part = HitPartOf(hit, otherView);
    return part == kNoPart ? 0 : MultiplierOf(part);
}

// Full damage up to minDistance, then a straight line down to 0 at maxDistance. With distances 10
// and 50 and 40 damage, a hit at 30 gives (1 - 20 / 40) * 40 = 20. A shot that scored no distance
// arrives with the largest float and so gives 0.
float Shooter::CalculateDamageByDistance(float currentDistance, float minDistance, float maxDistance,
                                         float maxDamage) {
    // A weapon whose fall-off has no length does full damage up to it and none beyond.
    if (!(maxDistance > minDistance)) return currentDistance <= minDistance ? maxDamage : 0;
    float d = std::clamp(currentDistance, minDistance, maxDistance);
    return (1 - (d - minDistance) / (maxDistance - minDistance)) * maxDamage;
}

// Fires one round and, for a BurstWeapon, schedules the next with recursiveBurst lowered by one.
// UpdateWeaponInput passes 1, the repeats get 0 and -1, and -1 schedules nothing, so one press
// gives three shots if none is cut short.
void Shooter::Shoot(int recursiveBurst) {
    // Tested at each repeat of a burst too, so a reload or a weapon change under way at that
    // moment ends it.
    if (isReloading || Now() < changeWeaponTimer) return;
    Weapon* weapon = currentLocalWeapon.get();
    const int slot = currentLocalWeaponIndex();
    if (!weapon || slot < 0 || slot >= static_cast<int>(localWeaponAmmos.size())) return;
    int& magazine = localWeaponAmmos[static_cast<size_t>(slot)];
    if (magazine == 0) {
        StartReload();
        return;
    }
    const bool mobile = PlatformDetector::isMobile();
    const int mode = CurrentModeId();
    if (!mobile) {
        engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
        engine::Cursor::SetVisible(false);
    }
    // -1 marks a magazine that is not counted. It passes the empty test above, is not lowered
    // here, and WriteAmmoText shows it as a dash.
    if (magazine != -1) {
        if (mode != GameMode::TRICK_ID) --magazine;
        if (magazine > 0 || mobile) {
            ShowBottomTip(false);
        } else {
            ShowBottomTip(true);
            if (engine::Text* tip = reloadTipTxt.get())
                tip->text = "[" + PlayerInput::ConvertToShortString(KeybindManager::currentKeys()[KeybindManager::kReload]) +
                            "] Reload";
        }
    }
    // A grenade's slot is spent at the throw, so drawing it again before the
    // slot is emptied can neither throw nor reload another one.
    if (dynamic_cast<Grenade*>(weapon)) magazine = localMaxWeaponAmmos[static_cast<size_t>(slot)] = 0;
    WriteAmmoText();
    // currentFireRate is in shots per second: 10 closes the trigger for 0.1 seconds. Each burst
    // repeat sets the timer anew, so the pause counts from the last one.
    shootingTimer = Now() + 1 / currentFireRate;
    if (auto* controller = GetComponent<PlayerController>(); controller && controller->recoil) {
        const float physical = MapInfo::isVozaDaruzi() ? kRoundsRecoilPhysical : kRecoilPhysical;
        controller->recoil->RecoilFire(weapon->recoilCrazinessCrosshair * kRecoilCrosshair,
                                       weapon->recoilCrazinessPhysical * physical, weapon->recoilReturnSpeed);
    }
    if (Health* health = GetComponent<Health>()) {
        health->lastHitOrShotTime = Now();
        health->TryStartHealthRegen();
    }

    const bool noFlash = dynamic_cast<Knife*>(weapon) || dynamic_cast<Flamethrower*>(weapon) ||
                         dynamic_cast<Bomb*>(weapon) || dynamic_cast<Grenade*>(weapon);
    SetActive(onShotPanel, !noFlash);
    StartCoroutine(IenuOnShotPanel());

    // Stays 0 in the trick mode, where shots go exactly where the camera looks. Elsewhere aiming
    // halves it: an instability of 40 becomes 20, or at most 0.01 per axis.
    float spread = 0;
    if (mode != GameMode::TRICK_ID)
        if (auto* controller = GetComponent<PlayerController>())
            spread = controller->currentInstability * (weapon->isAiming ? 0.5f : 1);
    engine::Random& random = engine::Random::Current();
    auto spreadDir = [&random, spread](engine::Vector3 forward) {
        float r1 = random.Range(-spread, spread);
        float r2 = random.Range(-spread, spread);
        float r3 = random.Range(-spread, spread);
        return forward + engine::Vector3{r1, r2, r3} * kSpreadScale;
    };
    const engine::Vector3 origin = CameraPosition();
    const engine::Vector3 forward = CameraForward();
    auto* shotgun = dynamic_cast<Shotgun*>(weapon);
    const engine::Vector3 dir = shotgun ? forward : spreadDir(forward);

    // Entry 0 belongs to the centre ray, filled in as a miss and overwritten on a hit; RPCShoot
    // hands it to TakeHealth. A zero normal marks a ray that met nothing.
    std::vector<engine::Vector3> points{origin + dir * kRayNoHitLength};
    std::vector<engine::Vector3> normals{engine::Vector3{0, 0, 0}};
    engine::RaycastHit centre;
    const bool centreHit = engine::Physics::Raycast(origin, dir, centre, currentRange, shootLayerMask);

    int target = -1;
    int hitPart = kNoPart;
    float damage = static_cast<float>(currentDamage);
    // Stays at the largest float unless a hit on a player counts a distance, which makes the
    // fall-off return 0 for such a shot.
    float distance = std::numeric_limits<float>::max();
    // A shotgun's pellets count only on the player they hit: damage and nearest
    // distance per view, the shot's target taking its own.
    struct Pellets {
        int damage = 0;
        float distance = std::numeric_limits<float>::max();
    };
    std::map<int, Pellets> pellets;
    int pelletShare = 0;
    // The first player met stays the target against later enemies, but a teammate clears it
    // whoever held it. Enemy 7 then enemy 9 leaves 7; enemy 7 then a teammate leaves -1 until
    // another enemy is met.
    auto takeTarget = [this, &target](const NetworkView& view) {
        if (target == -1) target = view.ViewID();
        if (SameTeam(view)) target = -1;
    };

    if (shotgun) {
        if (!SearchAndDestroyManager::Instance())
            if (auto* controller = GetComponent<PlayerController>()) controller->ImpactForce(-forward.normalized());
        const int n = std::max(1, shotgun->bulletsPerShot);
        // Cut to a whole number per pellet: 90 damage over 8 pellets gives 11 each, so eight body
        // hits add up to 88.
        pelletShare = static_cast<int>(static_cast<float>(currentDamage) / static_cast<float>(n));
        damage = 0;
        for (int i = 0; i < n - 1; ++i) {
            const engine::Vector3 side = spreadDir(forward);
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(origin, side, hit, currentRange, shootLayerMask)) {
                points.push_back(hit.point);
                normals.push_back(hit.normal);
                NetworkView* view = nullptr;
                float m = GetMultiFromRaycastHit(hit, view);
                if (view) {
                    takeTarget(*view);
                    Pellets& p = pellets[view->ViewID()];
                    p.distance = std::min(p.distance, hit.distance);
                    // Each pellet is cut to a whole number by itself: a share of 11 gives 16 on
                    // the head and 5 on the legs.
                    p.damage += static_cast<int>(static_cast<float>(pelletShare) * m);
                }
            } else {
                // A miss adds an entry as well, which keeps both lists the same length; RPCShoot
                // drops a shot whose lists differ.
                points.push_back(origin + side * kRayNoHitLength);
                normals.push_back({0, 0, 0});
            }
        }
        // Pellets that met only side targets score as body hits.
        if (!pellets.empty()) lastHitTag = kHitTagNames[0];
    }

    // Judged after the side pellets, so a part met here replaces the body tag they set, while an
    // enemy they chose stays the target against another enemy.
    if (centreHit) {
        points[0] = centre.point;
        normals[0] = centre.normal;
        HitWorldObject(centre, *weapon, transform().forward());
        NetworkView* view = nullptr;
        const int part = HitPartOf(centre, view);
        if (view) {
            takeTarget(*view);
            // Another collider of the player's takes the target and the whole
            // damage, but counts no distance.
            const bool counted = part != kNoPart;
            const float c = counted ? MultiplierOf(part) : 1;
            if (counted) {
                lastHitTag = kHitTagNames[static_cast<size_t>(part)];
                hitPart = part;
            }
            if (shotgun) {
                Pellets& p = pellets[view->ViewID()];
                if (counted) p.distance = std::min(p.distance, centre.distance);
                p.damage += static_cast<int>(c * static_cast<float>(pelletShare));
            } else {
                if (counted) distance = std::min(distance, centre.distance);
                damage = std::trunc(c * damage);
            }
        } else if (engine::Rigidbody* body = centre.rigidbody()) {
            // The push grows with mass, so heavy bodies still move: with 30 damage a mass of 1
            // gets a strength of 32.4 and a mass of 2 gets 56.7, which comes close to the same
            // speed.
            float strength = (body->mass * 30 + 10) * damage * 0.027f;
            body->AddForce((forward + engine::Vector3{0, 0.56f, 0}) * strength, engine::ForceMode::Impulse);
        }
    }
    if (shotgun) {
        auto it = pellets.find(target);
        damage = it != pellets.end() ? static_cast<float>(it->second.damage) : 0;
        distance = it != pellets.end() ? it->second.distance : std::numeric_limits<float>::max();
    }

    const float r = random.Range(kLeastDamageRoll, kMostDamageRoll);
    // The owner's weapon fires here at once, without waiting for the message; RPCShoot leaves the
    // owner's weapon out for that reason, or it would fire twice.
    weapon->Shoot(points, normals, dir, true, true);
    if (gameRunning)
        if (NetworkView* view = networkView()) {
            // Cut to a whole number last. A result below 1 still goes out, so that the others see
            // the shot, and RPCShoot stops before taking health.
            int sent = static_cast<int>(
                r * CalculateDamageByDistance(distance, weapon->minDistance, weapon->maxDistance, damage));
            view->RPC("RPCShoot", RpcTarget::All, PointsValue(points), PointsValue(normals), target, sent, hitPart);
        }

    if (recursiveBurst >= 0)
        if (auto* burst = dynamic_cast<BurstWeapon*>(currentLocalWeapon.get()))
            StartCoroutine(IenuShootAgain(1 / burst->bulletBurstFireRate, recursiveBurst - 1));
}

void Shooter::HitWorldObject(const engine::RaycastHit& hit, const Weapon& weapon, engine::Vector3 shooterForward) {
    engine::GameObject* object = hit.gameObject();
    if (!object) return;
    // Rockets set these off by their blast.
    const bool rocket = dynamic_cast<const RocketLauncher*>(&weapon) != nullptr;
    if (ChickenController* chicken = object->GetComponent<ChickenController>(); chicken && !rocket) {
        lastHitTag = "Chicken";
        int score = 0;
        chicken->Die(score);
        OnKilledChick(score);
    } else if (ExplosiveBarrel* barrel = object->tag() == "ExplosiveBarrel" ? object->GetComponent<ExplosiveBarrel>()
                                                                            : nullptr;
               barrel && !rocket) {
        lastHitTag = "Barrel";
        if (!barrel->IsStanding()) return;
        PlayerDataStore::SetInt("barrels", PlayerDataStore::GetInt("barrels", 0) + 1, {}, true);
        const double now = services::realtime::RealtimeClient::Current().Time();
        barrel->setOffAt = now;
        // Through the server, so every client, the shooters included, takes the
        // shots at one barrel in one order and only the first one's blast is dealt.
        if (NetworkView* view = networkView())
            view->RPC("RPCExplodeBarrel", RpcTarget::AllViaServer, object->name(), now);
    } else if (object->tag() == "CountryFlag") {
        lastHitTag = "Flag";
        LeaderboardManager::AddScore(-1);
    } else if (Ball* ball = object->tag() == "Ball" ? object->GetComponent<Ball>() : nullptr) {
        lastHitTag = "Ball";
        ball->OnGotShot(hit.point, shooterForward);
    } else if (Egg* egg = object->tag() == "Egg" ? object->GetComponent<Egg>() : nullptr) {
        lastHitTag = "Egg";
        egg->Die();
    }
}

engine::Routine Shooter::IenuShootAgain(float afterTime, int burstRecursive) {
    co_await engine::WaitForSecondsRealtime{afterTime};
    // All of Shoot runs again, so each repeat spends its own round, reads the camera anew and
    // sends its own message.
    Shoot(burstRecursive);
}

engine::Routine Shooter::IenuOnShotPanel() {
    co_await engine::WaitForSecondsRealtime{0.02f};
    SetActive(onShotPanel, false);
}

// ---- Shots as every copy takes them ----

void Shooter::RpcOnMouseUp() {
    if (Weapon* weapon = currentGlobalWeapon.get()) weapon->OnUserMouseUp();
}

int Shooter::MaxShotDamage() const {
    const Weapon* held = isMine ? currentLocalWeapon.get() : currentGlobalWeapon.get();
    // A copy that does not know the weapon yet holds a shot to what any health takes.
    if (!held) return Health::MAX_AMOUNT;
    // Every ray a headshot at the highest roll; a shotgun's pellets share the weapon's damage.
    const float most = static_cast<float>(DamageOf(*held)) *
                       *std::max_element(kPartMultipliers.begin(), kPartMultipliers.end()) * kMostDamageRoll;
    // Rounded up so that the limit does not fall below the highest figure Shoot can send: 40
    // damage gives 64.2 and so 65, unless Health::MAX_AMOUNT is lower.
    return static_cast<int>(std::min(std::ceil(most), static_cast<float>(Health::MAX_AMOUNT)));
}

void Shooter::RPCShoot(const std::vector<engine::Vector3>& ats, const std::vector<engine::Vector3>& hitNormals,
                       int targetId, int damage, int hitTagNameIndex) {
    if (ats.empty() || ats.size() != hitNormals.size()) return;
    if (const int most = MaxShotDamage(); damage > most) {
        DebugNew::LogWarning("Shooter.RPCShoot: damage " + std::to_string(damage) + " is more than the weapon deals (" +
                             std::to_string(most) + "), shot ignored");
        return;
    }
    if (const size_t most = MaxShotPoints(isMine ? currentLocalWeapon.get() : currentGlobalWeapon.get());
        ats.size() > most) {
        DebugNew::LogWarning("Shooter.RPCShoot: " + std::to_string(ats.size()) +
                             " points is more than the weapon fires (" + std::to_string(most) + "), shot ignored");
        return;
    }
    if (Health* own = GetComponent<Health>()) own->OnShoot();
    if (!isMine)
        if (Weapon* global = currentGlobalWeapon.get(); global && !dynamic_cast<Bomb*>(global))
            global->Shoot(ats, hitNormals, transform().forward(), false, false);
    // A shot with no target or with damage below 1 ends here, after its effects have been played.
    if (targetId == -1 || damage < 1) return;
    NetworkView* view = NetworkView::Find(targetId);
    Health* health = view ? view->gameObject().GetComponent<Health>() : nullptr;
    if (!health) return;
    if (health->IsSpawnProtected()) {
        if (engine::GameObject* line = LineOf(generalTipTxt)) {
            generalTipTxt->text = kSpawnProtectedTip;
            line->SetActive(true);
        }
        return;
    }
    const std::string tag = HitTagName(hitTagNameIndex);
    Weapon* held = isMine ? currentLocalWeapon.get() : currentGlobalWeapon.get();
    if (dynamic_cast<RocketLauncher*>(held)) return;
    NetworkView* mine = networkView();
    health->TakeHealth(true, damage, tag, mine ? mine->Owner() : nullptr, this, ats[0]);
    // Uses lastHitTag and not the sent part, because a shotgun hit by side pellets alone is sent
    // without a part.
    if (isMine) OnHitted(damage, health, lastHitTag);
}

} // namespace zarn
