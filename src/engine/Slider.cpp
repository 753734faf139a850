/*
 * Fits slider values to the range and reports changes.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Fit(float v) const {
    // Sorted because std::clamp needs lo <= hi, while minValue may exceed maxValue.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::nearbyint(v) : v;
}

void Slider::SetValue(float v) {
    float fitted = Fit(v);
    if (fitted == value()) return;
    current = fitted;
    onValueChanged.Invoke(current);
}

} // namespace engine
