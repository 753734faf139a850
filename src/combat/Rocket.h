#pragma once

#include "combat/Bullet.h"
#include "engine/Object.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace zarn {

class Shooter;

/*
  The launcher's rocket: a tracer that goes off on the first body or map
  object it meets, on every client. The shooter's own client finds the
  targets and relays one damage for all of them; the other clients only show
  the blast, unless the shooter has died or left, when each client hurts its
  own player alone, unless the shooter's client already relayed the blast.
  Targets' side effects (barrels, flags) run only on the client that fired the
  rocket, so they happen once.
*/
class Rocket : public Bullet {
public:
    static constexpr const char* kTemplate = "Rocket";
    static constexpr float kLifeLimit = 10;
    static constexpr int kMapLayer = 10;
    static constexpr int kOtherPlayersLayer = 8;
    static constexpr int kOwnPlayerLayer = 7;

    engine::Ref<Shooter> myShooter;
    int myTeam = -1; // a team code; TeamMember::kNoTeam when the shooter has none
    int explosionLayerMask = ~0;
    std::vector<engine::Ref<engine::GameObject>> disableOnHit;
    float explosionRadius = 8;
    float fullyDestoyTime = 1;
    int damage = 0;
    bool exploaded = false;

    // Set by the weapon with the shooter: whether the local client fired it.
    void SetShooter(Shooter* shooter, int damageDealt);

    void OnEnable() override;
    void Update() override;
    void Des_() override;

    // Goes off here; the layers it reacts to have been checked.
    void OnContact(engine::Collider& other);
    // The layers a contact counts on: map objects and other players, and the
    // local player's own body when this client did not fire it. The maps of
    // this build lay their boxes on the default layer, which counts as well.
    int ContactMask() const;

private:
    bool IsOwnerCase() const;
    bool FromShooterBody(const engine::Collider& collider) const;
    void Explode();
    void IenuDestroy();

    bool launchedHere = false;
    // The shooter's client relayed a blast since this rocket left: this one's
    // damage was dealt there, even if the shooter is gone by the time it lands here.
    bool relayed = false;
};

} // namespace zarn
