#pragma once

namespace engine {

// A rectangle in pixels: its lower-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
