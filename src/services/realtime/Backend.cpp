/*
 * Plays the server side of a realtime room service for several clients. Requests wait in one queue
 * ordered by due time; a Pump from any client moves the clock on, handles what is due for all of
 * them, and then runs the timeouts, statistics and room lists. Handle checks a request's session
 * and the peer's stage before one handler changes the room and answers through Send or Broadcast.
 * Each answer is timed from `serverTime`, so that must be set to the moment being played before
 * anything is sent. Peers hold plain pointers to their master and room, so a peer has to leave a
 * room before the room is erased.
 */
#include "services/realtime/Backend.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/SqlFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace services::realtime {

namespace {

// Frame times add up in float steps; a message due "now" must not wait a frame for rounding.
constexpr double kTimeSlack = 1e-9;

Message MessageOf(MessageKind kind) {
    Message message;
    message.kind = kind;
    return message;
}

} // namespace

// `nextAppStats` and `rng` read the member that `opts` was moved into, so `options` must be
// declared before both. Generated ids and random room picks draw from this one generator, so an
// extra draw anywhere shifts the later ones.
Backend::Backend(BackendOptions opts)
    : options(std::move(opts)), nextAppStats(options.appStatsInterval), rng(options.seed) {}

// Peers keep plain pointers to their clients, so a client that goes away before the backend has to
// be detached first.
Backend::~Backend() {
    for (auto& [client, peer] : peers)
        if (peer.client->backend == this) peer.client->LoseServer();
}

// Does nothing once a client is attached, because each peer's clock offset was worked out against
// the current clock.
void Backend::StartClockAt(double seconds) {
    if (!peers.empty()) return;
    now = serverTime = seconds;
    nextAppStats = now + options.appStatsInterval;
}

RealtimeClient& Backend::Attach(engine::World& world) {
    RealtimeClient& client = RealtimeClient::Of(world);
    if (client.backend == this) return client;
    // The old backend is left while `client.backend` still points to it, since Detach compares
    // that pointer before it tells the client that its server is gone.
    if (client.backend) client.backend->Detach(client);
    client.backend = this;
    AddPeer(client);
    return client;
}

void Backend::AddPeer(RealtimeClient& client) {
    Peer& peer = peers[&client];
    peer.client = &client;
    // Maps the world's clock onto this one. With the backend at 10 and the world at 4 the offset
    // is 6, so the world's 4.5 is read as 10.5.
    peer.clockOffset = now - client.world->time().preciseUnscaledTime;
}

void Backend::Detach(RealtimeClient& client) {
    Peer* peer = FindPeer(client);
    if (!peer) return;
    // The leave messages that EndConnection sends to the rest of the room are timed from this
    // moment.
    serverTime = now;
    EndConnection(*peer);
    peers.erase(&client);
    // Handle dereferences `from`, so no waiting request may outlive its client. The search starts
    // at `nextRequest` because the entries before it have already been moved out.
    requests.erase(std::remove_if(requests.begin() + static_cast<std::ptrdiff_t>(nextRequest), requests.end(),
                                  [&client](const Request& r) { return r.from == &client; }),
                   requests.end());
    // ExpireDroppedPeers relies on every entry of this list still having a peer.
    std::erase(droppedPeers, &client);
    if (client.backend == this) client.LoseServer();
}

// Latency is one way, in seconds, and is applied once to a request and once to its answer. A
// negative value counts as 0.
void Backend::SetLatency(RealtimeClient& client, double seconds) {
    if (Peer* peer = FindPeer(client)) peer->latency = std::max(0.0, seconds);
}

void Backend::Drop(RealtimeClient& client) {
    Peer* peer = FindPeer(client);
    // A second drop is ignored, so it does not push the timeout back.
    if (!peer || peer->dropped) return;
    // From here Handle ignores the peer's requests and Send discards its messages, but it keeps
    // its place in the room until the timeout, as the other players would see it.
    peer->dropped = true;
    peer->timeoutAt = now + options.peerTimeout;
    droppedPeers.push_back(&client);
}

void Backend::InjectDisconnect(RealtimeClient& client, DisconnectCause cause) {
    Peer* peer = FindPeer(client);
    if (!peer || peer->stage == Peer::Stage::Offline) return;
    serverTime = now;
    // The room hears of the leave first. The peer itself stays attached, so the client can connect
    // again later.
    EndConnection(*peer);
    Message message = MessageOf(MessageKind::Disconnected);
    message.cause = cause;
    Send(*peer, std::move(message));
}

// Counts peers still at the name server as well, and dropped ones until they time out. Admit
// compares this number with the user limit.
int Backend::PlayersOnline() const {
    return static_cast<int>(std::count_if(peers.begin(), peers.end(), [](const auto& entry) {
        return entry.second.stage != Peer::Stage::Offline;
    }));
}

// Includes empty rooms that are still waiting to be closed.
int Backend::RoomCount() const {
    int count = 0;
    for (const auto& [key, master] : masters) count += static_cast<int>(master.rooms.size());
    return count;
}

Backend::Peer* Backend::FindPeer(const RealtimeClient& client) {
    auto it = peers.find(&client);
    return it == peers.end() ? nullptr : &it->second;
}

double Backend::Sync(Peer& peer) {
    // The clock never runs backwards, and the client furthest ahead leads it: with clients at 5.0
    // and 4.8 it stays at 5.0.
    now = std::max(now, peer.client->world->time().preciseUnscaledTime + peer.clockOffset);
    return now;
}

// May move the clock on but handles no request; those that fall due wait for the next Pump.
double Backend::TimeFor(RealtimeClient& client) {
    if (Peer* peer = FindPeer(client)) return Sync(*peer);
    return now;
}

int Backend::RoundTripTime(const RealtimeClient& client) const {
    auto it = peers.find(&client);
    // Seconds one way become milliseconds both ways: 0.05 gives 100.
    return it == peers.end() ? 0 : static_cast<int>(std::lround(it->second.latency * 2000));
}

void Backend::Receive(RealtimeClient& from, Request&& request) {
    Peer* peer = FindPeer(from);
    if (!peer) return;
    // Never earlier than the sender's last request, so a client's requests keep their order.
    request.due = std::max(Sync(*peer) + peer->latency, peer->lastRequestDue);
    // Matters when latency falls. A request sent at 1.0 with latency 0.2 is due at 1.2; one sent
    // at 1.1 with latency 0 also becomes due at 1.2, not before it.
    peer->lastRequestDue = request.due;
    request.from = &from;
    // With equal latencies this is the end; otherwise after everything due no later.
    auto at = std::upper_bound(requests.begin() + static_cast<std::ptrdiff_t>(nextRequest), requests.end(),
                               request.due, [](double due, const Request& r) { return due < r.due; });
    requests.insert(at, std::move(request));
}

void Backend::Pump(RealtimeClient& client) {
    if (Peer* peer = FindPeer(client)) Sync(*peer);
    while (nextRequest < requests.size() && requests[nextRequest].due <= now + kTimeSlack) {
        // Moved out, with the index already advanced, so Handle works on its own copy and not on a
        // slot in the queue.
        Request request = std::move(requests[nextRequest++]);
        // Answers are timed from when the request was due, not from the frame that noticed it. One
        // due at 1.20 but handled at 1.25 is answered, with latency 0.05, for 1.25 and not 1.30.
        serverTime = request.due;
        Handle(request);
    }
    // Handled requests are dropped in bulk, keeping the buffer's capacity.
    if (nextRequest == requests.size()) {
        requests.clear();
        nextRequest = 0;
    } else if (nextRequest > requests.size() / 2) {
        // Waiting until more than half is handled keeps the cost of moving the rest low: of 10
        // requests, 6 handled ones go and 4 move down.
        requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(nextRequest));
        nextRequest = 0;
    }
    serverTime = now;
    // The order matters: a timed-out peer or an expired seat can leave a room empty, and its
    // waiting time may already be over, so empty rooms are checked last.
    ExpireDroppedPeers();
    ExpireInactiveSeats();
    ExpireEmptyRooms();
    if (now + kTimeSlack >= nextAppStats) {
        // Counted from now, not from the missed time, so a long pause brings one round of
        // statistics and not a burst.
        nextAppStats = now + options.appStatsInterval;
        auto stats = CountStats();
        for (auto& [key, peer] : peers)
            if (peer.stage == Peer::Stage::Master) SendAppStats(peer, stats[peer.master]);
    }
    // Comes last so that changes made by requests and expiries in this pump go out together.
    SendRoomLists();
}

void Backend::Handle(Request& request) {
    Peer* found = FindPeer(*request.from);
    // A dropped peer's requests are lost, not kept for later.
    if (!found || found->dropped) return;
    Peer& peer = *found;
    // A name server request always starts a new connection. A master request does so only with a
    // new session; with the current session it is the second step of the connection already
    // admitted.
    bool opensConnection = request.kind == RequestKind::ConnectNameServer ||
                           (request.kind == RequestKind::ConnectMaster && request.session != peer.session);
    if (opensConnection) {
        if (!Admit(peer, request)) return;
    } else if (request.session != peer.session || peer.stage == Peer::Stage::Offline) {
        return; // from a connection that has ended
    }

    // Read after Admit, which may have changed the stage. A request that does not fit the stage is
    // ignored without an answer.
    bool onMaster = peer.stage == Peer::Stage::Master;
    bool inRoom = peer.stage == Peer::Stage::InRoom;
    switch (request.kind) {
    case RequestKind::ConnectNameServer: ConnectNameServer(peer, request); break;
    case RequestKind::ConnectMaster: ConnectMaster(peer, request); break;
    case RequestKind::Disconnect: EndConnection(peer); break;
    case RequestKind::JoinLobby:
        if (onMaster) JoinLobby(peer, request);
        break;
    case RequestKind::LeaveLobby:
        if (onMaster && peer.inLobby) {
            peer.inLobby = false;
            Send(peer, MessageOf(MessageKind::LeftLobby));
        }
        break;
    case RequestKind::CreateRoom:
        if (onMaster) CreateRoom(peer, request, JoinRequest::Create);
        break;
    case RequestKind::JoinRoom:
        if (onMaster) JoinRoom(peer, request);
        break;
    case RequestKind::JoinOrCreateRoom:
        if (!onMaster) break;
        // Both branches answer as a join, so the client sees the same kind of failure whether the
        // room existed or not.
        if (peer.master->rooms.contains(request.roomName)) JoinRoom(peer, request);
        else CreateRoom(peer, request, JoinRequest::Join);
        break;
    case RequestKind::JoinRandomRoom:
        if (onMaster) JoinRandomRoom(peer, request);
        break;
    case RequestKind::GetRoomList:
        if (onMaster) SendRoomList(peer, request);
        break;
    case RequestKind::LeaveRoom:
        if (!inRoom) break;
        // Leaves first, so the other members are told before the leaver gets its own confirmation.
        LeaveRoom(peer, request.becomeInactive);
        Send(peer, MessageOf(MessageKind::LeftRoom));
        break;
    case RequestKind::SetRoomProperties:
        if (inRoom) SetRoomProperties(peer, request);
        break;
    case RequestKind::SetPlayerProperties:
        if (inRoom) SetPlayerProperties(peer, request);
        break;
    case RequestKind::SetMasterClient:
        if (inRoom) SetMasterClient(peer, request);
        break;
    case RequestKind::Instantiate:
        if (inRoom) AddObject(peer, request);
        break;
    case RequestKind::Destroy:
        if (inRoom) DestroyObject(peer, request);
        break;
    case RequestKind::Rpc:
        if (inRoom) RelayRpc(peer, request);
        break;
    case RequestKind::RemoveRpcs:
        if (inRoom) RemoveRpcs(peer, request);
        break;
    case RequestKind::RaiseEvent:
        if (inRoom) RelayEvent(peer, request);
        break;
    case RequestKind::RequestOwnership:
        if (inRoom) AskForOwnership(peer, request);
        break;
    case RequestKind::TransferOwnership:
        if (inRoom) TransferOwnership(peer, request);
        break;
    }
}

bool Backend::Admit(Peer& peer, const Request& request) {
    // Any earlier connection ends first, so a client that reconnects does not count against
    // itself: with a limit of 20 and 20 online including this one, 19 remain and it gets in.
    EndConnection(peer);
    // Set before the limit is checked, so a refusal already carries the new session.
    peer.session = request.session;
    int online = PlayersOnline();
    // A limit of 0 or less means no limit.
    if (options.maxConcurrentUsers > 0 && online >= options.maxConcurrentUsers) {
        Message refused = MessageOf(MessageKind::Disconnected);
        refused.cause = DisconnectCause::MaxCcuReached;
        Send(peer, std::move(refused));
        return false;
    }
    peer.userId = request.userId.empty() ? NewId() : request.userId;
    peer.stage = Peer::Stage::NameServer;
    return true;
}

void Backend::ConnectNameServer(Peer& peer, const Request& request) {
    std::string region = request.region.empty() ? options.bestRegion : request.region;
    // The default region must be in the list too; it gets no exception.
    if (std::find(options.regions.begin(), options.regions.end(), region) == options.regions.end()) {
        // Back to Offline, so a refused peer no longer counts as online.
        peer.stage = Peer::Stage::Offline;
        Message refused = MessageOf(MessageKind::Disconnected);
        refused.cause = DisconnectCause::InvalidRegion;
        Send(peer, std::move(refused));
        return;
    }
    Message ready = MessageOf(MessageKind::NameServerReady);
    ready.text = std::move(region);
    ready.userId = peer.userId;
    Send(peer, std::move(ready));
}

void Backend::ConnectMaster(Peer& peer, const Request& request) {
    // A repeated request on a connection that has passed this step is ignored.
    if (peer.stage != Peer::Stage::NameServer) return;
    // Region and app version together choose the master, so clients with different versions never
    // see each other's rooms. Peers and waiting empty rooms keep this address, so a master must
    // not move or be erased while they do.
    peer.master = &masters[request.region + "/" + request.appVersion];
    peer.stage = Peer::Stage::Master;
    Message connected = MessageOf(MessageKind::ConnectedToMaster);
    connected.text = request.region;
    connected.userId = peer.userId;
    Send(peer, std::move(connected));
    // Sent at once, so a new arrival need not wait for the next round.
    auto stats = CountStats();
    SendAppStats(peer, stats[peer.master]);
}

// Joining while in a lobby simply switches to the new one. The client gets the whole list now and
// only the changes from SendRoomLists afterwards.
void Backend::JoinLobby(Peer& peer, const Request& request) {
    peer.inLobby = true;
    peer.lobby = request.lobby;
    Message joined = MessageOf(MessageKind::JoinedLobby);
    joined.text = request.lobby.name;
    joined.number = static_cast<int>(request.lobby.type);
    Send(peer, std::move(joined));
    SendFullRoomList(peer);
}

std::string Backend::Unsound(const Value& value) const {
    return Unsound(&value, 1);
}

// Returns the first reason found, or an empty string when the values pass. It walks nested values
// with its own stack instead of recursion, so deep input cannot exhaust the call stack here. With
// a count of 0 nothing is read, so the pointer of an empty vector will do.
std::string Backend::Unsound(const Value* values, std::size_t count) const {
    auto over = [](const char* what, std::size_t size, const char* unit, std::size_t limit) {
        return std::string(what) + " of " + std::to_string(size) + " " + unit + ", above the limit of " +
               std::to_string(limit);
    };
    std::size_t bytes = 0;
    std::vector<std::pair<const Value*, int>> todo;
    for (std::size_t i = 0; i < count; ++i) todo.emplace_back(&values[i], 0);
    while (!todo.empty()) {
        auto [value, depth] = todo.back();
        todo.pop_back();
        if (auto text = value->If<std::string>(); text && text->size() > options.maxStringBytes)
            return over("a text", text->size(), "bytes", options.maxStringBytes);
        if (auto ints = value->If<Value::IntArray>(); ints && ints->size() > options.maxListLength)
            return over("a list", ints->size(), "items", options.maxListLength);
        const Value::Array* list = value->If<Value::Array>();
        const Hashtable* table = value->If<Hashtable>();
        // Neither a list nor a table, so there is nothing further to open.
        if (!list && !table) continue;
        const std::size_t length = list ? list->size() : table->size();
        if (length > options.maxListLength) return over("a list", length, "items", options.maxListLength);
        // The top values have depth 0. With a limit of 2, [[1]] passes, as its inner list has
        // depth 1, but [[[1]]] is refused for the list at depth 2.
        if (depth >= options.maxValueDepth)
            return "a value nested deeper than the limit of " + std::to_string(options.maxValueDepth) + " levels";
        if (list)
            for (const Value& item : *list) todo.emplace_back(&item, depth + 1);
        else
            for (const auto& entry : *table) todo.emplace_back(&entry.second, depth + 1);
    }
    // Measured after the lengths and depth have passed. The limit applies to the sum: two
    // arguments of 300 bytes fail a limit of 500.
    for (std::size_t i = 0; i < count; ++i) bytes += values[i].WireSize();
    if (bytes > options.maxPropertyBytes) return over("a value", bytes, "bytes", options.maxPropertyBytes);
    return {};
}

// Answers refused objects, calls and events; joins and property changes have failure messages of
// their own.
void Backend::Refuse(Peer& peer, std::string text) {
    Message refused = MessageOf(MessageKind::Refused);
    refused.code = ErrorCode::InvalidOperation;
    refused.text = std::move(text);
    Send(peer, std::move(refused));
}

// Judges each property by itself and stops at the first that fails; there is no limit here on the
// total.
std::string Backend::Oversized(const Hashtable& changes) const {
    for (const auto& [key, value] : changes) {
        const std::string name = ToString(key);
        // The name is cut to 64 bytes for the message, so a huge key does not make a huge error
        // text.
        const std::string shown = name.substr(0, 64) + (name.size() > 64 ? "..." : "");
        // The key counts too: a 10-byte name with a 95-byte value is 105 bytes. A key that is not
        // text counts as 1.
        const std::size_t bytes = (std::holds_alternative<std::string>(key) ? name.size() : 1) + value.WireSize();
        if (bytes > options.maxPropertyBytes)
            return "property " + shown + " is " + std::to_string(bytes) + " bytes, above the limit of " +
                   std::to_string(options.maxPropertyBytes);
        if (std::string why = Unsound(value); !why.empty()) return "property " + shown + ": " + why;
    }
    return {};
}

std::string Backend::Oversized(const std::string& nickName) const {
    if (nickName.size() <= options.maxPropertyBytes) return {};
    return "nickname is " + std::to_string(nickName.size()) + " bytes, above the limit of " +
           std::to_string(options.maxPropertyBytes);
}

// `answerAs` is the request named in a failure, since JoinOrCreateRoom comes through here as well.
void Backend::CreateRoom(Peer& peer, Request& request, JoinRequest answerAs) {
    Master& master = *peer.master;
    for (const std::string& why : {Oversized(request.options.customRoomProperties), Oversized(request.nickName)})
        if (!why.empty()) return Fail(peer, answerAs, ErrorCode::InvalidOperation, "Room not made: " + why);
    std::string name = request.roomName;
    if (name.empty()) {
        // Draws again until the id is unused in this master.
        do name = NewId();
        while (master.rooms.contains(name));
    }
    // An empty room waiting to be closed still holds its name.
    if (master.rooms.contains(name))
        return Fail(peer, answerAs, ErrorCode::GameIdAlreadyExists, "Game id already exists");
    if (request.options.maxPlayers < 0)
        return Fail(peer, answerAs, ErrorCode::InvalidOperation, "maxPlayers must not be negative");
    // This makes the slot before the room, so every check that can fail has to come earlier: a
    // null room left here would be dereferenced by the loops over `rooms`.
    auto& room = master.rooms[name];
    // The rising number records the age of a room, which the matching and the requested list sort
    // by.
    room = std::make_unique<ServerRoom>(name, request.lobby, std::move(request.options), ++lastRoomOrder);
    EnterRoom(peer, *room, true, request.nickName);
}

void Backend::JoinRoom(Peer& peer, const Request& request) {
    if (std::string why = Oversized(request.nickName); !why.empty())
        return Fail(peer, JoinRequest::Join, ErrorCode::InvalidOperation, "Room not joined: " + why);
    auto it = peer.master->rooms.find(request.roomName);
    if (it == peer.master->rooms.end())
        return Fail(peer, JoinRequest::Join, ErrorCode::GameDoesNotExist, "Game does not exist");
    ServerRoom& room = *it->second;
    // Visibility is not tested, so a hidden room can still be joined by name.
    if (!room.IsOpen()) return Fail(peer, JoinRequest::Join, ErrorCode::GameClosed, "Game closed");
    if (room.IsFullFor(peer.userId)) return Fail(peer, JoinRequest::Join, ErrorCode::GameFull, "Game full");
    EnterRoom(peer, room, false, request.nickName);
}

void Backend::JoinRandomRoom(Peer& peer, const Request& request) {
    Master& master = *peer.master;
    if (std::string why = Oversized(request.nickName); !why.empty())
        return Fail(peer, JoinRequest::JoinRandom, ErrorCode::InvalidOperation, "Room not joined: " + why);
    // Default lobbies match on expected properties only, as the service does.
    std::optional<SqlFilter> filter;
    if (request.lobby.type == LobbyType::SqlLobby && !request.sqlFilter.empty()) {
        filter = SqlFilter::Parse(request.sqlFilter);
        // A bad filter gets its own error, so the client can tell it from a search that found
        // nothing.
        if (!filter->IsValid())
            return Fail(peer, JoinRequest::JoinRandom, ErrorCode::InvalidOperation,
                        "Invalid SQL filter: " + filter->Error());
    }
    std::vector<ServerRoom*> candidates;
    for (auto& [name, room] : master.rooms) {
        if (room->Lobby() != request.lobby || !room->IsOpen() || !room->IsVisible() || room->IsFull()) continue;
        // 0 accepts any size; otherwise the size must be equal, so 4 does not match a room for 8.
        if (request.maxPlayers > 0 && room->MaxPlayers() != request.maxPlayers) continue;
        if (!room->MatchesExpected(request.properties)) continue;
        if (filter && !filter->Matches(room->ListedProperties())) continue;
        candidates.push_back(room.get());
    }
    // PickRoom needs at least one candidate.
    if (candidates.empty())
        return Fail(peer, JoinRequest::JoinRandom, ErrorCode::NoRandomMatchFound, "No match found");
    EnterRoom(peer, *PickRoom(master, candidates, request.mode), false, request.nickName);
}

void Backend::SendRoomList(Peer& peer, const Request& request) {
    // The client checked the filter before sending it.
    SqlFilter filter = SqlFilter::Parse(request.sqlFilter);
    std::vector<const ServerRoom*> matching;
    for (const auto& [name, room] : peer.master->rooms) {
        if (room->Lobby() != request.lobby || !room->IsVisible()) continue;
        // An empty filter lists every visible room of the lobby, closed and full ones included;
        // one that does not parse lists none.
        if (!request.sqlFilter.empty() && (!filter.IsValid() || !filter.Matches(room->ListedProperties()))) continue;
        matching.push_back(room.get());
    }
    // Oldest first, whatever order the container gives.
    std::sort(matching.begin(), matching.end(),
              [](const ServerRoom* a, const ServerRoom* b) { return a->Order() < b->Order(); });
    auto list = std::make_shared<std::vector<RoomInfo>>();
    list->reserve(matching.size());
    for (const ServerRoom* room : matching) list->push_back(room->Info());
    Message answer = MessageOf(MessageKind::RoomList);
    answer.roomList = std::move(list);
    Send(peer, std::move(answer));
}

ServerRoom* Backend::PickRoom(Master& master, std::vector<ServerRoom*>& candidates, MatchmakingMode mode) {
    // Sorting by age makes the choice independent of the container's order. The list must not be
    // empty, or `size() - 1` would wrap round.
    std::sort(candidates.begin(), candidates.end(),
              [](const ServerRoom* a, const ServerRoom* b) { return a->Order() < b->Order(); });
    switch (mode) {
    case MatchmakingMode::FillRoom:
        // max_element keeps the first of equals: the oldest of the fullest.
        return *std::max_element(candidates.begin(), candidates.end(), [](const ServerRoom* a, const ServerRoom* b) {
            return a->PlayerCount() < b->PlayerCount();
        });
    case MatchmakingMode::SerialMatching: {
        // Takes the next younger room after the last pick and wraps to the oldest. With orders 1,
        // 4, 7 and a last pick of 4 it gives 7, then 1. Storing the order and not an index keeps
        // the turn when rooms close.
        auto next = std::find_if(candidates.begin(), candidates.end(),
                                 [&master](const ServerRoom* r) { return r->Order() > master.lastSerialPick; });
        ServerRoom* pick = next != candidates.end() ? *next : candidates.front();
        master.lastSerialPick = pick->Order();
        return pick;
    }
    case MatchmakingMode::RandomMatching:
        return candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(rng)];
    }
    return candidates.front();
}

void Backend::SetRoomProperties(Peer& peer, Request& request) {
    ServerRoom& room = *peer.room;
    std::string refused = Oversized(request.properties);
    // Everything is checked before anything is applied, so a refused request changes nothing.
    if (refused.empty()) refused = room.CheckRoomChanges(request.properties, request.expected);
    if (!refused.empty()) {
        Message failed = MessageOf(MessageKind::PropertiesFailed);
        failed.code = ErrorCode::InvalidOperation;
        failed.text = "Room properties not set: " + refused;
        return Send(peer, std::move(failed));
    }
    // Must come before the table is moved into the message below. Lobbies are told only when
    // ApplyRoomChanges returns true.
    if (room.ApplyRoomChanges(request.properties)) MarkChanged(*peer.master, room);
    Message changed = MessageOf(MessageKind::RoomProperties);
    changed.actor = peer.actor;
    changed.properties = std::make_shared<const Hashtable>(std::move(request.properties));
    // A conditional update always comes back, so the writer learns it won.
    bool toWriter = room.BroadcastPropsChangeToAll() || !request.expected.empty();
    Broadcast(room, changed, toWriter ? nullptr : peer.client);
}

void Backend::SetPlayerProperties(Peer& peer, Request& request) {
    ServerRoom& room = *peer.room;
    // The target may be a player other than the sender, and the message names the target, not the
    // writer.
    ServerRoom::Member* target = room.FindMember(request.actor);
    std::string refused = Oversized(request.properties);
    if (refused.empty())
        refused = target ? ServerRoom::CheckPlayerChanges(*target, request.properties, request.expected)
                         : "player " + std::to_string(request.actor) + " is not in the room";
    // A missing target always has a reason by now, so `target` is not null below this block.
    if (!refused.empty()) {
        Message failed = MessageOf(MessageKind::PropertiesFailed);
        failed.code = ErrorCode::InvalidOperation;
        failed.text = "Player properties not set: " + refused;
        return Send(peer, std::move(failed));
    }
    ServerRoom::ApplyPlayerChanges(*target, request.properties);
    Message changed = MessageOf(MessageKind::PlayerProperties);
    changed.actor = request.actor;
    changed.properties = std::make_shared<const Hashtable>(std::move(request.properties));
    bool toWriter = room.BroadcastPropsChangeToAll() || !request.expected.empty();
    // The writer is the one left out, even when the properties belong to another player.
    Broadcast(room, changed, toWriter ? nullptr : peer.client);
}

void Backend::SetMasterClient(Peer& peer, const Request& request) {
    ServerRoom& room = *peer.room;
    // Only the current master can hand the role on, so a late request from a former master has no
    // effect.
    if (room.MasterClientId() != peer.actor || !room.FindMember(request.actor)) return;
    room.SetMasterClientId(request.actor);
    Message switched = MessageOf(MessageKind::MasterSwitched);
    switched.actor = request.actor;
    Broadcast(room, switched);
}

void Backend::AddObject(Peer& peer, const Request& request) {
    ServerRoom& room = *peer.room;
    const Instantiation& made = *request.instantiation;
    if (std::string why = Unsound(made.data.data(), made.data.size()); !why.empty())
        return Refuse(peer, "Networked object '" + made.templateName.substr(0, 64) + "' not made: " + why);
    // Only a client that breaks the rules sends one that fails these; it is dropped.
    bool inOwnersRange = made.viewId > 0 && made.viewId / kViewIdsPerActor == made.ownerActor &&
                         made.viewId % kViewIdsPerActor != 0;
    // View ids belong to their owner's block. If the block size were 1000, actor 3 could use 3001
    // to 3999, and owner 0 could use 1 to 999; 3000 is refused because its remainder is 0.
    if (made.creatorActor != peer.actor || !inOwnersRange || !room.MayControl(made, peer.actor) ||
        room.FindObject(made.viewId))
        return;
    // The room and the message share one record, which later arrivals are sent too.
    room.AddObject(request.instantiation);
    Message news = MessageOf(MessageKind::Instantiated);
    news.instantiation = request.instantiation;
    // The sender is left out of the broadcast.
    Broadcast(room, news, peer.client);
}

void Backend::DestroyObject(Peer& peer, const Request& request) {
    ServerRoom& room = *peer.room;
    const Instantiation* object = room.FindObject(request.viewId);
    if (!object || !room.MayControl(*object, peer.actor)) return;
    // `object` must not be used after this, so the message takes the id from the request.
    room.RemoveObject(request.viewId);
    Message gone = MessageOf(MessageKind::Destroyed);
    gone.number = request.viewId;
    Broadcast(room, gone, peer.client);
}

void Backend::RelayRpc(Peer& peer, const Request& request) {
    ServerRoom& room = *peer.room;
    const RpcCall& call = *request.rpc;
    // A call that claims another sender is dropped without an answer.
    if (call.senderActor != peer.actor) return;
    if (std::string why = Unsound(call.args.data(), call.args.size()); !why.empty())
        return Refuse(peer, "Remote call '" + call.method.substr(0, 64) + "' not sent: " + why);
    Message relayed = MessageOf(MessageKind::Rpc);
    relayed.rpc = request.rpc;
    switch (request.target) {
    case RpcTarget::MasterClient:
        // Goes to the master even when the master is the sender, and is never buffered.
        if (ServerRoom::Member* master = room.FindMember(room.MasterClientId()))
            if (Peer* to = FindPeer(*master->client)) Send(*to, std::move(relayed));
        return;
    case RpcTarget::AllBuffered:
    case RpcTarget::OthersBuffered:
    case RpcTarget::AllBufferedViaServer:
        // Kept only while the object lives; a call on a destroyed one has nobody to replay to.
        if (room.FindObject(call.viewId)) room.Buffer(request.rpc);
        break;
    default: break;
    }
    // Only the two ViaServer targets come back to the sender; All skips it here, just as Others
    // does.
    bool echo = request.target == RpcTarget::AllViaServer || request.target == RpcTarget::AllBufferedViaServer;
    Broadcast(room, relayed, echo ? nullptr : peer.client);
}

void Backend::RelayEvent(Peer& peer, const Request& request) {
    ServerRoom& room = *peer.room;
    if (std::string why = Unsound(request.event->content); !why.empty())
        return Refuse(peer, "Event " + std::to_string(request.event->code) + " not sent: " + why);
    // The sender and the time are the service's, whatever the client wrote.
    auto event = std::make_shared<EventData>(*request.event);
    event->sender = peer.actor;
    event->sentServerTime = serverTime;
    Message relayed = MessageOf(MessageKind::Event);
    relayed.event = std::move(event);
    // Any group other than All goes to everyone but the sender.
    Broadcast(room, relayed, request.receivers == ReceiverGroup::All ? nullptr : peer.client);
}

void Backend::RemoveRpcs(Peer& peer, const Request& request) {
    ServerRoom& room = *peer.room;
    const Instantiation* object = room.FindObject(request.viewId);
    bool owns = object && room.MayControl(*object, peer.actor);
    // The master client may clear calls even for a view with no object; anyone else needs control
    // of an existing one.
    if (!owns && room.MasterClientId() != peer.actor) return;
    room.RemoveBufferedCalls(request.viewId, request.method);
}

void Backend::AskForOwnership(Peer& peer, const Request& request) {
    ServerRoom& room = *peer.room;
    const Instantiation* object = room.FindObject(request.viewId);
    if (!object) return;
    // Owner 0 means that no player owns the object, so the master client is asked. Nothing changes
    // hands here; that takes a TransferOwnership request.
    int controller = object->ownerActor == 0 ? room.MasterClientId() : object->ownerActor;
    ServerRoom::Member* member = room.FindMember(controller);
    Peer* to = member ? FindPeer(*member->client) : nullptr;
    if (!to) return;
    Message asked = MessageOf(MessageKind::OwnershipRequest);
    asked.number = request.viewId;
    asked.actor = peer.actor;
    Send(*to, std::move(asked));
}

void Backend::TransferOwnership(Peer& peer, const Request& request) {
    ServerRoom& room = *peer.room;
    const Instantiation* object = room.FindObject(request.viewId);
    if (!object) return;
    // Read before SetOwner overwrites it.
    const int previous = object->ownerActor;
    if (!room.MayControl(*object, peer.actor) || !room.FindMember(request.actor)) {
        Message failed = MessageOf(MessageKind::OwnershipTransferFailed);
        failed.number = request.viewId;
        failed.actor = peer.actor;
        return Send(peer, std::move(failed));
    }
    room.SetOwner(request.viewId, request.actor);
    Message moved = MessageOf(MessageKind::OwnershipTransferred);
    moved.number = request.viewId;
    moved.actor = request.actor;
    // `code` carries the previous owner here, not an error.
    moved.code = previous;
    Broadcast(room, moved, nullptr);
}

void Backend::SendObjectsAndBufferedCalls(Peer& peer, const ServerRoom& room) {
    // Every object first, so each buffered call finds its object already made.
    for (const auto& object : room.Objects()) {
        Message made = MessageOf(MessageKind::Instantiated);
        made.instantiation = object;
        Send(peer, std::move(made));
    }
    for (const auto& call : room.BufferedCalls()) {
        Message replayed = MessageOf(MessageKind::Rpc);
        replayed.rpc = call;
        Send(peer, std::move(replayed));
    }
}

void Backend::EnterRoom(Peer& peer, ServerRoom& room, bool created, const std::string& nickName) {
    peer.inLobby = false;
    peer.stage = Peer::Stage::InRoom;
    peer.room = &room;
    // Added before the snapshot is taken, so the newcomer finds itself in the room it receives.
    peer.actor = room.AddMember(*peer.client, nickName, peer.userId).actorNumber;
    // Cancels the planned closing. Otherwise a room emptied at 10 with 60 seconds to wait, joined
    // at 20 and emptied again at 65, would close at 70 by the old entry instead of at 125.
    std::erase_if(emptyRooms, [&](const EmptyRoom& e) { return e.master == peer.master && e.name == room.Name(); });

    Message joined = MessageOf(MessageKind::Joined);
    joined.actor = peer.actor;
    joined.created = created;
    joined.room = std::make_shared<const RoomSnapshot>(room.Snapshot());
    Send(peer, std::move(joined));
    // Sent after Joined, so the client knows the room before its objects arrive.
    SendObjectsAndBufferedCalls(peer, room);

    Message entered = MessageOf(MessageKind::PlayerEntered);
    entered.player = std::make_shared<const PlayerSnapshot>(room.SnapshotOf(*room.FindMember(peer.actor)));
    Broadcast(room, entered, peer.client);
    // The number of players in the lobby's listing has changed.
    MarkChanged(*peer.master, room);
}

void Backend::LeaveRoom(Peer& peer, bool becomeInactive) {
    ServerRoom& room = *peer.room;
    Master& master = *peer.master;
    int actor = peer.actor;
    // The peer is cleared first; the references and the actor number copied above serve the rest
    // of the method.
    peer.room = nullptr;
    peer.actor = 0;
    peer.stage = Peer::Stage::Master;

    // A seat is kept only when the leaver asks for it and the room allows a positive time.
    const bool keepSeat = becomeInactive && room.PlayerTtlSeconds() > 0;
    bool masterSwitched = keepSeat ? room.RemoveMemberAsInactive(actor, serverTime + room.PlayerTtlSeconds())
                                   : room.RemoveMember(actor);
    // Every client destroys the leaver's objects itself when it hears of the leave.
    room.RemoveEverythingOf(actor);
    Message left = MessageOf(MessageKind::PlayerLeft);
    left.actor = actor;
    Broadcast(room, left);
    // Sent after the leave, so clients learn the reason before the new master.
    if (masterSwitched) {
        Message switched = MessageOf(MessageKind::MasterSwitched);
        switched.actor = room.MasterClientId();
        Broadcast(room, switched);
    }
    // Needs the room's name and lobby, so it comes before CloseIfEmpty, which may destroy the
    // room. Nothing may use `room` after that call.
    MarkChanged(master, room);
    CloseIfEmpty(master, room);
}

void Backend::CloseIfEmpty(Master& master, ServerRoom& room) {
    if (!room.Empty()) return;
    // Stores the name and not a pointer, because the room may be gone when the entry is examined.
    // A time of 0 closes the room at once.
    if (room.EmptyRoomTtlSeconds() > 0) emptyRooms.push_back({&master, room.Name(), serverTime + room.EmptyRoomTtlSeconds()});
    else master.rooms.erase(room.Name());
}

void Backend::EndConnection(Peer& peer) {
    // LeaveRoom needs the master and sets the stage to Master, so both are reset only afterwards.
    // On a peer that is already offline this sends nothing.
    if (peer.room) LeaveRoom(peer);
    peer.stage = Peer::Stage::Offline;
    peer.inLobby = false;
    peer.master = nullptr;
}

// The peer's stage is untouched, so the client can try another room.
void Backend::Fail(Peer& peer, JoinRequest request, int code, std::string text) {
    Message failed = MessageOf(MessageKind::JoinFailed);
    failed.failedRequest = request;
    failed.code = code;
    failed.text = std::move(text);
    Send(peer, std::move(failed));
}

void Backend::Send(Peer& peer, Message&& message) {
    // Lost for good, not held until the peer returns.
    if (peer.dropped) return;
    // Marks which connection the message belongs to, since one may still be on its way when the
    // client connects again.
    message.session = peer.session;
    message.due = serverTime + peer.latency;
    peer.client->Enqueue(std::move(message));
}

void Backend::Broadcast(const ServerRoom& room, const Message& message, const RealtimeClient* except) {
    for (const ServerRoom::Member& member : room.Members()) {
        if (member.client == except) continue;
        if (Peer* peer = FindPeer(*member.client)) {
            // Send writes a session and a due time for each receiver, so each gets its own copy;
            // the data behind shared pointers is not copied.
            Message copy = message;
            Send(*peer, std::move(copy));
        }
    }
}

void Backend::MarkChanged(Master& master, const ServerRoom& room) {
    // Keyed by name, so several changes in one pump make one entry. The lobby is stored because
    // the room may no longer exist when the lists are sent.
    master.changedRooms.insert_or_assign(room.Name(), room.Lobby());
    roomListsChanged = true;
}

void Backend::SendRoomLists() {
    if (!roomListsChanged) return;
    roomListsChanged = false;
    for (auto& [key, master] : masters) {
        if (master.changedRooms.empty()) continue;
        // One shared list per lobby, for everyone in it.
        std::vector<std::pair<TypedLobby, std::shared_ptr<std::vector<RoomInfo>>>> lists;
        for (const auto& [name, lobby] : master.changedRooms) {
            // A structured binding is not captured by clang 14's lambdas, a reference is.
            const TypedLobby& wanted = lobby;
            auto list = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.first == wanted; });
            if (list == lists.end()) list = lists.insert(lists.end(), {lobby, std::make_shared<std::vector<RoomInfo>>()});
            // Looked up now, so the entry shows the latest state. A closed or hidden room becomes
            // a bare name marked as removed.
            auto room = master.rooms.find(name);
            if (room != master.rooms.end() && room->second->IsVisible()) {
                list->second->push_back(room->second->Info());
            } else {
                RoomInfo gone;
                gone.name = name;
                gone.removedFromList = true;
                list->second->push_back(std::move(gone));
            }
        }
        master.changedRooms.clear();
        for (auto& [client, peer] : peers) {
            // Peers in a room have `inLobby` false and are skipped.
            if (peer.master != &master || !peer.inLobby) continue;
            const TypedLobby& wanted = peer.lobby;
            auto list = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.first == wanted; });
            if (list == lists.end()) continue;
            Message update = MessageOf(MessageKind::RoomList);
            update.roomList = list->second;
            Send(peer, std::move(update));
        }
    }
}

void Backend::SendFullRoomList(Peer& peer) {
    auto list = std::make_shared<std::vector<RoomInfo>>();
    // Hidden rooms are simply left out, as a full list needs no removal entries.
    for (const auto& [name, room] : peer.master->rooms)
        if (room->Lobby() == peer.lobby && room->IsVisible()) list->push_back(room->Info());
    Message full = MessageOf(MessageKind::RoomList);
    full.roomList = std::move(list);
    Send(peer, std::move(full));
}

std::map<const Backend::Master*, Backend::Stats> Backend::CountStats() const {
    std::map<const Master*, Stats> stats;
    // Gives every master an entry, even one without players.
    for (const auto& [key, master] : masters) stats[&master].rooms = static_cast<int>(master.rooms.size());
    for (const auto& [client, peer] : peers) {
        // Peers at the name server have no master yet and are not counted.
        if (!peer.master) continue;
        Stats& s = stats[peer.master];
        ++s.players;
        // Players in rooms count in both numbers: 5 connected with 3 in rooms gives 5 and 3.
        if (peer.stage == Peer::Stage::InRoom) ++s.playersInRooms;
    }
    return stats;
}

void Backend::SendAppStats(Peer& peer, const Stats& stats) {
    Message message = MessageOf(MessageKind::AppStats);
    // These general fields carry counts here, so whatever reads the message must use the same
    // assignment.
    message.actor = stats.players;
    message.code = stats.rooms;
    message.number = stats.playersInRooms;
    Send(peer, std::move(message));
}

void Backend::ExpireDroppedPeers() {
    for (std::size_t i = 0; i < droppedPeers.size();) {
        Peer& peer = *FindPeer(*droppedPeers[i]);
        if (peer.timeoutAt > now + kTimeSlack) {
            ++i;
            continue;
        }
        // The next entry moves into this index, so `i` stays as it is.
        droppedPeers.erase(droppedPeers.begin() + static_cast<std::ptrdiff_t>(i));
        // The room hears of the leave as of the timeout itself, however late this pump runs.
        serverTime = peer.timeoutAt;
        bool wasConnected = peer.stage != Peer::Stage::Offline;
        EndConnection(peer);
        // Cleared so that the peer can connect again.
        peer.dropped = false;
        if (!wasConnected) continue;
        // The client finds out by itself, not through the service, so neither the
        // drop nor its latency holds the news back.
        Message timedOut = MessageOf(MessageKind::Disconnected);
        timedOut.cause = DisconnectCause::ClientTimeout;
        // The client's own session, not the peer's: it may have started a connection during the
        // drop whose request was ignored, leaving the peer's number behind.
        timedOut.session = peer.client->session;
        timedOut.due = peer.timeoutAt;
        peer.client->Enqueue(std::move(timedOut));
    }
    serverTime = now;
}

void Backend::ExpireInactiveSeats() {
    for (auto& [key, master] : masters) {
        // Collected first, because CloseIfEmpty can erase from the map being walked.
        std::vector<ServerRoom*> expired;
        for (auto& [name, room] : master.rooms)
            if (room->ExpireSeats(now + kTimeSlack)) expired.push_back(room.get());
        for (ServerRoom* room : expired) {
            serverTime = now;
            MarkChanged(master, *room);
            CloseIfEmpty(master, *room);
        }
    }
}

void Backend::ExpireEmptyRooms() {
    std::erase_if(emptyRooms, [this](const EmptyRoom& entry) {
        if (entry.expiresAt > now + kTimeSlack) return false;
        auto room = entry.master->rooms.find(entry.name);
        // Checked again, and by name, since the entry alone does not prove that the room is still
        // there and still empty.
        if (room != entry.master->rooms.end() && room->second->Empty()) {
            // Must come before the erase, as it reads the room. The entry is removed whether or
            // not a room was closed.
            MarkChanged(*entry.master, *room->second);
            entry.master->rooms.erase(room);
        }
        return true;
    });
}

std::string Backend::NewId() {
    // Two numbers of 8 padded hex digits plus the closing zero byte: 42 and 255 in that order give
    // "0000002a000000ff".
    char id[17];
    std::snprintf(id, sizeof id, "%08x%08x", static_cast<unsigned>(rng()), static_cast<unsigned>(rng()));
    return id;
}

} // namespace services::realtime
