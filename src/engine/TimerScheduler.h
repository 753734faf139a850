#pragma once

#include "engine/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Time;

// Named timers of components on game time: once after a delay, or repeated.
class TimerScheduler {
public:
    explicit TimerScheduler(const Time& time) : time(time) {}
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    // rate < 0 means once.
    void Add(const std::shared_ptr<ObjectAnchor>& owner, const std::string& name, float delay, float rate,
             std::function<void()> fn);
    void Cancel(const ObjectAnchor* owner, const std::string& name);
    void CancelAll(const ObjectAnchor* owner);
    bool IsInvoking(const ObjectAnchor* owner, const std::string& name) const;
    bool IsInvoking(const ObjectAnchor* owner) const;

    // Fires what is due; a repeated timer fires once for each period that passed.
    void Run();

private:
    struct Entry {
        int id;
        std::shared_ptr<ObjectAnchor> owner;
        std::string name;
        double due;
        float rate;
        std::function<void()> fn;
        bool dead = false;
    };
    const Time& time;
    std::vector<Entry> entries;
    int lastId = 0;
};

} // namespace engine
