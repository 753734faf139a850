#pragma once

#include "services/realtime/Message.h"
#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <memory>
#include <string>

namespace services::realtime {

class RealtimeClient;

enum class RequestKind {
    ConnectNameServer, // region (empty: the best), userId
    ConnectMaster,     // region, appVersion, userId
    Disconnect,
    JoinLobby,         // lobby
    LeaveLobby,
    CreateRoom,        // roomName, options, lobby, nickName
    JoinRoom,          // roomName, nickName
    JoinOrCreateRoom,  // roomName, options, lobby, nickName
    JoinRandomRoom,    // properties (expected), maxPlayers, mode, lobby, sqlFilter, nickName
    GetRoomList,       // lobby, sqlFilter
    LeaveRoom,
    SetRoomProperties,   // properties, expected
    SetPlayerProperties, // actor, properties, expected
    SetMasterClient,     // actor
    Instantiate,         // instantiation
    Destroy,             // viewId
    Rpc,                 // rpc, target
    RemoveRpcs,          // viewId, method (empty: every buffered call of the view)
    RaiseEvent,          // event, receivers
    RequestOwnership,    // viewId
    TransferOwnership,   // viewId, actor: the new owner
};

// One request from a client, on its way to the service.
struct Request {
    RequestKind kind = RequestKind::Disconnect;
    RealtimeClient* from = nullptr;
    int session = 0;
    double due = 0; // network time at which the service handles it
    std::string region;
    std::string appVersion;
    std::string userId;
    std::string nickName;
    std::string roomName;
    std::string sqlFilter;
    TypedLobby lobby;
    RoomOptions options;
    Hashtable properties;
    Hashtable expected;
    int actor = 0;
    int maxPlayers = 0;
    MatchmakingMode mode = MatchmakingMode::FillRoom;
    int viewId = 0;
    std::string method;
    RpcTarget target = RpcTarget::All;
    // Shared with the sender's own copy; the service checks the sender's actor against them.
    std::shared_ptr<const Instantiation> instantiation;
    std::shared_ptr<const RpcCall> rpc;
    std::shared_ptr<const EventData> event;
    ReceiverGroup receivers = ReceiverGroup::Others;
    bool becomeInactive = false; // a leave that keeps the player's seat for the room's player time to live
};

} // namespace services::realtime
