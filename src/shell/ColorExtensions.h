#pragma once

#include "engine/Color.h"

#include <string>

namespace zarn {

// Colour texts for rich-text tags.
class ColorExtensions {
public:
    // "#RRGGBBAA", each channel clamped to 0..1 and scaled to 0..255 by truncation.
    static std::string ToHexString(engine::Color color);
    // "#RRGGBBAA" with each clamped channel times 255 turned into a byte by `toByte`.
    static std::string HexText(engine::Color color, int (*toByte)(float scaled));
};

} // namespace zarn
