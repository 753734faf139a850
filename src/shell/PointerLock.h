#pragma once

#include "engine/Event.h"
#include "engine/World.h"

#include <functional>

namespace zarn {

/*
  The pointer lock, which is also the game's pause switch: losing the lock
  pauses the player's input (OnLostLock), taking it back resumes it (OnLock).
  Touch devices run the same events without any pointer. Menus, dialogs and
  ads lock and free it with no scene component present; the match's cursor
  component adds only the lock allowance timer, which a pointer lock restarts.
  Rule: a lock asked for within 1.5 s of the last one (canLock false) still
  locks and only warns; a soft show on a computer makes the next pause request
  a no-op, since the page reports the lock it loses then as if the player had
  paused. A pause key pressed by the player always pauses.
*/
class PointerLock {
public:
    struct State {
        // The asked lock; on touch devices it is the only lock there is.
        bool locked = false;
        bool canLock = false;
        bool surpressNextEvent = false;
        engine::Event<> OnLostLock;
        engine::Event<> OnLock;
        // Restarts the cursor component's allowance timer; empty until one starts.
        std::function<void()> restartAllowanceTimer;
    };
    static State& state() { return engine::World::CurrentStatics<State>(); }

    static bool& canLock() { return state().canLock; }
    static bool& surpressNextEvent() { return state().surpressNextEvent; }
    static engine::Event<>& OnLostLock() { return state().OnLostLock; }
    static engine::Event<>& OnLock() { return state().OnLock; }

    static bool isCursorLocked();
    static void LockCursor(bool isLocked);
    // A pause request.
    static void StaticOnEscape();
    // The player pressed a pause key: pauses even while a soft show's report is awaited.
    static void OnPausePressed();
    // Shows or hides the pointer without pausing or resuming anything.
    static bool SoftShowCurosr(bool show);

private:
    static void AskPageToLock();
};

} // namespace zarn
