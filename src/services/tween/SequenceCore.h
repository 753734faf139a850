#pragma once

#include "services/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace services::tween {

// A timeline of tweens and callbacks placed at times. It drives what it holds:
// forwards in order of time, backwards (a yoyo return) in reverse order, so a
// later tween of the same value never overwrites an earlier one. A callback runs
// when the timeline passes its time in either direction; a nested tween starts
// (reads its start values) when the timeline first reaches it.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    void Append(const std::shared_ptr<TweenCore>& tween);
    void Join(const std::shared_ptr<TweenCore>& tween);
    void Insert(float time, const std::shared_ptr<TweenCore>& tween);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> fn);
    void InsertCallback(float time, std::function<void()> fn);

private:
    struct Entry {
        double time;
        std::shared_ptr<TweenCore> tween; // or else a callback
        std::function<void()> callback;
    };

    bool Accepts(const std::shared_ptr<TweenCore>& tween) const;
    void Place(double time, std::shared_ptr<TweenCore> tween, std::function<void()> callback);
    void Render(int loop, double from, double to) override;
    void RenderStart() override;
    void OnEnd(bool silent) override;
    double TimelineAt(int loop, double local) const;

    std::vector<std::shared_ptr<Entry>> entries; // by time, then in the order added
    double lastPlaced = 0;                       // where Join puts the next tween
};

} // namespace services::tween
