/*
 * Runs one world's connection as a state machine between the game and a Backend. A call from the
 * game checks the state, builds a Request and hands it to Send; messages coming back wait in the
 * queue until Dispatch, where Handle updates the state, the room and the views and then tells the
 * callback targets. The session number ties both directions together: it is raised when a
 * connection starts and when it ends, and messages carrying another number are dropped. Offline
 * mode puts a Backend of its own in place of the shared one and otherwise uses the same paths.
 */
#include "services/realtime/RealtimeClient.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "services/realtime/Backend.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/SqlFilter.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

namespace services::realtime {

namespace {

// Tolerance of the due test in Dispatch: a message whose due time lies above now by no more than a
// rounding error goes out in this frame, not the next.
constexpr double kTimeSlack = 1e-9;

Request RequestOf(RequestKind kind) {
    Request request;
    request.kind = kind;
    return request;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char may hold.
std::string Lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

RealtimeClient::RealtimeClient() = default;

// Targets may outlive the client, so its pointer is taken out of their lists; otherwise their
// destructor would call ForgetTarget on a client that is gone. Null entries are targets removed
// during a walk.
RealtimeClient::~RealtimeClient() {
    if (backend) backend->Detach(*this);
    offlineServer.reset();
    for (RealtimeCallbacks* target : targets)
        if (target) std::erase(target->registeredWith, this);
}

RealtimeClient& RealtimeClient::Current() { return Of(engine::World::Require()); }

// The first call for a world ties the client to it and adds the hook; later calls find world set
// and skip both, so Dispatch is hooked once. The hook holds a reference, so the client must not
// move while the world can still run it.
RealtimeClient& RealtimeClient::Of(engine::World& world) {
    auto& client = world.Statics<RealtimeClient>();
    if (!client.world) {
        client.world = &world;
        world.AddHook(engine::World::Phase::Dispatch, [&client] { client.Dispatch(); });
    }
    return client;
}

// A second registration of the same target is ignored, so it does not get its callbacks twice.
void RealtimeClient::AddCallbackTarget(RealtimeCallbacks& target) {
    if (std::find(targets.begin(), targets.end(), &target) != targets.end()) return;
    targets.push_back(&target);
    target.registeredWith.push_back(this);
}

// Unlinks both sides: the target's list here, the client's in ForgetTarget. The target's
// destructor calls ForgetTarget alone, because it is walking its own list.
void RealtimeClient::RemoveCallbackTarget(RealtimeCallbacks& target) {
    std::erase(target.registeredWith, this);
    ForgetTarget(target);
}

void RealtimeClient::ForgetTarget(RealtimeCallbacks& target) {
    auto it = std::find(targets.begin(), targets.end(), &target);
    if (it == targets.end()) return;
    // The list is being walked; compact it once the walk is over.
    if (notifying > 0) {
        *it = nullptr;
        targetsRemoved = true;
    } else {
        targets.erase(it);
    }
}

// Walks by index up to the size at the start, so callbacks may change the list. A target added
// meanwhile is first called by the next walk; a removed one leaves a null that is skipped. If A of
// A, B, C removes B, the walk sees A, null, C and still reaches C. The null entries are erased
// when the outermost walk ends, since an inner one would shift entries under it.
template <class Call>
void RealtimeClient::Notify(Call&& call) {
    ++notifying;
    for (std::size_t i = 0, n = targets.size(); i < n; ++i)
        if (RealtimeCallbacks* target = targets[i]) call(*target);
    if (--notifying == 0 && targetsRemoved) {
        std::erase(targets, nullptr);
        targetsRemoved = false;
    }
}

// Null when no backend is attached or, in offline mode, when the offline server does not exist;
// callers must test for it.
Backend* RealtimeClient::Server() const { return offlineMode ? offlineServer.get() : backend; }

// Stamps the request with the current session. True means only that it was handed to a server;
// whether the service accepts it is learnt later from a message.
bool RealtimeClient::Send(Request&& request) {
    Backend* server = Server();
    if (!server) return false;
    request.session = session;
    server->Receive(*this, std::move(request));
    return true;
}

// First of two steps: the NameServerReady message brings the region to go on to, and Handle then
// calls ConnectToMaster. The session is raised before sending, so messages left over from an
// earlier connection no longer match.
bool RealtimeClient::ConnectUsingSettings(const std::string& fixedRegion, const std::string& version) {
    if (state != ClientState::Disconnected || offlineMode || !backend) return false;
    ++session;
    requestedRegion = Lowercase(fixedRegion);
    appVersion = version;
    state = ClientState::ConnectingToNameServer;
    Request request = RequestOf(RequestKind::ConnectNameServer);
    request.region = requestedRegion;
    request.userId = userId;
    return Send(std::move(request));
}

// Leaves the session alone: after the name server this is still the same connection, and the other
// callers have raised it themselves.
void RealtimeClient::ConnectToMaster(const std::string& masterRegion) {
    state = ClientState::ConnectingToMasterServer;
    Request request = RequestOf(RequestKind::ConnectMaster);
    request.region = masterRegion;
    request.appVersion = appVersion;
    request.userId = userId;
    Send(std::move(request));
}

// Skips the name server and returns to the last region with the version used there. Both are
// recorded when an online connection reaches its master server, so this is refused until that has
// happened once.
bool RealtimeClient::ReconnectToMaster() {
    if (state != ClientState::Disconnected || offlineMode || !backend || lastMasterRegion.empty()) return false;
    ++session;
    appVersion = lastMasterVersion;
    ConnectToMaster(lastMasterRegion);
    return true;
}

bool RealtimeClient::Disconnect() {
    if (state == ClientState::Disconnected || state == ClientState::Disconnecting) return false;
    // The state stays Disconnecting until the message queued below is dispatched; room, views and
    // callbacks are dealt with there, not inside this call.
    state = ClientState::Disconnecting;
    Send(RequestOf(RequestKind::Disconnect));
    // The client ends its side at once; the service hears of it after the latency.
    Message done;
    done.kind = MessageKind::Disconnected;
    done.cause = DisconnectCause::DisconnectByClientLogic;
    EnqueueLocal(std::move(done));
    return true;
}

// Switching off is a disconnect: offlineMode stays true until HandleDisconnected clears it and
// frees the server. Switching on needs a disconnected client, and the flag and the offline server
// must be in place before ConnectToMaster, because Send picks its server by them.
bool RealtimeClient::SetOfflineMode(bool offline) {
    if (offline == offlineMode) return true;
    if (!offline) return Disconnect();
    if (state != ClientState::Disconnected) return false;
    offlineMode = true;
    offlineServer = std::make_unique<Backend>();
    offlineServer->AddPeer(*this);
    ++session;
    requestedRegion.clear();
    ConnectToMaster("");
    return true;
}

int RealtimeClient::RoundTripTime() const {
    Backend* server = Server();
    return server ? server->RoundTripTime(*this) : 0;
}

// Network time as the server in use tells it for this client; 0 without a server.
double RealtimeClient::Time() {
    Backend* server = Server();
    return server ? server->TimeFor(*this) : 0;
}

// The name is kept for later joins, where SendJoin adds it to the request; inside a room it is
// also sent as a change of the local player's properties.
void RealtimeClient::SetNickName(std::string name) {
    nickName = std::move(name);
    if (state == ClientState::Joined) SendPlayerProperties(localActor, {{PlayerKey::NickName, nickName}}, {});
}

// The id travels in the connect requests, so a change during a connection would come too late. The
// service's answer overwrites it with the id it gave.
bool RealtimeClient::SetUserId(std::string id) {
    if (state != ClientState::Disconnected) return false;
    userId = std::move(id);
    return true;
}

// True says only that the request went out; inLobby and lobby change when JoinedLobby is
// dispatched.
bool RealtimeClient::JoinLobby(const TypedLobby& target) {
    if (state != ClientState::ConnectedToMasterServer || offlineMode) return false;
    Request request = RequestOf(RequestKind::JoinLobby);
    request.lobby = target;
    return Send(std::move(request));
}

bool RealtimeClient::LeaveLobby() {
    if (state != ClientState::ConnectedToMasterServer || !inLobby) return false;
    return Send(RequestOf(RequestKind::LeaveLobby));
}

// The filter is parsed here before anything is sent, so a malformed one is reported at once
// through error, which may be null. An empty filter is passed on without parsing.
bool RealtimeClient::GetCustomRoomList(const TypedLobby& sqlLobby, const std::string& sqlFilter, std::string* error) {
    auto refuse = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (state != ClientState::ConnectedToMasterServer || offlineMode) return refuse("not on a master server");
    if (sqlLobby.type != LobbyType::SqlLobby) return refuse("room lists by filter need an SQL lobby");
    if (!sqlFilter.empty()) {
        SqlFilter filter = SqlFilter::Parse(sqlFilter);
        if (!filter.IsValid()) return refuse("Invalid SQL filter: " + filter.Error());
    }
    Request request = RequestOf(RequestKind::GetRoomList);
    request.lobby = sqlLobby;
    request.sqlFilter = sqlFilter;
    return Send(std::move(request));
}

// Common end of the joins and creates. The state turns to Joining only after a successful send,
// which blocks a second join until Joined or JoinFailed is handled; a failed send leaves the
// client ready to try again.
bool RealtimeClient::SendJoin(Request&& request) {
    if (state != ClientState::ConnectedToMasterServer) return false;
    request.nickName = nickName;
    if (!Send(std::move(request))) return false;
    state = ClientState::Joining;
    return true;
}

bool RealtimeClient::JoinRandomRoom(const Hashtable& expectedProperties, int expectedMaxPlayers,
                                    MatchmakingMode mode, const TypedLobby& target, const std::string& sqlFilter) {
    // Alone offline there is nothing to find, so a room is made.
    if (offlineMode) {
        // Of the arguments only the player limit and the lobby carry over; the expected
        // properties, mode and filter serve to choose among existing rooms.
        RoomOptions options;
        options.maxPlayers = expectedMaxPlayers;
        return CreateRoom("", options, target);
    }
    Request request = RequestOf(RequestKind::JoinRandomRoom);
    request.properties = expectedProperties;
    request.maxPlayers = expectedMaxPlayers;
    request.mode = mode;
    request.lobby = target;
    request.sqlFilter = sqlFilter;
    return SendJoin(std::move(request));
}

// Offline, nobody else could have made the room, so joining by name makes it if needed; an empty
// name is then refused by JoinOrCreateRoom.
bool RealtimeClient::JoinRoom(const std::string& name) {
    if (offlineMode) return JoinOrCreateRoom(name);
    Request request = RequestOf(RequestKind::JoinRoom);
    request.roomName = name;
    return SendJoin(std::move(request));
}

bool RealtimeClient::CreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& target) {
    Request request = RequestOf(RequestKind::CreateRoom);
    request.roomName = name;
    request.options = options;
    request.lobby = target;
    return SendJoin(std::move(request));
}

bool RealtimeClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& target) {
    if (name.empty()) return false;
    Request request = RequestOf(RequestKind::JoinOrCreateRoom);
    request.roomName = name;
    request.options = options;
    request.lobby = target;
    return SendJoin(std::move(request));
}

// Room and views remain until LeftRoom is handled, but the Leaving state already makes the sends
// that require Joined return false.
bool RealtimeClient::LeaveRoom(bool becomeInactive) {
    if (state != ClientState::Joined) return false;
    state = ClientState::Leaving;
    Request request = RequestOf(RequestKind::LeaveRoom);
    request.becomeInactive = becomeInactive;
    return Send(std::move(request));
}

// The room is set whenever the state is Joined, which is why it is used here without a test of its
// own. The player must still be in it, since a caller may hold one from an earlier room.
bool RealtimeClient::SetMasterClient(const Player& player) {
    if (state != ClientState::Joined || !IsMasterClient() || !room->GetPlayer(player.ActorNumber())) return false;
    Request request = RequestOf(RequestKind::SetMasterClient);
    request.actor = player.ActorNumber();
    return Send(std::move(request));
}

bool RealtimeClient::SendRoomProperties(const Hashtable& properties, const Hashtable& expected) {
    if (state != ClientState::Joined || properties.empty()) return false;
    // In a room that does not broadcast changes to all, an unconditional change is applied here at
    // once. A conditional one has to wait, because the service may find other values and refuse
    // it.
    if (!room->BroadcastPropsChangeToAll() && expected.empty()) room->Apply(properties);
    Request request = RequestOf(RequestKind::SetRoomProperties);
    request.properties = properties;
    request.expected = expected;
    return Send(std::move(request));
}

// Works for any player in the room, not just the local one, and applies early under the same rule
// as SendRoomProperties.
bool RealtimeClient::SendPlayerProperties(int actorNumber, const Hashtable& properties, const Hashtable& expected) {
    if (state != ClientState::Joined || properties.empty()) return false;
    Player* player = room->GetPlayer(actorNumber);
    if (!player) return false;
    if (!room->BroadcastPropsChangeToAll() && expected.empty()) player->Apply(properties);
    Request request = RequestOf(RequestKind::SetPlayerProperties);
    request.actor = actorNumber;
    request.properties = properties;
    request.expected = expected;
    return Send(std::move(request));
}

engine::GameObject* RealtimeClient::Instantiate(const std::string& templateName, engine::Vector3 position,
                                                engine::Quaternion rotation, std::uint8_t group, Value::Array data) {
    return Spawn(templateName, position, rotation, group, std::move(data), false);
}

engine::GameObject* RealtimeClient::InstantiateRoomObject(const std::string& templateName, engine::Vector3 position,
                                                          engine::Quaternion rotation, std::uint8_t group,
                                                          Value::Array data) {
    return Spawn(templateName, position, rotation, group, std::move(data), true);
}

// The refusals all come before Send, so other clients never hear of an object this one has no
// template or no free view id for. A room object gets owner 0 and its own number sequence, but its
// creator is still the local actor.
engine::GameObject* RealtimeClient::Spawn(const std::string& templateName, engine::Vector3 position,
                                          engine::Quaternion rotation, std::uint8_t group, Value::Array data,
                                          bool roomObject) {
    if (state != ClientState::Joined) return nullptr;
    std::string refused = "Networked object '" + templateName + "' not made: ";
    if (roomObject && !IsMasterClient()) {
        Log(engine::LogLevel::Error, refused + "only the master client makes room objects");
        return nullptr;
    }
    if (!world->Statics<engine::TemplateRegistry>().Has(templateName)) {
        Log(engine::LogLevel::Error, refused + "no template of that name");
        return nullptr;
    }
    int owner = roomObject ? 0 : localActor;
    int viewId = NextViewId(owner, roomObject ? lastRoomViewNumber : lastViewNumber);
    if (viewId == 0) {
        Log(engine::LogLevel::Error, refused + "every view id of its owner is in use");
        return nullptr;
    }
    auto made = std::make_shared<Instantiation>();
    made->viewId = viewId;
    made->ownerActor = owner;
    made->creatorActor = localActor;
    made->templateName = templateName;
    made->position = position;
    made->rotation = rotation;
    made->group = group;
    made->data = std::move(data);
    // Sent before it is built, so the calls its components make when they wake follow it.
    Request request = RequestOf(RequestKind::Instantiate);
    request.instantiation = made;
    if (!Send(std::move(request))) return nullptr;
    NetworkView* view = Build(made);
    return view ? &view->gameObject() : nullptr;
}

// Counts on from the last number and wraps within 1 to kViewIdsPerActor - 1, trying each number
// once; 0 means that all are taken. Were the constant 1000, actor 2 after number 999 would get 999
// % 999 + 1 = 1, so id 2001. Number 0 is never given out, so no room object can end up with id 0,
// which marks an unattached view. Dividing an id by the constant gives back its first owner.
int RealtimeClient::NextViewId(int owner, int& lastNumber) {
    for (int tries = 1; tries < kViewIdsPerActor; ++tries) {
        lastNumber = lastNumber % (kViewIdsPerActor - 1) + 1;
        int viewId = owner * kViewIdsPerActor + lastNumber;
        if (!FindView(viewId)) return viewId;
    }
    return 0;
}

// Builds a local copy for objects made here and for those announced by the service alike; null
// when this client has no such template.
NetworkView* RealtimeClient::Build(const std::shared_ptr<const Instantiation>& made) {
    auto& registry = world->Statics<engine::TemplateRegistry>();
    if (!registry.Has(made->templateName)) {
        Log(engine::LogLevel::Error, "Networked object of view " + std::to_string(made->viewId) +
                                         " not made: no template named '" + made->templateName + "'");
        return nullptr;
    }
    // Components waking during the build may use the current world, for instance through
    // NetworkView::Find, so it must be this client's. The previous one is put back afterwards.
    engine::World* previous = engine::World::Current();
    world->MakeCurrent();
    // One batch around the template's own, so the view is set up before anything wakes.
    world->BeginBatch();
    engine::GameObject& object = *registry.Instantiate(made->templateName, made->position, made->rotation);
    NetworkView* view = object.GetComponent<NetworkView>();
    if (!view) view = &object.AddComponent<NetworkView>();
    view->Attach(*this, made);
    // Entered before the batch ends, because SendRpc refuses a view that FindView does not return,
    // and components may send calls as they wake.
    views[made->viewId] = view;
    builtViews.emplace_back(view);
    world->EndBatch();
    if (previous) previous->MakeCurrent();
    return view;
}

// Also null when the entry is still there but its view has been destroyed.
NetworkView* RealtimeClient::FindView(int viewId) const {
    auto it = views.find(viewId);
    return it == views.end() ? nullptr : it->second.get();
}

// The entry is erased only if it still holds this very view: the id may have been given to a new
// object before the old one's OnDestroy runs.
void RealtimeClient::ForgetView(const NetworkView& view) {
    auto it = views.find(view.ViewID());
    if (it != views.end() && it->second == &view) views.erase(it);
}

// Reached from NetworkView::OnDestroy. It also clears references to other destroyed views from
// builtViews, which ForgetView leaves alone.
void RealtimeClient::DropView(const NetworkView& view) {
    ForgetView(view);
    std::erase_if(builtViews, [&](const engine::Ref<NetworkView>& v) { return !v || v.get() == &view; });
}

// Frees the view id at once, whenever the world gets to running OnDestroy; DropView then finds no
// entry of this view left to erase.
void RealtimeClient::DestroyLocally(NetworkView& view) {
    ForgetView(view);
    world->Destroy(view.gameObject());
}

// Settles the views a leaving player owned by who first owned them. If kViewIdsPerActor were 1000
// and actor 2 left owning views 2001 and 3005, 2001 would be destroyed and 3005 would go back to
// actor 3; a taken-over room object with id 5 would return to owner 0. Views the leaver had handed
// to someone else are not touched.
void RealtimeClient::DestroyViewsOf(int actorNumber) {
    // Collected first, because DestroyLocally erases from views and would invalidate the loop over
    // it.
    std::vector<NetworkView*> owned;
    for (const auto& [viewId, view] : views) {
        if (!view || view->OwnerActorNr() != actorNumber) continue;
        if (viewId / kViewIdsPerActor == actorNumber) {
            owned.push_back(view.get());
            continue;
        }
        // Taken over, not made, by the leaver: back to its maker, as the service does.
        auto back = std::make_shared<Instantiation>(*view->made);
        back->ownerActor = viewId / kViewIdsPerActor;
        view->made = std::move(back);
    }
    for (NetworkView* view : owned) DestroyLocally(*view);
}

// The map is cleared after the walk rather than entry by entry through DestroyLocally, which would
// erase under the loop.
void RealtimeClient::DestroyAllViews() {
    for (const auto& [viewId, view] : views)
        if (view) world->Destroy(view->gameObject());
    views.clear();
}

// Comparing with FindView refuses a view already destroyed or one of another client. The local
// copy goes only after the request is sent, so a failed send leaves the object in place on both
// sides.
bool RealtimeClient::Destroy(NetworkView& view) {
    if (state != ClientState::Joined || FindView(view.ViewID()) != &view) return false;
    if (!view.IsMine()) {
        Log(engine::LogLevel::Error, "Networked object '" + view.gameObject().name() + "' (view " +
                                         std::to_string(view.ViewID()) + ") not destroyed: it is not this client's");
        return false;
    }
    Request request = RequestOf(RequestKind::Destroy);
    request.viewId = view.ViewID();
    if (!Send(std::move(request))) return false;
    DestroyLocally(view);
    return true;
}

bool RealtimeClient::Destroy(engine::GameObject& object) {
    NetworkView* view = object.GetComponent<NetworkView>();
    return view && Destroy(*view);
}

bool RealtimeClient::RemoveRPCs(NetworkView& view) { return SendRemoveRpcs(view, {}); }

// An empty name is refused because it is what RemoveRPCs passes to mean no particular method; a
// caller's blank name must not turn into that wider request.
bool RealtimeClient::RemoveBufferedRPCs(NetworkView& view, const std::string& methodName) {
    return !methodName.empty() && SendRemoveRpcs(view, methodName);
}

// Unlike Destroy, this is open to the master client for views it does not control.
bool RealtimeClient::SendRemoveRpcs(NetworkView& view, const std::string& method) {
    if (state != ClientState::Joined || FindView(view.ViewID()) != &view) return false;
    if (!view.IsMine() && !IsMasterClient()) {
        Log(engine::LogLevel::Error, "Buffered calls of view " + std::to_string(view.ViewID()) +
                                         " not removed: it is not this client's");
        return false;
    }
    Request request = RequestOf(RequestKind::RemoveRpcs);
    request.viewId = view.ViewID();
    request.method = method;
    return Send(std::move(request));
}

// Does not check who controls the view: that is left to the service, whose refusal arrives as
// OwnershipTransferFailed. For a plain request the actor number is 0.
bool RealtimeClient::SendOwnership(NetworkView& view, RequestKind kind, int actorNumber) {
    if (state != ClientState::Joined || FindView(view.ViewID()) != &view) return false;
    Request request = RequestOf(kind);
    request.viewId = view.ViewID();
    request.actor = actorNumber;
    return Send(std::move(request));
}

void RealtimeClient::HandleOwnership(const Message& message) {
    NetworkView* view = FindView(message.number);
    if (!view) return;
    // A callback may destroy the view or end the room, so both are tested again before each target
    // is called.
    engine::Ref<NetworkView> alive = view;
    switch (message.kind) {
    case MessageKind::OwnershipRequest:
        if (Player* requester = room->GetPlayer(message.actor))
            Notify([&](RealtimeCallbacks& t) { if (alive && room) t.OnOwnershipRequest(*alive, *requester); });
        return;
    case MessageKind::OwnershipTransferred: {
        // The record is const and may be shared, so a changed copy replaces it. This happens
        // before the callbacks, which therefore see the new owner in the view and get the previous
        // one as an argument, null if that player has left.
        auto moved = std::make_shared<Instantiation>(*view->made);
        moved->ownerActor = message.actor;
        view->made = std::move(moved);
        Notify([&](RealtimeCallbacks& t) {
            if (alive && room) t.OnOwnershipTransfered(*alive, room->GetPlayer(message.code));
        });
        return;
    }
    default:
        Notify([&](RealtimeCallbacks& t) {
            if (alive && room) t.OnOwnershipTransferFailed(*alive, room->GetPlayer(message.actor));
        });
        return;
    }
}

// A call to All or AllBuffered runs here within this call, right after it is sent and without
// waiting for the service; one to Others is only sent. If the send fails, nothing runs here
// either.
bool RealtimeClient::SendRpc(NetworkView& view, const std::string& method, RpcTarget target, Value::Array args) {
    if (state != ClientState::Joined || FindView(view.ViewID()) != &view) return false;
    auto call = std::make_shared<RpcCall>();
    call->viewId = view.ViewID();
    call->senderActor = localActor;
    call->sentTime = Time();
    call->method = method;
    call->args = std::move(args);
    // The master's own calls to the master never leave it.
    bool onlyHere = target == RpcTarget::MasterClient && IsMasterClient();
    if (!onlyHere) {
        Request request = RequestOf(RequestKind::Rpc);
        request.rpc = call;
        request.target = target;
        if (!Send(std::move(request))) return false;
    }
    if (onlyHere || target == RpcTarget::All || target == RpcTarget::AllBuffered) RunRpc(view, *call);
    return true;
}

// No callback runs here; an event that comes back to its raiser does so through the queue, like
// those of other clients.
bool RealtimeClient::RaiseEvent(std::uint8_t code, Value content, const RaiseEventOptions& options) {
    if (state != ClientState::Joined) return false;
    auto event = std::make_shared<EventData>();
    event->code = code;
    event->content = std::move(content);
    Request request = RequestOf(RequestKind::RaiseEvent);
    request.event = std::move(event);
    request.receivers = options.receivers;
    return Send(std::move(request));
}

// A view can be destroyed here while a call to it is on its way, so a missing one is only a
// warning, whereas a view without a handler is logged as an error.
void RealtimeClient::HandleRpc(const RpcCall& call) {
    NetworkView* view = FindView(call.viewId);
    if (!view) {
        Log(engine::LogLevel::Warning, "Remote call '" + call.method + "' for view " + std::to_string(call.viewId) +
                                           ", which does not exist here");
        return;
    }
    RunRpc(*view, call);
}

// The sender is null if it left while the call was under way; senderActor still tells who it was.
// The room must exist: SendRpc makes sure by its state test, Handle by testing room.
void RealtimeClient::RunRpc(NetworkView& view, const RpcCall& call) {
    RpcInfo info{room->GetPlayer(call.senderActor), call.senderActor, call.sentTime};
    if (view.Run(call, info)) return;
    Log(engine::LogLevel::Error, "Remote call '" + call.method + "' has no handler on '" + view.gameObject().name() +
                                     "' (view " + std::to_string(call.viewId) + ")");
}

void RealtimeClient::Log(engine::LogLevel level, std::string text) const { world->log().Write(level, std::move(text)); }

// If the newest queued message is due at 10.30, one arriving with 10.20 is moved to 10.30 too. Due
// times thus never fall along the queue, and Dispatch needs to look only at its front.
void RealtimeClient::Enqueue(Message&& message) {
    // A later message never overtakes an earlier one, whatever the latency did meanwhile.
    message.due = std::max(message.due, queue.LastDue());
    queue.Push(std::move(message));
}

// For messages the client writes to itself: they get the current session, or Dispatch would drop
// them, and the present time as due, which still places them behind what is already queued.
void RealtimeClient::EnqueueLocal(Message&& message) {
    Backend* server = Server();
    message.session = session;
    message.due = server ? server->TimeFor(*this) : 0;
    Enqueue(std::move(message));
}

// Pumps the server first, so what it delivers now can be handled in this same frame. While the
// application is paused nothing is handled and messages pile up in the queue until it resumes.
void RealtimeClient::Dispatch() {
    Backend* server = Server();
    // The service runs on whatever this application does.
    if (server) server->Pump(*this);
    if (ApplicationPaused()) {
        KeepAliveWhilePaused(server);
        return;
    }
    pausedSince = -1;
    keepAliveEnded = false;
    // With no service left, whatever is queued is from an ended session and is dropped.
    double now = server ? server->Time() : std::numeric_limits<double>::infinity();
    // Only what was queued before this dispatch: an answer to a callback's request waits a frame.
    std::size_t budget = queue.Size();
    // The conditions are tested anew for each message, so a callback that clears queueRunning
    // holds back the rest. With three messages queued at the start, a fourth added by a callback
    // stays for the next frame even if it is already due.
    while (budget > 0 && queueRunning && !queue.Empty() && queue.Front().due <= now + kTimeSlack) {
        --budget;
        Message message = queue.PopFront();
        // Compared at the moment of handling: once a Disconnected message has raised the session,
        // those queued behind it are thrown away in this same loop.
        if (message.session == session) Handle(message);
    }
}

// On a mobile platform lost focus always counts as a pause; elsewhere runInBackground prevents it.
bool RealtimeClient::ApplicationPaused() const {
    const engine::Application& app = world->application();
    return !app.isFocused && (!app.runInBackground || app.isMobilePlatform());
}

// The first paused frame records the start, with -1 standing for not paused. Once the pause is
// longer than keepAliveInBackground the server is told to drop the client, and keepAliveEnded
// keeps that to once per pause. With a limit of 60 and a pause begun at 100, the client is kept at
// 160 and dropped in the first frame after. Dispatch resets both fields on resuming.
void RealtimeClient::KeepAliveWhilePaused(Backend* server) {
    const double now = world->time().preciseUnscaledTime;
    if (pausedSince < 0) pausedSince = now;
    if (keepAliveEnded || now - pausedSince <= keepAliveInBackground) return;
    keepAliveEnded = true;
    if (server) server->Drop(*this);
}

// Works in two parts: the first switch takes the kinds that need no room, the second those that
// make sense only inside one. Kinds that complete a step are ignored unless the state is the one
// that step started from. Fields are updated before the targets are told, so a callback sees the
// new state and may send its next request at once.
void RealtimeClient::Handle(const Message& message) {
    switch (message.kind) {
    case MessageKind::NameServerReady:
        if (state != ClientState::ConnectingToNameServer) return;
        userId = message.userId;
        if (requestedRegion.empty()) state = ClientState::ConnectedToNameServer;
        ConnectToMaster(message.text);
        return;
    case MessageKind::ConnectedToMaster:
        if (state != ClientState::ConnectingToMasterServer) return;
        region = message.text;
        userId = message.userId;
        // An offline session is not recorded, so ReconnectToMaster still leads back to the last
        // real region.
        if (!offlineMode) {
            lastMasterRegion = region;
            lastMasterVersion = appVersion;
        }
        state = ClientState::ConnectedToMasterServer;
        Notify([](RealtimeCallbacks& t) { t.OnConnectedToMaster(); });
        return;
    case MessageKind::AppStats:
        countOfPlayers = message.actor;
        countOfRooms = message.code;
        countOfPlayersInRooms = message.number;
        return;
    case MessageKind::Disconnected: HandleDisconnected(message.cause); return;
    case MessageKind::JoinedLobby:
        inLobby = true;
        lobby = {message.text, static_cast<LobbyType>(message.number)};
        Notify([](RealtimeCallbacks& t) { t.OnJoinedLobby(); });
        return;
    case MessageKind::LeftLobby:
        inLobby = false;
        Notify([](RealtimeCallbacks& t) { t.OnLeftLobby(); });
        return;
    case MessageKind::RoomList:
        Notify([&message](RealtimeCallbacks& t) { t.OnRoomListUpdate(*message.roomList); });
        return;
    case MessageKind::Joined:
        if (state != ClientState::Joining) return;
        localActor = message.actor;
        // Numbering starts afresh in each room; ids of objects already built here are skipped by
        // NextViewId.
        lastViewNumber = 0;
        lastRoomViewNumber = 0;
        room.emplace(*this, *message.room, localActor, userId);
        inLobby = false;
        state = ClientState::Joined;
        if (message.created) Notify([](RealtimeCallbacks& t) { t.OnCreatedRoom(); });
        Notify([](RealtimeCallbacks& t) { t.OnJoinedRoom(); });
        return;
    case MessageKind::JoinFailed: HandleJoinFailed(message); return;
    // Leaving a room ends on the master server, so the targets hear OnLeftRoom and then
    // OnConnectedToMaster, the same signal as after connecting.
    case MessageKind::LeftRoom:
        if (state != ClientState::Leaving) return;
        DestroyAllViews();
        room.reset();
        state = ClientState::ConnectedToMasterServer;
        Notify([](RealtimeCallbacks& t) { t.OnLeftRoom(); });
        Notify([](RealtimeCallbacks& t) { t.OnConnectedToMaster(); });
        return;
    default: break;
    }

    // Messages about a room may still be queued after it has been left; without this test the
    // cases below would use an empty room.
    if (!room) return;
    switch (message.kind) {
    case MessageKind::PlayerEntered: {
        Player& player = room->AddPlayer(*message.player, false);
        Notify([&player](RealtimeCallbacks& t) { t.OnPlayerEnteredRoom(player); });
        return;
    }
    case MessageKind::PlayerLeft: {
        auto it = room->players.find(message.actor);
        if (it == room->players.end()) return;
        // Moved out of the map first, so the room no longer lists the player during the callbacks
        // while the object can still be passed to them. It ends with this case, so targets must
        // not keep the reference.
        Player left = std::move(it->second);
        room->players.erase(it);
        DestroyViewsOf(left.ActorNumber());
        Notify([&left](RealtimeCallbacks& t) { t.OnPlayerLeftRoom(left); });
        return;
    }
    case MessageKind::MasterSwitched:
        // Set before the callbacks, so IsMasterClient already answers for the new master. If that
        // player is unknown here, the id is still taken over but no target is told.
        room->masterClientId = message.actor;
        if (Player* master = room->GetPlayer(message.actor))
            Notify([master](RealtimeCallbacks& t) { t.OnMasterClientSwitched(*master); });
        return;
    case MessageKind::RoomProperties:
        room->Apply(*message.properties);
        Notify([&message](RealtimeCallbacks& t) { t.OnRoomPropertiesUpdate(*message.properties); });
        // Looked up again: a callback above may have left the room.
        Notify([this, &message](RealtimeCallbacks& t) {
            if (room) t.OnRoomPropertiesUpdateFrom(*message.properties, room->GetPlayer(message.actor));
        });
        return;
    case MessageKind::PlayerProperties:
        if (Player* player = room->GetPlayer(message.actor)) {
            // The old team has to be read before Apply overwrites the property. The team events
            // come after the properties callback, and the player is looked up again for them
            // because a callback may have ended the room.
            std::optional<Team> teamBefore = teams.Before(*player, *message.properties);
            player->Apply(*message.properties);
            Notify([player, &message](RealtimeCallbacks& t) { t.OnPlayerPropertiesUpdate(*player, *message.properties); });
            if (Player* still = room ? room->GetPlayer(message.actor) : nullptr)
                teams.After(*still, *message.properties, teamBefore);
        }
        return;
    case MessageKind::PropertiesFailed:
        Log(engine::LogLevel::Warning, message.text);
        Notify([&message](RealtimeCallbacks& t) { t.OnPropertiesUpdateFailed(message.code, message.text); });
        return;
    case MessageKind::Instantiated:
        // Building a second object under the same id would replace the first in views, and calls
        // and destruction could no longer reach it; the existing one is kept.
        if (FindView(message.instantiation->viewId))
            Log(engine::LogLevel::Error, "Networked object '" + message.instantiation->templateName + "' not made: view " +
                                             std::to_string(message.instantiation->viewId) + " already exists");
        else Build(message.instantiation);
        return;
    case MessageKind::Destroyed:
        // An unknown id is passed over silently, as the object may already have been destroyed
        // here.
        if (NetworkView* view = FindView(message.number)) DestroyLocally(*view);
        return;
    case MessageKind::Rpc: HandleRpc(*message.rpc); return;
    case MessageKind::OwnershipRequest:
    case MessageKind::OwnershipTransferred:
    case MessageKind::OwnershipTransferFailed: HandleOwnership(message); return;
    // Only logged; no callback target hears of it.
    case MessageKind::Refused: Log(engine::LogLevel::Error, message.text); return;
    case MessageKind::Event:
        Notify([&message](RealtimeCallbacks& t) { t.OnEvent(*message.event); });
        return;
    default: return;
    }
}

// Single place where a dispatched disconnect is carried out, whether the client or the service
// caused it; a repeated one finds the state already Disconnected and does nothing.
void RealtimeClient::HandleDisconnected(DisconnectCause cause) {
    if (state == ClientState::Disconnected) return;
    bool wasInRoom = room.has_value();
    DestroyAllViews();
    room.reset();
    inLobby = false;
    state = ClientState::Disconnected;
    ++session; // whatever the ended connection still has on its way is dropped
    // Frees the server that Dispatch looked up before its loop, so Dispatch must not use that
    // pointer once it is handling messages.
    if (offlineMode) {
        offlineMode = false;
        offlineServer.reset();
    }
    // Runs when everything is already reset, so OnDisconnected may connect again straight away.
    // Whether there was a room had to be noted before the reset.
    if (wasInRoom) Notify([](RealtimeCallbacks& t) { t.OnLeftRoom(); });
    Notify([cause](RealtimeCallbacks& t) { t.OnDisconnected(cause); });
}

// The state returns to the master server before the targets are told, so OnJoinRandomFailed, for
// example, can create a room directly.
void RealtimeClient::HandleJoinFailed(const Message& message) {
    if (state != ClientState::Joining) return;
    state = ClientState::ConnectedToMasterServer;
    Notify([&message](RealtimeCallbacks& t) {
        switch (message.failedRequest) {
        case JoinRequest::Create: t.OnCreateRoomFailed(message.code, message.text); break;
        case JoinRequest::Join: t.OnJoinRoomFailed(message.code, message.text); break;
        case JoinRequest::JoinRandom: t.OnJoinRandomFailed(message.code, message.text); break;
        }
    });
}

// Ends the connection without a message, so no callback runs. An offline client loses only the
// pointer, since it works with its own server. Raising the session makes whatever is still queued
// stale, and the next Dispatch that is not paused drops it.
void RealtimeClient::LoseServer() {
    backend = nullptr;
    if (offlineMode) return;
    DestroyAllViews();
    room.reset();
    inLobby = false;
    state = ClientState::Disconnected;
    ++session;
}

} // namespace services::realtime
