/*
 * Takes the client from its first connection to a spawned player: it connects to the realtime
 * service, finds, creates or joins a room, loads that room's map and puts the local player into
 * it. Requests go out in one method and are answered later in an On... callback, so whatever must
 * outlast the wait sits in the shared state or in joinRoomNameOnConnect. Quick play lists the
 * rooms, prepares the map of the fullest one and joins it, or creates a room when none fits. A
 * party is itself a room, marked by a property, and becomes a match when its leader rewrites that
 * property. Requests that cannot be sent mostly end in OnDisconnectedSimulate, so that the player
 * is not left on a waiting screen.
 */
#include "rooms/NetworkManager.h"

#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponClass.h"
#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "data/StreamingAssetsLoader.h"
#include "economy/LevelManager.h"
#include "economy/RankManager.h"
#include "editor/CustomGameSlot.h"
#include "editor/CustomMapLoader.h"
#include "editor/MapBuilder.h"
#include "editor/MapSettings.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "front/ScreenTransition.h"
#include "front/SettingsPanel.h"
#include "menus/ChatManager.h"
#include "menus/UIManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/ChickenController.h"
#include "modes/GameEndedPanel.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CursorController.h"
#include "player/Health.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/SpectateCamera.h"
#include "rooms/HostPanel.h"
#include "rooms/MapInfo.h"
#include "rooms/TeamMember.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace zarn {

namespace {

using services::realtime::ClientState;
using services::realtime::DisconnectCause;
using services::realtime::Hashtable;
using services::realtime::RealtimeClient;
using services::realtime::RoomInfo;
using services::realtime::RoomOptions;
using services::realtime::Value;

int StoredRegion() { return engine::PlayerPrefs::Current().GetInt("region", 0); }

void SetLoadingTransition(const std::string& text, bool isLoading, std::function<void()> then = {},
                          float duration = 0.2f) {
    // Without an overlay the continuation runs at once, so flows chained on it, such as JoinParty,
    // still go on in a client that has no such UI.
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->SetLoadingTransition(text, isLoading, std::move(then), duration);
    else if (then)
        then();
}

void UpdateLoadingText(const std::string& text, float progress) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->UpdateLoadingTransitionTxt(text, progress);
}

void Dialog(const std::string& message, std::function<void()> onPositive, std::function<void()> onNegative) {
    // Without an overlay neither callback runs, so nothing reconnects through this path.
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog(NetworkManager::DISCONNECTED_TITLE, message, std::move(onPositive), std::move(onNegative));
}

void ShowConnectingPanel(UIManager& menu, bool shown) {
    if (menu.connectingLoadingPanel) menu.connectingLoadingPanel->SetActive(shown);
}

void ShowFindingMatchPanel(bool shown) {
    if (UIManager* menu = UIManager::TryGetInstance(); menu && menu->findingMatchPanel)
        menu->findingMatchPanel->SetActive(shown);
}

void ErrorNotification(const std::string& message) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message);
}

// Property writes for the local player are skipped while this holds, because the room they would
// go to is being left.
bool IsLeaving() { return RealtimeClient::Current().State() == ClientState::Leaving; }

// "{0} = {1}" and "{0} != {1}" over a key and a value as the service writes them.
std::string Term(const char* format, const char* key, const Value& value) {
    // An int is written as plain digits and any other value through its own ToString, with no
    // quoting added here. The format "{0} = {1}" with key K and the int 3 gives "K = 3".
    const int* number = value.If<int>();
    return engine::Format(format, {key, number ? std::to_string(*number) : value.ToString()});
}

void AppendTerm(std::string& filter, const std::string& term) {
    // The joining word goes in front of every term but the first: "a != 1" followed by "b = 2"
    // gives "a != 1 AND b = 2".
    if (!filter.empty()) filter += " AND ";
    filter += term;
}

template <class T> const T& RandomEntry(const std::vector<T>& list) {
    // The list must not be empty. The index comes from Range(0, size), whose upper end is
    // exclusive, so 5 entries give an index from 0 to 4.
    return list[static_cast<std::size_t>(engine::Random::Current().Range(0, static_cast<int>(list.size())))];
}

// The first scene of a map's bundle, made ready; without a loader the packaged scene is used.
void PrepareMap(int buildIndex, StreamingAssetsLoader::OnMapReady ready) {
    // Without a loader the callback runs before this returns; with one it may run later. Callers
    // must work in both orders, which is why their callbacks hold a Ref to the manager and test it
    // first.
    if (StreamingAssetsLoader* loader = StreamingAssetsLoader::TryGetInstance())
        loader->PrepareMap(buildIndex, std::move(ready));
    else
        ready(AlltimeUIManager::SceneNameFromBuildIndex(buildIndex));
}

void PrepareMapString(const std::string& bundle, StreamingAssetsLoader::OnMapReady ready) {
    // Without a loader the bundle name itself is passed on as the scene name.
    if (StreamingAssetsLoader* loader = StreamingAssetsLoader::TryGetInstance())
        loader->PrepareMapString(bundle, std::move(ready));
    else
        ready(bundle);
}

// The primary weapon of the current class's loadout; -1 without a catalogue.
int PrimaryWeaponOfCurrentClass() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    // GetCurrentClass also reports the index through this variable; it is not needed here. A class
    // with an empty loadout gives the same result as no class.
    int classIndex = 0;
    WeaponClass* current = carrier ? carrier->GetCurrentClass(classIndex) : nullptr;
    std::vector<int> loadout = current ? current->finalWeaponIndexes() : std::vector<int>{};
    return loadout.empty() ? WeaponClass::NONE : loadout.front();
}

} // namespace

// ---- Statics ----

bool NetworkManager::IsConnected() { return RealtimeClient::Current().IsConnectedAndReady(); }

std::string NetworkManager::CloudRegion() {
    // The separator is stripped so that the result can be shown and looked up as a plain region
    // token: "us;" becomes "us".
    std::string region = RealtimeClient::Current().CloudRegion();
    std::erase(region, ';');
    return region;
}

std::string NetworkManager::AppVersion() { return RealtimeClient::Current().AppVersion(); }

void NetworkManager::Disconnect() { RealtimeClient::Current().Disconnect(); }

bool NetworkManager::NewConnectUsingSettings() {
    // The region is read from the shared state at the time of the call, so fixedRegion must be set
    // first. The result tells whether the attempt was started; the connection itself is reported
    // by the callbacks.
    const std::string& version = engine::Application::Current().version;
    return RealtimeClient::Current().ConnectUsingSettings(state().fixedRegion, version);
}

std::string NetworkManager::getRegion() { return IsConnected() ? CloudRegion() : NOT_CONNECTED; }

void NetworkManager::RegisterConsoleCommands(services::console::Console& console) {
    console.AddCommand("getRegion", "Prints the connected region", [] { return getRegion(); });
    // The instance is looked up each time a command runs, not when it is registered, so the
    // commands may be registered before the connection object exists and do not hold on to a
    // destroyed one.
    auto net = [] {
        NetworkManager* self = instance();
        if (!self) throw std::runtime_error("no connection in this client");
        return self;
    };
    console.AddCommand("open-party", "Opens a party room and prints its name", [net] { return net()->OpenParty(""); });
    console.AddCommand("join-party", "Joins a party room by name", [net](const std::string& lobbyId) {
        net()->JoinParty(lobbyId);
    });
    console.AddCommand("leave-party", "Leaves the current party room", [net] { net()->LeaveParty(); });
}

// ---- Lifecycle ----

RealtimeClient& NetworkManager::Client() const { return RealtimeClient::Of(world()); }

void NetworkManager::Awake() {
    engine::World& w = world();
    // A tab in the background goes on playing; a phone that pauses keeps its room for two minutes.
    Client().SetKeepAliveInBackground(KEEP_ALIVE_IN_BACKGROUND_SECONDS);
    w.application().runInBackground = true;
    State& s = w.Statics<State>();
    // The first object to wake becomes the connection for the whole world and survives scene
    // loads; a later copy destroys itself. The instance is stored before the loader hooks are
    // filled, since those hooks ask for it, and the callback target and teams are registered
    // before StartUp sends the first connect.
    if (!s.instance) {
        s.instance = this;
        FillLoaderHooks();
        Client().AddCallbackTarget(*this);
        Client().Teams().SetAvailableTeams(TeamMember::RoomTeams());
        StartUp();
        w.DontDestroyOnLoad(gameObject());
    } else if (s.instance.get() != this) {
        w.Destroy(gameObject());
    }
}

// The hooks ask the instance, so a destroyed connection is never reached.
void NetworkManager::FillLoaderHooks() {
    StreamingAssetsLoader::Hooks& loader = StreamingAssetsLoader::hooks();
    loader.connection = []() -> engine::MonoBehaviour* { return instance(); };
    loader.reconnect = [] {
        if (NetworkManager* network = instance()) network->Reconnect();
    };
    loader.connectUsingSettings = [] { NewConnectUsingSettings(); };
}

void NetworkManager::StartUp() {
    engine::Application& app = world().application();
    // Mobile web is capped at 30 frames per second, everything else at 250.
    app.targetFrameRate = PlatformDetector::isMobileWeb() ? 30 : 250;
    // Must come before the connect, which reads fixedRegion.
    state().fixedRegion = SettingsPanel::RegionIndexToToken(StoredRegion());
    NewConnectUsingSettings();
}

void NetworkManager::Start() {
    if (instance() != this) return; // a copy on its way out
    engine::PlayerPrefs& prefs = engine::PlayerPrefs::Current();
    SettingsPanel::CurrentRenderScaleWeb() = prefs.GetFloat("renderScaleWeb", SettingsPanel::DEFAULT_RENDER_SCALE_WEB);
    const std::string& address = world().application().absoluteURL;
    // One of three conditions is enough: the stored option, the development host, or "debug=true"
    // at any place in the address, be it the query or the fragment.
    DebugNew::debugOverrideEnable() = prefs.GetInt("developerOptions", 0) == 1 ||
                                      TextHelpers::Contains(address, AlltimeUIManager::DEV_HOST) ||
                                      TextHelpers::Contains(address, "debug=true");
    // Fills urlRoomNameRequest, which OnConnectedToMaster later passes to the menu.
    ReadInviteFromAddress();
    if (UIManager* menu = UIManager::TryGetInstance()) ShowConnectingPanel(*menu, true);
    SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
}

// ---- Connection ----

void NetworkManager::OnConnectedToMaster() {
    // Reached after the first connect, after a reconnect and after a room has been left. A name
    // still pending here belongs to a join that a disconnect interrupted, so the join is sent
    // again and the menu is left alone.
    if (!TextHelpers::IsBlank(joinRoomNameOnConnect)) {
        UpdateLoadingText("Joining \"" + joinRoomNameOnConnect + "\"...", 85);
        // Kept until the join answers: a disconnect meanwhile joins again.
        if (!Client().JoinRoom(joinRoomNameOnConnect)) {
            // Cleared before the simulated disconnect: OnDisconnected would otherwise find the
            // name, connect again and come back here in a loop.
            joinRoomNameOnConnect.clear();
            OnDisconnectedSimulate(false, ServerConnection::MasterServer);
        }
        return;
    }
    UIManager* menu = UIManager::TryGetInstance();
    if (menu) ShowConnectingPanel(*menu, false);
    SdkManager::SetBanners(BannerState::Bottom, BannerState::Right, BannerState::Hidden);
    state().OnConnectedToMasterServer.Invoke(CloudRegion());
    if (SettingsPanel::instance()) SettingsPanel::OnConnected(CloudRegion());
    // Back from a room whose left callback already gave the request to the menu: joining twice would fail.
    const bool handedOver = std::exchange(state().roomRequestHandedOver, false);
    // The room request is read when the transition finishes, not now, so a request cleared in the
    // meantime is not acted on. The flag is captured by value because it has just been reset for
    // the next connect.
    SetLoadingTransition("", false, [handedOver] {
        const std::string& request = urlRoomNameRequest();
        if (handedOver || TextHelpers::IsBlank(request)) return;
        if (UIManager* m = UIManager::TryGetInstance()) m->OnCustomRoomRequested(request);
    }, 0);

    // The stored "autoPlay" value is missing or 0 until AutoPlay writes 1, so a visitor counts as
    // new at most once per stored profile.
    bool pokiFirstVisit = SdkManager::CurrentSdkType() == SdkType::Poki &&
                          engine::PlayerPrefs::Current().GetInt("autoPlay", 0) < 1;
    // An explicit playOnConnect wins over the first visit: with both set, AutoPlay receives false
    // and takes the ordinary path.
    if (UIManager::playOnConnect() || pokiFirstVisit) AutoPlay(pokiFirstVisit && !UIManager::playOnConnect());
}

void NetworkManager::AutoPlay(bool pokiFirstVisit) {
    // Reset before anything is sent, otherwise every later return to the master server would start
    // another match.
    UIManager::playOnConnect() = false;
    engine::PlayerPrefs::Current().SetInt("autoPlay", 1);
    SetLoadingTransition("Welcome to <color=yellow>The Zarn world</color>! Loading Map...", true);

    Hashtable expected = GetMatchmakingFilter();
    std::string sqlFilter;
    // Three ways into a match. Mobile web sends a random join with an SQL filter, a first Poki
    // visit goes through the room list in PlayPressed, and the rest send a random join with no SQL
    // filter. Old failure properties are dropped because OnJoinRandomFailed would build the new
    // room from them.
    if (PlatformDetector::isMobileWeb()) {
        propertiesOnFailedJoinRandom().reset();
        sqlFilter = GetSqlLobbyFilter(expected);
    } else if (pokiFirstVisit) {
        bool canPlay = false;
        PlayPressed(canPlay);
        return;
    } else {
        // A scene left from an earlier attempt would be loaded by LoadRoomMap in place of the map
        // of the room found now.
        preloadedMap().clear();
        propertiesOnFailedJoinRandom().reset();
    }
    // A true result means that the request went out. A missing room is reported later to
    // OnJoinRandomFailed, which creates one.
    bool sent = Client().JoinRandomRoom(expected, 0, services::realtime::MatchmakingMode::FillRoom, staticSqlLobby(),
                                        sqlFilter);
    if (sent) {
        if (UIManager* menu = UIManager::TryGetInstance(); menu && menu->findingMatchPanel)
            menu->findingMatchPanel->SetActive(true);
    } else {
        OnDisconnectedSimulate(true, ServerConnection::MasterServer);
    }
    CursorController::LockCursor(false);
}

// Sorts a disconnect into three cases: a pending join reconnects silently, a planned reconnect
// connects again after the cleanup, and the rest ask the player. Reconnect and
// OnDisconnectedSimulate rely on this order.
void NetworkManager::OnDisconnected(DisconnectCause cause) {
    DebugNew::Log(std::string("Disconnected. Cause=") + services::realtime::ToString(cause));
    bool refusedForGood = cause == DisconnectCause::MaxCcuReached || cause == DisconnectCause::AuthenticationTicketExpired;
    if (!TextHelpers::IsBlank(joinRoomNameOnConnect)) {
        // Reconnecting at once would only be refused again, without end.
        if (refusedForGood) {
            joinRoomNameOnConnect.clear();
        } else {
            // The pending name is kept, so OnConnectedToMaster repeats the join. Team, camera and
            // menu are left as they are because, to the player, the join is still going on.
            UpdateLoadingText("Connecting to Server...", 73);
            NewConnectUsingSettings();
            return;
        }
    }

    // From here on the session is over: the team is left, the cursor freed and the map's own
    // camera switched on, as the player's camera may be gone.
    LeaveCurrentTeam();
    CursorController::LockCursor(false);
    if (UIManager* menu = UIManager::TryGetInstance()) menu->OnDisconnected();
    SwitchDefaultCameraOn();

    State& s = state();
    if (s.isReconnecting) {
        // Reconnect stores the region it wants to keep in tempRegion. When that is blank the
        // region saved in the settings is used, and the value is cleared so that it serves one
        // reconnect.
        s.fixedRegion = TextHelpers::IsBlank(s.tempRegion) ? SettingsPanel::RegionIndexToToken(StoredRegion()) : s.tempRegion;
        s.tempRegion.clear();
        NewConnectUsingSettings();
        s.isReconnecting = false;
        return;
    }
    ShowDisconnectedDialog(cause);
}

// The callbacks may run long after this method has returned, so they hold a Ref and test it. The
// reload callback needs the world alone and still works when the manager is gone.
void NetworkManager::ShowDisconnectedDialog(DisconnectCause cause) {
    engine::Ref<NetworkManager> self(this);
    auto reconnect = [self] {
        if (self) self->Reconnect();
    };
    engine::World* w = &world();
    switch (cause) {
    case DisconnectCause::MaxCcuReached:
        // Accepting switches the client to offline mode before reconnecting; declining does
        // nothing. This is the one dialog here whose two answers differ.
        Dialog("Game Updating... Try again later.\nReconnect?", [self] {
            if (!self) return;
            self->Client().SetOfflineMode(true);
            self->Reconnect();
        }, [] {});
        return;
    case DisconnectCause::AuthenticationTicketExpired: {
        auto reload = [w] { services::host::HostPage::Of(*w).Call("reload"); };
        Dialog("Authentication Token Expired!\nReconnect?", reload, reload);
        return;
    }
    default:
        // With a room still requested through the address no dialog is shown.
        if (TextHelpers::IsBlank(urlRoomNameRequest())) Dialog("You've been disconnected.\nReconnect?", reconnect, reconnect);
        return;
    }
}

void NetworkManager::Reconnect() {
    RealtimeClient& client = Client();
    // The server is judged from the client state at this moment. When the state maps to no server,
    // the comparison is false and the other branch is taken, which loads scene 0 and returns to
    // the master server or connects afresh.
    if (CurrentServer() == ServerConnection::NameServer) {
        // The disconnect is answered by the disconnected callback: as a planned
        // one it connects again to the same region instead of asking the player.
        tempRegion() = state().fixedRegion;
        isReconnecting() = true;
        client.Disconnect();
        Invoke("ConnectAgain", 1, [this] { ConnectAgain(); });
    } else {
        world().scenes().LoadScene(0);
        // A client that never reached a master server has none to return to.
        if (!client.ReconnectToMaster()) NewConnectUsingSettings();
    }
    if (UIManager* menu = UIManager::TryGetInstance()) {
        // The room, and with it a party, may be gone, so the menu redraws its party display before
        // showing the connecting panel.
        menu->OnPartyUpdate();
        ShowConnectingPanel(*menu, true);
    }
}

void NetworkManager::ConnectAgain() { NewConnectUsingSettings(); }

// Maps the client state to the server it belongs to. Joining still counts as the master server and
// Leaving as the game server; a state outside this list, such as a plain disconnect, gives no
// value, which callers must treat as "on no server".
std::optional<NetworkManager::ServerConnection> NetworkManager::CurrentServer() const {
    switch (Client().State()) {
    case ClientState::ConnectingToNameServer:
    case ClientState::ConnectedToNameServer: return ServerConnection::NameServer;
    case ClientState::ConnectingToMasterServer:
    case ClientState::ConnectedToMasterServer:
    case ClientState::Joining: return ServerConnection::MasterServer;
    case ClientState::Joined:
    case ClientState::Leaving: return ServerConnection::GameServer;
    default: return std::nullopt;
    }
}

// Handles a request that could not be sent as though the connection had dropped. The expected
// server is the one the request needed. Forcing the dialog skips both the server check and the
// cleanup in OnDisconnected: it asks the player and leaves team, camera and menu untouched.
void NetworkManager::OnDisconnectedSimulate(bool forceShowReconnectDialog, ServerConnection expectedServerConnection) {
    DebugNew::Log(std::string("OnDisconnectedSimulate! forceShowReconnectDialog: ") +
                  (forceShowReconnectDialog ? "True" : "False"));
    SetLoadingTransition("Disconnected.", false);
    std::optional<ServerConnection> server = CurrentServer();
    if (server != expectedServerConnection && !forceShowReconnectDialog) {
        if (server == ServerConnection::NameServer) {
            DebugNew::Log("OnDisconnectedSimulate: on the name server, only waiting is needed");
        } else if (server) {
            // A real disconnect is requested here and its callback does the cleanup, so this
            // returns early. Example: a join needs the master server but the client is still on
            // the game server, so it disconnects, and OnDisconnected then runs once, not twice.
            DebugNew::Log("OnDisconnectedSimulate: not on the expected server, disconnecting");
            Client().Disconnect();
            return;
        } else {
            DebugNew::LogError("OnDisconnectedSimulate: internal error, on no server");
        }
    }
    if (!forceShowReconnectDialog) {
        // The timeout cause is neither of the two refused for good, so a pending join is retried
        // and otherwise the ordinary reconnect question appears.
        OnDisconnected(DisconnectCause::ClientTimeout);
        return;
    }
    engine::Ref<NetworkManager> self(this);
    auto reconnect = [self] {
        if (self) self->Reconnect();
    };
    Dialog("You've been disconnected.\nReconnect?", reconnect, reconnect);
}

// ---- Maps and modes ----

std::vector<int> NetworkManager::AUTOPLAY_MAPS() {
    if (SdkManager::CurrentGameType() == GameType::VozaDaruzi) return {8};
    return {1, 2, 3, 5, 6};
}

int NetworkManager::MOBILE_MAP() {
    // The single map for mobile web. GetMatchmakingFilter searches by it and GetRoomOptions
    // creates rooms with it, so both sides must go on using the same value or phones would not
    // find each other's rooms.
    switch (SdkManager::CurrentGameType()) {
    case GameType::VozaDaruzi: return 8;
    case GameType::ZarnZone: return 10;
    case GameType::Zarn: break;
    }
    return 3;
}

// Returns null for an unknown id. Ids can come from room properties written by other clients, so
// callers need a fallback.
GameModePtr NetworkManager::GetGameMode(int id) const {
    auto it = std::find_if(gameModes.begin(), gameModes.end(), [id](const GameModePtr& m) { return m->id == id; });
    return it == gameModes.end() ? nullptr : *it;
}

GameModePtr NetworkManager::GetGameModeFromIndex(int i) const {
    // Takes a position in the list, which is not the mode's id. Index 0 is used as the fallback
    // mode and gives null when the list is empty.
    if (i < 0 || i >= static_cast<int>(gameModes.size())) return nullptr;
    return gameModes[static_cast<std::size_t>(i)];
}

// An unknown id sets the current mode to null and does not keep the previous one. Callers test the
// result and then choose a fallback.
GameModePtr NetworkManager::SetCurrentGameMode(int id) { return currentGameMode() = GetGameMode(id); }

GameModePtr NetworkManager::SetCurrentGameMode(const std::string& gameModeName) {
    auto it = std::find_if(gameModes.begin(), gameModes.end(),
                           [&](const GameModePtr& m) { return m->name == gameModeName; });
    return currentGameMode() = it == gameModes.end() ? nullptr : *it;
}

GameModePtr NetworkManager::SetCurrentGameMode(GameModePtr mode) { return currentGameMode() = std::move(mode); }

GameModePtr NetworkManager::GetRandomGameMode(bool publicOnly) const {
    // Weighted draw: a random point on the summed weights is compared with a running total. With
    // weights 1 and 3 the sum is 4; a draw of 0.5 gives 2, which is above the first total of 1 and
    // within the second of 4, so the second mode is returned.
    if (gameModes.empty()) return nullptr;
    auto weight = [publicOnly](const GameModePtr& mode) {
        return publicOnly && mode->ExcludedFromPubs() ? 0.0f : mode->ChanceWeight();
    };
    float sum = 0;
    for (const GameModePtr& mode : gameModes) sum += weight(mode);
    float r = engine::Random::Current().value();
    float total = 0;
    for (const GameModePtr& mode : gameModes) {
        // An excluded mode must be skipped and not just weigh nothing: a draw of 0 satisfies 0 <=
        // 0 and would return it.
        if (publicOnly && mode->ExcludedFromPubs()) continue;
        total += weight(mode);
        if (sum * r <= total) return mode;
    }
    // Reached when rounding leaves the total just below the drawn point, or when every mode was
    // excluded. The first mode is returned in both cases, so a non-empty list never gives null.
    return gameModes.front();
}

int NetworkManager::GetMaxTimer() const {
    // The result is at least 600 seconds, whatever the modes say. Modes of 300 and 900 give 900, a
    // single mode of 300 gives 600, and the gun game's time is not counted.
    int longest = 600;
    for (const GameModePtr& mode : gameModes)
        if (mode->id != GameMode::GUN_GAME_ID) longest = std::max(longest, mode->matchTimeInSeconds);
    return longest;
}

GameModePtr NetworkManager::GetRoomGameMode() const {
    // Without a room, or without a mode property of type int, the default mode is looked up; that
    // lookup can itself give null.
    const services::realtime::Room* room = Client().CurrentRoom();
    std::optional<int> id = room ? RoomProperties::GetInt(room->CustomProperties(), GAME_MODE_KEY) : std::nullopt;
    if (!id) return GetGameMode(GameMode::DEFAULT_ID);
    if (GameModePtr mode = GetGameMode(*id)) return mode;
    // A room of a mode this client does not know still needs rules to play by.
    DebugNew::LogWarning("Unknown game mode " + std::to_string(*id) + " in the room; playing the first mode");
    return gameModes.empty() ? nullptr : gameModes.front();
}

int NetworkManager::GetRoomMapBuildIndex() const {
    // Falls back to DEFAULT_MAP when there is no room, no map property or a value of another type,
    // so the caller gets an index to load in every case.
    const services::realtime::Room* room = Client().CurrentRoom();
    const Value* map = room ? room->CustomProperties().Find(std::string(MAP_KEY)) : nullptr;
    if (!map) {
        DebugNew::Log("Joined a room with an unknown map! returning default map index 1");
        return DEFAULT_MAP;
    }
    if (const int* index = map->If<int>()) return *index;
    DebugNew::Log(engine::Format("Joined a room with a known map: {0}! this vaulue is not a int or int! returning default int",
                                 {map->ToString()}));
    return DEFAULT_MAP;
}

// ---- Room names and player properties ----

std::string NetworkManager::GenerateRoomName(int length, bool numbersOnly) {
    // Letters alternate between the two sets to keep names pronounceable, starting with either at
    // random. Length 5 can give "baduk" and, with region index 0, the finished name "baduk0".
    // Numeric names take digits alone: length 4 in region 2 can give "40712".
    static constexpr std::string_view digits = "0123456789";
    static constexpr std::string_view vowels = "aeiu";
    static constexpr std::string_view consonants = "bcdfghjklmnpqrstvwxyz";
    engine::Random& random = engine::Random::Current();
    auto pick = [&random](std::string_view set) {
        return set[static_cast<std::size_t>(random.Range(0, static_cast<int>(set.size())))];
    };
    std::string name;
    if (numbersOnly) {
        for (int i = 0; i < length; ++i) name += pick(digits);
    } else {
        bool vowel = random.value() > 0.5f;
        for (int i = 0; i < length; ++i, vowel = !vowel) name += pick(vowel ? vowels : consonants);
    }
    // The region is carried as the last character of the name. ReadInviteFromAddress takes exactly
    // one digit from there, so this works for region indexes 0 to 9.
    return name + std::to_string(SettingsPanel::RegionTokenToIndex(CloudRegion()));
}

// Publishes what other members see of this player: weapon, looks, level, user id and rank. It is
// sent before a join and again in OnJoinedRoom, and does nothing without a local player or while a
// room is being left.
void NetworkManager::SetMyPlayerPropertiesForParty() {
    services::realtime::Player* me = RealtimeClient::Current().LocalPlayer();
    if (!me || IsLeaving()) return;
    int elo = PlayerDataStore::GetInt("elo", 3500);
    me->SetCustomProperties({
        {RoomProperties::WEAPON_INDEX_KEY, PrimaryWeaponOfCurrentClass()},
        {RoomProperties::CHARACTER_SKIN_INDEX_KEY, PlayerDataStore::GetInt("skin", 0)},
        {RoomProperties::HAT_INDEX_KEY, PlayerDataStore::GetInt("hat", RoomProperties::NO_HAT)},
        {RoomProperties::LEVEL_KEY, LevelManager::GetLevel()},
        {RoomProperties::UID_KEY, PlayerDataStore::MYUID()},
        {RoomProperties::RANK_KEY, RankManager::RankIndexToName(RankManager::GetRank(elo).currentRank)},
    });
}

bool NetworkManager::CurrentRoomIsParty() {
    const services::realtime::Room* room = RealtimeClient::Current().CurrentRoom();
    // The property is optional, so the comparison with true makes a missing key count as "not a
    // party". StartPartyMatch writes false, and from then on the same room is an ordinary match.
    return room && RoomProperties::GetBool(room->CustomProperties(), RoomProperties::LOBBY_KEY) == true;
}

std::string NetworkManager::CurrentPartyLeaderId() {
    const services::realtime::Room* room = RealtimeClient::Current().CurrentRoom();
    if (!room || !CurrentRoomIsParty()) return NO_PARTY_LEADER;
    // The cached leader applies to the room it was recorded for. In any other room, or after
    // partyLeaderRoom was cleared, the answer comes from the room's property.
    if (state().partyLeaderRoom == room->Name()) return state().partyLeader;
    return RoomProperties::GetString(room->CustomProperties(), RoomProperties::LEADER_KEY).value_or(NO_PARTY_LEADER);
}

// ---- Parties ----

std::string NetworkManager::OpenParty(const std::string& inviteUid) {
    // Stored before the request because the answer arrives in OnJoinedRoom, which sends the
    // invite. Each failing path below clears it again. The result is the room name, or an empty
    // string when no request went out.
    inviteUidOnPartyJoined() = inviteUid;
    if (Client().InRoom()) {
        DebugNew::LogError("Cannot open lobby while in a room!");
        // Kept, the friend would be invited into whichever party is joined next.
        inviteUidOnPartyJoined().clear();
        return {};
    }
    RoomOptions options;
    options.maxPlayers = PARTY_MAX_PLAYERS;
    // A hidden room does not show up in quick play; members enter by name through JoinParty.
    // StartPartyMatch makes it visible later.
    options.isVisible = false;
    options.isOpen = true;
    // The leader is recognised by comparing user ids, so every member must be able to see the ids
    // of the others.
    options.publishUserId = true;
    options.customRoomPropertiesForLobby = {GAME_MODE_KEY, MAP_KEY};
    options.customRoomProperties = {{RoomProperties::LOBBY_KEY, true}, {RoomProperties::LEADER_KEY, Client().UserId()}};
    const std::string name = GenerateRoomName(4, true);
    const bool sent = Client().CreateRoom(name, options);
    SetLoadingTransition("Creating Party: '" + name + "'...", true);
    if (sent) return name;
    inviteUidOnPartyJoined().clear();
    // Left unsent, the loading screen would wait for ever.
    OnDisconnectedSimulate(false, ServerConnection::MasterServer);
    return {};
}

void NetworkManager::SendPendingPartyInvite() {
    // Taken and cleared in one step, so entering another party later does not repeat the invite.
    std::string uid = std::exchange(inviteUidOnPartyJoined(), std::string());
    if (TextHelpers::IsBlank(uid)) return;
    // There is no friend list to send the invite: it is only logged.
    DebugNew::Log("Inviting " + uid + " to the party");
}

// Works in three steps: show the loading screen, wait half a second, then send the join. The
// manager may be destroyed during either wait, so both callbacks test the Ref.
void NetworkManager::JoinParty(const std::string& lobbyId) {
    SetMyPlayerPropertiesForParty();
    engine::Ref<NetworkManager> self(this);
    SetLoadingTransition("Joining...", true, [self, lobbyId] {
        if (!self) return;
        self->Invoke("JoinParty", 0.5f, [self, lobbyId] {
            if (!self) return;
            RealtimeClient& client = self->Client();
            // A false result means that the request was not sent, and the branches find out why
            // from the room the client is in. The party test has to come before the general one,
            // since a party is a room as well and InRoom would be true for both.
            if (client.JoinRoom(lobbyId)) {
                SetLoadingTransition("Joining Party: '" + lobbyId + "'...", true);
            } else if (CurrentRoomIsParty()) {
                self->LeaveParty();
            } else if (client.InRoom()) {
                // The left-room callback hands the request to the menu.
                urlRoomNameRequest() = lobbyId;
                client.LeaveRoom();
            } else {
                self->OnDisconnectedSimulate(false, ServerConnection::MasterServer);
            }
        });
    });
}

void NetworkManager::LeaveParty() {
    if (!CurrentRoomIsParty()) return;
    SetLoadingTransition("Leaving Party: '" + Client().CurrentRoom()->Name() + "'...", true);
    Client().LeaveRoom();
}

// Turns the party into a match without anyone changing rooms. It needs the local player to be the
// leader of the current party; otherwise it returns false and changes nothing.
bool NetworkManager::StartPartyMatch(const RoomOptions& options) {
    services::realtime::Room* room = Client().CurrentRoom();
    if (!room || !CurrentRoomIsParty() || CurrentPartyLeaderId() != Client().UserId()) return false;
    // A copy is made because the caller's options are constant. The party flag travels in the same
    // write as map and mode, so members see one change. For options built by PlayPressed it lacks
    // the start time and next maps, so OnRoomPropertiesUpdate treats it as a map change.
    Hashtable properties = options.customRoomProperties;
    properties.Set(RoomProperties::LOBBY_KEY, false);
    // Every member, the leader too, loads the map when this change comes back.
    if (!room->SetCustomProperties(properties)) return false;
    // Opened to others after the match properties were sent, so that strangers are not let in
    // while the room is still marked as a party.
    room->SetIsVisible(true);
    room->SetIsOpen(true);
    room->SetMaxPlayers(options.maxPlayers);
    return true;
}

void NetworkManager::OnPartyMembershipChanged(const services::realtime::Player& player, const std::string& what) {
    // A player without a nickname is shown as the guest name plus the actor number, which tells
    // several guests in one room apart.
    std::string name = TextHelpers::IsBlank(player.NickName())
                           ? engine::Format("{0}_{1}", {GUEST_NAME, std::to_string(player.ActorNumber())})
                           : player.NickName();
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->ShowMessageCustom("<color=#83DE72>" + name + "</color> " + what);
    if (UIManager* menu = UIManager::TryGetInstance()) menu->OnPartyUpdate();
}

// ---- Page address ----

void NetworkManager::SetURL(const std::string& add) { services::host::HostPage::Current().Call("SetURL", {add}); }

// Reads one query parameter and returns an empty string when it is missing or blank. On Poki the
// key gets a "gd" prefix, so "room" is looked up as "gdroom". Elsewhere an address ending in
// "?room=baduk0&x=1#top" gives "baduk0" for "room". The value is returned as written, without
// decoding.
std::string NetworkManager::GetParameter(const std::string& key) {
    const std::string name = SdkManager::CurrentSdkType() == SdkType::Poki ? "gd" + key : key;
    const std::string& address = engine::Application::Current().absoluteURL;
    const std::size_t start = address.find('?');
    if (start == std::string::npos) return {};
    // The query ends at the next "?" or at the fragment.
    const std::size_t end = address.find_first_of("?#", start + 1);
    const std::string query = address.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    std::size_t from = 0;
    // After the last pair the position becomes size + 1, which ends the loop. The equal case is
    // let through so that an empty query makes one harmless round.
    while (from <= query.size()) {
        std::size_t amp = query.find('&', from);
        if (amp == std::string::npos) amp = query.size();
        const std::string pair = query.substr(from, amp - from);
        const std::size_t eq = pair.find('=');
        // Without "=" the whole pair is the key, and such a parameter counts as present with an
        // empty value. The first match decides, even if a later pair has the same key.
        if (pair.substr(0, eq) == name) {
            std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
            return TextHelpers::IsBlank(value) ? std::string() : value;
        }
        from = amp + 1;
    }
    return {};
}

// Turns the page address into a room request and a region request. The fragment takes precedence
// over the "room" parameter because it is read second and overwrites it.
void NetworkManager::ReadInviteFromAddress() {
    const std::string& address = world().application().absoluteURL;
    std::string room = GetParameter("room");
    if (const std::size_t hash = address.find('#'); hash != std::string::npos) {
        const std::size_t end = address.find('#', hash + 1);
        // Takes the text up to a second "#", drops slashes and lowers the case: "#/BADUK0" becomes
        // "baduk0". Lowering is needed because OnJoinedRoom writes names into the address in
        // capitals, while rooms are created in lower case.
        room = address.substr(hash + 1, end == std::string::npos ? std::string::npos : end - hash - 1);
        std::erase(room, '/');
        room = TextHelpers::ToLower(room);
    }
    if (TextHelpers::IsBlank(room)) {
        urlRoomNameRequest().clear();
        urlRegionRequest().clear();
        return;
    }
    urlRoomNameRequest() = room;
    // Reads back the digit that GenerateRoomName appended: "baduk0" asks for region index 0. The
    // name is not blank here, so back() is valid. A name without a final digit stays requested,
    // but with "us" as its region.
    const char last = room.back();
    if (std::isdigit(static_cast<unsigned char>(last))) {
        urlRegionRequest() = SettingsPanel::RegionIndexToToken(last - '0');
    } else {
        ErrorNotification("Malformed URL!");
        urlRegionRequest() = "us";
    }
}

// ---- Matchmaking ----

Hashtable NetworkManager::GetMatchmakingFilter() const {
    // An empty result means that any room will do. On mobile web the map is present in every case,
    // so the filter is not empty there.
    Hashtable expected;
    if (currentGameMode()) expected.Set(GAME_MODE_KEY, currentGameMode()->id);
    if (PlatformDetector::isMobileWeb()) expected.Set(MAP_KEY, MOBILE_MAP());
    return expected;
}

// Builds the lobby's text filter. A chosen mode gives one mode term; an empty property set gives
// one "!=" term for each mode kept out of public play. On mobile web without a chosen mode neither
// applies and the text starts empty.
std::string NetworkManager::GetSqlLobbyFilter(const Hashtable& expectedProperties) const {
    std::string filter;
    if (!expectedProperties.empty()) {
        if (currentGameMode()) {
            filter = Term("{0} = {1}", GAME_MODE_KEY, currentGameMode()->id);
        } else if (!PlatformDetector::isMobileWeb()) {
            const Value* map = expectedProperties.Find(std::string(MAP_KEY));
            filter = Term("{0} = {1}", MAP_KEY, map ? *map : Value());
        }
    } else {
        for (const GameModePtr& mode : gameModes)
            if (mode->ExcludedFromPubs()) AppendTerm(filter, Term("{0} != {1}", GAME_MODE_KEY, mode->id));
    }
    bool mainEdition = SdkManager::CurrentGameType() == GameType::Zarn;
    // Appended to whatever stands already. With mode 4 chosen on mobile web in the main edition,
    // the filter asks for mode 4 AND the mobile web map; without a chosen mode this is the whole
    // filter.
    if (mainEdition && PlatformDetector::isMobileWeb()) AppendTerm(filter, Term("{0} = {1}", MAP_KEY, MOBILE_WEB_MAIN_MAP));
    return filter;
}

// Builds the options for a new room and, as a side effect, settles currentGameMode. Properties
// passed in win over the current mode, and gaps in them are filled; without them all three values
// are derived from the mode.
RoomOptions NetworkManager::GetRoomOptions(bool isPrivate, const Hashtable* hashtable, int overrideMaxPlayers) {
    // A public room in a mode quick play never searches for would stay empty.
    if (!currentGameMode()) SetCurrentGameMode(GetRandomGameMode(!isPrivate));
    // Worked on as a copy. The pointer may lead to propertiesOnFailedJoinRandom, which has to stay
    // unchanged.
    Hashtable properties = hashtable ? *hashtable : Hashtable{};
    if (hashtable) {
        if (std::optional<int> id = RoomProperties::GetInt(properties, GAME_MODE_KEY)) {
            DebugNew::Log("creating room with gameModeId: " + std::to_string(*id));
            if (!SetCurrentGameMode(*id)) {
                // A room needs rules to play by: the first mode, written into the room.
                DebugNew::LogWarning("No game mode " + std::to_string(*id) + "; creating the room with the first mode");
                SetCurrentGameMode(GetGameModeFromIndex(0));
                if (currentGameMode()) properties.Set(GAME_MODE_KEY, currentGameMode()->id);
            }
        } else {
            DebugNew::LogWarning("You are passing a hashtable, but there is no GAME_MODE_KEY value in it!!");
            SetCurrentGameMode(GetRandomGameMode());
            if (currentGameMode()) properties.Set(GAME_MODE_KEY, currentGameMode()->id);
        }
    }
    // Read after the block above, which may have replaced the current mode; map, time and player
    // limit must come from the final one.
    const GameModePtr mode = currentGameMode();
    const std::vector<int> forced = mode ? mode->forcesMap : std::vector<int>{};

    if (hashtable) {
        if (const Value* given = hashtable->Find(std::string(MAP_KEY))) {
            if (const int* map = given->If<int>()) {
                // A mode can limit its maps. With forced maps 4 and 7, a given 7 stays and a given
                // 2 is replaced by 4 or 7 at random. An empty list accepts the given map.
                bool allowed = std::find(forced.begin(), forced.end(), *map) != forced.end();
                if (!forced.empty() && !allowed) properties.Set(MAP_KEY, RandomEntry(forced));
            } else {
                DebugNew::LogWarning("You are passing a hashtable, but the MAP_KEY is not a int!!!");
            }
        } else {
            DebugNew::LogWarning("You are passing a hashtable, but there is no MAP_KEY value  in it!!");
            properties.Set(MAP_KEY, DEFAULT_MAP);
        }
        if (const Value* time = hashtable->Find(std::string(MATCH_TIME_KEY))) {
            if (!time->Is<int>()) DebugNew::LogWarning("You are passing a hashtable, but the MATCH_TIME_KEY is not an int!!!");
        } else {
            DebugNew::LogWarning("You are passing a hashtable, but there is no MATCH_TIME_KEY value  in it!!");
            // Without any mode the time comes from a default-constructed GameMode, so the property
            // exists in every room built from a table.
            properties.Set(MATCH_TIME_KEY, mode ? mode->matchTimeInSeconds : GameMode{}.matchTimeInSeconds);
        }
    } else if (mode) {
        // The mode's forced maps come first, then the fixed map for mobile web, then any map. The
        // list passed to RandomEntry is known not to be empty in the first case.
        int map = !forced.empty() ? RandomEntry(forced)
                  : PlatformDetector::isMobileWeb() ? MOBILE_MAP()
                                                    : RandomEntry(ALL_MAPS);
        properties = {{GAME_MODE_KEY, mode->id}, {MAP_KEY, map}, {MATCH_TIME_KEY, mode->matchTimeInSeconds}};
    }

    RoomOptions options;
    options.broadcastPropsChangeToAll = true;
    options.isOpen = true;
    // A positive override wins, then the mode's own limit, then 0 when there is no mode.
    // FullestOpenRoom reads 0 as "no limit".
    options.maxPlayers = overrideMaxPlayers > 0 ? overrideMaxPlayers : mode ? mode->_maxPlayers : 0;
    options.isVisible = !isPrivate;
    options.customRoomPropertiesForLobby = RoomProperties::MatchLobbyListing();
    options.customRoomProperties = std::move(properties);
    return options;
}

bool NetworkManager::CreateCustom(const std::string& rName, int maxPlayers, bool isPrivate, const Hashtable* hash) {
    // Names are stored in lower case because PlayCustomJoin and the address reader lower what they
    // are given; a name with capitals would not be found by them.
    return Client().CreateRoom(TextHelpers::ToLower(rName), GetRoomOptions(isPrivate, hash, maxPlayers), staticSqlLobby());
}

void NetworkManager::SwitchDefaultCameraOn() {
    // The counterpart of SpawnPlayer, which switches this camera off. Outside a map there is no
    // MapInfo and nothing happens.
    MapInfo* match = nullptr;
    if (MapInfo::TryGetInstance(match) && match->defaultCamera) match->defaultCamera->gameObject().SetActive(true);
}

void NetworkManager::LeaveCurrentTeam() { Client().Teams().LeaveCurrentTeam(); }

void NetworkManager::PlayCustomJoin(const std::string& roomName, bool& canPlay) {
    LeaveCurrentTeam();
    SetMyPlayerPropertiesForParty();
    // Stored before the request and kept even if it is refused, so that OnConnectedToMaster can
    // send it again after a reconnect. OnJoinedRoom and OnJoinRoomFailed clear it once an answer
    // has come.
    joinRoomNameOnConnect = TextHelpers::ToLower(roomName);
    canPlay = Client().JoinRoom(joinRoomNameOnConnect);
}

// Reports through canPlay whether something was started. Outside a party it asks for the room list
// and OnRoomListUpdate goes on from there; inside one, the leader starts the match for everybody
// and other members are turned away.
void NetworkManager::PlayPressed(bool& canPlay) {
    LeaveCurrentTeam();
    Hashtable expected = GetMatchmakingFilter();
    propertiesOnFailedJoinRandom().reset();
    std::string filter = GetSqlLobbyFilter(expected);
    if (!CurrentRoomIsParty()) {
        std::string error;
        // The flag marks the next room list as the answer to quick play. It takes the result of
        // the request, so a request that was not sent leaves no flag for an unrelated list to
        // trigger.
        canPlay = isJoinRandomRoom() = Client().GetCustomRoomList(staticSqlLobby(), filter, &error);
        if (!error.empty()) DebugNew::Log("PlayPressed: " + error);
        return;
    }
    if (CurrentPartyLeaderId() != Client().UserId()) {
        ErrorNotification("You are not the party leader!");
        canPlay = false;
        return;
    }
    canPlay = StartPartyMatch(GetRoomOptions(false, nullptr, 0));
}

// Returns a pointer into the list passed in, or null. It is valid as long as that list is, so
// callers copy the name before waiting for anything. With rooms at 10/10, 5/10, 7/10 closed and
// 5/12, the first room with 5 players wins, since a tie does not replace the earlier one.
const RoomInfo* NetworkManager::FullestOpenRoom(const std::vector<RoomInfo>& rooms) {
    const RoomInfo* fullest = nullptr;
    for (const RoomInfo& room : rooms) {
        // A full or closed room would only refuse the join.
        bool full = room.maxPlayers > 0 && room.playerCount >= room.maxPlayers;
        if (room.removedFromList || !room.isOpen || full) continue;
        if (!fullest || room.playerCount > fullest->playerCount) fullest = &room;
    }
    return fullest;
}

void NetworkManager::OnRoomListUpdate(const std::vector<RoomInfo>& roomList) {
    DebugNew::Log(engine::Format("Received {0} rooms", {std::to_string(roomList.size())}));
    if (isJoinRandomRoom()) {
        // The flag is consumed first, so one request leads to one join or one new room, and
        // further lists are merely logged.
        isJoinRandomRoom() = false;
        const RoomInfo* room = FullestOpenRoom(roomList);
        if (!room) {
            // Finding no room is passed on as a failed random join, so a single method creates
            // rooms for both ways of searching.
            OnJoinRandomFailed(services::realtime::ErrorCode::NoRandomMatchFound,
                               engine::Format("roomList.Count is {0}", {"0"}));
            return;
        }
        const Value* map = room->customProperties.Find(std::string(MAP_KEY));
        if (!map) return OnJoinRandomFailed(services::realtime::ErrorCode::NoRandomMatchFound, "Found room with an unknown map");
        // JoinListedRoom reads the map as an int without testing it, so other types have to be
        // turned away here.
        if (!map->Is<int>())
            return OnJoinRandomFailed(services::realtime::ErrorCode::NoRandomMatchFound, "Found room with a map that isn't a int");
        JoinListedRoom(*room);
    } else if (isJoinCustomGame()) {
        isJoinCustomGame() = false;
        const RoomInfo* room = FullestOpenRoom(roomList);
        if (!room) return OnJoinRandomFailed(services::realtime::ErrorCode::NoRandomMatchFound, "No rooms found");
        engine::Ref<NetworkManager> self(this);
        // The name is copied into the callback because the list belongs to the caller and may be
        // gone when the bundle is ready.
        PrepareMapString(StreamingAssetsLoader::CustomMapBundle, [self, name = room->name](const std::string& scene) {
            if (!self) return;
            preloadedMap() = scene;
            self->JoinByName(name);
        });
    }
}

void NetworkManager::JoinListedRoom(const RoomInfo& room) {
    // The room must carry an int map; the optional is dereferenced unchecked and OnRoomListUpdate
    // has tested it before.
    int map = *RoomProperties::GetInt(room.customProperties, MAP_KEY);
    engine::Ref<NetworkManager> self(this);
    // The map is prepared before the join, so LoadRoomMap can switch to the finished scene as soon
    // as the room is entered.
    PrepareMap(map, [self, map, name = room.name](const std::string& scene) {
        if (!self) return;
        preloadedMap() = scene;
        // The search properties plus this room's map, left for OnJoinRandomFailed to build a room
        // from. PlayPressed resets them at the start of the next search.
        Hashtable expected = self->GetMatchmakingFilter();
        expected.Set(MAP_KEY, map);
        propertiesOnFailedJoinRandom() = std::move(expected);
        self->JoinByName(name);
    });
}

void NetworkManager::JoinByName(const std::string& roomName) {
    if (!Client().JoinRoom(roomName)) OnDisconnectedSimulate(false, ServerConnection::MasterServer);
}

// Creates a room when none was found. It is called by the service after a random join and directly
// by OnRoomListUpdate.
void NetworkManager::OnJoinRandomFailed(int code, const std::string& message) {
    DebugNew::Log("OnJoinRandomFailed " + std::to_string(code) + ": " + message);
    const std::optional<Hashtable>& pending = propertiesOnFailedJoinRandom();
    if (pending) {
        // A custom map id among the pending properties means that the options come from the custom
        // game slot and the map from the shared custom bundle, not from a build index.
        if (std::optional<std::string> mapId = RoomProperties::GetString(*pending, CUSTOM_MAP_ID_KEY_FOR_INROOM)) {
            CreateMatchRoom(CustomGameSlot::GetRoomOptions(*mapId), StreamingAssetsLoader::CustomMapBundle);
            return;
        }
    }
    // Without pending properties a null pointer is passed, which lets GetRoomOptions choose the
    // map and the time itself.
    RoomOptions options = GetRoomOptions(false, pending ? &*pending : nullptr, 0);
    int map = RoomProperties::GetInt(options.customRoomProperties, MAP_KEY).value_or(DEFAULT_MAP);
    CreateMatchRoom(options, StreamingAssetsLoader::MapBundleName(map));
}

void NetworkManager::CreateMatchRoom(const RoomOptions& options, const std::string& bundle) {
    // Prepares the map first and creates the room once the scene is ready. The options are copied
    // into the callback because the caller's object may be gone by then.
    engine::Ref<NetworkManager> self(this);
    auto create = [self, options](const std::string& scene) {
        if (!self) return;
        preloadedMap() = scene;
        // Left unsent, the player would wait on the finding-match panel for ever.
        if (!self->Client().CreateRoom(GenerateRoomName(5, false), options, staticSqlLobby()))
            self->OnDisconnectedSimulate(false, ServerConnection::MasterServer);
    };
    // The bundle name serves to tell a custom map from a built-in one; a built-in map is prepared
    // by the index in the room properties, with DEFAULT_MAP when there is none.
    int map = RoomProperties::GetInt(options.customRoomProperties, MAP_KEY).value_or(DEFAULT_MAP);
    if (bundle == StreamingAssetsLoader::CustomMapBundle) PrepareMapString(bundle, create);
    else PrepareMap(map, create);
}

void NetworkManager::OnCreateRoomFailed(int code, const std::string& message) {
    DebugNew::Log("OnCreateRoomFailed " + std::to_string(code) + ": " + message);
    SetURL("");
    // Recognised by the wording of the message. The client is on the wrong server for creating a
    // room, and forcing the dialog lets the player reconnect at once.
    if (TextHelpers::Contains(message, "Client is on GameServer"))
        OnDisconnectedSimulate(true, ServerConnection::MasterServer);
    SetLoadingTransition("", false, [message] {
        if (HostPanel::IsOpen()) HostPanel::ShowHostFailure(message);
    });
}

void NetworkManager::OnJoinRoomFailed(int code, const std::string& message) {
    DebugNew::Log("OnJoinRoomFailed " + std::to_string(code) + ": " + message);
    // Cleared so that a later disconnect or reconnect does not repeat a join that was refused.
    joinRoomNameOnConnect.clear();
    ShowFindingMatchPanel(false);
    CursorController::LockCursor(false);
    SetLoadingTransition("", false);
    ErrorNotification(message);
    // A refused invite is removed from the page address as well as from the shared state;
    // otherwise a reload or the next connect would ask for the same room again.
    if (!TextHelpers::IsBlank(urlRoomNameRequest())) {
        DebugNew::Log("JOIN CUSTOM FAILED! " + message);
        SetURL("");
        urlRoomNameRequest().clear();
        urlRegionRequest().clear();
    }
}

// Entry point for parties and matches alike. The shared bookkeeping runs first, then a party
// returns to the menu while a match goes on to load its map.
void NetworkManager::OnJoinedRoom() {
    // Whoever leads from now on is settled by the leader's writes, not by the room's cache.
    state().partyLeaderRoom.clear();
    // partyLeaderRoom is empty at this moment, so the leader is read from the room's property and
    // not from an older cache. Recording the room name afterwards makes the cached value valid for
    // this room.
    state().partyLeader = CurrentPartyLeaderId();
    state().partyLeaderRoom = Client().CurrentRoom()->Name();
    joinRoomNameOnConnect.clear();
    // A join by name ends here; kept, the next room left would join it again.
    urlRoomNameRequest().clear();
    urlRegionRequest().clear();
    SetMyPlayerPropertiesForParty();
    const std::string roomName = Client().CurrentRoom()->Name();
    if (SdkManager::CurrentSdkType() == SdkType::CrazyGames)
        services::host::HostPage::Current().Call("onJoinedRoom", {roomName});
    DebugNew::Log("OnJoinedRoom: " + roomName);
    Shooter::currentGunGameWeaponIndex() = 0;

    // A party has no map to load, so the member stays in the menu. The map follows in OnMapChanged
    // when the leader starts the match.
    if (CurrentRoomIsParty()) {
        SetLoadingTransition("Joined Party!", false);
        if (UIManager* menu = UIManager::TryGetInstance()) menu->OnPartyUpdate();
        SendPendingPartyInvite();
        return;
    }

    currentGameMode() = GetRoomGameMode();
    // The loadout has to be set here too, because the first spawn comes from OnGameSceneLoad,
    // which does not go through SetRespawnLoadout.
    if (currentGameMode() && currentGameMode()->id == GameMode::BOMB_DEFUSE_ID)
        Shooter::selectedWeaponIndexes() = {-1, 11, 3, -1, -1};
    SetURL("#" + TextHelpers::ToUpper(roomName));
    ShowFindingMatchPanel(false);
    LoadRoomMap();
    if (!IsLeaving())
        Client().LocalPlayer()->SetCustomProperties({{RoomProperties::PFP_KEY, PlayerDataStore::GetInt("pfp", 0)}});
}

void NetworkManager::LoadRoomMap() {
    int map = GetRoomMapBuildIndex();
    SetLoadingTransition("Loading " + AlltimeUIManager::SceneNameFromBuildIndex(map) + "...", true);
    StreamingAssetsLoader* loader = StreamingAssetsLoader::TryGetInstance();
    // Taken and cleared together, so a prepared scene is used for one room. It wins over the
    // room's map index, so whoever sets preloadedMap must have prepared the map of the room about
    // to be entered.
    std::string preloaded = std::exchange(preloadedMap(), std::string());
    if (preloaded.empty()) {
        if (loader) loader->LoadLevel(map, true);
        else world().scenes().LoadScene(map);
        return;
    }
    DebugNew::Log("preloaded map! is: " + preloaded);
    if (loader) loader->NowLoadLevel(preloaded, true);
    else world().scenes().LoadScene(preloaded);
}

void NetworkManager::OnLeftRoom() {
    state().partyLeaderRoom.clear();
    if (SdkManager::CurrentSdkType() == SdkType::CrazyGames) services::host::HostPage::Current().Call("onLeftRoom");
    SetURL("");
    UIManager* menu = UIManager::TryGetInstance();
    if (!menu) return;
    // A room asked for while still in another one, as JoinParty does, is handed to the menu now.
    // The flag tells OnConnectedToMaster not to hand it over a second time. Without a menu the
    // flag stays unset and the request waits for that callback.
    if (!TextHelpers::IsBlank(urlRoomNameRequest())) {
        state().roomRequestHandedOver = true;
        menu->OnCustomRoomRequested(urlRoomNameRequest());
    }
    menu->OnPartyUpdate();
}

void NetworkManager::OnRoomPropertiesUpdate(const Hashtable& changed) {
    if (MapInfo* match = MapInfo::instance()) match->OnRoomPropertiesUpdate(changed);
    if (GameEndedPanel* panel = GameEndedPanel::Instance()) panel->UpdateMapVotes();

    if (std::optional<int> map = RoomProperties::GetInt(changed, MAP_KEY)) {
        // The full set of start time, mode, next maps and map is what a newly created room writes,
        // and its map is already loading through OnJoinedRoom. A change with the map but without
        // one of the other three is a real map change.
        bool newRoom = changed.Contains(std::string(RoomProperties::START_TIME_KEY)) &&
                       changed.Contains(std::string(GAME_MODE_KEY)) &&
                       changed.Contains(std::string(RoomProperties::NEXT_MAPS_KEY));
        if (newRoom) DebugNew::Log("map was changed. This is probably on room created");
        else OnMapChanged(changed, *map);
    }
}

void NetworkManager::OnRoomPropertiesUpdateFrom(const Hashtable& changed, services::realtime::Player* sender) {
    std::optional<std::string> leader = RoomProperties::GetString(changed, RoomProperties::LEADER_KEY);
    std::optional<std::string> redirect = RoomProperties::GetString(changed, RoomProperties::REDIRECT_KEY);
    // Most property changes have neither key and need no check of who sent them.
    if (!leader && !redirect) return;
    // Any member can write any key; only the leader's party keys count.
    const std::string current = CurrentPartyLeaderId();
    if (!sender || sender->UserId().empty() || sender->UserId() != current) {
        engine::Debug::LogWarning("Party keys ignored: " +
                                  (sender ? "player " + std::to_string(sender->ActorNumber()) : std::string("a player who left")) +
                                  " does not lead the party");
        // A forged "Leader" stays in the room for those who join later: the
        // leader writes its own back over it. ("redirect" acts only as a change.)
        services::realtime::Room* room = Client().CurrentRoom();
        if (leader && room && !current.empty() && current == Client().UserId())
            room->SetCustomProperties({{RoomProperties::LEADER_KEY, current}});
        return;
    }
    // Both keys were checked against the leader from before this change, so one write may hand
    // over the lead and redirect the party. Updating the cache means that the next change must
    // come from the new leader. partyLeaderRoom already names this room.
    if (leader) state().partyLeader = *leader;
    if (redirect) HostPanel::JoinCustomRoom(*redirect);
}

void NetworkManager::OnMapChanged(const Hashtable& changed, int map) {
    engine::World& w = world();
    lastMapChangeTime() = w.time().time;
    // Mobile web does not load the next map in place: it tidies up the match, leaves the room and
    // goes back to the lobby scene. The time scale is reset because it would otherwise carry over
    // into that scene.
    if (PlatformDetector::isMobileWeb()) {
        if (MapInfo* match = MapInfo::instance()) match->leaveButtonWasPressed = true;
        w.time().timeScale = 1;
        for (auto* chicken : w.FindObjectsOfType<ChickenController>()) w.Destroy(chicken->gameObject());
        LeaveCurrentTeam();
        if (LeaderboardManager* leaderboard = LeaderboardManager::Instance()) leaderboard->ResetStats(true);
        Client().LeaveRoom();
        w.scenes().LoadScene(LOBBY_BUILD_INDEX);
        return;
    }
    if (StreamingAssetsLoader* loader = StreamingAssetsLoader::TryGetInstance()) loader->LoadLevel(map, true);
    else w.scenes().LoadScene(map);
    // A change without a mode keeps the current one and shows no ad. An unknown mode falls back to
    // the first in the list, as GetRoomGameMode does, so clients missing the same mode play by
    // comparable rules.
    if (std::optional<int> id = RoomProperties::GetInt(changed, GAME_MODE_KEY)) {
        if (!SetCurrentGameMode(*id)) SetCurrentGameMode(GetGameModeFromIndex(0));
        if (currentGameMode()) DebugNew::Log("SUCCESS, set game mode: " + currentGameMode()->name);
        if (SdkManager* sdk = SdkManager::Instance()) sdk->ShowAd("NewGameStarting", AdType::Midroll, [](bool) {});
    }
}

void NetworkManager::OnPlayerEnteredRoom(services::realtime::Player& player) {
    // In a party the news goes to an on-screen message and the menu; in a match it goes to the
    // leaderboard and the chat.
    if (CurrentRoomIsParty()) return OnPartyMembershipChanged(player, "joined");
    if (LeaderboardManager* leaderboard = LeaderboardManager::Instance()) leaderboard->UpdateLeaderboard();
    std::string name = TextHelpers::IsBlank(player.NickName())
                           ? engine::Format("{0}_{1}", {GUEST_NAME, std::to_string(player.ActorNumber())})
                           : player.NickName();
    if (ChatManager* chat = ChatManager::Instance()) chat->AddMessage("<color=#83DE72>" + name + "</color> joined", -1, false);
}

void NetworkManager::OnPlayerLeftRoom(services::realtime::Player& player) {
    // The same split as on entering, but a match writes no chat line and refreshes the map votes,
    // since the player who left may have voted.
    if (CurrentRoomIsParty()) return OnPartyMembershipChanged(player, "left.");
    if (LeaderboardManager* leaderboard = LeaderboardManager::Instance()) leaderboard->UpdateLeaderboard();
    if (GameEndedPanel* panel = GameEndedPanel::Instance()) panel->UpdateMapVotes();
}

// ---- Spawning ----

services::realtime::Value::Array NetworkManager::PlayerInstantiationData() const {
    int remainingXP = 0;
    int level = LevelManager::GetLevelAndRemainingXP(PlayerDataStore::GetInt("totalScore", 0), remainingXP);
    // The values carry no names, so the reader can tell them apart by position alone: class, skin,
    // level, hat, service time. Changing the order or inserting a value means changing every
    // reader too.
    return {WeaponCarrier::currentClassIndex(), WeaponCarrier::currentSkinIndex(), level,
            PlayerDataStore::GetInt("hat", RoomProperties::NO_HAT), Client().Time()};
}

// Does nothing while a player object exists, which keeps a client from owning two. A spectate
// camera is stored in the same field and blocks a spawn as well.
void NetworkManager::SpawnPlayer(engine::Vector3 atSpawnPoint, engine::Quaternion rot, bool justSwitchedTeams) {
    State& s = state();
    if (s.myPlayer) return;
    Value::Array data = PlayerInstantiationData();
    ChatManager* chat = ChatManager::Instance();
    PlayerInput::isChatFocused() = chat && chat->IsChatInputFieldFocused();

    engine::Vector3 position = atSpawnPoint;
    // A position within 0.00001 of the origin means "choose one for me", so the origin itself
    // cannot be requested. In that case the rotation passed in is replaced by that of the chosen
    // point, and a small sideways offset keeps players at one point from standing inside each
    // other.
    if (atSpawnPoint.sqrMagnitude() < 1e-10f) {
        position = GetSpawnPositionFarFromPlayers(rot, justSwitchedTeams);
        engine::Random& random = engine::Random::Current();
        position.x += random.Range(-SpawnJitter, SpawnJitter);
        position.z += random.Range(-SpawnJitter, SpawnJitter);
    }
    engine::GameObject* player = Client().Instantiate(PLAYER_TEMPLATE, position, rot, 0, std::move(data));
    s.myPlayer = player;
    if (MapInfo* match = MapInfo::instance(); match && match->defaultCamera)
        match->defaultCamera->gameObject().SetActive(false);

    engine::World& w = world();
    // The new object belongs to a team, so markers, map trackers and the row of living players are
    // brought up to date after it exists.
    if (SearchAndDestroyManager* bomb = SearchAndDestroyManager::Instance()) {
        bomb->RecolorTeammateMarkers();
        for (TeamMember* member : w.FindObjectsOfType<TeamMember>()) member->TryAttachMapTracker();
        bomb->UpdateAlivePlayerImages(-1, -1, -1);
    }
    if (SdkManager* sdk = SdkManager::Instance()) sdk->GameplayStart(true);
    // Published at every spawn: other clients find this player object by it (a vehicle seats its driver so).
    if (player) {
        auto* view = player->GetComponent<services::realtime::NetworkView>();
        if (view && !IsLeaving()) Client().LocalPlayer()->SetCustomProperties({{RoomProperties::PLAYER_VIEW_ID_KEY, view->ViewID()}});
    }
}

// Chooses in this order: the map's fixed spawn index, the point given by the bomb mode, then the
// free point farthest from everyone. The rotation is returned through rot, which is overwritten in
// every case.
engine::Vector3 NetworkManager::GetSpawnPositionFarFromPlayers(engine::Quaternion& rot, bool justSwitchedTeams,
                                                              int teamCode) {
    MapInfo* match = MapInfo::instance();
    std::vector<engine::Transform*> points;
    if (match)
        for (const auto& point : match->spawnPoints)
            if (point) points.push_back(point.get());

    engine::Transform* chosen = nullptr;
    if (match && match->customSpawnIndex != MapInfo::NO_CUSTOM_SPAWN &&
        match->customSpawnIndex < static_cast<int>(match->spawnPoints.size())) {
        // Indexes the map's own list, not the filtered one: leaving out empty entries shifts the
        // positions, so the fixed index would name a different point.
        chosen = match->spawnPoints[static_cast<std::size_t>(match->customSpawnIndex)].get();
    } else if (SearchAndDestroyManager* bomb = SearchAndDestroyManager::Instance()) {
        chosen = bomb->GetSpawnPoint(teamCode, justSwitchedTeams);
    } else if (!points.empty()) {
        // Sorting by a fresh random key per point.
        engine::Random& random = engine::Random::Current();
        // The random order decides between equal scores, because the comparison below keeps the
        // first best point. With nobody on the map all scores are equal and the choice is purely
        // random.
        std::vector<std::pair<float, engine::Transform*>> keyed;
        for (engine::Transform* point : points) keyed.emplace_back(random.value(), point);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

        std::vector<engine::Vector3> players;
        for (Shooter* shooter : world().FindObjectsOfType<Shooter>()) players.push_back(shooter->transform().position());
        const double now = Client().Time();
        // Starts below zero so that a point with a player standing right on it, score 0, can still
        // be chosen when nothing better is free.
        float best = -1;
        for (const auto& [key, point] : keyed) {
            // A point this client used less than SpawnReuseCooldown ago is passed over, however
            // far from others it lies.
            auto used = spawnPointUsageTimes.find(point->gameObject().GetInstanceID());
            if (used != spawnPointUsageTimes.end() && now - used->second < SpawnReuseCooldown) continue;
            // The score of a point is the distance to its nearest player. With players at 4 and 20
            // from one point and at 7 and 8 from another, the scores are 4 and 7 and the second
            // point wins.
            float score = std::numeric_limits<float>::max();
            for (const engine::Vector3& p : players) score = std::min(score, engine::Vector3::Distance(p, point->position()));
            if (score > best) {
                best = score;
                chosen = point;
            }
        }
        // The usage time is recorded for a point won by score. When every point is still cooling
        // down, one is drawn at random and its time is left as it was, so its cooldown is not
        // extended.
        if (chosen) spawnPointUsageTimes[chosen->gameObject().GetInstanceID()] = now;
        else chosen = keyed[static_cast<std::size_t>(random.Range(0, static_cast<int>(keyed.size())))].second;
    }
    // Without any usable point the player appears at the origin, facing the default way.
    if (!chosen) {
        rot = engine::Quaternion::identity();
        return engine::Vector3::zero();
    }
    rot = chosen->rotation();
    return chosen->position();
}

void NetworkManager::SpawnSpectateCamera() {
    PlayerInput::isChatFocused() = false;
    engine::Vector3 position = engine::Vector3::zero();
    engine::Quaternion rotation = engine::Quaternion::identity();
    if (MapInfo* match = MapInfo::instance(); match && !match->spawnPoints.empty()) {
        // Drawn from the unfiltered list, so the entry can be empty; the camera then stays at the
        // origin.
        const auto& point = RandomEntry(match->spawnPoints);
        if (point) {
            position = point->position();
            rotation = point->rotation();
        }
    }
    // Stored as the player object, so SpawnPlayer and Respawn refuse to run until the camera is
    // gone. OnGameEnded tells it from a real player by its component.
    state().myPlayer = Client().Instantiate(SPECTATE_CAMERA_TEMPLATE, position, rotation, 0);
    if (SdkManager* sdk = SdkManager::Instance()) sdk->GameplayStart(true);
}

void NetworkManager::SetRespawnLoadout() {
    // Settles the weapons before a respawn. Gun game is left out, so its loadout stays as it is,
    // and so is a client without a mode. After that the order is: weapons forced by a custom map,
    // those fixed by the mode, then the player's own class.
    const GameModePtr& mode = currentGameMode();
    if (!mode || mode->id == GameMode::GUN_GAME_ID) return;
    auto& loadout = Shooter::selectedWeaponIndexes();
    const MapSettings* settings = MapBuilder::currentMapSettings();
    // Forced weapons need at least three entries, because three are read, and a first entry other
    // than -1; otherwise the mode's own rule applies.
    if (CustomMapLoader::inCustomRoom() && settings && settings->forceWeapons.size() >= 3 && settings->forceWeapons[0] != -1) {
        loadout = {settings->forceWeapons[0], settings->forceWeapons[1], settings->forceWeapons[2], -1, -1};
    } else if (mode->id == GameMode::TRICK_ID) {
        loadout = {30, 2, 10, -1, -1};
    } else if (mode->id == GameMode::BOMB_DEFUSE_ID) {
        loadout = {-1, 11, 3, -1, -1};
    } else if (WeaponCarrier* carrier = WeaponCarrier::instance()) {
        int classIndex = 0;
        if (WeaponClass* current = carrier->GetCurrentClass(classIndex)) {
            std::vector<int> final = current->finalWeaponIndexes();
            // Slots beyond the class's list are filled explicitly: with five slots and three
            // weapons the last two become NONE, so nothing remains from the previous class.
            for (std::size_t i = 0; i < loadout.size(); ++i) loadout[i] = i < final.size() ? final[i] : WeaponClass::NONE;
        }
    }
}

void NetworkManager::Respawn() {
    SetRespawnLoadout();
    DebugNew::Log("Respawn()");
    // The old object must be gone before this is called. The loadout above has been updated even
    // when the spawn is refused here.
    if (state().myPlayer) {
        DebugNew::LogError("myPlayer exist, but called Respawn()!");
        return;
    }
    if (IsConnected()) {
        DebugNew::Log("Respawn=>SpawnPlayer");
        ScreenTransition::Set(false);
        SpawnPlayer();
        return;
    }
    DebugNew::LogError("Not Connected!");
    // Forced, so the player gets the reconnect question directly, without the check of the current
    // server.
    OnDisconnectedSimulate(true, ServerConnection::GameServer);
}

void NetworkManager::OnGameSceneLoad(bool canSpawnPlayer) {
    // Turns message delivery back on now that the scene exists; messages that arrive during a load
    // would otherwise address objects that are not there yet.
    Client().SetIsMessageQueueRunning(true);
    SetLoadingTransition("", false, {}, 0.2f);
    LeaveCurrentTeam();
    if (Client().InRoom())
        if (LeaderboardManager* leaderboard = LeaderboardManager::Instance()) leaderboard->UpdateLeaderboard();
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance(); overlay && overlay->alltimeCanvas)
        overlay->alltimeCanvas->SetEnabled(false);
    if (!PlatformDetector::isMobile()) {
        services::realtime::Player* me = Client().LocalPlayer();
        std::string name = !me ? GUEST_NAME
                           : TextHelpers::IsBlank(me->NickName())
                               ? engine::Format("{0}_{1}", {GUEST_NAME, std::to_string(me->ActorNumber())})
                               : me->NickName();
        // The service reports the arrival of other players, so the local player's own line is
        // written here.
        if (ChatManager* chat = ChatManager::Instance()) chat->AddMessage("<color=#83DE72>" + name + "</color> joined", -1, false);
    }
    if (canSpawnPlayer) SpawnPlayer();
}

// Reports the team through teamIndex and then takes one of two ways: remove the player, or leave
// it standing and stop the play. The team is read first, while the object still exists.
void NetworkManager::OnGameEnded(bool willKillPlayer, int& teamIndex) {
    engine::GameObject* player = state().myPlayer.get();
    TeamMember* team = player ? player->GetComponent<TeamMember>() : nullptr;
    teamIndex = team && team->HasTeam() ? team->thisTeamCode : TeamMember::kNoTeam;
    // A player who is dead at the end (a bomb-defuse round) still plays for its team.
    if (!player)
        if (std::optional<services::realtime::Team> local = Client().Teams().LocalTeam()) teamIndex = local->code;
    if (willKillPlayer) {
        DebugNew::Log("Game ended! Kill player self !");
        CursorController::LockCursor(false);
        if (!player) return;
        // A player dies through its own health with no killer named. A spectator has no health, so
        // its camera is destroyed through the client that created it.
        if (Health* health = player->GetComponent<Health>()) health->LocalDie(nullptr, nullptr, "", false);
        else if (player->GetComponent<SpectateCamera>()) Client().Destroy(*player);
        if (SdkManager* sdk = SdkManager::Instance()) sdk->GameplayEnd();
        return;
    }
    // Stops every known shooter on this client, not just the local one; the list may hold entries
    // whose object is already gone.
    for (const auto& shooter : PlayerController::shooters())
        if (shooter) shooter->gameRunning = false;
    // Headshots still pending are stored when the match ends without a kill.
    Shooter::StorePendingHeadshots();
    if (player) {
        if (Shooter* mine = player->GetComponent<Shooter>()) mine->gameRunning = false;
        if (PlayerInput* input = player->GetComponent<PlayerInput>()) input->OnGameEnded();
    }
}

Health* NetworkManager::GetMyPlayerHealth(int& viewId) {
    // Set first so that each early exit leaves -1 behind. Health and view are both required: a
    // result other than null comes with a usable view id, and a spectate camera gives null.
    viewId = -1;
    engine::GameObject* player = state().myPlayer.get();
    Health* health = player ? player->GetComponent<Health>() : nullptr;
    auto* view = player ? player->GetComponent<services::realtime::NetworkView>() : nullptr;
    if (!health || !view) return nullptr;
    viewId = view->ViewID();
    return health;
}

void NetworkManager::OnOtherPlayerDied(Shooter* killer, int whoID) {
    // A player who is dead or spectating has no Shooter to tell, so the news is dropped without an
    // error.
    if (engine::GameObject* player = state().myPlayer.get())
        if (Shooter* mine = player->GetComponent<Shooter>()) mine->OnOtherPlayerEliminated(killer, whoID);
}

void NetworkManager::OnGameplayWeaponClassChanged(int newClass) {
    // Passed on to the living player's weapon handling; without one nothing is done here, and the
    // class is read again by SetRespawnLoadout at the next respawn.
    if (engine::GameObject* player = state().myPlayer.get())
        if (Shooter* mine = player->GetComponent<Shooter>()) mine->OnClassChangedExternally(newClass, 0);
}

} // namespace zarn
