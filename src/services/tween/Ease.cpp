/*
 * Turns linear progress into eased progress and looks curves up by name. Evaluate settles both
 * ends first, then picks a formula for the open range between them. Out curves are In curves
 * turned about the centre, 1 - f(1 - t), and InOut curves join two half-size pieces at 0.5.
 * Nothing here keeps state between calls.
 */
#include "services/tween/Ease.h"

#include "engine/Mathf.h"

#include <array>
#include <cmath>
#include <utility>

namespace services::tween {

namespace {

using engine::Mathf;

constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of the same steepness, each meeting the next at height 1. Since n is d squared,
// the first reaches 1 at t = 1/d; the second dips to 0.75 at 1.5/d and is back at 1 at 2/d,
// because 0.5 squared adds 0.25. Changing one constant alone breaks these joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Both halves meet at 0.5. With power 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
float InOutPower(float t, float power) {
    return t < 0.5f ? std::pow(2.0f, power - 1) * std::pow(t, power) : 1 - std::pow(-2 * t + 2, power) / 2;
}

// A new curve needs a row here, or its name is not found. The size must match the rows: a larger
// one leaves rows with an empty name that map to Linear.
constexpr std::array<std::pair<std::string_view, Ease>, 31> kNames{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
}};

} // namespace

float Evaluate(Ease ease, float t) {
    // Some formulas miss their ends: InExpo at 0 would give 2^-10, about 0.001. These two lines
    // make the ends exact and also hold progress outside 0..1 to them.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float pi = Mathf::PI;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return std::pow(t, 4.0f);
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: {
        constexpr float c = 2 * pi / 3;
        return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
    }
    case Ease::OutElastic: {
        constexpr float c = 2 * pi / 3;
        // A decaying wave around 1 with a period of 0.3 in t. At t = 0.15 the sine is 1 and the
        // factor 2^-1.5, so the result is about 1.354, well past the end value.
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
    }
    case Ease::InOutElastic: {
        constexpr float c = 2 * pi / 4.5f;
        float wave = std::sin((20 * t - 11.125f) * c);
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * wave) / 2 : std::pow(2.0f, -20 * t + 10) * wave / 2 + 1;
    }
    case Ease::InBack: {
        constexpr float s = kBackOvershoot;
        // The subtracted square wins early on, so the curve first runs backwards: t = 0.5 gives
        // about 0.338 - 0.425 = -0.088.
        return (s + 1) * t * t * t - s * t * t;
    }
    case Ease::OutBack: {
        constexpr float s = kBackOvershoot;
        float u = t - 1;
        return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        constexpr float s = kBackOvershoot * 1.525f;
        float u = 2 * t;
        return t < 0.5f ? u * u * ((s + 1) * u - s) / 2 : ((u - 2) * (u - 2) * ((s + 1) * (u - 2) + s) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs a whole bounce at half height: t = 0.25 uses OutBounce(0.5) = 0.765625 and
    // gives about 0.117, while t = 0.75 gives about 0.883.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The match is exact and case-sensitive, so "outback" gives nullopt.
    for (const auto& [easeName, ease] : kNames)
        if (easeName == name) return ease;
    return std::nullopt;
}

} // namespace services::tween
