#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// The combat controller of a player object. Only what the device settings apply
// is here yet.
class Shooter : public engine::MonoBehaviour {
public:
    // Owned by this client. Stands in for the network view's ownership until
    // networking exists.
    bool isMine = false;
    // Far clip of the player's camera. The engine's cameras draw nothing, so the
    // distance is kept here for the camera work to pick up.
    float farClipPlane = 270;

    void SetRenderDistance(float distance) { farClipPlane = distance; }
};

} // namespace zarn
