#pragma once

#include "engine/Vector3.h"

namespace engine {

// Queries against the box colliders of the current world. A layer mask has bit
// (1 << layer) set for every layer it takes in.
class Physics {
public:
    // True when the segment enters an enabled box collider on an active object of
    // a layer in the mask. A box the segment starts inside does not count: a line
    // is blocked only by a surface it crosses on the way in.
    static bool Linecast(Vector3 from, Vector3 to, int layerMask);
};

} // namespace engine
