#pragma once

#include "engine/Color.h"
#include "engine/MonoBehaviour.h"
#include "engine/Sprite.h"

#include <memory>
#include <string>

namespace engine {

// A UI image: a tinted sprite, filled to `fillAmount` (0..1) for bars. It only
// records what it would show.
class Image : public MonoBehaviour {
public:
    Color color = Color::white();
    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Points whose alpha is below this take no clicks; 0 lets every point take them.
    float alphaHitTestMinimumThreshold = 0;

    // The shown sprite's name; "" when there is none.
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
};

} // namespace engine
