#pragma once

#include "engine/Object.h"

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

// When a suspended routine may go on: on a later frame after the frame's
// updates (once `ready` holds, if set), or at the end of the current frame.
struct RoutineWait {
    enum class Kind { Frame, EndOfFrame };
    // A wait for a moment of one of the clocks, which the scheduler checks itself.
    // Summed: frame times added up as a routine counting them would, until they reach `due`.
    enum class Clock { None, Game, Real, Summed };
    Kind kind = Kind::Frame;
    std::function<bool()> ready;
    Clock clock = Clock::None;
    double due = 0;
};

// A routine that waits across frames, written as a C++20 coroutine:
//   Routine IenuBlink() { co_await WaitForSeconds{0.5f}; ... }
// It runs when started with MonoBehaviour::StartCoroutine, up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::shared_ptr<ObjectAnchor> owner;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() { Handle h = handle; handle = {}; return h; }

    // Awaiting a routine runs it as a child and goes on once it has finished.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    Handle handle;
};

// Identifies a started routine for StopCoroutine; 0 is none.
struct RoutineHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

template <class Derived>
struct RoutineAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = static_cast<Derived*>(this)->MakeWait(); }
    void await_resume() const noexcept {}
};

// Goes on once this many seconds of game time (scaled) have passed.
struct WaitForSeconds : RoutineAwaitable<WaitForSeconds> {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    RoutineWait MakeWait() const;
};

// Goes on once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime : RoutineAwaitable<WaitForSecondsRealtime> {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    RoutineWait MakeWait() const;
};

// Goes on in the first frame in which the frame times since the wait, added up
// one by one in single precision, reach `seconds`: a loop of NextFrame waits
// counting deltaTime, without resuming the routine every frame.
struct WaitForSummedFrameTimes : RoutineAwaitable<WaitForSummedFrameTimes> {
    float seconds;
    explicit WaitForSummedFrameTimes(float s) : seconds(s) {}
    RoutineWait MakeWait() const { return {RoutineWait::Kind::Frame, {}, RoutineWait::Clock::Summed, seconds}; }
};

// Goes on in the first frame after `pred` becomes true (checked once a frame).
struct WaitUntil : RoutineAwaitable<WaitUntil> {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    RoutineWait MakeWait() const { return {RoutineWait::Kind::Frame, pred}; }
};

struct WaitWhile : RoutineAwaitable<WaitWhile> {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    RoutineWait MakeWait() const {
        return {RoutineWait::Kind::Frame, [p = pred] { return !p(); }};
    }
};

// Goes on in the next frame.
struct NextFrame : RoutineAwaitable<NextFrame> {
    RoutineWait MakeWait() const { return {}; }
};

// Goes on at the end of this frame, after the late updates.
struct WaitForEndOfFrame : RoutineAwaitable<WaitForEndOfFrame> {
    RoutineWait MakeWait() const { return {RoutineWait::Kind::EndOfFrame, {}}; }
};

} // namespace engine
