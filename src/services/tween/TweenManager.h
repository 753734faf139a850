#pragma once

#include "engine/Time.h"
#include "engine/World.h"
#include "services/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace services::tween {

// The running tweens of one client world, advanced in its Update phase by the
// world's own clock. Tweens made while a world is current belong to it.
// A tween made during a tick first advances on the next one; a tween ended during
// a tick is dropped at its close.
class TweenManager {
public:
    using Match = std::function<bool(const TweenCore&)>;

    TweenManager() = default;
    // The world is going away: its tweens end without callbacks.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of `world`, hooked into its frame on first use.
    static TweenManager& Of(engine::World& world);

    void Add(std::shared_ptr<TweenCore> tween);
    // Ends (or completes) the running tweens that match; returns how many.
    int Kill(const Match& match, bool complete);
    bool Any(const Match& match) const;
    int PlayingCount() const;

private:
    void Tick(const engine::Time& time);

    std::vector<std::shared_ptr<TweenCore>> tweens;
    bool hooked = false;
};

} // namespace services::tween
