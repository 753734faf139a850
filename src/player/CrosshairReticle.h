#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace zarn {

// The crosshair of the HUD. It draws nothing: it keeps the custom picture's
// address and what the movement model sets (the side of the reticle, the centre dot).
class CrosshairReticle : public engine::MonoBehaviour {
public:
    std::string crosshairLink;
    float size = 45;
    bool centerPoint = true;

    void OnCrosshairLink(const std::string& link) { crosshairLink = link; }

    // The built-in crosshair's parts, one group per style.
    enum class CrosshairStyle { Regular = 0, Shotgun = 1, Circular = 2, Hidden = 3, Rocket = 4 };
    std::vector<engine::Ref<engine::GameObject>> regularImages;
    std::vector<engine::Ref<engine::GameObject>> shotgunImages;
    engine::Ref<engine::GameObject> circularImage;
    engine::Ref<engine::GameObject> rocketImage;
    int style = static_cast<int>(CrosshairStyle::Regular);

    // Hidden, and any number outside the styles, shows no part.
    void SetCrosshairStyle(int newStyle) {
        style = newStyle;
        auto show = [](engine::GameObject* part, bool on) { if (part) part->SetActive(on); };
        for (const auto& part : regularImages) show(part.get(), newStyle == static_cast<int>(CrosshairStyle::Regular));
        for (const auto& part : shotgunImages) show(part.get(), newStyle == static_cast<int>(CrosshairStyle::Shotgun));
        show(circularImage.get(), newStyle == static_cast<int>(CrosshairStyle::Circular));
        show(rocketImage.get(), newStyle == static_cast<int>(CrosshairStyle::Rocket));
    }
};

} // namespace zarn
