#pragma once

#include "services/realtime/Message.h"
#include "services/realtime/Request.h"
#include "services/realtime/ServerRoom.h"
#include "services/realtime/Types.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
}

namespace services::realtime {

class RealtimeClient;

struct BackendOptions {
    std::vector<std::string> regions{"eu", "asia", "us", "sa"};
    std::string bestRegion = "eu";  // where a client that names no region goes
    double peerTimeout = 10;        // network seconds until a dropped client counts as gone (0: next frame)
    int maxConcurrentUsers = 0;     // 0: no limit
    double appStatsInterval = 5;    // network seconds between player counts sent to the masters' clients
    std::uint32_t seed = 1;         // room names, user ids and random matching
    // The largest property (key and value) or nickname taken; a larger one is refused
    // to its sender and neither stored nor passed on. Room and player properties
    // are small; this leaves room for large custom data.
    std::size_t maxPropertyBytes = 512 * 1024;
    // The shape a value from a client may have, in properties, remote calls (all of
    // a call's arguments together count as one value for the size) and raised
    // events; the game's own values are a few levels deep and far shorter.
    int maxValueDepth = 32;                 // lists and tables within lists and tables
    std::size_t maxStringBytes = 512 * 1024; // one text
    std::size_t maxListLength = 64 * 1024;   // items of one list, int list or table
};

/*
  The rooms service of one process: a name server, one master server per region
  and app version (clients of another version never see its rooms), and the
  rooms. Tests make one, attach several worlds' clients to it and step the worlds.
  Rule (the clock): network time is how far the furthest of the served worlds
  has got, each world's unscaled clock counted from when it was attached; it
  moves only when those worlds step. Requests are handled, and messages queued
  for delivery, at the Dispatch phase of any served world's frame once their
  latency has passed.
  Networked objects and remote calls are checked against the sender's actor:
  a client makes objects only in its own range of view ids, and destroys or
  clears the buffered calls only of what it controls.
*/
class Backend {
public:
    explicit Backend(BackendOptions options = {});
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The client of `world`, now served here (and no longer by another backend).
    RealtimeClient& Attach(engine::World& world);
    // The client is no longer served; it is left disconnected without being told.
    void Detach(RealtimeClient& client);

    double Time() const { return now; }

    // Test controls.
    // Before any client is attached: network time starts at `seconds`, as on a
    // service that has been running for a while.
    void StartClockAt(double seconds);
    // One-way delay, in network seconds, of everything sent to and from `client`.
    void SetLatency(RealtimeClient& client, double seconds);
    // From now on nothing reaches or leaves `client`. After the peer timeout the
    // service removes it (its room sees it leave) and it reports ClientTimeout.
    void Drop(RealtimeClient& client);
    // The service ends the client's connection now: its room sees it leave at once
    // and the client is told `cause`, after its latency.
    void InjectDisconnect(RealtimeClient& client, DisconnectCause cause);

    int PlayersOnline() const;
    int RoomCount() const;

private:
    friend class RealtimeClient;

    struct Master {
        std::map<std::string, std::unique_ptr<ServerRoom>> rooms; // by name
        std::map<std::string, TypedLobby> changedRooms;           // to go out in the next room lists
        std::uint64_t lastSerialPick = 0;
    };
    struct Peer {
        enum class Stage { Offline, NameServer, Master, InRoom } stage = Stage::Offline;
        RealtimeClient* client = nullptr;
        int session = 0;
        double clockOffset = 0;
        double latency = 0;
        double lastRequestDue = 0;
        bool dropped = false;
        double timeoutAt = 0;
        std::string userId;
        Master* master = nullptr;
        bool inLobby = false;
        TypedLobby lobby;
        ServerRoom* room = nullptr;
        int actor = 0;
    };
    struct EmptyRoom {
        Master* master;
        std::string name;
        double expiresAt;
    };
    struct Stats {
        int players = 0;
        int rooms = 0;
        int playersInRooms = 0;
    };

    // For RealtimeClient.
    void AddPeer(RealtimeClient& client);
    void Receive(RealtimeClient& from, Request&& request);
    void Pump(RealtimeClient& client);
    double TimeFor(RealtimeClient& client);
    int RoundTripTime(const RealtimeClient& client) const;

    Peer* FindPeer(const RealtimeClient& client);
    double Sync(Peer& peer);
    void Handle(Request& request);
    bool Admit(Peer& peer, const Request& request);

    void ConnectNameServer(Peer& peer, const Request& request);
    void ConnectMaster(Peer& peer, const Request& request);
    void JoinLobby(Peer& peer, const Request& request);
    void CreateRoom(Peer& peer, Request& request, JoinRequest answerAs);
    void JoinRoom(Peer& peer, const Request& request);
    void JoinRandomRoom(Peer& peer, const Request& request);
    void SendRoomList(Peer& peer, const Request& request);
    void SetRoomProperties(Peer& peer, Request& request);
    void SetPlayerProperties(Peer& peer, Request& request);
    void SetMasterClient(Peer& peer, const Request& request);
    void AddObject(Peer& peer, const Request& request);
    void DestroyObject(Peer& peer, const Request& request);
    void RelayRpc(Peer& peer, const Request& request);
    void RemoveRpcs(Peer& peer, const Request& request);
    void AskForOwnership(Peer& peer, const Request& request);
    void TransferOwnership(Peer& peer, const Request& request);
    void RelayEvent(Peer& peer, const Request& request);
    void SendObjectsAndBufferedCalls(Peer& peer, const ServerRoom& room);

    // Why `changes` or the nickname is refused for its size; empty when they fit.
    std::string Oversized(const Hashtable& changes) const;
    std::string Oversized(const std::string& nickName) const;
    // Why `value` is refused for its depth, size or lengths; empty when it is sound.
    std::string Unsound(const Value& value) const;
    std::string Unsound(const Value* values, std::size_t count) const; // as one value
    // Tells the sender that what it sent was not passed on, and why.
    void Refuse(Peer& peer, std::string text);
    void EnterRoom(Peer& peer, ServerRoom& room, bool created, const std::string& nickName);
    void LeaveRoom(Peer& peer, bool becomeInactive = false);
    // What becomes of a room that nobody is in any more.
    void CloseIfEmpty(Master& master, ServerRoom& room);
    void EndConnection(Peer& peer);
    void Fail(Peer& peer, JoinRequest request, int code, std::string text);

    void Send(Peer& peer, Message&& message);
    void Broadcast(const ServerRoom& room, const Message& message, const RealtimeClient* except = nullptr);
    void MarkChanged(Master& master, const ServerRoom& room);
    void SendRoomLists();
    void SendFullRoomList(Peer& peer);
    void SendAppStats(Peer& peer, const Stats& stats);
    std::map<const Master*, Stats> CountStats() const;
    void ExpireDroppedPeers();
    void ExpireEmptyRooms();
    void ExpireInactiveSeats();

    ServerRoom* PickRoom(Master& master, std::vector<ServerRoom*>& candidates, MatchmakingMode mode);
    std::string NewId();

    BackendOptions options;
    double now = 0;
    double serverTime = 0; // when the request or timeout being handled happened
    std::uint64_t lastRoomOrder = 0;
    double nextAppStats = 0;
    bool roomListsChanged = false;
    std::mt19937 rng;
    std::unordered_map<const RealtimeClient*, Peer> peers;
    std::vector<Request> requests; // by due time, then sending order; handled ones before nextRequest
    std::size_t nextRequest = 0;
    std::map<std::string, Master> masters; // by region and app version
    std::vector<RealtimeClient*> droppedPeers;
    std::vector<EmptyRoom> emptyRooms; // kept joinable by name for their time to live
};

} // namespace services::realtime
