#pragma once

#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"

#include <string>

namespace zarn {

// The room this client is in, as the player's own code asks about it.
class CurrentRoom {
public:
    static bool InRoom() { return Client().InRoom(); }
    static std::string Name() { return InRoom() ? Client().CurrentRoom()->Name() : std::string(); }
    static bool CurrentRoomIsParty() { return NetworkManager::CurrentRoomIsParty(); }

    // Leaves nothing: a team is a player property of the room and goes with it.
    static void LeaveTeam() {}
    static void LeaveRoom() { Client().LeaveRoom(); }

private:
    static services::realtime::RealtimeClient& Client() { return services::realtime::RealtimeClient::Current(); }
};

} // namespace zarn
