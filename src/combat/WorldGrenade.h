#pragma once

#include "catalogue/WeaponRecord.h"
#include "engine/Object.h"
#include "engine/Vector3.h"
#include "services/realtime/NetworkBehaviour.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Rigidbody;
struct Collision;
} // namespace engine

namespace zarn {

class Shooter;

/*
  A thrown grenade, networked. Every client throws its own copy from the same
  spawn data; only the thrower's client sets it off, tells every copy where
  (each moves there before its effect plays), computes the blast's damage and
  removes the grenade. Every client applies the thrower's damage list to its
  own copies of the victims.
  Rule: calls on the grenade's view are taken from its owner only, once each,
  and their values are checked before use.
*/
class WorldGrenade : public services::realtime::NetworkBehaviour {
public:
    using GrenadeType = WeaponRecord::GrenadeType;

    static constexpr float flashRadius = 88;
    static constexpr float addToFlashHitCheck = 1.77f;
    static constexpr float kBlastRadius = 14;
    static constexpr float kBlastFullDamageRadius = 1;
    static constexpr float kThrowForce = 111.8f;
    static constexpr float kThrowLift = 0.26f;
    static constexpr float kMolotovFloorUp = 0.7f;
    static constexpr int kMaxSkinName = 64;
    // How much farther than the blast a victim may stand on another client: copies lag.
    static constexpr float kReachAllowance = 6;

    int explosionLayerMask = ~0;
    int obstacleMask = 1 | (1 << 10); // the map's boxes and custom-map objects
    engine::Ref<engine::GameObject> fireTrail;
    engine::Ref<engine::Rigidbody> rb;
    std::string explosionFxGo; // the grenade weapon's effect template; empty for none
    int myGrenadeType = 0;
    int myDamage = -1;
    float myFuse = 4.5f;
    bool exploaded = false;
    // The look asked of the loaders; the template's own look stays until they answer.
    std::string meshName;
    std::string skinTextureName;

    // One flash this copy gave: the player and its strength.
    struct Flashed {
        engine::Ref<Shooter> who;
        float strength = 0;
    };
    std::vector<Flashed> flashes;
    // The damage list this copy applied (ids and amounts), for the kill feed and the log.
    std::vector<int> appliedTargets;
    std::vector<int> appliedDamages;

    // The fuse, blast damage and mesh bundle of a kind.
    struct Kind {
        float fuse;
        int damage;
        const char* mesh;
    };
    static Kind KindOf(int grenadeType);
    // The effect template a grenade weapon of this kind carries.
    static const char* EffectTemplateOf(GrenadeType kind);
    static constexpr const char* kEffectTemplates[] = {"ExplosionEffect", "FlashEffect", "SmokeEffect", "MolotovFire",
                                                       "DecoyEffect"};

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Init(engine::Vector3 forward, int grenadeType, const std::string& explosionFx, const std::string& skinName);
    // Owner only: tells every copy to go off here.
    void Expload(engine::Vector3 normal);
    void RpcExploadAt(engine::Vector3 pos, engine::Vector3 normal);
    void RPCExplosiveDamage(const std::vector<int>& damages, bool showFeedback, const std::vector<int>& targetViewIDs);

private:
    void RegisterCalls();
    void Explodato();
    void ExplodeFlash();
    void ShowEffect(engine::Vector3 pos, engine::Vector3 normal);
    bool IsOwner() const;

    bool damageApplied = false;
};

} // namespace zarn
