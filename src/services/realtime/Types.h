#pragma once

#include "services/realtime/Value.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace services::realtime {

// Where a client is on its way from the name server to a game server and back.
enum class ClientState {
    Disconnected,
    ConnectingToNameServer,
    ConnectedToNameServer,
    ConnectingToMasterServer,
    ConnectedToMasterServer, // ready: matchmaking and lobbies, in a lobby or not
    Joining,
    Joined,                  // in a room on a game server
    Leaving,
    Disconnecting,
};

enum class DisconnectCause {
    None,
    ExceptionOnConnect,
    DnsExceptionOnConnect,
    ServerAddressInvalid,
    Exception,
    ServerTimeout,
    ClientTimeout,
    DisconnectByServerLogic,
    DisconnectByServerReasonUnknown,
    InvalidAuthentication,
    CustomAuthenticationFailed,
    AuthenticationTicketExpired,
    MaxCcuReached,           // the concurrent-user limit of the app is reached
    InvalidRegion,
    OperationNotAllowedInCurrentState,
    DisconnectByClientLogic,
    DisconnectByOperationLimit,
    DisconnectByDisconnectMessage,
    ApplicationQuit,
};

const char* ToString(ClientState state);
const char* ToString(DisconnectCause cause);

enum class MatchmakingMode {
    FillRoom = 0,       // the fullest room first, the oldest among equals
    SerialMatching = 1, // rooms in turn, so they fill evenly
    RandomMatching = 2,
};

enum class LobbyType { Default = 0, SqlLobby = 2 };

// A lobby by name and type; the default lobby has no name.
struct TypedLobby {
    std::string name;
    LobbyType type = LobbyType::Default;

    bool IsDefault() const { return name.empty() && type == LobbyType::Default; }
    bool operator==(const TypedLobby&) const = default;
};

// The answers the service gives to a failed request.
namespace ErrorCode {
inline constexpr int Ok = 0;
inline constexpr int OperationNotAllowedInCurrentState = -3;
inline constexpr int InvalidOperation = -2;
inline constexpr int InternalServerError = -1;
inline constexpr int GameIdAlreadyExists = 32766;
inline constexpr int GameFull = 32765;
inline constexpr int GameClosed = 32764;
inline constexpr int NoRandomMatchFound = 32760;
inline constexpr int GameDoesNotExist = 32758;
} // namespace ErrorCode

// Who runs a remote call. "All" runs on the sender during the call itself;
// "ViaServer" runs on the sender when the service echoes it, in the service's
// order; "Buffered" is kept by the room for players who join later.
enum class RpcTarget {
    All = 0,
    Others = 1,
    MasterClient = 2,
    AllBuffered = 3,
    OthersBuffered = 4,
    AllViaServer = 5,
    AllBufferedViaServer = 6,
};

const char* ToString(RpcTarget target);

// Who gets a raised event. With All the sender gets its own event back from
// the service, in the order every other member gets it.
enum class ReceiverGroup { Others = 0, All = 1 };

struct RaiseEventOptions {
    ReceiverGroup receivers = ReceiverGroup::Others;
};

// A raised event as its receivers get it; the service stamps the sender's
// actor number and the network time it relayed the event at.
struct EventData {
    std::uint8_t code = 0;
    int sender = 0;
    double sentServerTime = 0;
    Value content;
};

// A networked object's view id is its owner's actor number times this plus its
// number among the owner's objects (1 to 999); room objects have owner 0.
inline constexpr int kViewIdsPerActor = 1000;

// Built-in room keys, as they appear in a room's changed properties.
namespace RoomKey {
inline constexpr std::uint8_t MaxPlayers = 255;    // int
inline constexpr std::uint8_t IsOpen = 253;        // bool
inline constexpr std::uint8_t IsVisible = 254;     // bool
inline constexpr std::uint8_t MaxPlayersInt = 243; // int, sent beside MaxPlayers
} // namespace RoomKey

// Built-in player keys.
namespace PlayerKey {
inline constexpr std::uint8_t NickName = 255; // text
} // namespace PlayerKey

// How a new room is made.
struct RoomOptions {
    int maxPlayers = 0; // 0: no limit
    bool isVisible = true;
    bool isOpen = true;
    Hashtable customRoomProperties;
    // Keys of customRoomProperties that room lists show and matchmaking filters on.
    std::vector<std::string> customRoomPropertiesForLobby;
    bool publishUserId = false;
    // On: every change comes back to the writer too, and shows locally only then.
    // Off: the writer's room changes at once and only the others are told.
    bool broadcastPropsChangeToAll = true;
    int playerTtl = 0;    // milliseconds a player who leaves as inactive keeps its seat
    int emptyRoomTtl = 0; // milliseconds an empty room stays joinable by name
};

// A room as a lobby lists it.
struct RoomInfo {
    static constexpr const char* FAKE_ROOM_NAME = "Fake_Room_Id_Unique";

    RoomInfo() = default;
    // A room the browser shows that no service lists; with `fake` false, an empty description.
    RoomInfo(bool fake, Hashtable properties, int fakePlayerCount, int fakeMaxPlayers) : isFake(fake) {
        if (!fake) return;
        name = FAKE_ROOM_NAME;
        customProperties = std::move(properties);
        playerCount = fakePlayerCount;
        maxPlayers = fakeMaxPlayers;
    }

    bool isFake = false;
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    Hashtable customProperties; // only the keys listed for the lobby
    bool removedFromList = false;
};

} // namespace services::realtime
