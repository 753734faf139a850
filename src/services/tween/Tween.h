#pragma once

#include "engine/Object.h"
#include "services/tween/Ease.h"
#include "services/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <string>

namespace services::tween {

// A cheap, copyable handle to a running tween. A default handle, or one whose
// tween has ended, is inert: every call on it does nothing. Setters chain.
// A tween inside a sequence is controlled by the sequence: Kill, Complete,
// Pause and Play on it do nothing.
class Tween {
public:
    static constexpr int kInfiniteLoops = TweenCore::kInfiniteLoops;

    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetId(std::string id);
    // The tween ends quietly, never touching it, once this object is destroyed.
    Tween& SetTarget(std::shared_ptr<engine::ObjectAnchor> target);
    Tween& SetTarget(const engine::Object& target) { return SetTarget(target.Anchor()); }
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    // Runs once however the tween ends: completed, killed or target destroyed.
    Tween& OnKill(std::function<void()> fn);

    // Without `complete`, OnComplete does not run.
    void Kill(bool complete = false);
    // Applies the end value, runs OnComplete, then ends.
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const { return core && core->IsActive(); }
    bool IsPlaying() const { return IsActive() && !core->paused; }
    // Seconds played after the delay, over all loops or within the current one.
    float Elapsed(bool includeLoops = true) const;
    // Infinite for endless loops when `includeLoops`.
    float Duration(bool includeLoops = true) const;

protected:
    friend class Sequence;
    std::shared_ptr<TweenCore> core;
};

} // namespace services::tween
