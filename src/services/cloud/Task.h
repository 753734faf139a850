#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services::cloud {

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

/*
  A database or sign-in request in flight. The database completes it on the
  main thread, at the Dispatch phase of its world's frame; the game either
  polls IsCompleted once a frame or adds a continuation. Copies share one state.
*/
template <class T>
class Task {
public:
    using Continuation = std::function<void(const Task&)>;

    Task() : state(std::make_shared<State>()) {}

    bool IsCompleted() const { return state->status != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return state->status == TaskStatus::Succeeded; }
    bool IsFaulted() const { return state->status == TaskStatus::Faulted; }
    bool IsCanceled() const { return state->status == TaskStatus::Canceled; }
    // Only meaningful once the task succeeded.
    const T& Result() const { return state->result; }
    // The error message of a faulted task.
    const std::string& Exception() const { return state->error; }

    // Runs on completion, on the main thread; at once when already complete.
    void ContinueWithOnMainThread(Continuation then) const {
        if (IsCompleted()) then(*this);
        else state->continuations.push_back(std::move(then));
    }

    // For the database.
    void Succeed(T result) const {
        state->result = std::move(result);
        Finish(TaskStatus::Succeeded);
    }
    void Fail(std::string error) const {
        state->error = std::move(error);
        Finish(TaskStatus::Faulted);
    }
    void Cancel() const { Finish(TaskStatus::Canceled); }

private:
    struct State {
        TaskStatus status = TaskStatus::Running;
        T result{};
        std::string error;
        std::vector<Continuation> continuations;
    };
    void Finish(TaskStatus status) const {
        if (IsCompleted()) return;
        state->status = status;
        auto continuations = std::move(state->continuations);
        state->continuations.clear();
        for (auto& then : continuations) then(*this);
    }

    std::shared_ptr<State> state;
};

} // namespace services::cloud
