#pragma once

#include "catalogue/GameMode.h"
#include "catalogue/RoomProperties.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/World.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace services::console {
class Console;
}

namespace services::realtime {
class RealtimeClient;
}

namespace zarn {

class Health;
class Shooter;

/*
  The client's one connection to the rooms service. It lives in the menu scene,
  survives every scene change (the first one to wake wins; a later copy destroys
  itself) and always connects to a fixed region, never one the service picks.
  Rule: a region switch is a planned disconnect: set tempRegion (empty: the
  stored region), set isReconnecting, then Disconnect(); the disconnected
  callback connects again without a dialog and OnConnectedToMasterServer is
  raised on arrival. Every other disconnect asks the player.
  Matchmaking: quick play asks the SQL lobby for its rooms and joins the
  fullest open one with space, or creates a room when none is left; every
  match room is made and looked for in staticSqlLobby.
  Spawning: this client owns one networked object at a time, the player or the
  spectator camera, kept in myPlayer; a spawn while it exists does nothing.
*/
class NetworkManager : public engine::MonoBehaviour, public services::realtime::RealtimeCallbacks {
public:
    // The room keys of RoomProperties, under the names the game knows them by.
    static constexpr const char* GAME_MODE_KEY = RoomProperties::GAME_MODE_KEY;
    static constexpr const char* MAP_KEY = RoomProperties::MAP_KEY;
    static constexpr const char* MATCH_TIME_KEY = RoomProperties::MATCH_TIME_KEY;
    static constexpr const char* CUSTOM_MAP_ID_KEY = RoomProperties::CUSTOM_MAP_ID_KEY;
    static constexpr const char* CUSTOM_MAP_ID_KEY_FOR_INROOM = RoomProperties::CUSTOM_MAP_ID_KEY_FOR_INROOM;

    static constexpr const char* GUEST_NAME = "Guest";
    static constexpr const char* PLAYER_TEMPLATE = "Player";
    static constexpr const char* SPECTATE_CAMERA_TEMPLATE = "SpectateCamera";
    // Network seconds before a spawn point is chosen again.
    static constexpr double SpawnReuseCooldown = 3.5;
    static constexpr float SpawnJitter = 0.7f;
    static constexpr const char* STATIC_SQL_LOBBY_NAME = "customSqlLobby";
    static constexpr const char* DISCONNECTED_TITLE = "Disconnected";
    static constexpr const char* NOT_CONNECTED = "NOT CONNECTED";

    // The server a refused operation expected the client to be on.
    enum class ServerConnection { MasterServer, GameServer, NameServer };

    // Seconds the connection outlives a paused application.
    static constexpr double KEEP_ALIVE_IN_BACKGROUND_SECONDS = 120;

    // Build indices of the scene table.
    static constexpr int LOBBY_BUILD_INDEX = 0;
    static constexpr int DEFAULT_MAP = 1;
    static constexpr int MOBILE_WEB_MAIN_MAP = 3;
    inline static const std::vector<int> ALL_MAPS{1, 2, 3, 4, 5, 6};
    static std::vector<int> AUTOPLAY_MAPS();
    static int MOBILE_MAP();

    // Per-client statics.
    struct State {
        engine::Ref<NetworkManager> instance;
        engine::Event<std::string> OnConnectedToMasterServer; // the connected region token
        bool isReconnecting = false;
        std::string tempRegion;
        std::string fixedRegion; // of the stored server settings
        std::string urlRoomNameRequest;
        std::string urlRegionRequest;
        std::string inviteUidOnPartyJoined;
        bool roomRequestHandedOver = false; // by the left-room callback, until the master server is reached
        std::string preloadedMap;
        engine::Ref<engine::GameObject> myPlayer;
        GameModePtr currentGameMode;
        bool isJoinRandomRoom = false;
        bool isJoinCustomGame = false;
        std::optional<services::realtime::Hashtable> propertiesOnFailedJoinRandom;
        float lastMapChangeTime = 0;
        // The party leader as this client accepted it, and the room it leads: taken
        // from the room when joining it, then changed only by the leader's own writes.
        std::string partyLeader;
        std::string partyLeaderRoom;
    };
    static State& state() { return engine::World::CurrentStatics<State>(); }

    static NetworkManager* instance() { return state().instance.get(); }
    static engine::Event<std::string>& OnConnectedToMasterServer() { return state().OnConnectedToMasterServer; }
    // Set before a deliberate disconnect, so the connection comes back by itself.
    static bool& isReconnecting() { return state().isReconnecting; }
    static std::string& tempRegion() { return state().tempRegion; }
    static std::string& urlRoomNameRequest() { return state().urlRoomNameRequest; }
    static std::string& urlRegionRequest() { return state().urlRegionRequest; }
    // The friend to invite once the party being opened is joined.
    static std::string& inviteUidOnPartyJoined() { return state().inviteUidOnPartyJoined; }
    static std::string& preloadedMap() { return state().preloadedMap; }
    static GameModePtr& currentGameMode() { return state().currentGameMode; }
    // A quick play's room list is on its way; the next list is acted on.
    static bool& isJoinRandomRoom() { return state().isJoinRandomRoom; }
    // Likewise for the room list of a published map.
    static bool& isJoinCustomGame() { return state().isJoinCustomGame; }
    // What to create with when no room is found; none: a room of the current or a random mode.
    static std::optional<services::realtime::Hashtable>& propertiesOnFailedJoinRandom() {
        return state().propertiesOnFailedJoinRandom;
    }
    // Engine time of the last in-room map change.
    static float& lastMapChangeTime() { return state().lastMapChangeTime; }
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

    // Five letters (or, for a party, four digits) and the region digit, lower case.
    static std::string GenerateRoomName(int length, bool numbersOnly);
    // Publishes the local player's look to the room; nothing while leaving one.
    static void SetMyPlayerPropertiesForParty();
    // In a room whose "Lobby" is true.
    static bool CurrentRoomIsParty();
    // The party room's "Leader" as written when the party was joined or since by
    // its leader; "none" outside a party or without a leader.
    static std::string CurrentPartyLeaderId();
    static constexpr const char* NO_PARTY_LEADER = "none";
    static constexpr int PARTY_MAX_PLAYERS = 4;
    // Opens an invisible party room led by this client; its name, or empty when
    // in a room already or the request was not sent. `inviteUid` (may be blank)
    // is invited once the party is joined.
    std::string OpenParty(const std::string& inviteUid);
    // Joins the party room `lobbyId` by name, half a second after the loading text shows.
    void JoinParty(const std::string& lobbyId);
    // In a party room: says so and leaves it.
    void LeaveParty();
    // The leader turns the party room into the match `options` describe: the
    // room takes its "C0".."C2" and stops being a party, every member loads the
    // map. Whether the change was sent; false for anyone but the leader.
    bool StartPartyMatch(const services::realtime::RoomOptions& options);
    // The page address's fragment; the native channel has no page to tell.
    static void SetURL(const std::string& add);
    // The value of `key` in the page address's query; empty when missing or blank.
    // On the Poki portal the key is read with "gd" before it.
    static std::string GetParameter(const std::string& key);

    // A room to join as soon as the master server is reached; kept until that
    // join succeeds or fails, so a disconnect in between joins again.
    std::string joinRoomNameOnConnect;
    // Authored, in menu order.
    std::vector<GameModePtr> gameModes;

    // Mode lookup.
    GameModePtr GetGameMode(int id) const;
    GameModePtr GetGameModeFromIndex(int i) const;
    GameModePtr SetCurrentGameMode(int id);
    GameModePtr SetCurrentGameMode(const std::string& gameModeName);
    GameModePtr SetCurrentGameMode(GameModePtr mode);
    // Weighted by the modes' chances; `publicOnly` leaves out the modes kept out of public matches.
    GameModePtr GetRandomGameMode(bool publicOnly = false) const;
    int GetMaxTimer() const;
    // The room's "C0" mode; a room without one plays mode 0, one naming no mode the first mode.
    GameModePtr GetRoomGameMode() const;
    // The room's "C1" when it is an int, else the first map.
    int GetRoomMapBuildIndex() const;

    // Matchmaking.
    void PlayPressed(bool& canPlay);
    void ResetIsJoinRandomRoom() { isJoinRandomRoom() = false; }
    services::realtime::Hashtable GetMatchmakingFilter() const;
    std::string GetSqlLobbyFilter(const services::realtime::Hashtable& expectedProperties) const;
    services::realtime::RoomOptions GetRoomOptions(bool isPrivate, const services::realtime::Hashtable* hashtable,
                                                   int overrideMaxPlayers);
    bool CreateCustom(const std::string& rName, int maxPlayers, bool isPrivate,
                      const services::realtime::Hashtable* hash);
    void PlayCustomJoin(const std::string& roomName, bool& canPlay);

    // Spawning. The player spawns at the given point, or at the zero vector
    // at the spawn point farthest from everyone, a little off its centre.
    void SpawnPlayer() { SpawnPlayer(engine::Vector3::zero(), engine::Quaternion::identity(), false); }
    void SpawnPlayer(engine::Vector3 atSpawnPoint, engine::Quaternion rot, bool justSwitchedTeams);
    // teamCode: -1 for the local player's team.
    engine::Vector3 GetSpawnPositionFarFromPlayers(engine::Quaternion& rot, bool justSwitchedTeams, int teamCode = -1);
    void SpawnSpectateCamera();
    void Respawn();
    // The local player's team, left in the room (the team switch and every match start).
    void LeaveCurrentTeam();
    // The match scene has started: the room's messages flow again and, outside team modes, the player spawns.
    void OnGameSceneLoad(bool canSpawnPlayer);
    void OnGameEnded(bool willKillPlayer, int& teamIndex);
    // The local player's health and its view id; null and -1 without them.
    static Health* GetMyPlayerHealth(int& viewId);
    void OnOtherPlayerDied(Shooter* killer, int whoID);
    void OnGameplayWeaponClassChanged(int newClass);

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
    void OnRoomListUpdate(const std::vector<services::realtime::RoomInfo>& roomList) override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnRoomPropertiesUpdate(const services::realtime::Hashtable& changed) override;
    // The party keys ("Leader", "redirect"), obeyed only when the party's leader wrote them.
    void OnRoomPropertiesUpdateFrom(const services::realtime::Hashtable& changed,
                                    services::realtime::Player* sender) override;
    void OnPlayerEnteredRoom(services::realtime::Player& player) override;
    void OnPlayerLeftRoom(services::realtime::Player& player) override;

private:
    services::realtime::RealtimeClient& Client() const;
    std::optional<ServerConnection> CurrentServer() const;
    static void FillLoaderHooks();
    void StartUp();
    void ShowDisconnectedDialog(services::realtime::DisconnectCause cause);
    void AutoPlay(bool pokiFirstVisit);
    // The fullest room of a list that still takes a player; the first of equals.
    static const services::realtime::RoomInfo* FullestOpenRoom(const std::vector<services::realtime::RoomInfo>& rooms);
    void JoinListedRoom(const services::realtime::RoomInfo& room);
    void JoinByName(const std::string& roomName);
    void CreateMatchRoom(const services::realtime::RoomOptions& options, const std::string& bundle);
    void LoadRoomMap();
    services::realtime::Value::Array PlayerInstantiationData() const;
    void SetRespawnLoadout();
    void OnMapChanged(const services::realtime::Hashtable& changed, int map);

    // Engine instance id of a spawn point -> network time of its last use.
    std::unordered_map<int, double> spawnPointUsageTimes;

    // The invite waiting for the party to be joined; it is only logged, there being no friend list to send it.
    void SendPendingPartyInvite();
    // The room named in the page address's fragment or query, as a pending join by name.
    void ReadInviteFromAddress();
    // A party member's arrival or departure, told and shown on the party cards.
    void OnPartyMembershipChanged(const services::realtime::Player& player, const std::string& what);
    // The match scene, when one is loaded, shows its own camera while the player is gone.
    void SwitchDefaultCameraOn();
};

} // namespace zarn
