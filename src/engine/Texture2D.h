#pragma once

#include <string_view>

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

// An image's pixel size and sampling. The pixels are not kept: nothing is drawn.
class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width_, int height_) : width(width_), height(height_) {}

    int width = 0;
    int height = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // Takes the size of a PNG file's bytes; false, with the texture unchanged,
    // for anything that is not a PNG with a readable header.
    bool LoadImage(std::string_view data);
};

} // namespace engine
