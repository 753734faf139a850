#pragma once

#include "engine/Rect.h"
#include "engine/Texture2D.h"
#include "engine/Vector2.h"

#include <memory>
#include <string>

namespace engine {

// A region of a texture shown by an Image. The pivot is relative to the rect:
// (0.5, 0.5) is its centre.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot);

    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot;
};

} // namespace engine
