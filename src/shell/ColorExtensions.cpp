/*
 * Clamping and formatting live in HexText, and callers supply only the step from scaled value to
 * byte.
 */
#include "shell/ColorExtensions.h"

#include "engine/Mathf.h"

#include <cmath>
#include <cstdio>

namespace zarn {

std::string ColorExtensions::ToHexString(engine::Color color) {
    return HexText(color, [](float scaled) { return static_cast<int>(scaled); });
}

std::string ColorExtensions::HexText(engine::Color color, int (*toByte)(float scaled)) {
    // NaN becomes 0 first, since converting it to int is undefined.
    auto channel = [toByte](float c) { return toByte((std::isnan(c) ? 0.0f : engine::Mathf::Clamp01(c)) * 255.0f); };
    // Holds "#", eight digits and the terminator exactly.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b),
                  channel(color.a));
    return text;
}

} // namespace zarn
