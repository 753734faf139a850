#pragma once

#include "engine/World.h"

#include <string>

namespace zarn {

// The panel that hosts and joins custom rooms. Only the join by name is here
// yet: the one way into a room by its name, from the join field, a friend's
// invite, the idle kick's join back and a party's redirect.
class HostPanel {
public:
    struct Statics {
        int connectedToMasterId = 0; // the pending continuation after a region switch
        std::string requestedRoomName; // the last name asked for
    };
    static Statics& S() { return engine::World::Require().Statics<Statics>(); }

    // Joins `roomNameToJoin`, whose last character is its region digit; switches
    // region or leaves the current room first when needed.
    static void JoinCustomRoom(const std::string& roomNameToJoin);
    // The join that waited for the region switch.
    static void OnConnectedToMasterServer(const std::string& regionToken);
    // No hosting panel opens yet, so a failed creation has none to tell.
    static bool IsOpen() { return false; }
    static void ShowHostFailure(const std::string& /*message*/) {}
};

} // namespace zarn
