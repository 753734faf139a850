#pragma once

#include "engine/Sprite.h"
#include "engine/Texture2D.h"

#include <memory>

namespace zarn {

class Texture2DExtensions {
public:
    // A sprite over the whole texture, pivoted at its centre; nullptr for no texture.
    static std::shared_ptr<engine::Sprite> ToSprite(std::shared_ptr<engine::Texture2D> texture);
};

} // namespace zarn
