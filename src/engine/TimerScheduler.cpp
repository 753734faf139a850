/*
 * Holds timers in a list that Run walks, firing those whose due time has come. Cancelling only
 * marks entries dead, so a callback can cancel timers without shifting the list under the walk;
 * Run erases them at the end.
 */
#include "engine/TimerScheduler.h"

#include "engine/Time.h"

#include <algorithm>

namespace engine {

void TimerScheduler::Add(const std::shared_ptr<ObjectAnchor>& owner, const std::string& name, float delay,
                         float rate, std::function<void()> fn) {
    entries.push_back({++lastId, owner, name, time.preciseTime + std::max(0.0f, delay), rate, std::move(fn)});
}

void TimerScheduler::Cancel(const ObjectAnchor* owner, const std::string& name) {
    for (auto& e : entries)
        if (e.owner.get() == owner && e.name == name) e.dead = true;
}

void TimerScheduler::CancelAll(const ObjectAnchor* owner) {
    for (auto& e : entries)
        if (e.owner.get() == owner) e.dead = true;
}

bool TimerScheduler::IsInvoking(const ObjectAnchor* owner, const std::string& name) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return !e.dead && e.owner.get() == owner && e.name == name; });
}

bool TimerScheduler::IsInvoking(const ObjectAnchor* owner) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return !e.dead && e.owner.get() == owner; });
}

void TimerScheduler::Run() {
    constexpr int maxCatchUp = 1000; // a huge frame must not hang the client
    // Timers added by callbacks land past this count and wait for the next Run.
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        for (int n = 0; n < maxCatchUp; ++n) {
            Entry& e = entries[i];
            // Checked before each firing, so a callback that cancels its own timer also ends the
            // catch-up.
            if (e.dead || !IsAlive(e.owner)) { e.dead = true; break; }
            if (time.preciseTime + 1e-9 < e.due) break;
            if (e.rate < 0) e.dead = true;
            else e.due += std::max(e.rate, 1e-4f);
            int id = e.id;
            auto fn = e.fn; // the callback may add timers and move `entries`
            fn();
            if (entries[i].id != id) break;
        }
    }
    std::erase_if(entries, [](const Entry& e) { return e.dead; });
}

} // namespace engine
