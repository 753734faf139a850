#pragma once

#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace services::realtime {

// A player as the service describes it to a room's clients.
struct PlayerSnapshot {
    int actorNumber = 0;
    std::string nickName;
    std::string userId; // empty unless the room publishes user ids
    Hashtable properties;
};

// Everything a client learns about a room when it gets in.
struct RoomSnapshot {
    std::string name;
    TypedLobby lobby;
    RoomOptions options; // custom properties and the built-in values as they are now
    int masterClientId = 0;
    std::vector<PlayerSnapshot> players;
};

// A networked object as its creator made it; every copy, late ones too, is built from this.
struct Instantiation {
    int viewId = 0;
    int ownerActor = 0; // 0: a room object, controlled by the master client
    int creatorActor = 0;
    std::string templateName;
    engine::Vector3 position;
    engine::Quaternion rotation;
    std::uint8_t group = 0;
    Value::Array data;
};

// One remote call on a networked object's view.
struct RpcCall {
    int viewId = 0;
    int senderActor = 0;
    double sentTime = 0; // network time
    std::string method;
    Value::Array args;
};

enum class MessageKind {
    NameServerReady,   // text: the region to go on to, userId: the id the service gave
    ConnectedToMaster, // text: region
    AppStats,          // actor: players online, code: rooms, number: players in rooms
    Disconnected,      // cause
    JoinedLobby,       // text, number: the lobby's name and type
    LeftLobby,
    RoomList,          // roomList
    Joined,            // room, actor: the local actor, created: made by this request
    JoinFailed,        // failedRequest, code, text
    LeftRoom,
    PlayerEntered,     // player
    PlayerLeft,        // actor
    MasterSwitched,    // actor: the new master client
    RoomProperties,    // actor: the writer, properties: the changes
    PlayerProperties,  // actor, properties: the changes
    PropertiesFailed,  // code, text
    Instantiated,      // instantiation
    Destroyed,         // number: the view id
    Rpc,               // rpc
    Event,             // event
    Refused,           // code, text: a call or event the service did not pass on
    OwnershipRequest,  // number: the view id, actor: who asks
    OwnershipTransferred, // number: the view id, actor: the new owner, code: the previous one
    OwnershipTransferFailed, // number: the view id, actor: who tried
};

// What the request that failed was, so the right callback is told.
enum class JoinRequest { Create, Join, JoinRandom };

/*
  One message on its way to a client. Payloads that several clients receive
  are shared, not copied, and moving a message allocates nothing, so the queue
  and the dispatch stay free of allocation.
*/
struct Message {
    MessageKind kind = MessageKind::AppStats;
    int session = 0;  // the connection it belongs to; older ones are dropped unread
    double due = 0;   // network time from which it may be dispatched
    int actor = 0;
    int code = 0;
    int number = 0;
    bool created = false;
    JoinRequest failedRequest = JoinRequest::Join;
    DisconnectCause cause = DisconnectCause::None;
    std::string text;
    std::string userId;
    std::shared_ptr<const Hashtable> properties;
    std::shared_ptr<const RoomSnapshot> room;
    std::shared_ptr<const PlayerSnapshot> player;
    std::shared_ptr<const std::vector<RoomInfo>> roomList;
    std::shared_ptr<const Instantiation> instantiation;
    std::shared_ptr<const RpcCall> rpc;
    std::shared_ptr<const EventData> event;
};

} // namespace services::realtime
