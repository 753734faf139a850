#pragma once

#include "engine/MonoBehaviour.h"

#include <string>

namespace zarn {

// The set-up of a player object. Only what the device settings apply to the
// local player is here yet; the values are kept for the HUD and scope to read.
class Setup : public engine::MonoBehaviour {
public:
    // Owned by this client. Stands in for the network view's ownership until
    // networking exists.
    bool isMine = false;
    float hudScale = 1;
    float sniperScopeScale = 1;
    std::string sniperScopeLink;

    void SetHUDScale(float scale) { hudScale = scale; }
    void OnSniperScale(float scale) { sniperScopeScale = scale; }
    void SniperScope(const std::string& link) { sniperScopeLink = link; }

    // Whether the visible model follows the physics body smoothly; switched off
    // in a vehicle. Only the switch is kept yet.
    bool smoothingEnabled = true;
    void SetGfxSmoothPosition(bool enable) { smoothingEnabled = enable; }
};

} // namespace zarn
