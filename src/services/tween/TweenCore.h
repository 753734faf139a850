#pragma once

#include "engine/Object.h"
#include "services/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>

namespace services::tween {

enum class LoopType { Restart, Yoyo, Incremental };

// The shared state behind a Tween handle and the clock every kind of tween has
// in common: delay, loops, completion and kill. Positions are seconds after the
// delay. A tween placed in a sequence is driven only by it (DriveTo) and ignores
// its own pause, kill and time scale.
//
// Callbacks may create, kill or complete any tween, this one included, so every
// step re-checks IsActive() after running user code.
class TweenCore {
public:
    static constexpr int kInfiniteLoops = -1;

    explicit TweenCore(float duration) : duration(duration) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings, written through the handle.
    Ease ease = Ease::OutQuad;
    float delay = 0;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool paused = false;
    std::string id;
    std::shared_ptr<engine::ObjectAnchor> target; // none: the tween touches no engine object
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onKill;

    bool IsActive() const { return alive; }
    bool IsNested() const { return inSequence; }
    void SetLoops(int count);
    float LoopDuration() const { return duration; }
    double FullDuration() const;                            // infinite for endless loops
    double Length() const { return delay + FullDuration(); } // its span inside a sequence
    double Position() const { return position; }
    int LoopOf(double at) const;

    // One frame of a tween the manager runs.
    void Advance(float dt);
    // Moves to `t` seconds after the start of the delay, forwards or back.
    void DriveTo(double t);
    // Jumps to the end (the end of the current loop when endless), then ends.
    void Complete();
    // Stops for good; OnKill runs unless `silent` (the world is going away).
    void End(bool silent);
    // Puts the values back to the start without running callbacks, ready to play afresh.
    void Rewind();
    // Hands the tween to a sequence.
    void Nest();

protected:
    // Marks a render that begins before the start rather than at it.
    static constexpr double kBeforeStart = -1;

    static void Run(const std::function<void()>& fn);

    // Called once, when the tween is first reached: read start values here.
    virtual void Startup() {}
    // Applies the state at `to` seconds into `loop`, having come from `from`.
    virtual void Render(int loop, double from, double to);
    virtual void RenderStart() { Render(0, kBeforeStart, 0); }
    virtual void OnEnd(bool /*silent*/) {}
    // Eased progress 0..1 at `local` seconds into `loop`, mirrored on yoyo returns.
    double Progress(int loop, double local) const;

    float duration; // of one loop

private:
    bool TargetLost() const { return target && !target->target; }
    void Goto(double to);
    void WalkForward(double from, double to);
    void WalkBackward(double from, double to);
    void Finish();

    int loops = 1;
    double clock = 0; // since creation, delay included
    double position = 0;
    bool started = false;
    bool rendered = false; // false until the first render after start or rewind
    bool alive = true;
    bool inSequence = false;
    bool completing = false;
};

} // namespace services::tween
