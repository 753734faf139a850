/*
 * Places tweens and callbacks on one time axis and plays them. Building calls all end in Place,
 * which keeps entries sorted and stretches the duration; Render then converts loop progress to
 * timeline time and drives the entries.
 */
#include "services/tween/SequenceCore.h"

#include <algorithm>
#include <utility>

namespace services::tween {

SequenceCore::SequenceCore() : TweenCore(0) {
    // A sequence keeps its children's timing unless asked to ease it.
    ease = Ease::Linear;
}

// Refused tweens are ignored without an error. Requiring one that is not yet nested keeps a tween
// from being driven by two timelines.
bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& tween) const {
    return IsActive() && tween && tween.get() != this && tween->IsActive() && !tween->IsNested();
}

void SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    if (Accepts(tween)) Place(duration, tween, {});
}

void SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    if (Accepts(tween)) Place(lastPlaced, tween, {});
}

void SequenceCore::Insert(float time, const std::shared_ptr<TweenCore>& tween) {
    if (Accepts(tween)) Place(std::max(0.0f, time), tween, {});
}

void SequenceCore::AppendInterval(float seconds) {
    // Join after an interval starts with the pause, not after it: at duration 2, a 1 second
    // interval leaves Join at 2 and Append at 3.
    lastPlaced = duration;
    duration += std::max(0.0f, seconds);
}

void SequenceCore::AppendCallback(std::function<void()> fn) { Place(duration, nullptr, std::move(fn)); }

void SequenceCore::InsertCallback(float time, std::function<void()> fn) {
    Place(std::max(0.0f, time), nullptr, std::move(fn));
}

void SequenceCore::Place(double time, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
    if (tween) {
        tween->Nest();
        // Only a tween stretches the duration here; a callback leaves it as it is.
        duration = std::max(duration, static_cast<float>(time + tween->Length()));
    }
    lastPlaced = time;
    // upper_bound puts an entry after those of equal time, which keeps the order added.
    auto at = std::upper_bound(entries.begin(), entries.end(), time,
                               [](double t, const std::shared_ptr<Entry>& e) { return t < e->time; });
    entries.insert(at, std::make_shared<Entry>(Entry{time, std::move(tween), std::move(callback)}));
}

double SequenceCore::TimelineAt(int loop, double local) const {
    if (duration <= 0) return 0;
    return std::clamp(duration * Progress(loop, local), 0.0, static_cast<double>(duration));
}

void SequenceCore::Render(int loop, double from, double to) {
    // Each fresh pass (the first, or a restarted loop) plays from untouched values.
    if (from < 0) RenderStart();
    // TimelineAt never goes below 0, so using it for a fresh pass would make a callback at time 0
    // fail the a < time test.
    double a = from < 0 ? kBeforeStart : TimelineAt(loop, from);
    double b = TimelineAt(loop, to);
    bool forward = b >= a;
    auto pass = entries; // callbacks may add to or end this sequence
    if (!forward) std::reverse(pass.begin(), pass.end());
    for (const auto& e : pass) {
        if (e->tween) e->tween->DriveTo(b - e->time);
        else if (forward ? (a < e->time && e->time <= b) : (b <= e->time && e->time < a)) Run(e->callback);
        if (!IsActive()) return;
    }
}

void SequenceCore::RenderStart() {
    auto pass = entries;
    for (auto it = pass.rbegin(); it != pass.rend(); ++it)
        if ((*it)->tween) (*it)->tween->Rewind();
}

void SequenceCore::OnEnd(bool silent) {
    // Entries are moved out first, so anything that ending a child sets off finds this sequence
    // already empty and cannot disturb the loop.
    auto held = std::move(entries);
    entries.clear();
    for (const auto& e : held)
        if (e->tween) e->tween->End(silent);
}

} // namespace services::tween
