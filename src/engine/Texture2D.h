#pragma once

namespace engine {

// An image's pixel size. The pixels are not kept: nothing is drawn.
class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width_, int height_) : width(width_), height(height_) {}

    int width = 0;
    int height = 0;
};

} // namespace engine
