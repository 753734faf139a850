/*
 * Runs one match in a loaded game scene, from start-up through team choice, clock and scores to
 * the result and the way back to the menu. Start settles the match length and start time with the
 * room before it sets up teams, objectives and the one-second tick, which all read them. The
 * room's properties are the shared state: OnRoomPropertiesUpdate copies changes into the fields,
 * and VerySlowUpdate works out the time left from them and calls OnGameEnded. That method acts
 * once, guarded by matchEnded, and a timed call finishes the result phase. LeaveGameBtnPressed
 * clears up before the lobby loads.
 */
#include "rooms/MapInfo.h"

#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponClass.h"
#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "data/StreamingAssetsLoader.h"
#include "economy/MissionManager.h"
#include "editor/MapBuilder.h"
#include "engine/Animator.h"
#include "engine/AudioListener.h"
#include "engine/Color.h"
#include "engine/Cursor.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/Light.h"
#include "engine/PlayerPrefs.h"
#include "engine/PostProcessVolume.h"
#include "engine/Quaternion.h"
#include "engine/Screen.h"
#include "engine/TemplateRegistry.h"
#include "front/SettingsPanel.h"
#include "menus/InboxManager.h"
#include "menus/UIManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/ChickenController.h"
#include "modes/GameEndedPanel.h"
#include "modes/GunGameTopPanel.h"
#include "modes/HardpointManager.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/BattleRoyaleDeadCamera.h"
#include "player/CursorController.h"
#include "player/DeadCamera.h"
#include "player/VozadaruziDeadCamera.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/content/SceneDescription.h"
#include "services/host/HostPage.h"
#include "services/realtime/Player.h"
#include "services/realtime/PlayerTeams.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace zarn {

namespace {

using services::realtime::Hashtable;
using services::realtime::RealtimeClient;
using services::realtime::Value;

// After a cut the search goes on at the same place, so "mapmap7" loses both parts. The part must
// not be empty: it would be found again forever without the text getting shorter.
void EraseAll(std::string& text, const std::string& part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// "{0:00}": at least `width` digits, the sign in front.
std::string Padded(int value, int width) {
    // The sign is added after the padding and is not counted in the width: -5 at width 2 gives
    // "-05". Longer numbers are never cut, so 1234 at width 3 stays whole.
    std::string digits = std::to_string(std::abs(value));
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string Joined(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::to_string(values[i]);
    return text;
}

// A team mode is one with a positive team size; a null mode counts as one without teams.
bool IsTeamMode(const GameModePtr& mode) { return mode && mode->_teamSize > 0; }

void HideAllBanners() { SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden); }

} // namespace

// ---- Statics ----

bool MapInfo::IsParkour() {
    // Tests for the manager first, because this is static and can be asked when there is none.
    GameModePtr mode = NetworkManager::instance() ? NetworkManager::currentGameMode() : nullptr;
    return mode && mode->id == GameMode::PARKOUR_ID;
}

bool MapInfo::IsGunGame() const {
    GameModePtr mode = NetworkManager::currentGameMode();
    return mode && mode->id == GameMode::GUN_GAME_ID;
}

// Match times are kept on the realtime client's clock, in which START_TIME_KEY is also written. Do
// not mix them with world time, which follows the slowed time scale at the end of a match.
double MapInfo::Now() const { return RealtimeClient::Of(world()).Time(); }

engine::Event<bool>& MapInfo::OnGameSceneLoad() { return StreamingAssetsLoader::GameSceneLoaded(); }

// ---- Lifecycle ----

void MapInfo::Awake() {
    // Set before the hook below is installed, as the hook looks the controller up through it. The
    // hook captures nothing, so it can stay installed after this object is gone.
    engine::World::CurrentStatics<Statics>().instance = this;
    // Asks the instance, so the characters are dressed only while a match controller lives.
    WeaponCarrier::skinHooks().matchCharacters = [](int skin, int hat) {
        if (!instance()) return;
        for (LobbyPlayer* character : engine::World::Require().FindObjectsOfType<LobbyPlayer>())
            character->RefreshSkin(skin, hat);
    };
    GameModePtr mode = NetworkManager::instance() ? NetworkManager::currentGameMode() : nullptr;
    // Decided here so that Start and the tick can read it. It is true for the edition or for the
    // bomb-defuse mode, but only when an SdkManager exists.
    isVozaDaruzi() = SdkManager::Instance() && (SdkManager::CurrentGameType() == GameType::VozaDaruzi ||
                                                (mode && mode->id == GameMode::BOMB_DEFUSE_ID));
}

// The three callbacks capture this, so their handles are kept and OnDisable must remove each one,
// or an event could reach a destroyed controller.
void MapInfo::OnEnable() {
    lostLockSubscription = CursorController::OnLostLock().Add([this] { OnEscape(); });
    joinTeamSubscription = RealtimeClient::Of(world()).Teams().PlayerJoinedTeam().Add(
        [this](services::realtime::Player& player, const services::realtime::Team& team) {
            OnPlayerJoinTeam(player, team);
        });
    userChangedSubscription = PlayerDataStore::OnUserChanged().Add([this](const User& user, bool isRegister) {
        OnUserChanged(user, isRegister);
    });
}

void MapInfo::OnDisable() {
    CursorController::OnLostLock().Remove(lostLockSubscription);
    RealtimeClient::Of(world()).Teams().PlayerJoinedTeam().Remove(joinTeamSubscription);
    PlayerDataStore::OnUserChanged().Remove(userChangedSubscription);
}

// The order matters: first a room to play in, then the clock, then teams and modes that use the
// clock, then the scene-loaded signal, and last the tick. When one of the first two steps returns
// false the client is already on its way out, and nothing after it may run.
void MapInfo::Start() {
    if (!StartUpUntilSceneCheck()) return;
    RealtimeClient& client = RealtimeClient::Of(world());
    const GameModePtr gm = NetworkManager::currentGameMode();

    if (!SettleMatchClock(client.CurrentRoom()->CustomProperties())) return;

    if (yourPlaceTxtGo) {
        bool placed = gm && (gm->id == GameMode::PUBLISHED_MAP_ID || gm->id == 4);
        yourPlaceTxtGo->SetActive((placed || isVozaDaruzi()) && !PlatformDetector::isMobileWeb());
    }
    StartTeamsAndModes();
    const bool teams = IsTeamMode(gm);

    // The flag is true when no team has to be chosen first. In a team mode the spawn waits for
    // OnPlayerJoinTeam instead.
    if (NetworkManager* network = NetworkManager::instance()) network->OnGameSceneLoad(!teams);
    OnGameSceneLoad().Invoke(!teams);

    // Without teams there is no panel to click, so an unlocked cursor is handled like a lost lock,
    // through the same OnEscape, with the default camera on.
    if (!PlatformDetector::isMobile() && !teams && !CursorController::isCursorLocked()) {
        if (defaultCamera) defaultCamera->gameObject().SetActive(true);
        OnEscape();
    }
    // The first tick comes after 0.05 seconds and then one follows each second.
    InvokeRepeating(VERY_SLOW_UPDATE, 0.05f, 1, [this] { VerySlowUpdate(); });

    // The timer text is made transparent instead of being switched off, because the gun game panel
    // becomes its child and would vanish with it.
    if (IsGunGame() && timerTxt) {
        timerTxt->color = engine::Color::clear();
        engine::GameObject* bar = engine::TemplateRegistry::Current().Instantiate(gunGameTopPanelPrefab, &timerTxt->transform());
        gunGameTopPanel = bar ? bar->GetComponent<GunGameTopPanel>() : nullptr;
        if (gunGameTopPanel) gunGameTopPanel->Refresh();
    }
    if (!PlatformDetector::isMobileWeb()) {
        engine::PlayerPrefs& prefs = world().prefs();
        if (prefs.GetInt("isFirstTimeOnline", 0) == 0) prefs.SetInt("isFirstTimeOnline", 1);
    }
    // The master client of a hidden room is offered the invitation right away, since strangers
    // cannot find the room in a list. The cursor is released first so the invitation can be
    // clicked.
    const services::realtime::Room& room = *client.CurrentRoom();
    if (!room.IsVisible() && client.IsMasterClient() && !client.OfflineMode()) {
        CursorController::LockCursor(false);
        CursorController::StaticOnEscape();
        InviteFriend();
    }
}

// Everything before the match clock: the HUD, the room's name and link, the
// device settings and the class on show. False when there is no room to play in.
bool MapInfo::StartUpUntilSceneCheck() {
    engine::World& w = world();
    if (PlatformDetector::isMobileWeb()) w.application().targetFrameRate = 60;
    if (SdkManager::MidgameAdsEnabled()) Invoke("CheckForMidgameReward", 60, [this] { CheckForMidgameReward(); });
    // The address of the page has done its work once a game scene runs; cleared, these requests
    // cannot be taken for new ones back in the menu.
    NetworkManager::urlRoomNameRequest().clear();
    NetworkManager::urlRegionRequest().clear();
    if (friendCountTxt) friendCountTxt->text = std::to_string(UIManager::lastFriendCount());

    // Start returns on false, so no tick is registered and no room property is touched while the
    // lobby loads.
    if (!RealtimeClient::Of(w).InRoom()) {
        w.scenes().LoadScene(NetworkManager::LOBBY_BUILD_INDEX);
        return false;
    }
    engine::PlayerPrefs& prefs = w.prefs();
    // The reference resolution shrinks as the HUD grows: a hudScale of 2 gives a factor of 0.5 and
    // a reference of 960 by 540, on which each element takes up twice the share of the screen.
    SetHUD(1 / prefs.GetFloat("hudScale", 1));
    if (prefs.GetInt("disableTextures", 0) == 1) StartRemovingTextures();
    ShowRoomName();
    if (!PlatformDetector::isMobileWeb())
        if (auto* volume = w.FindObjectOfType<engine::PostProcessVolume>(true))
            volume->motionBlur = prefs.GetInt("motionBlur", 0) == 1;

    leaveButtonWasPressed = false;
    if (chatPanel) chatPanel->gameObject().SetActive(!PlatformDetector::isMobile());
    lobbyRequestWindow().clear();
    SetShadowsAndChickens();
    ShowCurrentClass();

    // The bundle's spawn points are the scene's own unless authored otherwise.
    if (spawnPoints.empty())
        if (engine::GameObject* root = w.Find(services::content::SceneDescription::SpawnPointsRootName))
            for (engine::Transform* point : root->transform().Children()) spawnPoints.emplace_back(point);
    return true;
}

// Needs a current room, which StartUpUntilSceneCheck has tested. The link is the edition's site
// followed by "#" and the name in capitals, so room "ab12" ends in "#AB12". A running search and
// destroy match picks its site before the edition is looked at.
void MapInfo::ShowRoomName() {
    const std::string name = TextHelpers::ToUpper(RealtimeClient::Of(world()).CurrentRoom()->Name());
    if (roomNameStaticIF) roomNameStaticIF->SetTextWithoutNotify(name);
    if (!roomLinkStaticIF) return;
    const GameType edition = SdkManager::CurrentGameType();
    const std::string& site = SearchAndDestroyManager::Instance() || edition == GameType::VozaDaruzi ? strikeSiteUrl
                              : edition == GameType::ZarnZone                                    ? zoneSiteUrl
                                                                                                 : mainSiteUrl;
    roomLinkStaticIF->SetTextWithoutNotify(site + "#" + name);
}

// In a mobile browser neither chickens nor shadows are made. The lights are still visited there,
// inactive ones too, because the scene may come with shadows switched on.
void MapInfo::SetShadowsAndChickens() {
    bool shadows = false;
    if (!PlatformDetector::isMobileWeb()) {
        for (int i = 0; i < static_cast<int>(chickenLines.size()); ++i) SpawnChicken(i);
        shadows = world().prefs().GetInt("shadows", 1) == 1;
    }
    for (auto* light : world().FindObjectsOfType<engine::Light>(true))
        light->shadows = shadows ? engine::LightShadows::Hard : engine::LightShadows::None;
}

// The bomb mode shows no class. Parkour then brings up its teaching canvas, and the cursor is
// released so the player can use it.
void MapInfo::ShowCurrentClass() {
    if (isVozaDaruzi()) return;
    if (WeaponCarrier* carrier = WeaponCarrier::instance()) {
        int classIndex = 0;
        if (WeaponClass* current = carrier->GetCurrentClass(classIndex)) ShowClass(*current);
    }
    if (!IsParkour()) return;
    for (const auto& object : world().Objects()) {
        if (object->name() != "SurfTeachingCanvas" || object->scene() < 0) continue;
        object->SetActive(true);
        break;
    }
    CursorController::LockCursor(false);
    CursorController::StaticOnEscape();
}

// Compares the room's map with the scene really loaded. The room stores the number in the scene's
// name plus one: "Map 7" gives 7, so the room must say 8. With no map in the room, or no number in
// the name, there is nothing to compare and the scene is accepted. On a mismatch this leaves the
// game itself, so the caller just has to stop.
bool MapInfo::SceneMatchesRoom(const Hashtable& room) {
    std::optional<int> expected = RoomProperties::GetInt(room, NetworkManager::MAP_KEY);
    if (!expected) return true;
    const std::string sceneName = sceneAssetName.empty() ? world().scenes().GetActiveScene().name : sceneAssetName;
    std::optional<int> number = MapNumberFromSceneName(sceneName);
    if (!number) return true;
    const int loaded = *number + 1;
    if (*expected == loaded) {
        services::host::HostPage::Of(world()).Call("mapPlayStart", {AlltimeUIManager::SceneNameFromBuildIndex(loaded)});
        return true;
    }
    DebugNew::LogError(engine::Format("EXPECTED MAP:{0}, BUT LOADED MAP: {1}. LEAVING GAME.",
                                      {*expected, loaded}));
    LeaveGameBtnPressed();
    return false;
}

// Takes over the room's clock where it makes sense and fills in what it lacks. Corrections are
// gathered in marked and sent in one write, then merged over the room's values and applied here,
// so the fields are right without waiting for the room's own update.
bool MapInfo::SettleMatchClock(const Hashtable& room) {
    const GameModePtr gm = NetworkManager::currentGameMode();
    const NetworkManager* network = NetworkManager::instance();
    const int longest = network ? network->GetMaxTimer() : 600;
    const int modeLength = gm ? gm->matchTimeInSeconds : GameMode{}.matchTimeInSeconds;
    Hashtable marked;

    std::optional<int> length = RoomProperties::GetInt(room, NetworkManager::MATCH_TIME_KEY);
    // A length counts from 1 up to the longest allowed. With a limit of 600, a stored 900 is
    // replaced by the mode's own length, except in the gun game, which may run longer.
    if (length && *length >= 1 && (*length <= longest || (gm && gm->id == GameMode::GUN_GAME_ID))) {
        matchTimeInSeconds = *length;
    } else {
        matchTimeInSeconds = modeLength;
        marked.Set(NetworkManager::MATCH_TIME_KEY, matchTimeInSeconds);
    }

    // Leaving ends this scene: nothing of a room this client is not playing in is written.
    if (!SceneMatchesRoom(room)) return false;

    const double now = Now();
    // A start time is refused when the match should have been over for longer than TIMER_TIMEOUT.
    // For a 600-second match begun 1000 seconds ago the excess is 400; if that is above the limit,
    // the match starts anew from now. Search and destroy is exempt, since rounds end it and not
    // the clock.
    if (std::optional<double> start = RoomProperties::GetDouble(room, START_TIME_KEY)) {
        const double sinceStart = now - *start;
        if (sinceStart - matchTimeInSeconds > TIMER_TIMEOUT && !SearchAndDestroyManager::Instance()) {
            const std::string error = engine::Format(
                "Yo, something is broken. START_TIME_KEY exists but doesn't make sense. secondsSinceGameStarted - "
                "maxSecondsForThisGame > TIMER_TIMEOUT: {0} - {1} > {2}",
                {sinceStart, matchTimeInSeconds, TIMER_TIMEOUT});
            for (int i = 0; i < 100; ++i) DebugNew::LogError(error);
            matchStartServerTime = now;
            marked.Set(START_TIME_KEY, now);
        } else {
            matchStartServerTime = *start;
        }
    } else {
        matchStartServerTime = now;
        marked.Set(START_TIME_KEY, now);
    }

    // Written just when the room has none, so players who come later vote on the same choices as
    // the first one.
    if (!room.Contains(std::string(RoomProperties::NEXT_MAPS_KEY)))
        marked.Set(RoomProperties::NEXT_MAPS_KEY, NextMatchChoices());

    // With nothing to correct no write is sent. A refused write ends the match for this client,
    // because its clock would differ from that of the others.
    if (!marked.empty() && !RealtimeClient::Of(world()).CurrentRoom()->SetCustomProperties(marked)) {
        DebugNew::LogError("Could NOT send room start time!!");
        LeaveGameBtnPressed();
        return false;
    }
    Hashtable settled = room;
    settled.Merge(marked);
    OnRoomPropertiesUpdate(settled);
    return true;
}

// Returns two arrays that belong together: entry i of the first is the map and entry i of the
// second the mode of choice i. A forced mode fills each mode entry and limits the maps to its own
// list, which can give fewer maps than choices. Otherwise the modes are drawn one by one, so the
// same mode can come up twice.
Value MapInfo::NextMatchChoices() {
    const NetworkManager* network = NetworkManager::instance();
    const GameModePtr current = NetworkManager::currentGameMode();
    const GameType edition = SdkManager::CurrentGameType();
    std::optional<int> forced;
    if (SearchAndDestroyManager::Instance() || edition == GameType::VozaDaruzi) forced = GameMode::BOMB_DEFUSE_ID;
    else if (edition == GameType::ZarnZone) forced = GameMode::BATTLE_ROYALE_ID;
    else if (current && current->id == GameMode::TRICK_ID) forced = GameMode::TRICK_ID;

    std::vector<int> maps;
    std::vector<int> modes;
    if (forced) {
        GameModePtr mode = network ? network->GetGameMode(*forced) : nullptr;
        maps = GetUniqueRandomInts(mode ? mode->forcesMap : std::vector<int>{}, RoomProperties::NEXT_MATCH_CHOICES);
        modes.assign(RoomProperties::NEXT_MATCH_CHOICES, *forced);
    } else {
        maps = GetUniqueRandomInts(NetworkManager::ALL_MAPS, RoomProperties::NEXT_MATCH_CHOICES);
        for (int i = 0; i < RoomProperties::NEXT_MATCH_CHOICES; ++i) {
            GameModePtr mode = network ? network->GetRandomGameMode() : nullptr;
            modes.push_back(mode ? mode->id : GameMode::DEFAULT_ID);
        }
    }
    // Logged before the return, which moves both lists away.
    DebugNew::Log("setting next map options as[" + Joined(maps) + "]");
    DebugNew::Log("setting next game modes as[" + Joined(modes) + "]");
    return Value(Value::Array{Value(std::move(maps)), Value(std::move(modes))});
}

// The team objects are switched in both directions, so a scene authored with them on is right for
// a mode without teams too. The design has to be stored before ShowTeamLooks, which reads it.
void MapInfo::StartTeamsAndModes() {
    const GameModePtr gm = NetworkManager::currentGameMode();
    const bool teams = IsTeamMode(gm);
    for (auto& object : enableForTeams)
        if (object) object->SetActive(teams);
    if (teams) {
        ShowSelectTeamPanel();
        currentTeamDesign() = GetDesign();
        ShowTeamLooks();
    }
    if (gm && gm->name == "Hardpoint") {
        // The hardpoint manager is given copies of the length and the start time, so this may run
        // only after SettleMatchClock.
        engine::GameObject* made = engine::TemplateRegistry::Current().Instantiate(HardpointManager::TEMPLATE_NAME);
        if (auto* hardpoint = made ? made->GetComponent<HardpointManager>() : nullptr)
            hardpoint->Init(hardpointObjectiveGOs, matchTimeInSeconds, matchStartServerTime);
    }
}

// ---- The match tick ----

void MapInfo::VerySlowUpdate() {
    // The one-second tick. It first handles a lost room and the displays each mode has, then
    // returns for modes that do not end by the clock. What follows works out the time left and
    // acts on its range.
    engine::World& w = world();
    RealtimeClient& client = RealtimeClient::Of(w);
    const bool inRoom = client.InRoom();
    // A wanted departure sets leaveButtonWasPressed, so this is reached just when the room was
    // lost in some other way.
    if (!inRoom && !leaveButtonWasPressed && !reportedRoomLost) {
        // Once: the menu is on its way and the reconnect dialog needs asking only once.
        reportedRoomLost = true;
        engine::Debug::LogError("NOT IN ROOM! DISCONNECTING!");
        w.scenes().LoadScene(NetworkManager::LOBBY_BUILD_INDEX);
        if (NetworkManager* network = NetworkManager::instance())
            network->OnDisconnectedSimulate(true, NetworkManager::ServerConnection::GameServer);
    }

    const GameModePtr mode = NetworkManager::currentGameMode();
    const bool teams = IsTeamMode(mode);
    int teamCode = TeamMember::kNoTeam;
    engine::GameObject* me = nullptr;
    if (NetworkManager::TryGetMyPlayer(me))
        if (auto* member = me->GetComponent<TeamMember>()) teamCode = member->thisTeamCode;
    // Entry i marks the team with code i + 1. Without a player the code stays kNoTeam, and without
    // a team mode both marks are off.
    for (std::size_t i = 0; i < youImgs.size() && i < 2; ++i)
        if (youImgs[i]) youImgs[i]->SetActive(teams && teamCode == static_cast<int>(i) + 1);

    SizeLobbyRenderCamera();
    ShowFrameRate();
    // Rounds end a bomb-defuse match, not the clock.
    if (isVozaDaruzi() || BattleRoyaleManager::Instance() || SearchAndDestroyManager::Instance()) return;

    const double now = Now();
    // Time left, negative once the match is over: started at 1000 with a length of 300, at 1100 it
    // is 200, and at 1310 it is -10.
    const double r = matchStartServerTime + (matchTimeInSeconds - now);
    // So much time left cannot come from a sound clock, so the match restarts with the mode's own
    // length and tells the room. The value r is not recomputed; the new clock counts from the next
    // tick.
    if (r > 5000 && !IsParkour() && inRoom) {
        matchTimeInSeconds = mode ? mode->matchTimeInSeconds : GameMode{}.matchTimeInSeconds;
        matchStartServerTime = now;
        SendClock({{NetworkManager::MATCH_TIME_KEY, matchTimeInSeconds}, {START_TIME_KEY, now}});
    }
    lastKnownTimerInSeconds = r;

    // This far past the end the clock is taken to be out of date, and the tick waits for an update
    // rather than ending a match on it. Between this limit and zero the match really ends.
    if (r < -TIMER_TIMEOUT) {
        if (timerTxt) timerTxt->text.clear();
        DebugNew::LogFormat("waiting for timer update: timerInSeconds{0}, timerTimeout: {1}",
                            {r, TIMER_TIMEOUT});
        return;
    }
    if (r < 0) {
        if (timerTxt) timerTxt->text.clear();
        if (!matchEnded && !IsParkour()) OnGameEnded(static_cast<int>(r));
    } else if (r > 0) {
        // Clears old votes shortly before the end. Several ticks fall into this window, but
        // ResetVotes sends nothing once the counts are zero.
        if (r > 7.5 && r < 20 && inRoom) ResetVotes();
        if (timerTxt)
            timerTxt->text = matchEnded  ? std::string()
                             : IsParkour() ? ToTimer(now - matchStartServerTime, true)
                                           : ToTimer(r, false);
    }
    if (IsGunGame() && gunGameTopPanel) gunGameTopPanel->Refresh();
}

void MapInfo::ShowFrameRate() {
    if (!fpsTxt) return;
    engine::World& w = world();
    const float frame = w.time().unscaledDeltaTime;
    const double fps = frame > 0 ? 1.0 / frame + 10 : 10.0;
    RealtimeClient& client = RealtimeClient::Of(w);
    fpsTxt->text = engine::Format("{0:F1}fps, {1}ms, {2}", {fps, client.RoundTripTime() / 3,
                                                            SettingsPanel::RegionTokenToReadable(NetworkManager::CloudRegion())});
}

// Must be called in a room, which both callers test first. Just the counts of 1 or more are
// written back as 0, so a room without votes causes no traffic.
void MapInfo::ResetVotes() {
    services::realtime::Room& room = *RealtimeClient::Of(world()).CurrentRoom();
    Hashtable reset;
    for (int choice = 0; choice < RoomProperties::NEXT_MATCH_CHOICES; ++choice) {
        std::string key = *RoomProperties::MapVotesKey(choice);
        if (RoomProperties::GetInt(room.CustomProperties(), key).value_or(0) >= 1) reset.Set(key, 0);
    }
    if (!reset.empty()) room.SetCustomProperties(reset);
}

// A client that cannot share its clock would run a different match from the others, so a refused
// write makes it leave. False tells the caller that it is on its way out.
bool MapInfo::SendClock(const Hashtable& clock) {
    if (RealtimeClient::Of(world()).CurrentRoom()->SetCustomProperties(clock)) return true;
    engine::Debug::LogError("Could NOT send room start time!!");
    LeaveGameBtnPressed();
    return false;
}

// Takes a table of changes: a key it lacks leaves its field as it was. SettleMatchClock calls it
// too, with the whole table, to set the first values.
void MapInfo::OnRoomPropertiesUpdate(const Hashtable& propertiesThatChanged) {
    UpdateTeamScores(propertiesThatChanged);
    if (std::optional<int> length = RoomProperties::GetInt(propertiesThatChanged, NetworkManager::MATCH_TIME_KEY))
        matchTimeInSeconds = *length;
    if (std::optional<double> start = RoomProperties::GetDouble(propertiesThatChanged, START_TIME_KEY))
        matchStartServerTime = *start;
}

// ---- Each frame ----

void MapInfo::Update() {
    engine::World& w = world();
    // Parkour counts upwards and shows milliseconds, so its text is renewed each frame instead of
    // once a second. At the finish parkourTime is no longer moved on, which freezes the shown
    // time.
    if (IsParkour()) {
        if (!parkourGameFinished()) parkourTime = Now();
        if (timerTxt)
            timerTxt->text = std::string(parkourGameFinished() ? "<color=green>" : "") +
                             (matchEnded ? std::string() : ToTimer(parkourTime - matchStartServerTime, true));
    }
    // Jump closes the pause and takes the cursor back, but only when locking is allowed and the
    // cursor is free, so a jump in play is not affected.
    if (w.input().GetButtonDown("Jump") && CursorController::canLock() && !CursorController::isCursorLocked()) {
        ResumeGame(false, false);
        CursorController::LockCursor(true);
    }
    // After the end the player's camera may be gone. When no audio listener is left the default
    // camera takes over; in battle royale it is switched on in either case.
    if (matchEnded) {
        bool noListener = !w.FindObjectOfType<engine::AudioListener>();
        if ((noListener || BattleRoyaleManager::Instance()) && defaultCamera) defaultCamera->gameObject().SetActive(true);
    }
    // Acts just on the frame in which the pause panel goes from shown to hidden. Hiding the
    // banners on each frame without the panel would also remove those shown after the match.
    const bool pauseActive = gamePausedPanel && gamePausedPanel->activeSelf();
    if (lastGamePausedPanelActive && !pauseActive) HideAllBanners();
    lastGamePausedPanelActive = pauseActive;
}

// ---- Scene helpers ----

void MapInfo::SetHUD(float given) {
    for (auto& scaler : canvasScalers)
        if (scaler) scaler->referenceResolution = {1920 * given, 1080 * given};
}

// A parkour checkpoint: the player starts again from it at once.
void MapInfo::SetCustomSpawnIndex(int index) {
    // Checkpoints count from one and spawn points from zero, so checkpoint 1 is stored as 0. The
    // index is set before the respawn and is kept even when there is no player yet.
    customSpawnIndex = index - 1;
    engine::GameObject* player = nullptr;
    if (!NetworkManager::TryGetMyPlayer(player)) return;
    if (Shooter* shooter = player->GetComponent<Shooter>()) shooter->ParkourModeRespawn();
}

// The index must name an existing line, as at() throws otherwise. Battle royale, an empty template
// name and a line without points each mean no chicken.
void MapInfo::SpawnChicken(int i) {
    if (BattleRoyaleManager::Instance() || chickenPrefab.empty()) return;
    const ChickenLine& line = chickenLines.at(static_cast<std::size_t>(i));
    if (line.movePoints.empty()) return;
    PlaceChicken(line, world().random().Range(0, static_cast<int>(line.movePoints.size())));
}

// The line is taken by value because the routine outlives its caller. The wait runs in real time,
// so the slowed time scale at the end of a match does not stretch it.
engine::Routine MapInfo::SpawnChickenOnLine(ChickenLine line, int notOn, float afterTime) {
    if (line.movePoints.empty()) co_return;
    co_await engine::WaitForSecondsRealtime{afterTime};
    int index = world().random().Range(0, static_cast<int>(line.movePoints.size()));
    // Never where the last chicken of the line died; a one-point line has no other place.
    while (index == notOn && line.movePoints.size() > 1)
        index = world().random().Range(0, static_cast<int>(line.movePoints.size()));
    PlaceChicken(line, index);
}

// Chickens come from their template at a line's point; the match places them and does no more.
void MapInfo::PlaceChicken(const ChickenLine& line, int index) {
    engine::TemplateRegistry::Current().Instantiate(chickenPrefab, line.movePoints[static_cast<std::size_t>(index)],
                                                    engine::Quaternion::identity());
}

// ---- Helpers ----

std::string MapInfo::ToTimer(double time, bool showMillisecondsToo) {
    // Minutes do not roll over into hours: 3700 seconds show as "61:40". With milliseconds, 65.25
    // gives "01:05:250".
    const int s = static_cast<int>(time);
    std::string text = Padded(s / 60, 2) + ":" + Padded(s % 60, 2);
    if (!showMillisecondsToo) return text;
    // In single precision, as the clock texts always were: 125.678 shows 678, not 677.
    const float precise = static_cast<float>(time);
    return text + ":" + Padded(static_cast<int>((precise - static_cast<float>(s)) * 1000.0f), 3);
}

// Shuffles a copy from the back, swapping each entry with a random one at or before its place, and
// keeps the first count entries. An input shorter than count comes back whole and in its old
// order, so callers must use the size they get. The values differ from one another only if those
// of the input do.
std::vector<int> MapInfo::GetUniqueRandomInts(const std::vector<int>& inputArray, int count, engine::Random& random) {
    std::vector<int> shuffled = inputArray;
    if (static_cast<int>(shuffled.size()) < count) return shuffled;
    for (int i = static_cast<int>(shuffled.size()) - 1; i >= 1; --i)
        std::swap(shuffled[static_cast<std::size_t>(i)], shuffled[static_cast<std::size_t>(random.Range(0, i + 1))]);
    shuffled.resize(static_cast<std::size_t>(count));
    return shuffled;
}

// Line breaks and spaces are dropped and capitals lowered before "map" is cut out, so "Map 7"
// becomes "7". The rest must be a number to its last character: "Map7b" and "Lobby" give no value.
std::optional<int> MapInfo::MapNumberFromSceneName(const std::string& sceneName) {
    std::string text;
    for (char c : sceneName)
        if (c != '\r' && c != '\n' && c != ' ') text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EraseAll(text, "map");
    int number = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return number;
}

// ---- Teams ----

int MapInfo::GetDesignIndex() const {
    // Position of the mode's look in the catalogue's list of team designs; modes not named here
    // share the first.
    const GameModePtr mode = NetworkManager::currentGameMode();
    const std::string name = mode ? mode->name : std::string();
    return name == "Hardpoint" ? 1 : name == "Search And Destroy" ? 2 : 0;
}

std::optional<TeamSelectDesign> MapInfo::GetDesign() const {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (!carrier || !carrier->data || carrier->data->teamSelectDesigns.empty()) return std::nullopt;
    const auto& designs = carrier->data->teamSelectDesigns;
    // Clamped so that a short list still gives a look: with a single design, index 2 falls back to
    // 0.
    int index = std::clamp(GetDesignIndex(), 0, static_cast<int>(designs.size()) - 1);
    return designs[static_cast<std::size_t>(index)];
}

// Without a design the authored looks stay. Both lists may be shorter than two or have empty
// entries, which are passed over.
void MapInfo::ShowTeamLooks() {
    const std::optional<TeamSelectDesign>& design = currentTeamDesign();
    if (!design) return;
    const engine::Color colors[2] = {design->team1color, design->team2color};
    const std::string sprites[2] = {design->team1sprite, design->team2sprite};
    for (std::size_t i = 0; i < 2; ++i) {
        if (i < teamBackgrounds.size() && teamBackgrounds[i]) teamBackgrounds[i]->color = colors[i];
        if (i < teamImages.size() && teamImages[i]) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = sprites[i];
            teamImages[i]->sprite = std::move(sprite);
        }
    }
}

// The labels for added points are hidden first, so each shows just for the update that brought it.
// A step from 12 to 15 shows "+3". Steps outside 1 to 10, such as the jump from 0 to 40 when
// joining late, change the score without showing a label.
void MapInfo::UpdateTeamScores(const Hashtable& changed) {
    for (auto& add : teamAddTxts)
        if (add) add->gameObject().SetActive(false);
    const char* keys[2] = {TEAM_1_TOTAL_SCORE_KEY, TEAM_2_TOTAL_SCORE_KEY};
    int* previous[2] = {&previousTeam0Score, &previousTeam1Score};
    for (std::size_t i = 0; i < 2; ++i) {
        std::optional<int> score = RoomProperties::GetInt(changed, keys[i]);
        if (!score) continue;
        const int d = *score - *previous[i];
        if (i < teamTxts.size() && teamTxts[i]) teamTxts[i]->text = std::to_string(*score);
        if (i < teamAddTxts.size() && teamAddTxts[i]) {
            teamAddTxts[i]->text = (d > 0 ? "+" : "") + std::to_string(d);
            teamAddTxts[i]->gameObject().SetActive(d >= 1 && d <= 10);
        }
        *previous[i] = *score;
    }
}

// The callback holds a Ref, so a team panel that outlives this controller calls nothing. It is
// made anew for each Init of the panel.
TeamSelectPanel::ChosenTeam MapInfo::ChosenTeamHandler() {
    engine::Ref<MapInfo> self = this;
    return [self](const std::string& teamName, TeamSelectPanel* from, std::function<void()> onApprove) {
        if (self) self->OnChosenTeam(teamName, from, std::move(onApprove));
    };
}

// In a mobile browser a player in a visible room is put into a team without being asked; others
// get the panel. The automatic choice passes no panel and no approval callback, which OnChosenTeam
// accepts.
void MapInfo::ShowSelectTeamPanel() {
    RealtimeClient& client = RealtimeClient::Of(world());
    const services::realtime::Room* room = client.CurrentRoom();
    if (PlatformDetector::isMobileWeb() && room && room->IsVisible() &&
        client.Teams().TryGetTeamByName(TeamMember::TEAM_T)) {
        // The first team that takes the player; when neither does, the panel
        // below lets the player wait and pick, rather than stay without a team.
        for (const char* name : {TeamMember::TEAM_T, TeamMember::TEAM_CT}) {
            const std::optional<services::realtime::Team> team = client.Teams().TryGetTeamByName(name);
            std::string result;
            bool wasNullBefore = false;
            if (team && CanJoinTeam(*team, result, wasNullBefore)) {
                OnChosenTeam(name, nullptr, nullptr);
                return;
            }
        }
    }
    engine::TemplateRegistry& templates = engine::TemplateRegistry::Current();
    TeamSelectPanel::EnsureTemplate(templates);
    engine::GameObject* made =
        templates.Instantiate(teamSelectPanelPrefab, priorityCanvas ? &priorityCanvas->transform() : nullptr);
    if (auto* panel = made ? made->GetComponent<TeamSelectPanel>() : nullptr) panel->Init(ChosenTeamHandler(), "");
}

// Tells whether the local player may enter newTeam and puts the text for the panel into result.
// wasNullBefore is set before the first refusal and tells OnChosenTeam whether to join or to
// switch.
bool MapInfo::CanJoinTeam(const services::realtime::Team& newTeam, std::string& result, bool& wasNullBefore) const {
    result = "Success";
    const services::realtime::PlayerTeams& teams = RealtimeClient::Of(world()).Teams();
    const std::optional<services::realtime::Team> current = teams.LocalTeam();
    wasNullBefore = !current;
    if (current && current->code == newTeam.code) {
        result = "You are already on the team " + newTeam.name;
        return false;
    }
    std::vector<services::realtime::Player*> members;
    if (!teams.TryGetTeamMembers(newTeam.code, members)) return false;
    const int n = static_cast<int>(members.size());
    const GameModePtr mode = NetworkManager::currentGameMode();
    if (!mode || mode->_teamSize <= 0) {
        result = "CanJoinTeam internal error. Not in a teams mode or Team Size is too small";
        return false;
    }
    if (n >= mode->_teamSize) {
        // A full team takes nobody, however full the other one is.
        const std::uint8_t otherCode = newTeam.code == TeamMember::CT_CODE ? TeamMember::T_CODE : TeamMember::CT_CODE;
        std::vector<services::realtime::Player*> others;
        const bool bothFull = teams.TryGetTeamMembers(otherCode, others) && static_cast<int>(others.size()) >= n;
        result = bothFull ? "Both teams are full!" : "This team is full";
        return false;
    }
    // Compared as the move would leave them: the new team one larger, the team left one smaller.
    for (const services::realtime::Team& other : teams.AvailableTeams()) {
        if (other.code == newTeam.code) continue;
        if (!teams.TryGetTeamMembers(other.code, members)) {
            result = "Could not find all other teams";
            return false;
        }
        // In a 3 against 3 match a switch would make it 4 against 2, a difference of 2, and is
        // refused. A player without a team makes it 4 against 3 and is let in.
        const int otherAfter = static_cast<int>(members.size()) - (current && current->code == other.code ? 1 : 0);
        if (n + 1 - otherAfter >= 2) {
            result = "This Team has too many people compared to other teams";
            return false;
        }
    }
    return true;
}

// A refusal opens the same panel again with the reason and a fresh handler, so the player can pick
// once more; nothing has been changed by then.
void MapInfo::OnChosenTeam(const std::string& teamName, TeamSelectPanel* from, std::function<void()> onApprove) {
    services::realtime::PlayerTeams& teams = RealtimeClient::Of(world()).Teams();
    const std::optional<services::realtime::Team> team = teams.TryGetTeamByName(teamName);
    if (!team) {
        const std::string error = "internal error! could not find team!";
        DebugNew::LogError(error);
        if (from) from->Init(ChosenTeamHandler(), error);
        return;
    }
    std::string result;
    bool wasNullBefore = false;
    if (!CanJoinTeam(*team, result, wasNullBefore)) {
        if (from) from->Init(ChosenTeamHandler(), result);
        return;
    }
    // Set before the team call, because OnPlayerJoinTeam reads it when the join is reported. In
    // search and destroy the resume is left to that method too, through forceResumeOnJoinTeam.
    waitingForSpawn = true;
    if (wasNullBefore) teams.JoinTeam(*team);
    else teams.SwitchTeam(*team);
    if (onApprove) onApprove();
    if (!SearchAndDestroyManager::Instance()) ResumeGame(true, true);
    else forceResumeOnJoinTeam = true;
}

void MapInfo::OnPlayerJoinTeam(services::realtime::Player& targetPlayer, const services::realtime::Team& /*team*/) {
    // The event comes for other players as well, and they must not use up the flags of this one.
    // Both flags are cleared as they are read, so one choice leads to at most one resume or spawn.
    if (!targetPlayer.IsLocal()) return;
    if (forceResumeOnJoinTeam) {
        forceResumeOnJoinTeam = false;
        ResumeGame(true, true);
        return;
    }
    if (!waitingForSpawn) return;
    waitingForSpawn = false;
    if (!SearchAndDestroyManager::Instance())
        if (NetworkManager* network = NetworkManager::instance()) network->SpawnPlayer();
}

// ---- End of the match and leaving ----

void MapInfo::OnGameEnded(int timerInSeconds) {
    // Both the clock and VozadaruziEndGame lead here. The flag is set before the rest, so a second
    // call changes nothing. The given time is used just for the log.
    if (matchEnded) {
        engine::Debug::LogWarning("Game Ended Already!");
        return;
    }
    matchEnded = true;
    engine::World& w = world();
    RealtimeClient& client = RealtimeClient::Of(w);
    // The room test has to come first, since ResetVotes reads the current room. One client is
    // enough for the write, so it is left to the master.
    if (client.InRoom() && client.IsMasterClient()) ResetVotes();

    if (yourPlaceTxtGo) yourPlaceTxtGo->SetActive(false);
    ResetGunGameLadder();
    engine::Debug::LogError(engine::Format("OnGameEnded!!!! timerInSeconds was: {0}. current map is {1}",
                                           {timerInSeconds, w.scenes().GetActiveScene().name}));

    const bool battleRoyale = BattleRoyaleManager::Instance() != nullptr;
    if (!battleRoyale) OpenGameEndedPanel();
    // The slow motion lasts until OnUIGameEndedAnimationFinished or a departure sets the scale
    // back to 1.
    w.time().timeScale = battleRoyale ? BATTLE_ROYALE_GAME_ENDED_TIME_SCALE : GAME_ENDED_TIME_SCALE;

    int teamIndex = TeamMember::kNoTeam;
    // First of two calls: false at the end of play, true once the animation is over. It may fill
    // in teamIndex, which DecideVictory needs below.
    if (NetworkManager* network = NetworkManager::instance()) network->OnGameEnded(false, teamIndex);
    if (defaultCamera) defaultCamera->gameObject().SetActive(false);
    if (WeaponCarrier* carrier = WeaponCarrier::instance()) {
        int classIndex = 0;
        if (WeaponClass* current = carrier->GetCurrentClass(classIndex)) {
            std::vector<int> final = current->finalWeaponIndexes();
            auto& loadout = Shooter::selectedWeaponIndexes();
            // Slots beyond the class's own weapons are set to NONE, so nothing from the loadout
            // before is left in them.
            for (std::size_t i = 0; i < loadout.size(); ++i) loadout[i] = i < final.size() ? final[i] : WeaponClass::NONE;
        }
    }

    std::optional<int> place;
    GameEndedPanel* panel = currentGameEndedPanel ? currentGameEndedPanel->GetComponent<GameEndedPanel>() : nullptr;
    // Battle royale opens no results panel, so the place stays empty there and the result is
    // decided without it.
    if (panel) {
        int given = 0;
        panel->Init(given);
        place = given;
    }
    CloseOpenPopups();

    const bool won = DecideVictory(teamIndex, place);
    if (won) RewardWin();
    ShowResultBanner(won, place);
    Invoke(UI_GAME_ENDED_ANIMATION_FINISHED, GAME_ENDED_ANIMATION_SECONDS, [this] { OnUIGameEndedAnimationFinished(); });
    if (panel) panel->OnWonLost(won);
}

void MapInfo::ResetGunGameLadder() {
    // The local index is reset after every match, but the player property just in the gun game,
    // and not while the room is being left.
    Shooter::currentGunGameWeaponIndex() = 0;
    if (!IsGunGame()) return;
    RealtimeClient& client = RealtimeClient::Of(world());
    services::realtime::Player* me = client.LocalPlayer();
    if (me && client.State() != services::realtime::ClientState::Leaving)
        me->SetCustomProperties({{RoomProperties::CURRENT_WEP_INDEX_KEY, 0}});
}

void MapInfo::OpenGameEndedPanel() {
    engine::TemplateRegistry& templates = engine::TemplateRegistry::Current();
    // With no authored template a bare one is registered, so the panel object still exists. It has
    // no GameEndedPanel component, so OnGameEnded then goes on without a place.
    if (!templates.Has(gameEndedPanelPrefab))
        templates.Register(gameEndedPanelPrefab, [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
        });
    currentGameEndedPanel =
        templates.Instantiate(gameEndedPanelPrefab, priorityCanvas ? &priorityCanvas->transform() : nullptr);
    if (!chatPanel) return;
    chatPanel->SetAsLastSibling();
    // The panel's own start-up may put itself last; the chat goes back on top.
    engine::Ref<engine::Transform> chat = chatPanel;
    services::tween::Tweens::DelayedCall(0.1f, [chat] {
        if (chat) chat->SetAsLastSibling();
    });
}

// Each kind of mode has its own test: in battle royale the player must still have a Shooter, a
// team mode compares scores, and otherwise the place decides. Places count from zero, and an empty
// place is read as 0.
bool MapInfo::DecideVictory(int teamIndex, std::optional<int> place) const {
    if (BattleRoyaleManager::Instance()) {
        engine::GameObject* me = nullptr;
        return NetworkManager::TryGetMyPlayer(me) && me->GetComponent<Shooter>();
    }
    if (IsTeamMode(NetworkManager::currentGameMode())) {
        const services::realtime::Room* room = RealtimeClient::Of(world()).CurrentRoom();
        return TeamWon(room ? room->CustomProperties() : Hashtable{}, teamIndex);
    }
    return place.value_or(0) == 0;
}

bool MapInfo::TeamWon(const Hashtable& room, int teamIndex) {
    // The order of the keys is part of the result. Team index 1 reads entry 0, the total under the
    // team 2 key, and index 2 reads entry 1, under the team 1 key; sorting them would give players
    // the other side's score. A key the room lacks counts as 0. A draw at the top, such as 30 to
    // 30, is a win for both.
    const char* keys[] = {TEAM_2_TOTAL_SCORE_KEY, TEAM_1_TOTAL_SCORE_KEY, TEAM_3_TOTAL_SCORE_KEY,
                          TEAM_4_TOTAL_SCORE_KEY};
    std::vector<int> scores;
    for (const char* key : keys) scores.push_back(RoomProperties::GetInt(room, key).value_or(0));
    DebugNew::LogFormat("team1Score{0}", {scores[0]});
    DebugNew::LogFormat("team2Score{0}", {scores[1]});
    DebugNew::LogFormat("myTeamIndex{0}", {teamIndex});
    const int mine = scores[static_cast<std::size_t>(std::clamp(teamIndex - 1, 0, 3))];
    const int best = *std::max_element(scores.begin(), scores.end());
    DebugNew::LogFormat("bestTeamScore{0}, myTeamScore{1}", {best, mine});
    // Without a team the clamp reads "T2S": a teamless player would share the other team's win.
    return teamIndex != TeamMember::kNoTeam && mine >= best;
}

// About one win in ten also puts a ZP reward into the inbox; the missions are told of each win.
void MapInfo::RewardWin() {
    if (world().random().value() > 0.9f)
        InboxManager::Add("<color=#e6b029>" + std::string(WINNER_INBOX_SENDER) +
                              ":</color> You've just won a match, and winners deserve the best. Got some ZP for ya. "
                              "Don't take it for granted!",
                          InboxManager::RewardType::ZP, 25, 2, InboxManager::kAddGuard);
    if (MissionManager* missions = MissionManager::instance()) missions->OnWonGame();
}

// Places count from zero, so place 3 reads "4th place". Without a value the caller leaves the text
// that the banner was built with.
std::optional<std::string> MapInfo::DefeatBannerText(bool teamMode, std::optional<int> place) {
    if (teamMode) return TextHelpers::ToUpper("<color=#E07878>defeat");
    // A player missing from the board has no place to show.
    if (!place || *place < 0) return std::nullopt;
    switch (*place) {
    case 0: return TextHelpers::ToUpper("<color=#ffd900>1st place");
    case 1: return TextHelpers::ToUpper("<color=#a3a3a3>2nd place");
    case 2: return TextHelpers::ToUpper("<color=#c4905c>3rd place");
    default: return TextHelpers::ToUpper(engine::Format("<color=white>{0}th place", {*place + 1}));
    }
}

void MapInfo::ShowResultBanner(bool won, std::optional<int> place) {
    engine::World& w = world();
    engine::TemplateRegistry& templates = engine::TemplateRegistry::Current();
    const std::string& name = won ? victoryPanel : defeatPanel;
    // Registered once per name, when no authored banner exists. The headline is captured by value
    // because the stored builder runs after this block has ended.
    if (!templates.Has(name)) {
        const std::string headline = won ? "VICTORY" : "DEFEAT";
        templates.Register(name, [headline](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            engine::GameObject& label = root.world().CreateGameObject("Text");
            label.transform().SetParent(&root.transform(), false);
            label.AddComponent<engine::RectTransform>();
            label.AddComponent<engine::Text>().text = headline;
        });
    }
    engine::GameObject* banner = templates.Instantiate(name, priorityCanvas ? &priorityCanvas->transform() : nullptr);

    ClosePausePanel();
    HideAllBanners();

    const bool battleRoyale = BattleRoyaleManager::Instance() != nullptr;
    if (banner) {
        if (!won)
            if (std::optional<std::string> text = DefeatBannerText(IsTeamMode(NetworkManager::currentGameMode()), place))
                if (auto* label = banner->GetComponentInChildren<engine::Text>(true)) label->text = *text;
        // In battle royale the client leaves the scene when the end animation is over, so the
        // banner is given a long life there; elsewhere it makes room after 3 seconds.
        w.Destroy(*banner, battleRoyale ? 100.0f : 3.0f);
    }
    // A sibling index means something only under the same parent, hence the test. The chat goes
    // directly above the results panel.
    if (!battleRoyale && chatPanel && currentGameEndedPanel &&
        chatPanel->parent() == currentGameEndedPanel->transform().parent())
        chatPanel->SetSiblingIndex(currentGameEndedPanel->transform().GetSiblingIndex() + 1);
}

// The second half of the match end, run by the timed call in OnGameEnded. Normal speed returns,
// the default camera replaces the death cameras, and battle royale, which has no results panel to
// stay for, leaves at once.
void MapInfo::OnUIGameEndedAnimationFinished() {
    engine::World& w = world();
    SdkManager::SetBanners(BannerState::Bottom, BannerState::TopLeft, BannerState::Right);
    w.time().timeScale = 1;
    int teamIndex = TeamMember::kNoTeam;
    if (NetworkManager* network = NetworkManager::instance()) network->OnGameEnded(true, teamIndex);
    if (defaultCamera) defaultCamera->gameObject().SetActive(true);
    DestroyDeathCameras();
    if (BattleRoyaleManager::Instance()) LeaveGameBtnPressed();
}

// Inactive cameras are included, since one that is switched off would otherwise stay in the scene.
void MapInfo::DestroyDeathCameras() {
    engine::World& w = world();
    for (auto* camera : w.FindObjectsOfType<DeadCamera>(true)) w.Destroy(camera->gameObject());
    for (auto* camera : w.FindObjectsOfType<BattleRoyaleDeadCamera>(true)) w.Destroy(camera->gameObject());
    for (auto* camera : w.FindObjectsOfType<VozadaruziDeadCamera>(true)) w.Destroy(camera->gameObject());
}

// Ends a match the clock does not end: the tick returns early for this mode, so OnGameEnded has to
// be called from here. The notification is hidden first so it does not cover the result.
void MapInfo::VozadaruziEndGame() {
    if (engine::GameObject* notification = world().Find("VozadaruziNotificationCanvas", true))
        notification->SetActive(false);
    OnGameEnded(0);
}

void MapInfo::LeaveGameBtnPressed() {
    engine::World& w = world();
    // A playtest started from the editor goes back there and skips the clearing up below.
    if (MapBuilder::isPlaytestingRn()) {
        if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
            overlay->SetLoadingTransition("Loading Zarn Editor...", true);
        SettingsPanel::EnterZarnEditor();
        return;
    }
    services::host::HostPage::Of(w).Call("mapPlayEnd");
    CursorController::LockCursor(false);
    // A departure can come during the slow motion of the match end, and the menu must not inherit
    // it.
    w.time().timeScale = 1;
    // Must be set before LeaveRoom, or the next tick would take the closed room for a lost
    // connection and report it.
    leaveButtonWasPressed = true;
    for (auto* chicken : w.FindObjectsOfType<ChickenController>(true)) w.Destroy(chicken->gameObject());
    RealtimeClient& client = RealtimeClient::Of(w);
    // The team is given up while the client is still in the room, so this has to stay ahead of
    // LeaveRoom.
    if (client.Teams().LocalTeam()) client.Teams().LeaveCurrentTeam();
    LeaderboardManager::ResetStats(true);
    client.LeaveRoom();
    HideAllBanners();
    w.scenes().LoadScene(NetworkManager::LOBBY_BUILD_INDEX);
}

void MapInfo::FindANewMatch() {
    if (newMatchButton) newMatchButton->SetActive(false);
    // Leaves a note for the menu on what to open, set before the scene change begins.
    // StartUpUntilSceneCheck clears it when the next match starts.
    lobbyRequestWindow() = "play";
    LeaveGameBtnPressed();
}

} // namespace zarn
