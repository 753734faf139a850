#pragma once

#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "services/realtime/MessageQueue.h"
#include "services/realtime/PlayerTeams.h"
#include "services/realtime/Request.h"
#include "services/realtime/Room.h"
#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class World;
}

namespace services::realtime {

class Backend;
class NetworkView;
class Player;
class RealtimeCallbacks;

/*
  One world's connection to the rooms service, as the game calls it: connect to a
  region's master server, matchmake, play in a room, leave. Reach it with
  Current() or Of(world); a Backend must serve it (Backend::Attach) before it can
  connect, except in offline mode, where it plays alone in a local room.
  Rule: every request answers at once only whether it was sent (false when the
  client's state does not allow it); what the service replies goes into the
  message queue and reaches the callbacks at the world's Dispatch phase, once
  per frame, in the order it came. While the queue is paused nothing is
  dispatched and nothing is lost.
  Networked objects and remote calls travel on the same queue, so they keep
  their order with property changes, joins and leaves. A player's objects go
  with it when it leaves the room; leaving the room removes every networked
  object from this client.
*/
class RealtimeClient {
public:
    RealtimeClient();
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient&) = delete;
    RealtimeClient& operator=(const RealtimeClient&) = delete;

    static RealtimeClient& Current();
    // The client of `world`, hooked into its frame on first use.
    static RealtimeClient& Of(engine::World& world);

    // A target added or removed during a dispatch takes part from the next callback on.
    void AddCallbackTarget(RealtimeCallbacks& target);
    void RemoveCallbackTarget(RealtimeCallbacks& target);

    // Connection. An empty region lets the name server pick the best one; a fixed
    // region ("eu", "asia", "us", "sa") goes straight on to that region's master.
    bool ConnectUsingSettings(const std::string& region, const std::string& appVersion);
    // Back to the master server of the last connection, past the name server.
    bool ReconnectToMaster();
    // Leaves the room first (OnLeftRoom), then OnDisconnected(DisconnectByClientLogic).
    bool Disconnect();
    // Only while disconnected; turning it off disconnects.
    bool SetOfflineMode(bool offline);
    bool OfflineMode() const { return offlineMode; }

    ClientState State() const { return state; }
    bool IsConnected() const { return state != ClientState::Disconnected; }
    bool IsConnectedAndReady() const {
        return state == ClientState::ConnectedToMasterServer || state == ClientState::Joined;
    }
    const std::string& CloudRegion() const { return region; }
    const std::string& AppVersion() const { return appVersion; }
    // Players and rooms of this region and app version, as the master last counted them.
    int CountOfPlayers() const { return countOfPlayers; }
    int CountOfRooms() const { return countOfRooms; }
    int CountOfPlayersInRooms() const { return countOfPlayersInRooms; }
    // Milliseconds to the service and back.
    int RoundTripTime() const;
    // Network time in seconds, the same for every client of the backend.
    double Time();

    const std::string& NickName() const { return nickName; }
    // Sent with the next join; in a room, sent to it at once.
    void SetNickName(std::string name);
    // The service makes one up when none is set before connecting.
    const std::string& UserId() const { return userId; }
    bool SetUserId(std::string id);

    // Lobbies.
    bool JoinLobby(const TypedLobby& lobby = {});
    bool LeaveLobby();
    bool InLobby() const { return inLobby; }
    // Asks an SQL lobby for its visible rooms (full and closed ones too) whose listed
    // properties match the filter; the answer is one OnRoomListUpdate, in the order
    // the rooms were made. Needs no lobby joined. A filter that does not parse is
    // not sent: false, with the reason in `error` when given.
    bool GetCustomRoomList(const TypedLobby& sqlLobby, const std::string& sqlFilter, std::string* error = nullptr);
    const TypedLobby& CurrentLobby() const { return lobby; }

    // Matchmaking; the lobby argument names where rooms are looked for or made.
    // Join random never picks a full, closed or invisible room. In an SQL lobby a
    // non-empty filter must match the room's listed properties as well.
    bool JoinRandomRoom(const Hashtable& expectedProperties = {}, int expectedMaxPlayers = 0,
                        MatchmakingMode mode = MatchmakingMode::FillRoom, const TypedLobby& lobby = {},
                        const std::string& sqlFilter = {});
    bool JoinRoom(const std::string& name);
    // An empty name lets the service make one up.
    bool CreateRoom(const std::string& name, const RoomOptions& options = {}, const TypedLobby& lobby = {});
    bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options = {}, const TypedLobby& lobby = {});
    // As inactive, the room keeps the player's seat (actor number and properties)
    // for its player time to live: joining it again by name within that time
    // takes the seat back. The others see the player leave either way.
    bool LeaveRoom(bool becomeInactive = false);

    bool InRoom() const { return room.has_value(); }
    Room* CurrentRoom() { return room ? &*room : nullptr; }
    const Room* CurrentRoom() const { return room ? &*room : nullptr; }
    Player* LocalPlayer() { return room ? room->GetPlayer(localActor) : nullptr; }
    Player* MasterClient() { return room ? room->GetPlayer(room->MasterClientId()) : nullptr; }
    bool IsMasterClient() const { return room && room->MasterClientId() == localActor; }
    // Only the master client hands the role on.
    bool SetMasterClient(const Player& player);

    // A paused application (in the background and not running there; phones
    // always pause) dispatches nothing. The connection stays up for this many
    // seconds of it; longer, and the service times the client out, which it
    // hears of once it runs again.
    void SetKeepAliveInBackground(double seconds) { keepAliveInBackground = seconds; }
    double KeepAliveInBackground() const { return keepAliveInBackground; }

    void SetIsMessageQueueRunning(bool running) { queueRunning = running; }
    bool IsMessageQueueRunning() const { return queueRunning; }

    // Networked objects. Instantiate builds the template by name in this world at
    // once, with a view owned by the local player, and on every other client of
    // the room (late joiners too) through their own registries. Returns nullptr,
    // sending nothing, outside a room or for a template this client lacks.
    engine::GameObject* Instantiate(const std::string& templateName, engine::Vector3 position,
                                    engine::Quaternion rotation, std::uint8_t group = 0, Value::Array data = {});
    // An object of the room, controlled by whoever is the master client; only the master makes one.
    engine::GameObject* InstantiateRoomObject(const std::string& templateName, engine::Vector3 position,
                                              engine::Quaternion rotation, std::uint8_t group = 0,
                                              Value::Array data = {});
    // Removes the object on every client and drops its buffered calls. Only its
    // owner may (the master client for room objects); a refusal is logged.
    bool Destroy(NetworkView& view);
    bool Destroy(engine::GameObject& object);
    // Drops buffered calls of the view from the room, all of them or those of one
    // method; for its owner or the master client.
    bool RemoveRPCs(NetworkView& view);
    bool RemoveBufferedRPCs(NetworkView& view, const std::string& methodName);
    // The view with this id in the current room; nullptr when there is none.
    NetworkView* FindView(int viewId) const;
    // The views this client built, in the order their objects were made, until
    // their objects are destroyed: one the room already took away is still
    // listed while its object waits for the end of the frame.
    const std::vector<engine::Ref<NetworkView>>& Views() const { return builtViews; }

    // The room's teams, kept in the players' properties.
    PlayerTeams& Teams() { return teams; }
    const PlayerTeams& Teams() const { return teams; }

    // Sends an event with its code and content to the room's other players;
    // false outside a room. Events keep their order with everything else on the queue.
    bool RaiseEvent(std::uint8_t code, Value content, const RaiseEventOptions& options = {});

private:
    friend class Backend;
    friend class NetworkView;
    friend class Player;
    friend class PlayerTeams;
    friend class Room;
    friend class RealtimeCallbacks;

    Backend* Server() const;
    bool Send(Request&& request);
    bool SendJoin(Request&& request);
    bool SendRoomProperties(const Hashtable& properties, const Hashtable& expected);
    bool SendPlayerProperties(int actorNumber, const Hashtable& properties, const Hashtable& expected);
    void ConnectToMaster(const std::string& masterRegion);

    engine::GameObject* Spawn(const std::string& templateName, engine::Vector3 position, engine::Quaternion rotation,
                              std::uint8_t group, Value::Array data, bool roomObject);
    int NextViewId(int owner, int& lastNumber);
    NetworkView* Build(const std::shared_ptr<const Instantiation>& made);
    void DestroyLocally(NetworkView& view);
    void DestroyViewsOf(int actorNumber);
    void DestroyAllViews();
    void ForgetView(const NetworkView& view);
    void DropView(const NetworkView& view); // its object is being destroyed
    bool SendRpc(NetworkView& view, const std::string& method, RpcTarget target, Value::Array args);
    bool SendRemoveRpcs(NetworkView& view, const std::string& method);
    bool SendOwnership(NetworkView& view, RequestKind kind, int actorNumber);
    void HandleOwnership(const Message& message);
    void HandleRpc(const RpcCall& call);
    void RunRpc(NetworkView& view, const RpcCall& call);
    void Log(engine::LogLevel level, std::string text) const;

    void Enqueue(Message&& message);
    void EnqueueLocal(Message&& message);
    void Dispatch();
    bool ApplicationPaused() const;
    void KeepAliveWhilePaused(Backend* server);
    void Handle(const Message& message);
    void HandleDisconnected(DisconnectCause cause);
    void HandleJoinFailed(const Message& message);
    template <class Call> void Notify(Call&& call);
    void ForgetTarget(RealtimeCallbacks& target);
    // The backend went away: disconnected without being told.
    void LoseServer();

    engine::World* world = nullptr;
    Backend* backend = nullptr;
    std::unique_ptr<Backend> offlineServer;
    bool offlineMode = false;

    ClientState state = ClientState::Disconnected;
    int session = 0;
    std::string requestedRegion;
    std::string region;
    std::string appVersion;
    std::string lastMasterRegion; // empty until a master was reached
    std::string lastMasterVersion;
    std::string userId;
    std::string nickName;
    int countOfPlayers = 0;
    int countOfRooms = 0;
    int countOfPlayersInRooms = 0;

    bool inLobby = false;
    TypedLobby lobby;
    std::optional<Room> room;
    int localActor = 0;

    std::unordered_map<int, engine::Ref<NetworkView>> views; // by view id, in the current room
    std::vector<engine::Ref<NetworkView>> builtViews;        // built here and not yet destroyed, in order
    int lastViewNumber = 0;     // of the local player's objects
    int lastRoomViewNumber = 0; // of room objects made here as master

    PlayerTeams teams{*this};

    MessageQueue queue;
    bool queueRunning = true;

    double keepAliveInBackground = 60;
    double pausedSince = -1; // unscaled world time; -1 while running
    bool keepAliveEnded = false;

    std::vector<RealtimeCallbacks*> targets; // null: removed while notifying
    int notifying = 0;
    bool targetsRemoved = false;
};

} // namespace services::realtime
