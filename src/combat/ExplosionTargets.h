#pragma once

#include "engine/Object.h"
#include "engine/Vector3.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
class Transform;
} // namespace engine

namespace zarn {

class Shooter;

/*
  Who an explosion reaches, one rule for rockets, thrown grenades and barrels.
  Players are listed once each, in the order their colliders were found;
  teammates of the shooter are spared, the shooter is not.
*/
class ExplosionTargets {
public:
    // The overlap buffer: no explosion counts more colliders than this.
    static constexpr int kMaxColliders = 50;

    std::vector<int> viewIds;
    std::vector<engine::Ref<engine::Transform>> transforms;

    // The colliders on `layerMask` within `radius` of `center`, at most kMaxColliders.
    static std::vector<engine::Collider*> Collect(engine::Vector3 center, float radius, int layerMask);

    // `shooterTeam` is a team code, TeamMember::kNoTeam when not known.
    // With `sideEffects`, flags found lose a point, and a rocket's barrels go
    // off through the shooter's view; elsewhere only the players are listed.
    static ExplosionTargets Find(const std::vector<engine::Collider*>& colliders, int shooterTeam, Shooter* shooter,
                                 bool isRocket, bool sideEffects);

    // A player object's team code, or TeamMember::kNoTeam.
    static int TeamOf(const engine::GameObject& player);
};

} // namespace zarn
