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

    // Every client of the room sees the player without a team.
    static void LeaveTeam() { Client().Teams().LeaveCurrentTeam(); }
    static void LeaveRoom(bool becomeInactive = false) { Client().LeaveRoom(becomeInactive); }

private:
    static services::realtime::RealtimeClient& Client() { return services::realtime::RealtimeClient::Current(); }
};

} // namespace zarn
