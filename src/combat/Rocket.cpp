/*
 * Flies a rocket by casting a ray ahead of it each frame, and decides on each client who deals the
 * blast's damage. Update passes a hit to OnContact, which checks the layer and calls Explode; that
 * gathers targets, deals or relays damage, and hands over to IenuDestroy. SetShooter has to run
 * before the blast, since the damage, the team and the firing client are read from what it stored.
 */
#include "combat/Rocket.h"

#include "combat/ExplosionTargets.h"
#include "combat/Shooter.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/RaycastHit.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "player/Health.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/tween/Tweens.h"
#include "shell/DebugNew.h"
#include "shell/ObjectPool.h"

#include <algorithm>
#include <array>

namespace zarn {

using services::realtime::NetworkView;

namespace {
constexpr int kContactHits = 8;
constexpr float kContactSlack = 0.05f; // the flight's last step reaches the surface it aimed at
} // namespace

void Rocket::SetShooter(Shooter* shooter, int damageDealt) {
    myShooter = shooter;
    damage = damageDealt;
    // Kept as a copy along with the team, because Explode still needs both when the shooter no
    // longer exists.
    launchedHere = shooter && shooter->isMine;
    myTeam = shooter ? ExplosionTargets::TeamOf(shooter->gameObject()) : TeamMember::kNoTeam;
}

void Rocket::OnEnable() {
    Bullet::OnEnable();
    exploaded = false;
    relayed = false;
    // Limits the life of a rocket that meets nothing to ten seconds.
    world().Destroy(gameObject(), kLifeLimit);
}

int Rocket::ContactMask() const {
    // Bits 10, 8 and 0 make 1281; with the own-player bit 7 added it is 1409.
    int mask = (1 << kMapLayer) | (1 << kOtherPlayersLayer) | 1;
    if (!IsOwnerCase()) mask |= 1 << kOwnPlayerLayer;
    return mask;
}

// Turns false once the shooter is gone, even on the client that fired; launchedHere keeps its
// value.
bool Rocket::IsOwnerCase() const {
    const NetworkView* view = myShooter ? myShooter->networkView() : nullptr;
    return view && view->IsMine();
}

bool Rocket::FromShooterBody(const engine::Collider& collider) const {
    // The launch point lies inside the shooter's own hit volumes on other clients.
    return myShooter && collider.transform().IsChildOf(myShooter->transform());
}

void Rocket::Update() {
    // Noted every frame while the shooter exists, so the answer is still known after it
    // disappears.
    if (myShooter && myShooter->lastExplosiveDamageReceiveTime >= spawnTime) relayed = true;
    if (!stop && !exploaded) {
        // The ray covers the whole distance of this frame, so a fast rocket can't pass through a
        // thin body between two frames. At speed 60 and a frame of 1/60 s it reaches 1.05.
        const float step = speed * world().time().deltaTime + kContactSlack;
        std::array<engine::RaycastHit, kContactHits> hits{};
        const int n = engine::Physics::RaycastNonAlloc(transform().position(), moveDir, hits.data(), kContactHits, step,
                                                       ContactMask(), engine::QueryTriggerInteraction::Ignore);
        for (int i = 0; i < n; ++i) {
            engine::Collider* other = hits[static_cast<size_t>(i)].collider;
            if (!other || FromShooterBody(*other)) continue;
            // Explode takes the blast centre from the transform, so the rocket is moved to the hit
            // point first.
            transform().SetPosition(hits[static_cast<size_t>(i)].point);
            OnContact(*other);
            return;
        }
    }
    Bullet::Update();
}

void Rocket::OnContact(engine::Collider& other) {
    // One rocket goes off once, however many contacts are reported.
    if (exploaded) return;
    const int layer = other.gameObject().layer();
    if (!(ContactMask() & (1 << layer))) return;
    Explode();
}

void Rocket::Explode() {
    exploaded = true;
    const engine::Vector3 at = transform().position();
    // The effect faces back along the flight. This has to come before IenuDestroy, which zeroes
    // moveDir.
    if (!impactPrefab.empty())
        PoolManager::SpawnObject(impactPrefab, at, engine::Quaternion::LookRotation(moveDir * -1.0f));

    const auto colliders = ExplosionTargets::Collect(at, explosionRadius, explosionLayerMask);
    Shooter* shooter = myShooter.get();
    const Health* shooterHealth = shooter ? shooter->GetComponent<Health>() : nullptr;
    // A shooter without a Health component counts as present as long as its object exists.
    const bool shooterGone = !shooter || (shooterHealth && shooterHealth->globalDied);
    if (!shooterGone && IsOwnerCase()) {
        const ExplosionTargets targets = ExplosionTargets::Find(colliders, myTeam, shooter, true, true);
        shooter->ExplosiveDamage(damage, true, targets.viewIds);
    } else if (shooterGone && !relayed) {
        // No relay comes: each client hurts its own player, and the barrels and
        // flags answer only on the client that fired.
        const ExplosionTargets targets = ExplosionTargets::Find(colliders, myTeam, shooter, true, launchedHere);
        engine::GameObject* me = nullptr;
        NetworkView* myView = NetworkManager::TryGetMyPlayer(me) ? me->GetComponent<NetworkView>() : nullptr;
        Health* myHealth = me ? me->GetComponent<Health>() : nullptr;
        // The local player is hurt only when its own view is among the targets, so no client deals
        // damage for another player.
        if (myView && myHealth &&
            std::find(targets.viewIds.begin(), targets.viewIds.end(), myView->ViewID()) != targets.viewIds.end()) {
            const int myTeamCode = ExplosionTargets::TeamOf(*me);
            // Two players without a team share the same code but are not teammates, so kNoTeam is
            // ruled out before comparing.
            if (myTeamCode != TeamMember::kNoTeam && myTeamCode == myTeam) {
                DebugNew::Log("Target is with me");
            } else {
                DebugNew::Log("The original shooter doesn't exist, rocket hitted on your end. damage is done on the "
                              "target's view");
                myHealth->InitiateTakeHealth(damage);
            }
        }
    }
    // While the shooter lives, the other clients only show the blast.
    IenuDestroy();
}

// A rocket that went off stops and hides on every client, then goes.
void Rocket::IenuDestroy() {
    for (auto& hidden : disableOnHit)
        if (hidden) hidden->SetActive(false);
    moveDir = engine::Vector3::zero();
    stop = true;
    // The life limit may destroy the rocket before the delay ends, so the callback holds a checked
    // reference instead of a bare pointer.
    engine::Ref<Rocket> self(this);
    services::tween::Tweens::DelayedCall(fullyDestoyTime, [self] {
        if (self) self->world().Destroy(self->gameObject());
    });
}

void Rocket::Des_() { world().Destroy(gameObject()); }

} // namespace zarn
