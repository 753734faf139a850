/*
 * Passes HexText a rounding step; the lambda captures nothing, so it converts to a function
 * pointer.
 */
#include "shell/ColorExtensions2.h"

#include "engine/Mathf.h"
#include "shell/ColorExtensions.h"

namespace zarn {

std::string ColorExtensions2::ToHex(engine::Color color) {
    return ColorExtensions::HexText(color, [](float scaled) { return engine::Mathf::RoundToInt(scaled); });
}

} // namespace zarn
