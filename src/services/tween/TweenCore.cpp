#include "services/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace services::tween {

void TweenCore::Run(const std::function<void()>& fn) {
    if (!fn) return;
    // A copy, so the callback may replace or clear itself while it runs.
    auto call = fn;
    call();
}

void TweenCore::Render(int, double, double) {}

void TweenCore::SetLoops(int count) {
    // A sequence needs a finite span for what it holds.
    if (count < 0) loops = inSequence ? 1 : kInfiniteLoops;
    else loops = std::max(count, 1);
}

double TweenCore::FullDuration() const {
    if (duration <= 0) return 0;
    if (loops == kInfiniteLoops) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * loops;
}

int TweenCore::LoopOf(double at) const {
    if (duration <= 0 || at <= 0) return 0;
    // A loop's end belongs to it, not to the next one.
    int loop = static_cast<int>(std::ceil(at / duration)) - 1;
    if (loops != kInfiniteLoops) loop = std::min(loop, loops - 1);
    return std::max(loop, 0);
}

double TweenCore::Progress(int loop, double local) const {
    double t = duration > 0 ? std::clamp(local / duration, 0.0, 1.0) : 1.0;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    return ease == Ease::Linear ? t : Evaluate(ease, static_cast<float>(t));
}

void TweenCore::Advance(float dt) {
    if (!alive || inSequence || paused) return;
    if (TargetLost()) {
        End(false);
        return;
    }
    clock += dt;
    DriveTo(clock);
}

void TweenCore::DriveTo(double t) {
    if (!alive || TargetLost()) return;
    if (t < delay) {
        if (!rendered) return;
        t = delay; // played back past its start: settle on the start
    }
    if (!started) {
        started = true;
        Startup();
    }
    double full = FullDuration();
    double to = std::min(t - delay, full);
    if (rendered && to == position) return;
    bool wasDone = rendered && position >= full;
    Goto(to);
    if (alive && !wasDone && position >= full) Finish();
}

void TweenCore::Complete() {
    // Completing from OnUpdate or OnComplete must not start over.
    if (!alive || inSequence || completing) return;
    completing = true;
    if (TargetLost()) {
        End(false);
        return;
    }
    if (!started) {
        started = true;
        Startup();
    }
    double end = loops == kInfiniteLoops ? (LoopOf(position) + 1) * static_cast<double>(duration) : FullDuration();
    clock = delay + end;
    Goto(end);
    if (alive) Finish();
}

void TweenCore::End(bool silent) {
    if (!alive) return;
    alive = false;
    OnEnd(silent);
    // Dropping the callbacks breaks cycles through handles they captured.
    auto kill = std::move(onKill);
    onKill = nullptr;
    onComplete = nullptr;
    onUpdate = nullptr;
    if (!silent && kill) kill();
}

void TweenCore::Rewind() {
    if (!rendered || TargetLost()) return;
    RenderStart();
    position = 0;
    rendered = false;
}

void TweenCore::Nest() {
    inSequence = true;
    paused = false;
    if (loops == kInfiniteLoops) loops = 1;
}

void TweenCore::Goto(double to) {
    double from = rendered ? position : kBeforeStart;
    rendered = true;
    position = to;
    if (duration <= 0) Render(0, from, 0);
    else if (to >= from) WalkForward(from, to);
    else WalkBackward(from, to);
    if (alive) Run(onUpdate);
}

// Renders each loop the move passes through, so a sequence fires the callbacks
// of every loop even when one frame spans several.
void TweenCore::WalkForward(double from, double to) {
    int loop = LoopOf(std::max(from, 0.0));
    double start = loop * static_cast<double>(duration);
    double local = from < 0 ? kBeforeStart : from - start;
    while (alive) {
        double end = start + duration;
        if (to <= end) {
            Render(loop, local, to - start);
            return;
        }
        Render(loop, local, duration);
        ++loop;
        start = end;
        // A yoyo turns round at the boundary; the other loop types begin afresh.
        local = loopType == LoopType::Yoyo ? 0 : kBeforeStart;
    }
}

void TweenCore::WalkBackward(double from, double to) {
    int loop = LoopOf(from);
    double start = loop * static_cast<double>(duration);
    double local = from - start;
    while (alive) {
        if (to >= start) {
            Render(loop, local, to - start);
            return;
        }
        Render(loop, local, 0);
        --loop;
        start -= duration;
        local = duration;
    }
}

void TweenCore::Finish() {
    completing = true;
    Run(onComplete);
    completing = false; // a nested tween completes again on each pass of its sequence
    if (!inSequence) End(false);
}

} // namespace services::tween
