/*
 * Keeps the list of a world's tweens and advances it once per Update. Ticks and kills walk a copy
 * of the list, since callbacks may add tweens and reallocate the vector. Entries that ended or
 * were nested stay listed until a tick closes, so the queries filter them out through Running.
 */
#include "services/tween/TweenManager.h"

#include <algorithm>
#include <utility>

namespace services::tween {

namespace {

bool Running(const TweenCore& t) { return t.IsActive() && !t.IsNested(); }

} // namespace

TweenManager::~TweenManager() {
    for (auto& t : tweens) t->End(true);
}

TweenManager& TweenManager::Of(engine::World& world) {
    auto& manager = world.Statics<TweenManager>();
    // The hook holds references and is added once; a second one would advance every tween twice a
    // frame.
    if (!manager.hooked) {
        manager.hooked = true;
        world.AddHook(engine::World::Phase::Update, [&world, &manager] { manager.Tick(world.time()); });
    }
    return manager;
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) { tweens.push_back(std::move(tween)); }

void TweenManager::Tick(const engine::Time& time) {
    // A snapshot: callbacks add and end tweens while we walk it.
    auto frame = tweens;
    for (auto& t : frame) t->Advance(t->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
    std::erase_if(tweens, [](const std::shared_ptr<TweenCore>& t) { return !Running(*t); });
}

int TweenManager::Kill(const Match& match, bool complete) {
    int killed = 0;
    auto all = tweens;
    for (auto& t : all) {
        // Checked per tween, as a callback run earlier in this loop may have ended or nested it.
        if (!Running(*t) || !match(*t)) continue;
        ++killed;
        if (complete) t->Complete();
        else t->End(false);
    }
    return killed;
}

bool TweenManager::Any(const Match& match) const {
    return std::any_of(tweens.begin(), tweens.end(),
                       [&](const std::shared_ptr<TweenCore>& t) { return Running(*t) && match(*t); });
}

int TweenManager::PlayingCount() const {
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const std::shared_ptr<TweenCore>& t) {
        return Running(*t) && !t->paused;
    }));
}

} // namespace services::tween
