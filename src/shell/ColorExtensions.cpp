#include "shell/ColorExtensions.h"

#include "engine/Mathf.h"

#include <cmath>
#include <cstdio>

namespace zarn {

namespace {
int Truncated(float channel) {
    float clamped = std::isnan(channel) ? 0.0f : engine::Mathf::Clamp01(channel);
    return static_cast<int>(clamped * 255.0f);
}
} // namespace

std::string ColorExtensions::ToHexString(engine::Color color) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", Truncated(color.r), Truncated(color.g), Truncated(color.b),
                  Truncated(color.a));
    return text;
}

} // namespace zarn
