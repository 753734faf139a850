#pragma once

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <optional>
#include <string>

namespace services::console {
class Console;
}

namespace services::realtime {
class RealtimeClient;
}

namespace zarn {

/*
  The client's one connection to the rooms service. It lives in the menu scene,
  survives every scene change (the first one to wake wins; a later copy destroys
  itself) and always connects to a fixed region, never one the service picks.
  Rule: a region switch is a planned disconnect: set tempRegion (empty: the
  stored region), set isReconnecting, then Disconnect(); the disconnected
  callback connects again without a dialog and OnConnectedToMasterServer is
  raised on arrival. Every other disconnect asks the player.
*/
class NetworkManager : public engine::MonoBehaviour, public services::realtime::RealtimeCallbacks {
public:
    // Room property keys; "C0" and "C1" are listed in the lobby, "C3" in published-map rooms.
    static constexpr const char* GAME_MODE_KEY = "C0";
    static constexpr const char* MAP_KEY = "C1";
    static constexpr const char* MATCH_TIME_KEY = "C2";
    static constexpr const char* CUSTOM_MAP_ID_KEY = "C3";
    static constexpr const char* CUSTOM_MAP_ID_KEY_FOR_INROOM = "C4";

    static constexpr const char* GUEST_NAME = "Guest";
    static constexpr const char* STATIC_SQL_LOBBY_NAME = "customSqlLobby";
    static constexpr const char* DISCONNECTED_TITLE = "Disconnected";
    static constexpr const char* NOT_CONNECTED = "NOT CONNECTED";

    // The server a refused operation expected the client to be on.
    enum class ServerConnection { MasterServer, GameServer, NameServer };

    // Per-client statics.
    struct State {
        engine::Ref<NetworkManager> instance;
        engine::Event<std::string> OnConnectedToMasterServer; // the connected region token
        bool isReconnecting = false;
        std::string tempRegion;
        std::string fixedRegion; // of the stored server settings
        std::string urlRoomNameRequest;
        std::string urlRegionRequest;
        std::string preloadedMap;
        engine::Ref<engine::GameObject> myPlayer;
    };
    static State& state() { return engine::World::Require().Statics<State>(); }

    static NetworkManager* instance() { return state().instance.get(); }
    static engine::Event<std::string>& OnConnectedToMasterServer() { return state().OnConnectedToMasterServer; }
    // Set before a deliberate disconnect, so the connection comes back by itself.
    static bool& isReconnecting() { return state().isReconnecting; }
    static std::string& tempRegion() { return state().tempRegion; }
    static std::string& urlRoomNameRequest() { return state().urlRoomNameRequest; }
    static std::string& urlRegionRequest() { return state().urlRegionRequest; }
    static std::string& preloadedMap() { return state().preloadedMap; }
    static services::realtime::TypedLobby staticSqlLobby() {
        return {STATIC_SQL_LOBBY_NAME, services::realtime::LobbyType::SqlLobby};
    }

    // On the master or a game server.
    static bool IsConnected();
    // The connected region token, ";" removed.
    static std::string CloudRegion();
    // The multiplayer client's app version.
    static std::string AppVersion();
    static void Disconnect();
    // This client's player object, when one lives.
    static bool TryGetMyPlayer(engine::GameObject*& player) {
        player = state().myPlayer.get();
        return player != nullptr;
    }

    static bool NewConnectUsingSettings();
    // Console command "getRegion".
    static std::string getRegion();
    static void RegisterConsoleCommands(services::console::Console& console);

    // A room to join as soon as the master server is reached; kept until that
    // join succeeds or fails, so a disconnect in between joins again.
    std::string joinRoomNameOnConnect;
    std::optional<services::realtime::Hashtable> propertiesOnFailedJoinRandom;

    // Behind every "Reconnect" button and every retry.
    void Reconnect();
    void ConnectAgain();
    // An operation the client refused to send.
    void OnDisconnectedSimulate(bool forceShowReconnectDialog, ServerConnection expectedServerConnection);

    void Awake() override;
    void Start() override;

    void OnConnectedToMaster() override;
    void OnDisconnected(services::realtime::DisconnectCause cause) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;

private:
    services::realtime::RealtimeClient& Client() const;
    std::optional<ServerConnection> CurrentServer() const;
    void StartUp();
    void ShowDisconnectedDialog(services::realtime::DisconnectCause cause);
    void AutoPlay(bool pokiFirstVisit);

    // Seams of later work.
    // Matchmaking: the expected room properties and SQL filter of a quick play.
    services::realtime::Hashtable GetMatchmakingFilter() const { return {}; }
    std::string GetSqlLobbyFilter(const services::realtime::Hashtable&) const { return {}; }
    // Matchmaking: the quick play of the web portal's first visit.
    void PlayPressed(bool& canPlay) { canPlay = false; }
    // Parties and invite links: the room named in the page address.
    void ReadInviteFromAddress() {}
    // Teams and the match scene's default camera.
    void LeaveCurrentTeam() {}
    void SwitchDefaultCameraOn() {}
};

} // namespace zarn
