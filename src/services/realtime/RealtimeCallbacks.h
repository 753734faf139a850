#pragma once

#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <string>
#include <vector>

namespace services::realtime {

class NetworkView;
class Player;
class RealtimeClient;

/*
  What a client tells the game, one virtual per callback with nothing done by
  default: a game class overrides the ones it needs and registers with
  RealtimeClient::AddCallbackTarget. All of them run at the world's Dispatch
  phase, in the order the messages came.
  Rule: a target registered with a client is removed from it when destroyed,
  so a game object may go without unregistering first.
*/
class RealtimeCallbacks {
public:
    RealtimeCallbacks() = default;
    RealtimeCallbacks(const RealtimeCallbacks&) = delete;
    RealtimeCallbacks& operator=(const RealtimeCallbacks&) = delete;
    virtual ~RealtimeCallbacks();

    // Connection
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause) {}

    // Lobby
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    // The first list after joining a lobby holds every listed room; later ones
    // hold only rooms that changed, with removedFromList set for rooms gone.
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}

    // Matchmaking
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}

    // In the room. A player who left is passed once more, then gone.
    virtual void OnPlayerEnteredRoom(Player&) {}
    virtual void OnPlayerLeftRoom(Player&) {}
    virtual void OnMasterClientSwitched(Player&) {}
    virtual void OnRoomPropertiesUpdate(const Hashtable& /*changed*/) {}
    // The same change with the player who wrote it, once every target has had
    // OnRoomPropertiesUpdate; null when the writer is no longer in the room.
    virtual void OnRoomPropertiesUpdateFrom(const Hashtable& /*changed*/, Player* /*sender*/) {}
    virtual void OnPlayerPropertiesUpdate(Player&, const Hashtable& /*changed*/) {}
    // A conditional update found other values, or an update was refused.
    virtual void OnPropertiesUpdateFailed(int /*code*/, const std::string& /*message*/) {}

    // Ownership of a view. The controller of the view (its owner, the master client
    // for a room object) is asked and decides with NetworkView::TransferOwnership;
    // every client hears of a transfer, only the one that tried hears of a refusal.
    virtual void OnOwnershipRequest(NetworkView&, Player& /*requester*/) {}
    virtual void OnOwnershipTransfered(NetworkView&, Player* /*previousOwner*/) {}
    virtual void OnOwnershipTransferFailed(NetworkView&, Player* /*sender*/) {}

    // A raised event of another client, or the own one raised to all.
    virtual void OnEvent(const EventData&) {}

private:
    friend class RealtimeClient;
    std::vector<RealtimeClient*> registeredWith;
};

} // namespace services::realtime
