#pragma once

namespace engine {

// Whether a physics query sees trigger colliders; UseGlobal follows
// Physics::queriesHitTriggers().
enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

} // namespace engine
