#pragma once

#include <optional>
#include <string_view>

namespace services::tween {

// The named easing curves. Back and Elastic overshoot between the ends.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// Eased progress for t in 0..1; exactly 0 at 0 and exactly 1 at 1, so a tween
// lands on its end value.
float Evaluate(Ease ease, float t);

// The ease of that name ("OutBack"), as authored content writes it.
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace services::tween
