#pragma once

#include "engine/World.h"

#include <string>

namespace zarn {

// The match room this client is in, as far as the player's own code needs it.
// The rooms work backs it with the realtime client; until then it holds what
// it was told.
class CurrentRoom {
public:
    struct State {
        bool inRoom = false;
        std::string name;
        bool isParty = false;
    };
    static State& state() { return engine::World::Require().Statics<State>(); }

    static bool InRoom() { return state().inRoom; }
    static const std::string& Name() { return state().name; }
    static bool CurrentRoomIsParty() { return state().isParty; }

    // Teams come with the rooms work.
    static void LeaveTeam() {}
    // Left as an inactive player, so the room keeps the seat for a rejoin.
    static void LeaveRoom() { state().inRoom = false; }
};

} // namespace zarn
