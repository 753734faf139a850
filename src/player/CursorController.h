#pragma once

#include "engine/World.h"

namespace zarn {

// Cursor lock. Until key bindings and the pointer lock are built it only keeps
// the asked state, which the overlay and the ads read back.
class CursorController {
public:
    struct State {
        bool locked = false;
        int escapes = 0;
    };
    static State& state() { return engine::World::Require().Statics<State>(); }

    static void LockCursor(bool lock) { state().locked = lock; }
    static void StaticOnEscape() { state().escapes++; }
};

} // namespace zarn
