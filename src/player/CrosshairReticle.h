#pragma once

#include "engine/MonoBehaviour.h"

#include <string>

namespace zarn {

// The crosshair of the HUD. It draws nothing: it keeps the custom picture's
// address and what the movement model sets (the side of the reticle, the centre dot).
class CrosshairReticle : public engine::MonoBehaviour {
public:
    std::string crosshairLink;
    float size = 45;
    bool centerPoint = true;

    void OnCrosshairLink(const std::string& link) { crosshairLink = link; }
};

} // namespace zarn
