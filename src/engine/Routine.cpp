/*
 * Supplies the parts of coroutine routines that need the scheduler, the clocks or the log, and
 * frees the coroutine frames a Routine still owns.
 */
#include "engine/Routine.h"

#include "engine/Debug.h"
#include "engine/RoutineScheduler.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <exception>
#include <stdexcept>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Rethrows the current exception to learn its type. Swallowing it lets the coroutine reach its
    // final suspend as if it had returned.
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

// Starts the child under the parent's owner. Returning false resumes the parent at once; otherwise
// the parent waits until the child's id stops running.
bool Routine::Awaiter::await_suspend(Handle parent) {
    RoutineScheduler& scheduler = World::Require().routines();
    RoutineHandle id = scheduler.Start(parent.promise().owner, child);
    if (!id || !scheduler.IsRunning(id)) return false; // finished at once: go straight on
    parent.promise().wait = {RoutineWait::Kind::Frame, [&scheduler, id] { return !scheduler.IsRunning(id); }};
    return true;
}

// The due time is absolute, fixed when the wait begins.
RoutineWait WaitForSeconds::MakeWait() const {
    const Time& t = Time::Current();
    return {RoutineWait::Kind::Frame, {}, RoutineWait::Clock::Game, t.preciseTime + seconds};
}

RoutineWait WaitForSecondsRealtime::MakeWait() const {
    const Time& t = Time::Current();
    return {RoutineWait::Kind::Frame, {}, RoutineWait::Clock::Real, t.preciseUnscaledTime + seconds};
}

} // namespace engine
