#pragma once

#include "services/realtime/Player.h"
#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <map>
#include <string>
#include <vector>

namespace services::realtime {

class RealtimeClient;
struct RoomSnapshot;

/*
  The room the client is in, as this client sees it. It changes only when the
  client dispatches the service's messages, so a paused message queue holds it
  still; the setters send a request and the change shows when it is echoed.
*/
class Room {
public:
    Room(RealtimeClient& client, const RoomSnapshot& snapshot, int localActor, const std::string& localUserId);

    const std::string& Name() const { return name; }
    const TypedLobby& Lobby() const { return lobby; }
    int PlayerCount() const { return static_cast<int>(players.size()); }
    int MaxPlayers() const { return maxPlayers; } // 0: no limit
    bool IsOpen() const { return isOpen; }
    bool IsVisible() const { return isVisible; }
    bool PublishUserId() const { return publishUserId; }
    bool BroadcastPropsChangeToAll() const { return broadcastPropsChangeToAll; }
    int PlayerTtl() const { return playerTtl; }
    int EmptyRoomTtl() const { return emptyRoomTtl; }
    const Hashtable& CustomProperties() const { return customProperties; }
    const std::vector<std::string>& PropertiesListedInLobby() const { return listedInLobby; }

    // By actor number, in that order.
    const std::map<int, Player>& Players() const { return players; }
    Player* GetPlayer(int actorNumber);
    const Player* GetPlayer(int actorNumber) const;
    int MasterClientId() const { return masterClientId; }

    // Same rules as Player::SetCustomProperties.
    bool SetCustomProperties(const Hashtable& properties, const Hashtable& expected = {});
    bool SetIsOpen(bool open);
    bool SetIsVisible(bool visible);
    bool SetMaxPlayers(int max);

private:
    friend class RealtimeClient;

    // Merges changes; the built-in keys set open, visible and the player limit.
    void Apply(const Hashtable& changes);
    Player& AddPlayer(const PlayerSnapshot& snapshot, bool isLocal);

    RealtimeClient* client;
    std::string name;
    TypedLobby lobby;
    int maxPlayers;
    bool isOpen;
    bool isVisible;
    bool publishUserId;
    bool broadcastPropsChangeToAll;
    int playerTtl;
    int emptyRoomTtl;
    Hashtable customProperties;
    std::vector<std::string> listedInLobby;
    std::map<int, Player> players;
    int masterClientId;
};

} // namespace services::realtime
