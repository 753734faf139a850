#pragma once

#include "engine/Event.h"

namespace engine {

enum class CursorLockMode : int { None = 0, Locked = 1, Confined = 2 };

// The mouse cursor of the current client: whether it is locked to the view and
// shown. The lock can end without the game asking (a browser drops its pointer
// lock on Escape or when the page loses focus); lockLost tells the game so.
class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool value);
    // Raised after the lock was lost, with the lock state already None.
    static Event<>& lockLost();

    // The host took the lock away: the cursor is free and shown again. Nothing
    // happens when the cursor was not locked.
    static void SimulateLockLost();

private:
    static Cursor& Current();

    CursorLockMode mode = CursorLockMode::None;
    bool isVisible = true;
    Event<> lostEvent;
};

} // namespace engine
