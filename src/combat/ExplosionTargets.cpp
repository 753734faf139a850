/*
 * Turns the colliders around an explosion into a list of players to hit and, on request, triggers
 * what else the blast touches. Collect gathers the colliders, TeamOf reads a player's team, and
 * Find filters and applies the side effects. A caller that only needs the players passes
 * sideEffects as false, which leaves chickens, barrels and flags alone.
 */
#include "combat/ExplosionTargets.h"

#include "combat/ExplosiveBarrel.h"
#include "combat/Shooter.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "modes/ChickenController.h"
#include "modes/LeaderboardManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"

#include <algorithm>
#include <array>

namespace zarn {

using services::realtime::NetworkView;

std::vector<engine::Collider*> ExplosionTargets::Collect(engine::Vector3 center, float radius, int layerMask) {
    std::array<engine::Collider*, kMaxColliders> buffer{};
    const int n = engine::Physics::OverlapSphereNonAlloc(center, radius, buffer.data(), kMaxColliders, layerMask);
    // The clamp keeps the end iterator inside the buffer whatever count comes back.
    return {buffer.begin(), buffer.begin() + std::clamp(n, 0, kMaxColliders)};
}

int ExplosionTargets::TeamOf(const engine::GameObject& player) {
    const TeamMember* team = player.GetComponent<TeamMember>();
    // A disabled team component counts as no team.
    return team && team->enabled() ? team->thisTeamCode : TeamMember::kNoTeam;
}

ExplosionTargets ExplosionTargets::Find(const std::vector<engine::Collider*>& colliders, int shooterTeam,
                                        Shooter* shooter, bool isRocket, bool sideEffects) {
    ExplosionTargets out;
    NetworkView* shooterView = shooter ? shooter->networkView() : nullptr;
    for (engine::Collider* collider : colliders) {
        if (!collider) continue;
        engine::GameObject& object = collider->gameObject();
        if (object.CompareTag("Player")) {
            NetworkView* view = object.GetComponentInParent<NetworkView>();
            // A player can own several colliders, so the view ID decides whether they are already
            // listed.
            if (view && std::find(out.viewIds.begin(), out.viewIds.end(), view->ViewID()) == out.viewIds.end()) {
                const int theirTeam = TeamOf(view->gameObject());
                // Both teams must be known and equal: with kNoTeam on either side nobody is
                // spared. Comparing views keeps the shooter in the list although their team
                // matches.
                const bool teammate = theirTeam != TeamMember::kNoTeam && shooterTeam != TeamMember::kNoTeam &&
                                      theirTeam == shooterTeam && view != shooterView;
                if (!teammate) {
                    out.viewIds.push_back(view->ViewID());
                    out.transforms.emplace_back(&view->transform());
                }
            }
        }
        if (!sideEffects) continue;
        if (ChickenController* chicken = object.GetComponent<ChickenController>()) {
            int score = 0;
            chicken->Die(score);
            if (shooter) shooter->OnKilledChick(score);
        }
        // The barrel does not explode here. The call carries its object name and the current
        // network time, and reaches the clients through the server.
        if (isRocket && shooterView && object.CompareTag("ExplosiveBarrel") && object.GetComponent<ExplosiveBarrel>())
            shooterView->RPC("RPCExplodeBarrel", services::realtime::RpcTarget::AllViaServer, object.name(),
                             services::realtime::RealtimeClient::Current().Time());
        if (object.CompareTag("CountryFlag")) LeaderboardManager::AddScore(-1);
    }
    return out;
}

} // namespace zarn
