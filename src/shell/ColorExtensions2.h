#pragma once

#include "engine/Color.h"

#include <string>

namespace zarn {

// Colour texts with each channel rounded to the nearest step.
class ColorExtensions2 {
public:
    // "#RRGGBBAA", each channel clamped to 0..1 and scaled to 0..255 rounded to
    // nearest, halves to even (so 0.5 gives 80, where ToHexString gives 7F).
    static std::string ToHex(engine::Color color);
};

} // namespace zarn
