#pragma once

#include "catalogue/TeamSelectDesign.h"
#include "combat/WorldHitmark.h"
#include "engine/Camera.h"
#include "engine/CanvasScaler.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "modes/ChickenLine.h"
#include "rooms/TeamSelectPanel.h"
#include "services/realtime/Team.h"
#include "services/realtime/Value.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace services::console {
class Console;
}
namespace services::realtime {
class Player;
}
namespace engine {
class CavityEffect;
class Texture2D;
class Toggle;
}

namespace zarn {

class GunGameTopPanel;
class LobbyPlayer;
class LoginPanel;
class MidgameReward;
class MissionSlot;
class Popup;
class PressYToGetSkinPanel;
class ProfilePanel;
class WeaponClass;
struct User;

/*
  The match controller: one per match scene, the only place a match clock runs.
  Rule: the clock lives in the room, never here. "startTime" (network time of
  the start) and "C2" (length in seconds) are shared, every client computes the
  same remaining time from them and follows any client's rewrite through
  OnRoomPropertiesUpdate; a client writes only the keys it sets, never a copy
  of the room table. Start-up checks the room against the loaded scene, mends
  a missing or stale clock, writes the next-match choices once, then hands the
  scene over to spawning; a one-second tick shows and ends the clock.
*/
class MapInfo : public engine::MonoBehaviour {
public:
    static constexpr const char* START_TIME_KEY = "startTime";
    // Seconds: a start time this far past its match's end is stale at start-up,
    // and a remaining time below minus this waits for a new start instead of ending.
    static constexpr double TIMER_TIMEOUT = 100.0;
    static constexpr const char* TEAM_1_TOTAL_SCORE_KEY = "T1S";
    static constexpr const char* TEAM_2_TOTAL_SCORE_KEY = "T2S";
    static constexpr const char* TEAM_3_TOTAL_SCORE_KEY = "T3S";
    static constexpr const char* TEAM_4_TOTAL_SCORE_KEY = "T4S";
    static constexpr const char* VERY_SLOW_UPDATE = "VerySlowUpdate";
    static constexpr const char* UI_GAME_ENDED_ANIMATION_FINISHED = "OnUIGameEndedAnimationFinished";
    // Default template names of the end-of-match panel and the result banners.
    static constexpr const char* GAME_ENDED_PANEL_TEMPLATE = "GameEndedPanel";
    static constexpr const char* VICTORY_PANEL_TEMPLATE = "VictoryPanel";
    static constexpr const char* DEFEAT_PANEL_TEMPLATE = "DefeatPanel";
    // The end of a match plays in slow motion until the local player is frozen,
    // this many seconds of game time later.
    static constexpr float GAME_ENDED_TIME_SCALE = 0.4f;
    static constexpr float BATTLE_ROYALE_GAME_ENDED_TIME_SCALE = 0.2f;
    static constexpr float GAME_ENDED_ANIMATION_SECONDS = 2;
    // Who signs the winner's inbox reward.
    static constexpr const char* WINNER_INBOX_SENDER = "Zarn";
    static constexpr int NO_CUSTOM_SPAWN = -1;

    // ---- Per-client statics ----
    static MapInfo* instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }
    static bool TryGetInstance(MapInfo*& out) {
        out = instance();
        return out != nullptr;
    }
    // Raised once during start-up, right after the spawn hand-over; true when the mode has no teams.
    static engine::Event<bool>& OnGameSceneLoad();
    // A bomb-defuse match: the strike edition or mode 8; set when the controller wakes.
    static bool& isVozaDaruzi() { return engine::World::CurrentStatics<Statics>().isVozaDaruzi; }
    static bool& parkourGameFinished() { return engine::World::CurrentStatics<Statics>().parkourGameFinished; }
    // The menu window to open back in the menu scene; the menu clears it after use.
    static std::string& lobbyRequestWindow() { return engine::World::CurrentStatics<Statics>().lobbyRequestWindow; }
    // The team look of the current match; none outside team matches.
    static std::optional<TeamSelectDesign>& currentTeamDesign() {
        return engine::World::CurrentStatics<Statics>().currentTeamDesign;
    }

    static bool IsParkour();
    bool IsGunGame() const;

    // ---- Match state ----
    double matchStartServerTime = 0;
    int matchTimeInSeconds = 0;
    bool matchEnded = false;
    double lastKnownTimerInSeconds = 100;
    // The player chose to leave; the connection sets it too before a forced leave.
    bool leaveButtonWasPressed = false;
    int customSpawnIndex = NO_CUSTOM_SPAWN;
    double parkourTime = 0;
    bool lastGamePausedPanelActive = false;
    bool removingTextures = false;

    // ---- Scene data, authored with the scene ----
    // The packaged scene's asset name ("map" and build index - 1); empty: the active scene's name.
    std::string sceneAssetName;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    engine::Ref<engine::Camera> defaultCamera;
    // The damage numbers shown in the world; the local player's combat controller takes them.
    std::vector<engine::Ref<WorldHitmark>> worldHitmarks;
    engine::Ref<engine::RectTransform> canvas;
    engine::Ref<engine::RectTransform> priorityCanvas;
    // The in-match pause menu; open while its object is active.
    engine::Ref<engine::GameObject> gamePausedPanel;
    engine::Ref<engine::Text> timerTxt;
    engine::Ref<engine::Text> fpsTxt;
    std::vector<engine::Ref<engine::CanvasScaler>> canvasScalers;
    engine::Ref<engine::GameObject> yourPlaceTxtGo;
    engine::Ref<engine::Transform> chatPanel;
    std::string gunGameTopPanelPrefab; // template name
    engine::Ref<GunGameTopPanel> gunGameTopPanel;
    std::vector<engine::Ref<engine::GameObject>> hardpointObjectiveGOs;
    std::string chickenPrefab; // template name; empty: the scene has no chickens
    std::vector<ChickenLine> chickenLines;
    std::string defaultChickMat;
    bool chickenExplosionYellow = false;
    engine::Ref<engine::InputField> roomNameStaticIF;
    engine::Ref<engine::InputField> roomLinkStaticIF;
    engine::Ref<engine::Text> friendCountTxt;
    engine::Ref<engine::Text> currentClassTxt;
    std::vector<engine::Ref<engine::GameObject>> enableForTeams;
    std::vector<engine::Ref<engine::GameObject>> youImgs; // [0] team code 1, [1] team code 2
    // Team HUD: [0] team "t", [1] team "ct".
    std::vector<engine::Ref<engine::Image>> teamBackgrounds;
    std::vector<engine::Ref<engine::Image>> teamImages;
    std::vector<engine::Ref<engine::Text>> teamTxts;
    std::vector<engine::Ref<engine::Text>> teamAddTxts; // the last increase, beside the score
    std::string teamSelectPanelPrefab = TeamSelectPanel::TEMPLATE_NAME;
    engine::Ref<engine::GameObject> newMatchButton;
    // Templates; each banner carries a text among its children.
    std::string gameEndedPanelPrefab = GAME_ENDED_PANEL_TEMPLATE;
    std::string victoryPanel = VICTORY_PANEL_TEMPLATE;
    std::string defeatPanel = DEFEAT_PANEL_TEMPLATE;
    // The end-of-match panel made by OnGameEnded; none in battle royale.
    engine::Ref<engine::GameObject> currentGameEndedPanel;
    // The game sites an invite link points to, by edition.
    std::string mainSiteUrl = "https://zarn.io/";
    std::string strikeSiteUrl = "https://strike.zarn.io/";
    std::string zoneSiteUrl = "https://zone.zarn.io/";

    // ---- Lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The match tick, repeated every second.
    void VerySlowUpdate();
    // The room's properties changed; also applied once by start-up.
    void OnRoomPropertiesUpdate(const services::realtime::Hashtable& propertiesThatChanged);

    void SetHUD(float given);
    void SetCustomSpawnIndex(int index);
    void SpawnChicken(int i);
    engine::Routine SpawnChickenOnLine(ChickenLine line, int notOn, float afterTime);

    // ---- Helpers shared with the mode panels ----
    static std::string ToTimer(double time, bool showMillisecondsToo);
    // `count` elements from distinct positions in random order; the whole input
    // (as a copy) when it holds fewer. The input is never changed.
    static std::vector<int> GetUniqueRandomInts(const std::vector<int>& inputArray, int count,
                                                engine::Random& random = engine::Random::Current());
    // A shuffled copy.
    template <class T> static std::vector<T> ShuffleArray(const std::vector<T>& array, engine::Random& random);
    // As above, with a generator seeded from the client's clock.
    template <class T> static std::vector<T> ShuffleArray(const std::vector<T>& array);
    // The map number a scene asset name reads ("Map 3" is 3); none when it does not parse.
    static std::optional<int> MapNumberFromSceneName(const std::string& sceneName);

    // ---- Teams ----
    // The team look by mode: "Hardpoint" 1, "Search And Destroy" 2, any other 0.
    int GetDesignIndex() const;
    std::optional<TeamSelectDesign> GetDesign() const;
    // A team was just chosen and the player object is still to be spawned.
    bool waitingForSpawn = false;
    // In a bomb-defuse match the game resumes when the join arrives.
    bool forceResumeOnJoinTeam = false;
    int previousTeam0Score = 0;
    int previousTeam1Score = 0;
    // Starts the team choice: the panel, or on mobile web in a public room a choice made at once.
    void ShowSelectTeamPanel();
    // The join rules, on the team sizes the local player's move would leave;
    // `result` says why a join is refused ("Success" when it is not).
    bool CanJoinTeam(const services::realtime::Team& newTeam, std::string& result, bool& wasNullBefore) const;
    // Decides on a choice; `from` is the asking panel, none for the choice made at once.
    void OnChosenTeam(const std::string& teamName, TeamSelectPanel* from, std::function<void()> onApprove);
    // The teams' joined event, while the controller is enabled; acts on the local player only.
    void OnPlayerJoinTeam(services::realtime::Player& targetPlayer, const services::realtime::Team& team);

    // ---- End of the match and leaving ----
    // Ends the match once: results panel, slow motion, victory or defeat banner;
    // the argument is only logged.
    void OnGameEnded(int timerInSeconds);
    void VozadaruziEndGame();
    // The end's slow motion is over: the local player leaves the fight (battle royale leaves the match).
    void OnUIGameEndedAnimationFinished();
    // Back to the menu scene; a playtest goes back to the editor instead.
    void LeaveGameBtnPressed();
    // Back to the menu, which starts matchmaking at once.
    void FindANewMatch();
    // Whether the local team won on the room's team scores ("ct" 1 reads "T2S", "t" 2 reads "T1S");
    // a tie is a win for every tied team, and a player without a team has no team victory.
    static bool TeamWon(const services::realtime::Hashtable& room, int teamIndex);
    // What a defeat banner says, in upper case: "defeat" in team modes, else the place (0 = first);
    // none without a place (or off the board), and the banner keeps its own text.
    static std::optional<std::string> DefeatBannerText(bool teamMode, std::optional<int> place);

    // ---- In-match menus ----
    static constexpr const char* CHECK_FOR_MIDGAME_REWARD = "CheckForMidgameReward";
    static constexpr const char* RESET_INVITE_LINK = "ResetInviteLink";
    static constexpr const char* GUEST_NAME = "Guest";
    // No mid-match offer is worth opening with less of the match left.
    static constexpr double MIDGAME_REWARD_MIN_SECONDS_LEFT = 40;
    static constexpr float MIDGAME_REWARD_AFTER_OFFER = 200;
    static constexpr int TEXTURE_REMOVAL_RENDERERS_PER_FRAME = 10;

    // Engine time the pause menu last opened; an unforced resume waits for the lock timer after it.
    float lastEscapeTime = -std::numeric_limits<float>::infinity();
    engine::Ref<engine::Text> usernameTxt;
    engine::Ref<engine::Text> mainMenuUsernameTxt;
    engine::Ref<engine::Text> lvlTxt;
    std::vector<engine::Ref<engine::Text>> coinTxts;
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::Image> profileBackgroundImage;
    std::vector<engine::Ref<engine::GameObject>> showIfLoggedIn;
    engine::Ref<engine::GameObject> loginBtn;
    engine::Ref<LobbyPlayer> lobbyPlayer;
    std::shared_ptr<engine::Texture2D> playerRT; // the pause menu's character, for the class screen
    // Optional: draws `lobbyPlayer` into `playerRT`, sized to the screen every tick.
    engine::Ref<engine::Camera> lobbyRenderCamera;
    engine::Ref<engine::Image> currentClassImg;
    engine::Ref<engine::GameObject> classSelectButtonLock;
    engine::Ref<engine::Toggle> spectateToggle;
    engine::Ref<engine::CavityEffect> sscc;
    // Up to two active missions; their parent is the missions row.
    std::vector<engine::Ref<MissionSlot>> missionSlots;
    engine::Ref<Popup> leavePanel;
    engine::Ref<engine::Text> leavePanelTopText;
    engine::Ref<Popup> invitePopup;
    engine::Ref<engine::Text> inviteTxt;
    std::vector<engine::Ref<engine::GameObject>> hideForPoki;
    std::vector<engine::Ref<engine::GameObject>> hideForCrazyGames;
    std::vector<engine::Ref<engine::GameObject>> hideForAndroidAndIOS;
    std::vector<engine::Ref<engine::GameObject>> hideForMobileWeb;
    std::vector<std::shared_ptr<const MidgameReward>> midgameRewards;
    engine::Ref<PressYToGetSkinPanel> pressYToGetSkinPanel;
    // Downloaded on first use and kept for the rest of the scene.
    engine::Ref<Popup> settingsPanel;
    engine::Ref<Popup> missionPanel;
    engine::Ref<LoginPanel> loginPanel;
    engine::Ref<ProfilePanel> profilePanel;

    // Opens the pause menu; run on a lost pointer lock and by start-up.
    void OnEscape();
    void ShowGamePausedUI();
    void ResumeGamePressed() { ResumeGame(false, false); }
    // Leaves the pause menu into play: spawn, respawn, spectator or bomb-defuse view.
    void ResumeGame(bool setDefaultCamera, bool force);
    // Asks before leaving for the menu window `takeTo`; the leave panel's confirm is LeaveGameBtnPressed.
    void OnLeftNavButtonPressed(const std::string& takeTo);
    void CloseLeavePanel();
    void ZarnLogoPressed();
    void ShowMyFriendList();
    void ShowSettingsPanel();
    void TryHideSettingsPanel();
    void ShowMissionPanel();
    void ShowProfilePanel();
    void ShowLoginPanel();
    void InviteFriend();
    void ResetInviteLink();
    void ChangeClass();
    void ChangeClassTo(int newClassIndex);
    // The player-data store's user changed: the pause menu and the name tag with badges and clan.
    void OnUserChanged(const User& user, bool isRegister);
    void SetNickname(const std::string& nick);
    // The rewarded ad for free ZP; also the shop's free-ZP button.
    static void FreeZP();
    void RedrawMissions();
    void OnMissionPressed(MissionSlot& missionSlot);
    void CheckForMidgameReward();
    void OnMidgameRewardClaimedOrClosed();
    // Developer console.
    static std::string whoami();
    static std::string checkRoomProp(const std::string& key);
    static void RegisterConsoleCommands(services::console::Console& console);
    // Low-texture mode: every material becomes a plain one of its average colour.
    void StartRemovingTextures();
    // The end of the match closes the downloaded panels and the leave panel.
    void CloseOpenPopups();

    // ---- Other player's profile ----
    // Opens another account's card in the kept profile panel (the friend list's view
    // option); the own account id opens the own card.
    void ShowOtherUserProfile(const std::string& otherUserUID);
    // Fills the kept card from the account's public record, then its clan and the friend entry.
    void SetupProfilePanelWith(const std::string& otherUserUID);
    // Experience as the card shows it: "999", "1.5k", "2.4M".
    static std::string ToShortString(double number);
    // Counts the card's fills: an answer that belongs to an earlier fill is dropped.
    int profileView = 0;

private:
    struct Statics {
        engine::Ref<MapInfo> instance;
        bool isVozaDaruzi = false;
        bool parkourGameFinished = false;
        std::string lobbyRequestWindow;
        std::optional<TeamSelectDesign> currentTeamDesign;
    };

    // Start-up steps, in order.
    bool StartUpUntilSceneCheck();
    void ShowRoomName();
    void SetShadowsAndChickens();
    void ShowCurrentClass();
    // Settles "C2", "startTime" and "nextMaps"; false when the client left the match.
    bool SettleMatchClock(const services::realtime::Hashtable& room);
    bool SceneMatchesRoom(const services::realtime::Hashtable& room);
    services::realtime::Value NextMatchChoices();
    void StartTeamsAndModes();

    // Tick steps.
    void ShowFrameRate();
    void SizeLobbyRenderCamera();
    void ResetVotes();
    // Writes a clock in one room update; false (after leaving) when it could not be sent.
    bool SendClock(const services::realtime::Hashtable& clock);

    void PlaceChicken(const ChickenLine& line, int index);
    // End-of-match steps.
    void ResetGunGameLadder();
    void OpenGameEndedPanel();
    bool DecideVictory(int teamIndex, std::optional<int> place) const;
    void RewardWin();
    void ShowResultBanner(bool won, std::optional<int> place);
    void DestroyDeathCameras();
    void UpdateTeamScores(const services::realtime::Hashtable& changed);
    void ShowTeamLooks();
    TeamSelectPanel::ChosenTeam ChosenTeamHandler();
    double Now() const;

    // In-match menus.
    void ClosePausePanel();
    void AnchorChat(engine::Vector2 position);
    void ShowSignedInView();
    void ShowClass(const WeaponClass& chosen);
    void DestroyOneDeadCamera();
    // Shows the kept panel, or downloads `templateName` under the canvas, keeps it in `kept` and shows it.
    template <class T> void ShowDownloadedPanel(engine::Ref<T> MapInfo::*kept, const std::string& templateName,
                                                std::function<void()> afterShow = {});
    void ShowBombDefuseDeathView();
    void SetPauseBanners();
    engine::GameObject* MissionsRow() const;
    engine::Routine IenuSpectate();
    engine::Routine IenuDelayedSpawn();
    engine::Routine IenuRemoveTextures();
    engine::Ref<engine::GameObject> bombDeathScreenTemplate;
    int userChangedSubscription = 0;

    engine::Event<>::Id lostLockSubscription = 0;
    int joinTeamSubscription = 0;
    // The room was lost and the menu asked for; the tick reports that only once.
    bool reportedRoomLost = false;
};

template <class T> std::vector<T> MapInfo::ShuffleArray(const std::vector<T>& array, engine::Random& random) {
    std::vector<T> shuffled = array;
    for (int n = static_cast<int>(shuffled.size()); n > 1; --n)
        std::swap(shuffled[static_cast<std::size_t>(random.Range(0, n))], shuffled[static_cast<std::size_t>(n - 1)]);
    return shuffled;
}

template <class T> std::vector<T> MapInfo::ShuffleArray(const std::vector<T>& array) {
    const engine::Time& clock = engine::World::Require().time();
    engine::Random fresh(static_cast<uint32_t>(clock.preciseUnscaledTime * 1000) ^ static_cast<uint32_t>(clock.frameCount));
    return ShuffleArray(array, fresh);
}

} // namespace zarn
