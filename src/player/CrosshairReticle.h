#pragma once

#include "engine/MonoBehaviour.h"

#include <string>

namespace zarn {

// The crosshair of the HUD. Only the custom picture's address is kept yet.
class CrosshairReticle : public engine::MonoBehaviour {
public:
    std::string crosshairLink;

    void OnCrosshairLink(const std::string& link) { crosshairLink = link; }
};

} // namespace zarn
