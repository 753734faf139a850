#pragma once

#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Sprite.h"
#include "engine/Toggle.h"

#include <memory>

namespace zarn {

// Dresses the toggle on its object as an on/off switch: background and handle
// sprites per state, the handle on the right when on and on the left when off.
// The background is the image on the toggle's own object.
class OnOffToggle : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> handleImage;
    std::shared_ptr<engine::Sprite> onBackgroundSprite;
    std::shared_ptr<engine::Sprite> offBackgroundSprite;
    std::shared_ptr<engine::Sprite> onHandleSprite;
    std::shared_ptr<engine::Sprite> offHandleSprite;
    engine::Ref<engine::Toggle> toggle;
    // Drops the toggle's authored listeners at start.
    bool removeAllListeners = false;

    void Start() override;
    void OnClicked(bool isOn);
};

} // namespace zarn
