#pragma once

#include "combat/Weapon.h"
#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "rooms/TeamMember.h"

#include <memory>
#include <vector>

namespace zarn {

class Shooter;

// An explosive barrel of a map, known on the network by its object name, which
// is unique in its scene. Every client shows the explosion; only the client of
// the shooter who set it off deals the blast. A barrel explodes once per life:
// what reaches it within REGEN seconds of network time after its explosion only
// keeps it hidden, and then it grows back.
class ExplosiveBarrel : public engine::MonoBehaviour {
public:
    static constexpr float REGEN = 90;
    static constexpr float MAX_DAMAGE_RADIUS = 14;
    static constexpr int damage = 150;
    static constexpr int kMaxTargets = 50;
    static constexpr int kPreloadedClip = 7;

    int explosionLayerMask = engine::Physics::DefaultRaycastLayers;
    int myTeam = TeamMember::kNoTeam;
    std::vector<std::shared_ptr<Weapon::ParticleFx>> effects;
    engine::Ref<engine::Transform> gfx;
    engine::Ref<engine::Collider> myCollider;
    engine::Ref<engine::AudioSource> audioSource;
    double lastExplosion = -100;
    engine::Ref<Shooter> myShooter;
    // When this client's shot set the barrel off, until the explosion comes back
    // through the server: a second shot meanwhile blows up nothing more.
    double setOffAt = -100;
    static constexpr double kSetOffWait = 2;

    // `atTime` is the network time at which the shooter hit the barrel; the
    // shooter's own client passes `isMine` and deals the blast.
    void Explodato(double atTime, bool isMine, Shooter* shooter);
    // Blast damage at `distance` from the barrel.
    static int DamageAt(float distance);
    // Whole and not yet set off by this client.
    bool IsStanding() const;

    void Update() override;

private:
    void KeepHidden();
    void DealBlast(Shooter& shooter);
};

} // namespace zarn
