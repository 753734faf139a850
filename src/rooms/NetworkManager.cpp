#include "rooms/NetworkManager.h"

#include "shell/TextHelpers.h"
#include "engine/Application.h"
#include "menus/UIManager.h"
#include "player/CursorController.h"
#include "player/PlatformDetector.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/SdkManager.h"
#include "shell/SettingsPanel.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

namespace zarn {

namespace {

using services::realtime::ClientState;
using services::realtime::DisconnectCause;
using services::realtime::RealtimeClient;


bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int StoredRegion() { return engine::PlayerPrefs::Current().GetInt("region", 0); }

void SetLoadingTransition(const std::string& text, bool isLoading, std::function<void()> then = {},
                          float duration = 0.2f) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->SetLoadingTransition(text, isLoading, std::move(then), duration);
    else if (then)
        then();
}

void UpdateLoadingText(const std::string& text, float progress) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->UpdateLoadingTransitionTxt(text, progress);
}

void Dialog(const std::string& message, std::function<void()> onPositive, std::function<void()> onNegative) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog(NetworkManager::DISCONNECTED_TITLE, message, std::move(onPositive), std::move(onNegative));
}

void ShowConnectingPanel(UIManager& menu, bool shown) {
    if (menu.connectingLoadingPanel) menu.connectingLoadingPanel->SetActive(shown);
}

} // namespace

// ---- Statics ----

bool NetworkManager::IsConnected() { return RealtimeClient::Current().IsConnectedAndReady(); }

std::string NetworkManager::CloudRegion() {
    std::string region = RealtimeClient::Current().CloudRegion();
    std::erase(region, ';');
    return region;
}

std::string NetworkManager::AppVersion() { return RealtimeClient::Current().AppVersion(); }

void NetworkManager::Disconnect() { RealtimeClient::Current().Disconnect(); }

bool NetworkManager::NewConnectUsingSettings() {
    const std::string& version = engine::Application::Current().version;
    return RealtimeClient::Current().ConnectUsingSettings(state().fixedRegion, version);
}

std::string NetworkManager::getRegion() { return IsConnected() ? CloudRegion() : NOT_CONNECTED; }

void NetworkManager::RegisterConsoleCommands(services::console::Console& console) {
    console.AddCommand("getRegion", "Prints the connected region", [] { return getRegion(); });
}

// ---- Lifecycle ----

RealtimeClient& NetworkManager::Client() const { return RealtimeClient::Of(world()); }

void NetworkManager::Awake() {
    engine::World& w = world();
    w.application().runInBackground = true;
    State& s = w.Statics<State>();
    if (!s.instance) {
        s.instance = this;
        Client().AddCallbackTarget(*this);
        StartUp();
        w.DontDestroyOnLoad(gameObject());
    } else if (s.instance.get() != this) {
        w.Destroy(gameObject());
    }
}

void NetworkManager::StartUp() {
    engine::Application& app = world().application();
    app.targetFrameRate = PlatformDetector::isMobileWeb() ? 30 : 250;
    state().fixedRegion = SettingsPanel::RegionIndexToToken(StoredRegion());
    NewConnectUsingSettings();
}

void NetworkManager::Start() {
    if (instance() != this) return; // a copy on its way out
    engine::PlayerPrefs& prefs = engine::PlayerPrefs::Current();
    SettingsPanel::CurrentRenderScaleWeb() = prefs.GetFloat("renderScaleWeb", SettingsPanel::DEFAULT_RENDER_SCALE_WEB);
    const std::string& address = world().application().absoluteURL;
    DebugNew::debugOverrideEnable() = prefs.GetInt("developerOptions", 0) == 1 ||
                                      Contains(address, AlltimeUIManager::DEV_HOST) || Contains(address, "debug=true");
    ReadInviteFromAddress();
    if (UIManager* menu = UIManager::TryGetInstance()) ShowConnectingPanel(*menu, true);
    SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
}

// ---- Connection ----

void NetworkManager::OnConnectedToMaster() {
    if (!TextHelpers::IsBlank(joinRoomNameOnConnect)) {
        UpdateLoadingText("Joining \"" + joinRoomNameOnConnect + "\"...", 85);
        // Kept until the join answers: a disconnect meanwhile joins again.
        if (!Client().JoinRoom(joinRoomNameOnConnect)) {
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
    SetLoadingTransition("", false, [] {
        const std::string& request = urlRoomNameRequest();
        if (TextHelpers::IsBlank(request)) return;
        if (UIManager* m = UIManager::TryGetInstance()) m->OnCustomRoomRequested(request);
    }, 0);

    bool pokiFirstVisit = SdkManager::CurrentSdkType() == SdkType::Poki &&
                          engine::PlayerPrefs::Current().GetInt("autoPlay", 0) < 1;
    if (UIManager::playOnConnect() || pokiFirstVisit) AutoPlay(pokiFirstVisit && !UIManager::playOnConnect());
}

void NetworkManager::AutoPlay(bool pokiFirstVisit) {
    UIManager::playOnConnect() = false;
    engine::PlayerPrefs::Current().SetInt("autoPlay", 1);
    SetLoadingTransition("Welcome to <color=yellow>The Zarn world</color>! Loading Map...", true);

    services::realtime::Hashtable expected = GetMatchmakingFilter();
    std::string sqlFilter;
    if (PlatformDetector::isMobileWeb()) {
        propertiesOnFailedJoinRandom.reset();
        sqlFilter = GetSqlLobbyFilter(expected);
    } else if (pokiFirstVisit) {
        bool canPlay = false;
        PlayPressed(canPlay);
        return;
    } else {
        preloadedMap().clear();
        propertiesOnFailedJoinRandom.reset();
    }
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

void NetworkManager::OnJoinedRoom() { joinRoomNameOnConnect.clear(); }

void NetworkManager::OnJoinRoomFailed(int code, const std::string& message) {
    DebugNew::Log("OnJoinRoomFailed " + std::to_string(code) + ": " + message);
    joinRoomNameOnConnect.clear();
}

void NetworkManager::OnDisconnected(DisconnectCause cause) {
    DebugNew::Log(std::string("Disconnected. Cause=") + services::realtime::ToString(cause));
    bool refusedForGood = cause == DisconnectCause::MaxCcuReached || cause == DisconnectCause::AuthenticationTicketExpired;
    if (!TextHelpers::IsBlank(joinRoomNameOnConnect)) {
        // Reconnecting at once would only be refused again, without end.
        if (refusedForGood) {
            joinRoomNameOnConnect.clear();
        } else {
            UpdateLoadingText("Connecting to Server...", 73);
            NewConnectUsingSettings();
            return;
        }
    }

    LeaveCurrentTeam();
    CursorController::LockCursor(false);
    if (UIManager* menu = UIManager::TryGetInstance()) menu->OnDisconnected();
    SwitchDefaultCameraOn();

    State& s = state();
    if (s.isReconnecting) {
        s.fixedRegion = TextHelpers::IsBlank(s.tempRegion) ? SettingsPanel::RegionIndexToToken(StoredRegion()) : s.tempRegion;
        s.tempRegion.clear();
        NewConnectUsingSettings();
        s.isReconnecting = false;
        return;
    }
    ShowDisconnectedDialog(cause);
}

void NetworkManager::ShowDisconnectedDialog(DisconnectCause cause) {
    engine::Ref<NetworkManager> self(this);
    auto reconnect = [self] {
        if (self) self->Reconnect();
    };
    engine::World* w = &world();
    switch (cause) {
    case DisconnectCause::MaxCcuReached:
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
        if (TextHelpers::IsBlank(urlRoomNameRequest())) Dialog("You've been disconnected.\nReconnect?", reconnect, reconnect);
        return;
    }
}

void NetworkManager::Reconnect() {
    RealtimeClient& client = Client();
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
        menu->OnPartyUpdate();
        ShowConnectingPanel(*menu, true);
    }
}

void NetworkManager::ConnectAgain() { NewConnectUsingSettings(); }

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

void NetworkManager::OnDisconnectedSimulate(bool forceShowReconnectDialog, ServerConnection expectedServerConnection) {
    DebugNew::Log(std::string("OnDisconnectedSimulate! forceShowReconnectDialog: ") +
                  (forceShowReconnectDialog ? "True" : "False"));
    SetLoadingTransition("Disconnected.", false);
    std::optional<ServerConnection> server = CurrentServer();
    if (server != expectedServerConnection && !forceShowReconnectDialog) {
        if (server == ServerConnection::NameServer) {
            DebugNew::Log("OnDisconnectedSimulate: on the name server, only waiting is needed");
        } else if (server) {
            DebugNew::Log("OnDisconnectedSimulate: not on the expected server, disconnecting");
            Client().Disconnect();
            return;
        } else {
            DebugNew::LogError("OnDisconnectedSimulate: internal error, on no server");
        }
    }
    if (!forceShowReconnectDialog) {
        OnDisconnected(DisconnectCause::ClientTimeout);
        return;
    }
    engine::Ref<NetworkManager> self(this);
    auto reconnect = [self] {
        if (self) self->Reconnect();
    };
    Dialog("You've been disconnected.\nReconnect?", reconnect, reconnect);
}

} // namespace zarn
