#pragma once

#include "engine/World.h"

namespace zarn {

// The end-of-match panel. No match scene carries one yet, so nobody finds it.
class GameEndedPanel {
public:
    static GameEndedPanel* Instance() { return nullptr; }

    // Shows the room's next-match votes.
    void UpdateMapVotes() {}
};

} // namespace zarn
