#pragma once

#include "engine/Color.h"

#include <string_view>
#include <vector>

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

// An image's pixel size and sampling. A decoded PNG keeps no pixels: nothing is drawn.
class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width_, int height_) : width(width_), height(height_) {}

    int width = 0;
    int height = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    // Pixels the game reads back (row by row); an unreadable texture gives none to the CPU.
    bool isReadable = true;
    std::vector<Color> pixels;

    // Takes the size of a PNG file's bytes; false, with the texture unchanged,
    // for anything that is not a PNG with a readable header.
    bool LoadImage(std::string_view data);
};

} // namespace engine
