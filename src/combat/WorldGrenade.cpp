/*
 * Carries a thrown grenade on each client from launch to removal. Awake registers the two remote
 * calls, Start checks the spawn data, and Init pushes the body and starts the fuse timer. The
 * timer or a molotov's landing calls Expload, which on the owner's client sends RpcExploadAt to
 * every copy. There the owner also works out the blast in Explodato, whose list comes back through
 * RPCExplosiveDamage. The flags exploaded and damageApplied let each stage run once per copy and
 * in that order.
 */
#include "combat/WorldGrenade.h"

#include "combat/CosmeticRandom.h"
#include "combat/ExplosionTargets.h"
#include "combat/Shooter.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "player/Health.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Value.h"
#include "services/tween/Tweens.h"
#include "shell/DebugNew.h"
#include "shell/ObjectPool.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zarn {

using services::realtime::NetworkView;
using services::realtime::RpcInfo;
using services::realtime::RpcTarget;
using services::realtime::Value;

namespace {

constexpr const char* kExploadRpc = "RpcExploadAt";
constexpr const char* kDamageRpc = "RPCExplosiveDamage";
constexpr float kAngularImpulse = 100;

// Needed for vectors that arrive over the network: a NaN compares false with everything, so it
// would slip past later range checks and spoil positions and distances.
bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns nothing so that a void handler can log and leave in one statement, as in "return
// Refuse(...)".
void Refuse(const std::string& method, const std::string& why) {
    DebugNew::LogWarning("WorldGrenade." + method + ": " + why + ", call ignored");
}

// An empty list and a value of the wrong type both give an empty vector; ok is what tells them
// apart.
std::vector<int> IntsOf(const Value& value, bool& ok) {
    const Value::IntArray* list = value.If<Value::IntArray>();
    ok = list != nullptr;
    return ok ? *list : std::vector<int>{};
}

// Recurses through all descendants, so a lookup that starts from any part of the effect meets the
// same name.
void NameTree(engine::GameObject& object, const std::string& name) {
    object.SetName(name);
    for (engine::Transform* child : object.transform().Children()) NameTree(child->gameObject(), name);
}

} // namespace

// A damage of -1 marks a kind without a blast: RpcExploadAt calls Explodato only when the damage
// is above 0. An unknown number falls through to the last return, a smoke mesh with a 4.5 fuse
// instead of smoke's own 3.5.
WorldGrenade::Kind WorldGrenade::KindOf(int grenadeType) {
    switch (static_cast<GrenadeType>(grenadeType)) {
    case GrenadeType::Normal: return {2, 160, "grenades/mesh/grenade"};
    case GrenadeType::Flash: return {1.4f, -1, "grenades/mesh/flash"};
    case GrenadeType::Smoke: return {3.5f, -1, "grenades/mesh/smoke"};
    case GrenadeType::Molotov: return {5, -1, "grenades/mesh/molotov"};
    case GrenadeType::Decoy: return {4.5f, -1, "grenades/mesh/decoy"};
    }
    return {4.5f, -1, "grenades/mesh/smoke"};
}

// The kind's number is the index into kEffectTemplates, so the table must keep the order of the
// enum. A number outside the table gets entry 2, the smoke effect.
const char* WorldGrenade::EffectTemplateOf(GrenadeType kind) {
    const int i = static_cast<int>(kind);
    return i >= 0 && i < static_cast<int>(std::size(kEffectTemplates)) ? kEffectTemplates[i] : kEffectTemplates[2];
}

void WorldGrenade::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    RegisterCalls();
}

// Without a network view nobody is the owner, so such a grenade never sends the call that sets it
// off.
bool WorldGrenade::IsOwner() const {
    const NetworkView* view = networkView();
    return view && view->IsMine();
}

void WorldGrenade::Start() {
    const NetworkView* view = networkView();
    const Value::Array empty;
    const Value::Array& data = view ? view->InstantiationData() : empty;
    // The thrower's spawn data, checked: a copy with bad data falls where it was made.
    const engine::Vector3* forward = data.size() == 4 ? data[0].If<engine::Vector3>() : nullptr;
    // The four slots are direction, kind, weapon index and skin name. A wrong count or a wrong
    // type leaves a pointer null, which the check below turns into a refusal.
    const int* kind = data.size() == 4 ? data[1].If<int>() : nullptr;
    const int* weapon = data.size() == 4 ? data[2].If<int>() : nullptr;
    const std::string* skin = data.size() == 4 ? data[3].If<std::string>() : nullptr;
    // Leaving here skips Init, so this copy gets no push and no fuse timer. It can still go off
    // when the owner's call arrives.
    if (!forward || !IsFinite(*forward) || !kind || !weapon || !skin || skin->size() > kMaxSkinName) {
        DebugNew::LogWarning("WorldGrenade: malformed spawn data ignored");
        return;
    }
    // The effect comes from the weapon's record, while fuse and damage come from the kind in the
    // spawn data. If the weapon is unknown or is no grenade, fx stays empty and the grenade goes
    // off without an effect.
    std::string fx;
    if (const WeaponRecord* record = Shooter::WeaponAt(*weapon);
        record && record->family == WeaponRecord::Family::Grenade)
        fx = EffectTemplateOf(record->grenadeType);
    Init(*forward, *kind, fx, *skin);
}

void WorldGrenade::Init(engine::Vector3 forward, int grenadeType, const std::string& explosionFx,
                        const std::string& skinName) {
    explosionFxGo = explosionFx;
    myGrenadeType = grenadeType;
    const Kind kind = KindOf(grenadeType);
    myFuse = kind.fuse;
    myDamage = kind.damage;
    meshName = kind.mesh;
    skinTextureName = "weapon-skins/texture/" + skinName;
    if (fireTrail) fireTrail->SetActive(static_cast<GrenadeType>(grenadeType) == GrenadeType::Molotov);
    if (rb) {
        // The lift is added after normalizing, so it tilts every throw up by the same share: a
        // level throw gets 111.8 ahead and 0.26 * 111.8 = about 29 upward, roughly 15 degrees.
        rb->AddForce((forward.normalized() + engine::Vector3::up() * kThrowLift) * kThrowForce,
                     engine::ForceMode::Impulse);
        // Copies may tumble differently on each client. That does no harm, because Expload sends
        // the owner's position and every copy moves there.
        engine::Random& random = CosmeticRandom(); // the spin is only seen
        const float x = random.Range(-kAngularImpulse, kAngularImpulse);
        const float y = random.Range(-kAngularImpulse, kAngularImpulse);
        const float z = random.Range(-kAngularImpulse, kAngularImpulse);
        rb->AddTorque({x, y, z}, engine::ForceMode::Impulse);
    }
    // The grenade may be gone before the timer fires, for instance a molotov that landed early, so
    // the callback holds a Ref and tests it. The zero normal means "no surface" to ShowEffect.
    engine::Ref<WorldGrenade> self(this);
    services::tween::Tweens::DelayedCall(myFuse, [self] {
        if (self) self->Expload(engine::Vector3::zero());
    });
}

// Only a molotov breaks on landing, and only on ground flat enough. With a unit normal, 0.7 is a
// slope of about 45 degrees: 40 degrees gives 0.77 and sets it off, 50 degrees gives 0.64 and does
// not, so it flies on until a floor or the fuse.
void WorldGrenade::OnCollisionEnter(const engine::Collision& collision) {
    if (static_cast<GrenadeType>(myGrenadeType) != GrenadeType::Molotov || collision.contacts.empty()) return;
    const engine::Vector3 normal = collision.contacts.front().normal;
    if (normal.y > kMolotovFloorUp) Expload(normal);
}

// Does not set exploaded itself; RpcExploadAt does that on arrival. A second trigger in between
// may send again, and each copy drops the repeat.
void WorldGrenade::Expload(engine::Vector3 normal) {
    if (exploaded || !IsOwner()) return;
    if (NetworkView* view = networkView()) view->RPC(kExploadRpc, RpcTarget::All, transform().position(), normal);
}

void WorldGrenade::RegisterCalls() {
    NetworkView* view = networkView();
    if (!view) return;
    // Shared guard of both handlers. It looks the view up at each call, and a missing view counts
    // as a refusal.
    auto fromOwner = [this](const RpcInfo& info, const char* method) {
        const NetworkView* mine = networkView();
        if (mine && info.senderActor == mine->OwnerActorNr()) return true;
        Refuse(method, "from actor " + std::to_string(info.senderActor) + ", who does not own the grenade");
        return false;
    };
    view->RegisterRpc(kExploadRpc, *this, [this, fromOwner](const Value::Array& args, const RpcInfo& info) {
        if (!fromOwner(info, kExploadRpc)) return;
        const engine::Vector3* pos = args.size() == 2 ? args[0].If<engine::Vector3>() : nullptr;
        const engine::Vector3* normal = args.size() == 2 ? args[1].If<engine::Vector3>() : nullptr;
        if (!pos || !normal || !IsFinite(*pos) || !IsFinite(*normal)) return Refuse(kExploadRpc, "malformed");
        RpcExploadAt(*pos, *normal);
    });
    view->RegisterRpc(kDamageRpc, *this, [this, fromOwner](const Value::Array& args, const RpcInfo& info) {
        if (!fromOwner(info, kDamageRpc)) return;
        bool damagesOk = false, idsOk = false;
        const std::vector<int> damages = args.size() == 3 ? IntsOf(args[0], damagesOk) : std::vector<int>{};
        const bool* feedback = args.size() == 3 ? args[1].If<bool>() : nullptr;
        const std::vector<int> ids = args.size() == 3 ? IntsOf(args[2], idsOk) : std::vector<int>{};
        if (!damagesOk || !feedback || !idsOk) return Refuse(kDamageRpc, "malformed");
        // The two lists are paired by index, so unequal lengths would leave some target without
        // its amount.
        if (damages.size() != ids.size()) return Refuse(kDamageRpc, "damages and targets differ in length");
        if (ids.empty() || ids.size() > static_cast<size_t>(Shooter::kMaxShotPoints))
            return Refuse(kDamageRpc, "target list out of range");
        // No target takes more than this kind's blast deals.
        const int most = std::max(0, KindOf(myGrenadeType).damage);
        if (!std::all_of(damages.begin(), damages.end(), [most](int d) { return d >= 0 && d <= most; }))
            return Refuse(kDamageRpc, "damage out of range");
        RPCExplosiveDamage(damages, *feedback, ids);
    });
}

void WorldGrenade::RpcExploadAt(engine::Vector3 pos, engine::Vector3 normal) {
    if (exploaded) return;
    // Set before anything else, because RPCExplosiveDamage refuses a list while it is false and
    // Explodato sends that list further down.
    exploaded = true;
    // Must come before the steps below: Explodato, ExplodeFlash and the reach check all measure
    // from the transform's position.
    transform().SetPosition(pos);
    if (rb) {
        // The body is stopped and made kinematic so that physics cannot carry it away from the
        // agreed spot.
        rb->velocity = engine::Vector3::zero();
        rb->isKinematic = true;
    }
    ShowEffect(pos, normal);
    if (myDamage > 0 && IsOwner()) Explodato();
    if (static_cast<GrenadeType>(myGrenadeType) == GrenadeType::Flash) ExplodeFlash();
    // Last, since Explodato still needs the view to send the damage. Other clients leave the
    // removal to the owner.
    if (IsOwner())
        if (NetworkView* view = networkView()) services::realtime::RealtimeClient::Current().Destroy(*view);
}

void WorldGrenade::ShowEffect(engine::Vector3 pos, engine::Vector3 normal) {
    if (explosionFxGo.empty()) return;
    engine::Quaternion rotation = engine::Quaternion::identity();
    if (static_cast<GrenadeType>(myGrenadeType) == GrenadeType::Molotov && normal != engine::Vector3::zero()) {
        // The fire stands on the surface it landed on.
        const engine::Vector3 up = normal.normalized();
        // On a flat floor, up (0,1,0) crossed with right (1,0,0) gives (0,0,-1), a direction lying
        // in the surface. If the normal runs along right, the product is near zero and could not
        // be normalized, so forward is used instead.
        engine::Vector3 ahead = engine::Vector3::Cross(up, engine::Vector3::right());
        if (ahead.sqrMagnitude() < 1e-6f) ahead = engine::Vector3::Cross(up, engine::Vector3::forward());
        rotation = engine::Quaternion::LookRotation(ahead.normalized(), up);
    }
    engine::GameObject* fx = PoolManager::SpawnObject(explosionFxGo, pos, rotation);
    if (!fx) return;
    // The movement controller tells whose fire zone a player stands in by this name.
    const NetworkView* view = networkView();
    // Pooled objects keep the name of their last use, so it is written again at every spawn; 0
    // stands for no owner.
    NameTree(*fx, std::to_string(view ? view->OwnerActorNr() : 0));
}

void WorldGrenade::Explodato() {
    const engine::Vector3 at = transform().position();
    engine::GameObject* me = nullptr;
    Shooter* thrower = NetworkManager::TryGetMyPlayer(me) ? me->GetComponent<Shooter>() : nullptr;
    const int team = me ? ExplosionTargets::TeamOf(*me) : TeamMember::kNoTeam;
    const ExplosionTargets targets = ExplosionTargets::Find(
        ExplosionTargets::Collect(at, kBlastRadius, explosionLayerMask), team, thrower, false, true);
    std::vector<int> damages;
    // One amount is pushed per transform, even for a null one, which is measured at the blast's
    // edge. Skipping it would shift the later amounts onto the wrong view ids.
    for (const auto& target : targets.transforms) {
        const float d = target ? engine::Vector3::Distance(at, target->position()) : kBlastRadius;
        damages.push_back(static_cast<int>(Shooter::CalculateDamageByDistance(d, kBlastFullDamageRadius, kBlastRadius,
                                                                              static_cast<float>(myDamage))));
    }
    // Receivers refuse an empty list, so none is sent.
    if (damages.empty() || targets.viewIds.empty()) return;
    if (NetworkView* view = networkView())
        view->RPC(kDamageRpc, RpcTarget::All, Value::IntArray(damages), true, Value::IntArray(targets.viewIds));
}

void WorldGrenade::RPCExplosiveDamage(const std::vector<int>& damages, bool /*showFeedback*/,
                                      const std::vector<int>& targetViewIDs) {
    // One blast per grenade, after it went off here.
    if (!exploaded) return Refuse(kDamageRpc, "before the grenade went off");
    if (damageApplied) return Refuse(kDamageRpc, "a second blast");
    // Set before the loop, so the one allowed blast is used up even if every target is skipped.
    damageApplied = true;
    const NetworkView* mine = networkView();
    services::realtime::Player* thrower = mine ? mine->Owner() : nullptr;
    for (size_t i = 0; i < targetViewIDs.size() && i < damages.size(); ++i) {
        // An id of -1 is an entry without a target; it keeps its place so that the indexes still
        // match.
        if (targetViewIDs[i] == -1) continue;
        NetworkView* view = NetworkView::Find(targetViewIDs[i]);
        Health* health = view ? view->GetComponent<Health>() : nullptr;
        if (!health || health->IsSpawnProtected()) continue;
        // Checked against this client's own copies: 14 for the blast plus 6 for lag, so a victim
        // more than 20 away is skipped and the rest still take their damage.
        if (engine::Vector3::Distance(health->transform().position(), transform().position()) >
            kBlastRadius + kReachAllowance) {
            DebugNew::LogWarning(std::string("WorldGrenade.") + kDamageRpc + ": target " +
                                 std::to_string(targetViewIDs[i]) + " out of the blast's reach, skipped");
            continue;
        }
        health->TakeHealth(false, damages[i], "Grenade", thrower, nullptr, health->transform().position());
        // Filled only for targets that got past every check, so these two lists stay in step with
        // each other but can be shorter than the received ones.
        appliedTargets.push_back(targetViewIDs[i]);
        appliedDamages.push_back(damages[i]);
    }
}

void WorldGrenade::ExplodeFlash() {
    const engine::Vector3 origin = transform().position() + engine::Vector3::up() * addToFlashHitCheck;
    // A player can be found through more than one collider; without this list they would be
    // flashed once for each.
    std::vector<const Shooter*> seen;
    for (engine::Collider* collider : ExplosionTargets::Collect(transform().position(), flashRadius, ~0)) {
        Shooter* player = collider ? collider->GetComponent<Shooter>() : nullptr;
        if (!player || std::find(seen.begin(), seen.end(), player) != seen.end()) continue;
        seen.push_back(player);
        const engine::Vector3 position = player->transform().position();
        // Measured between the unraised points. Both ends of the ray are raised by the same
        // height, so this is also the exact length from origin to eye.
        const float d = engine::Vector3::Distance(transform().position(), position);
        const engine::Vector3 eye = position + engine::Vector3::up() * addToFlashHitCheck;
        const engine::Vector3 dir = (eye - origin).normalized();
        if (engine::Physics::Raycast(origin, dir, d, obstacleMask, engine::QueryTriggerInteraction::Ignore)) continue;
        // dir points from the flash to the player. Looking straight at it gives a dot of -1 and
        // 0.33 + 1, clamped to 1; side-on gives 0.33; a turned back gives less than 0 and is
        // lifted to 0.15, so nobody in view escapes fully.
        const float facing =
            std::max(0.15f, std::clamp(0.33f - engine::Vector3::Dot(player->transform().forward(), dir), 0.0f, 1.0f));
        // Falls off in a straight line: at 44 of 88 a player facing the flash gets 0.5, one with
        // their back turned 0.075. A collider can overlap the sphere while its player stands
        // farther off, hence the clamp at 0.
        const float strength = std::clamp(1 - d / flashRadius, 0.0f, 1.0f) * facing;
        flashes.push_back({player, strength});
        player->OnFlash(strength);
    }
}

} // namespace zarn
