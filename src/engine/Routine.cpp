#include "engine/Routine.h"

#include "engine/Debug.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <exception>
#include <stdexcept>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine stopped by an error: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine stopped by an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    RoutineScheduler& scheduler = World::Require().routines();
    RoutineHandle id = scheduler.Start(parent.promise().owner, child);
    if (!id || !scheduler.IsRunning(id)) return false; // finished at once: go straight on
    parent.promise().wait = {RoutineWait::Kind::Frame, [&scheduler, id] { return !scheduler.IsRunning(id); }};
    return true;
}

RoutineWait WaitForSeconds::MakeWait() const {
    const Time& t = Time::Current();
    double due = t.preciseTime + seconds;
    return {RoutineWait::Kind::Frame, [&t, due] { return t.preciseTime >= due - 1e-9; }};
}

RoutineWait WaitForSecondsRealtime::MakeWait() const {
    const Time& t = Time::Current();
    double due = t.preciseUnscaledTime + seconds;
    return {RoutineWait::Kind::Frame, [&t, due] { return t.preciseUnscaledTime >= due - 1e-9; }};
}

} // namespace engine
