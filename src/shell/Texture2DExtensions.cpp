/*
 * Wraps a texture in a sprite of equal size.
 */
#include "shell/Texture2DExtensions.h"

namespace zarn {

std::shared_ptr<engine::Sprite> Texture2DExtensions::ToSprite(std::shared_ptr<engine::Texture2D> texture) {
    if (!texture) return nullptr;
    // Built before the call: moving `texture` inside the argument list could empty it first.
    engine::Rect whole(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    return engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
}

} // namespace zarn
