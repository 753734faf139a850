#pragma once

#include "engine/Routine.h"

#include <vector>

namespace engine {

class Time;

// The running routines of one world, resumed in the order they were started.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait; returns 0 when it has already finished.
    RoutineHandle Start(const std::shared_ptr<ObjectAnchor>& owner, Routine::Handle h);
    void Stop(RoutineHandle id);
    void StopAllOf(const ObjectAnchor* owner);
    void StopAll();
    bool IsRunning(RoutineHandle id) const;
    int RunningCount() const;

    // Resumes every routine whose wait of this kind is over.
    void Resume(RoutineWait::Kind kind);

private:
    struct Slot {
        int id;
        std::shared_ptr<ObjectAnchor> owner;
        Routine::Handle handle;
        int suspendedFrame;
        bool dead = false;
        // What the routine waits for, copied from its frame after each resume so
        // that waiting routines are passed over without touching their frames.
        RoutineWait::Kind kind = RoutineWait::Kind::Frame;
        RoutineWait::Clock clock = RoutineWait::Clock::None;
        bool hasReady = false;
        double due = 0;
        float summed = 0;
    };
    bool Step(Slot& slot); // resumes once; false when the routine is finished
    Slot* Find(int id);
    const Slot* Find(int id) const;
    void Kill(size_t index);
    void Compact();

    const Time& time;
    std::vector<Slot> slots;
    int lastId = 0;
    int running = 0;            // id of the routine being resumed
    bool stopRunning = false;   // it asked to be stopped while it ran
    int resumeDepth = 0;
};

} // namespace engine
