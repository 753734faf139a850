#include "shell/ColorExtensions2.h"

#include "engine/Mathf.h"

#include <cmath>
#include <cstdio>

namespace zarn {

namespace {
int Rounded(float channel) {
    float clamped = std::isnan(channel) ? 0.0f : engine::Mathf::Clamp01(channel);
    return engine::Mathf::RoundToInt(clamped * 255.0f);
}
} // namespace

std::string ColorExtensions2::ToHex(engine::Color color) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", Rounded(color.r), Rounded(color.g), Rounded(color.b),
                  Rounded(color.a));
    return text;
}

} // namespace zarn
