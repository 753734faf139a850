#pragma once

#include "combat/WorldBomb.h"
#include "modes/BuyPhaseMenu.h"
#include "modes/RoundEndNotification.h"
#include "engine/AudioSource.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/World.h"
#include "engine/Routine.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/Types.h"
#include "services/realtime/Value.h"
#include "services/tween/Sequence.h"
#include "services/tween/Tween.h"

#include <cstdint>

#include <string>
#include <vector>

namespace services::realtime {
class NetworkView;
}

namespace zarn {

class Shooter;

// The bomb-defuse mode manager; it exists only in a bomb-defuse match. It runs
// the rounds: every client applies the round state the room holds, the master
// takes the timed decisions, and each client keeps its own round money.
class SearchAndDestroyManager : public engine::MonoBehaviour, public services::realtime::RealtimeCallbacks {
public:
    enum class GameState {
        WaitingForPlayers = 0,
        BuyPhase = 1,
        ActionPhase = 2,
        BombPlanted = 3,
        RoundEnd = 4,
        GameOver = 5
    };

    static constexpr int TEAM_WIN_AT_SCORE = 15;
    static constexpr float BUY_PHASE_TIME = 10.0f;
    static constexpr float ROUND_DURATION = 180.0f;
    static constexpr float STILL_ALLOW_BUY_TIME = 50.0f;
    static constexpr int START_MONEY = 800;
    static constexpr int WIN_MONEY = 3250;
    static constexpr int LOSE_MONEY = 1400;
    static constexpr int LOSE_MONEY_SECOND = 2200;
    static constexpr int LOSE_MONEY_THIRD = 2600;
    static constexpr int ONLY_ALIVE_PLAYER_LEFT_MONEY = 1000;
    static constexpr int MAX_MONEY = 14000;
    static constexpr float DEFUSE_TIME = 6.5f;
    static constexpr int MIN_PLAYERS_FOR_START = 2;
    static constexpr std::uint8_t setBombEventCode = 2;
    static constexpr bool ALLOW_SWITCH_TEAM = false;
    static constexpr float MASTER_START_AFTER_TIME = 120.0f;
    static constexpr float START_COUNTDOWN_AFTER_SECOND_PLAYER = 10.0f;
    static constexpr float RESTART_AFTER_ROUND_END = 5.0f;
    static constexpr int SPAWNS_PER_SIDE = 4;

    GameState currentGameState = GameState::WaitingForPlayers;
    // Actor number of the player carrying the bomb; -1 for nobody.
    int currentBombHolder = -1;
    double roundStartTime = 0;
    bool masterClientHasSentStartMesage = false;
    float lastRoundEndTime = 0;
    double lastBombPlantTime = 0;
    int lastRoundMoney = 0;
    int lastLastRoundMoney = 0;
    // The planted bomb while there is one; the team name that won the last round.
    engine::Ref<WorldBomb> currentWorldBomb;
    std::string lastWinningTeam;
    // The overlay a flash grenade whitens.
    engine::Ref<engine::Image> flashImg;
    // Where a death camera with nothing to watch stands (scene data).
    engine::Ref<engine::Transform> cameraFallbackOrierntation;
    // The planted bomb's spectating point, empty while no bomb is planted, and
    // where the last bomb was seen (zero: never); the planted bomb keeps both.
    engine::Ref<engine::Transform> currentWorldBombSpectateOn;
    engine::Vector3 lastKnownWorldBombPosition;

    struct Statics {
        engine::Ref<SearchAndDestroyManager> instance;
        int money = 0;
    };
    static SearchAndDestroyManager* Instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }
    // The local player's round money, always within [0, MAX_MONEY].
    static int Money() { return engine::World::CurrentStatics<Statics>().money; }
    static void SetMoney(int value);
    // A purchase: false, leaving the money as it was, when the price is above the
    // money or there is no local player object to give the purchase to.
    static bool TrySpend(int price);
    // The local player's object and its combat controller, or none.
    static engine::GameObject* MyPlayerObject();
    static Shooter* MyShooter();

    // The planted bomb's ends of a round.
    void OnBombExploaded();
    void OnBombDefused();

    // The minimap camera would follow the local player; there is no minimap.
    void UpdateMapCameraTransform(const engine::Transform& /*player*/) {}

    void Awake() override { engine::World::CurrentStatics<Statics>().instance = this; }
    void Start() override;
    void Update() override;

    // The weapons kept from the last round, cleared when the player dies.
    std::vector<int> lastSelectedWeapons;
    // A copy of a player's health reached 0 on this client.
    void OnPlayerDied(services::realtime::NetworkView* view);
    // The local player's spawn point of a team (code, or -1 for the local player's own), or none.
    engine::Transform* GetSpawnPoint(int teamCode, bool justSwitchedTeams);
    void TeleportMyPlayerToSpawnPoint(int planterId, int myKnownTeam, bool justSwitchedTeams);
    // There are no minimap markers to update.
    void RecolorTeammateMarkers() {}

    // Writes the round state to the room, where every client's state handler reads it.
    static bool SetGameState(const std::string& reasonForSet, GameState newState,
                             const services::realtime::Value::Array* extraParams = nullptr);
    void StartRound(const std::string& reasonText, int giveExtraMoneyToAll);
    void StartRoundReasonRoundEnded();
    // "CurrentRound" of the room: -1 without a room, 0 while absent.
    static int CurrentRound();
    // Network time since the round started.
    double currentRoundTime() const;
    // "StartAfterTime" of the room, 1000 while absent or without a room.
    static float START_AFTER_TIME();
    static void SET_START_AFTER_TIME(float seconds);
    // The state handler every client runs for each change of "GameState"; lateJoin
    // marks the room's state applied when this client's scene starts.
    void OnStateChanged(int state, const std::string& reason, const services::realtime::Value* extraParams,
                        bool lateJoin = false);

    // Network callbacks.
    void OnJoinedRoom() override;
    void OnRoomPropertiesUpdate(const services::realtime::Hashtable& changed) override;
    void OnPlayerEnteredRoom(services::realtime::Player& player) override;
    void OnPlayerLeftRoom(services::realtime::Player& player) override;
    void OnEvent(const services::realtime::EventData& event) override;

    // ---- The mode's HUD, sounds, buy menu and round screens (SearchAndDestroyManagerHud.cpp) ----
    // Scene references of the HUD.
    engine::Ref<BuyPhaseMenu> buyPhaseWindow;
    engine::Ref<engine::GameObject> buyMenuCanvas;
    engine::Ref<RoundEndNotification> roundEndNotification;
    bool isRequestingToOpenBuyMenu = false;
    std::string currentTimerText;
    bool checkedBackupAtMyLocationAudio = false;
    float defuseProgress = 0; // the local defuser's bar, 0 to 1
    // The banner's text and colour as last shown.
    std::string notificationText;
    engine::Color notificationColor;
    engine::Ref<engine::Text> timerTxt;
    engine::Ref<engine::Text> currentRoundTxt;
    engine::Ref<engine::Text> moneyTxt;
    // The banner: its text, the rect it scales, and its background (the second child of the text's parent).
    engine::Ref<engine::Text> notificationTxt;
    engine::Ref<engine::Transform> notificationRectTransform;
    services::tween::Sequence notificationSequence;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::Ref<engine::Image>> aliveTerrorImages;
    std::vector<engine::Ref<engine::Image>> aliveCounterTerrorImages;
    engine::Ref<engine::Image> defusingImage;
    engine::Ref<engine::Text> defusingTxt;

    // The layer of the buy areas' colliders.
    static constexpr const char* BUY_AREA_LAYER = "BuyArea";

    // The banner with its text on a background of colour c.
    void ShowNotification(const std::string& text, engine::Color c);
    // Mode sound soundIndex, at once when delay <= 0.01 s, else after delay seconds.
    static void PlaySound(int soundIndex, float delay);
    void InstancePlaySound(int soundIndex);
    // Redraws the alive icons; -1 for a count: count the living player objects.
    void UpdateAlivePlayerImages(int kownTCount, int kownCTCount, int excludeActorNumber = -1);
    // The buy look (true) or the action look, reached over inSeconds.
    void SetSaturation(bool isBuy, float inSeconds);
    void OnBombDefuseUpdate(bool isMine, float valueSoFar, float defuseTime);
    void OnStopDefuse();
    void HideDefuseBar();
    bool IsBuyMenuOpen() const;
    void TryCloseBuyMenu();
    // Opens the buy menu on its base page.
    void OpenBuyMenu();
    static void RequestToOpenBuyMenu();
    // Each frame: timers, the money text, a pending request to open the buy menu.
    // Runs once a frame however often it is called.
    void UpdateHud();
    // The HUD money line, "${0:n0}" of the money.
    void RefreshMoneyText();
    static std::string MoneyText(int amount);

private:
    void HudBuyCheck();
    bool BuyKeyPressed() const;
    int hudLastFrame = -1;
    services::tween::Tween saturationTween;

public:
    // ---- end of the HUD ----

private:
    void EnterWaitingForPlayers();
    void EnterBuyPhase(const services::realtime::Value::Array& params, bool lateJoin);
    void EnterActionPhase();
    void EnterBombPlanted(const services::realtime::Value::Array& params);
    void EnterRoundEnd(const services::realtime::Value::Array& params);
    void PayRoundReward(const std::string& winner);
    void MasterTimers();
    engine::Routine Heartbeat();
    void CopyRoundStartTime();
    // The actor number of a random player of team "t" owning a networked object
    // and other than `except`, or -1.
    int RandomLivingTerrorist(int except);
    void OnlyAlivePlayerLeftCheck();
    void NoteRoundEnd(const char* winner);
    bool matchOver = false;
    bool runsRounds = false;
};

} // namespace zarn
