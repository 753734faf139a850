#pragma once

#include "engine/World.h"

#include <string>

namespace zarn {

// The panel that hosts and joins custom rooms. Only the join by name is here
// yet; until matchmaking exists it keeps the room asked for.
class HostPanel {
public:
    struct Statics {
        std::string requestedRoomName;
    };
    static Statics& S() { return engine::World::Require().Statics<Statics>(); }

    static void JoinCustomRoom(const std::string& roomName) { S().requestedRoomName = roomName; }
    // No hosting panel opens yet, so a failed creation has none to tell.
    static bool IsOpen() { return false; }
    static void ShowHostFailure(const std::string& /*message*/) {}
};

} // namespace zarn
