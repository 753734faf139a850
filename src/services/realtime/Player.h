#pragma once

#include "services/realtime/Value.h"

#include <string>

namespace services::realtime {

class RealtimeClient;
struct PlayerSnapshot;

/*
  A player in the room, as one client sees it: its actor number (1, 2, ... in
  the order players got in, never reused in a room), nickname, user id (empty
  unless the room publishes them; always known for the local player) and custom
  properties.
  Rule: a player object lives as long as the player is in the room; keep the
  actor number, not the object, across frames.
*/
class Player {
public:
    Player(RealtimeClient& client, const PlayerSnapshot& snapshot, bool isLocal);

    int ActorNumber() const { return actorNumber; }
    const std::string& NickName() const { return nickName; }
    const std::string& UserId() const { return userId; }
    bool IsLocal() const { return isLocal; }
    bool IsMasterClient() const;
    const Hashtable& CustomProperties() const { return customProperties; }

    // Sent to the room; the change shows here when the service echoes it. With
    // `expected`, the service applies it only while every expected value is
    // still the current one (a null expects the key to be absent).
    bool SetCustomProperties(const Hashtable& properties, const Hashtable& expected = {});

private:
    friend class RealtimeClient;
    friend class Room;

    // Merges echoed changes; the built-in nickname key renames the player.
    void Apply(const Hashtable& changes);
    void SetUserId(std::string id) { userId = std::move(id); }

    RealtimeClient* client;
    int actorNumber;
    std::string nickName;
    std::string userId;
    bool isLocal;
    Hashtable customProperties;
};

} // namespace services::realtime
