#pragma once

#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "services/tween/TweenCore.h"

#include <functional>
#include <utility>

namespace services::tween {

namespace detail {

// Blends run unclamped: Back and Elastic eases overshoot the ends on purpose.
inline float Blend(float a, float b, float t) { return a + (b - a) * t; }
inline engine::Vector2 Blend(engine::Vector2 a, engine::Vector2 b, float t) { return a + (b - a) * t; }
inline engine::Vector3 Blend(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }
inline engine::Color Blend(engine::Color a, engine::Color b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}
// Spherical, along the shorter arc.
engine::Quaternion Blend(engine::Quaternion a, engine::Quaternion b, float t);

// Where loop `k` of an incremental tween from a to b starts: the change a -> b
// applied k times.
template <class T>
T Offset(T a, T b, int k) { return Blend(a, b, static_cast<float>(k)); }
engine::Quaternion Offset(engine::Quaternion a, engine::Quaternion b, int k);

} // namespace detail

// A tween of one value read by a getter (when it starts) and written by a setter
// each frame it advances.
template <class T>
class ValueTween final : public TweenCore {
public:
    // Without a getter the tween starts from `start`.
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T start, T end, float duration)
        : TweenCore(duration), getter(std::move(getter)), setter(std::move(setter)), start(start), end(end) {}

private:
    void Startup() override {
        if (getter) start = getter();
    }

    void Render(int loop, double, double to) override {
        int k = loopType == LoopType::Incremental ? loop : 0;
        T from = k == 0 ? start : detail::Offset(start, end, k);
        T until = k == 0 ? end : detail::Offset(start, end, k + 1);
        double p = Progress(loop, to);
        setter(p <= 0 ? from : p >= 1 ? until : detail::Blend(from, until, static_cast<float>(p)));
    }

    std::function<T()> getter;
    std::function<void(T)> setter;
    T start;
    T end;
};

} // namespace services::tween
