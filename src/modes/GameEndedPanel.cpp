/*
 * Runs the screen between two matches: it books the result, collects votes for the next map and
 * starts it. Init does the bookkeeping, then leaves the reveal to a two-second timer and the rest
 * to the countdown coroutine. The options and their vote counts live in the room's custom
 * properties, shared by the clients; the panel keeps only its own pending vote. When the countdown
 * ends, StartNewGame picks the winner: the master client writes the new match into the room, while
 * the others wait for a map change and leave if none comes.
 */
#include "modes/GameEndedPanel.h"

#include "menus/LobbyPlayerUI.h"

#include "catalogue/GameMode.h"
#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "economy/RankManager.h"
#include "engine/Animator.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "menus/InboxManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamSelectPanel.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/AudioManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zarn {

namespace {

using services::realtime::Hashtable;
using services::realtime::Key;
using services::realtime::RealtimeClient;
using services::realtime::Value;

constexpr int MISSING_MAP_INDEX = 200;
// Ten minutes. It stands in both for a finished match whose room lacks the time and for a next
// match whose mode cannot be found.
constexpr int MISSING_MATCH_SECONDS = 600;
// The roll must exceed this, so roughly one in five matches that were not won brings a consolation
// message.
constexpr float CONSOLATION_CHANCE_ABOVE = 0.8f;
constexpr int CONSOLATION_DAYS = 10;
[[maybe_unused]] constexpr int RATING_GAMES_FOR_PROGRESS = 5; // not read yet
const engine::Color VICTORY_COLOR{85 / 255.0f, 200 / 255.0f, 1};
const engine::Color DEFEAT_COLOR{1, 85 / 255.0f, 85 / 255.0f};
const engine::Color DEFEAT_BACKDROP{1, 85 / 255.0f, 97 / 255.0f};
constexpr float BACKDROP_ALPHA = 27 / 255.0f;

const std::vector<std::string> CONSOLATION_SENDERS{"Zarn", "Coach Rix", "Old Sarge", "Mira", "The Quartermaster"};

RealtimeClient& Rooms() { return RealtimeClient::Current(); }

// Points into the current room's own table and is null outside a room, so callers test it first
// and must not keep it past leaving the room.
const Hashtable* RoomTable() {
    const services::realtime::Room* room = Rooms().CurrentRoom();
    return room ? &room->CustomProperties() : nullptr;
}

std::string SceneName(int buildIndex) { return AlltimeUIManager::SceneNameFromBuildIndex(buildIndex); }

std::shared_ptr<engine::Sprite> ScenePicture(int buildIndex) {
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    return overlay ? overlay->SceneSpriteFromBuildIndex(buildIndex) : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Cuts towards zero, so 3.7 becomes 3 and -3.7 becomes -3; gains and losses lose their fraction
// alike.
int Truncate(double v) { return static_cast<int>(v); }

// A random map the mode may be played on; never the menu scene.
int RandomMapOf(const GameModePtr& mode) {
    // A mode with its own map list is held to it; a null mode or an empty list falls back to all
    // maps.
    const std::vector<int>& maps = mode && !mode->forcesMap.empty() ? mode->forcesMap : NetworkManager::ALL_MAPS;
    return maps[static_cast<std::size_t>(engine::Random::Current().Range(0, static_cast<int>(maps.size())))];
}

// Options for the match after the next one; an option that cannot be filled is -1.
RoomProperties::NextMaps DrawNextOptions() {
    const NetworkManager* network = NetworkManager::instance();
    const GameType edition = SdkManager::CurrentGameType();
    // Stays -1 when no mode is imposed. A running bomb or battle royale match, or an edition built
    // around one, keeps the following options in that mode; the bomb test comes first and wins if
    // both hold.
    int forced = -1;
    if (SearchAndDestroyManager::Instance() || edition == GameType::VozaDaruzi) forced = GameMode::BOMB_DEFUSE_ID;
    else if (BattleRoyaleManager::GameIsRunning() || edition == GameType::ZarnZone) forced = GameMode::BATTLE_ROYALE_ID;

    RoomProperties::NextMaps next;
    next.maps.fill(-1);
    next.modes.fill(-1);
    std::vector<int> maps;
    if (forced >= 0) {
        GameModePtr mode = network ? network->GetGameMode(forced) : nullptr;
        maps = MapInfo::GetUniqueRandomInts(mode ? mode->forcesMap : std::vector<int>{}, GameEndedPanel::OPTIONS);
    } else {
        maps = MapInfo::GetUniqueRandomInts(NetworkManager::ALL_MAPS, GameEndedPanel::OPTIONS);
    }
    // Slots beyond the drawn maps keep -1 in both arrays, which UpdateMapVotes takes as the sign
    // to hide the option.
    for (std::size_t i = 0; i < maps.size() && i < next.maps.size(); ++i) {
        next.maps[i] = maps[i];
        if (forced >= 0) {
            next.modes[i] = forced;
        } else {
            GameModePtr mode = network ? network->GetRandomGameMode() : nullptr;
            next.modes[i] = mode ? mode->id : GameMode::DEFAULT_ID;
        }
    }
    return next;
}

} // namespace

// ---- Lifecycle ----

void GameEndedPanel::OnDestroy() {
    // Init registered the panel for room callbacks; without this the client would keep a reference
    // to a destroyed object.
    RealtimeClient::Of(world()).RemoveCallbackTarget(*this);
}

// Must run while the room and the leaderboard still exist, since it reads both. The rank is handed
// back through the parameter and is -1 when there is no leaderboard.
void GameEndedPanel::Init(int& rank) {
    ShowMatchInfo();
    int classIndex = 0;
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (const WeaponClass* current = carrier ? carrier->GetCurrentClass(classIndex) : nullptr) {
        const std::vector<int> loadout = current->finalWeaponIndexes();
        auto& selected = Shooter::selectedWeaponIndexes();
        // Slots the loadout does not reach are cleared, so no weapon of the old selection
        // survives: a loadout of three leaves the entries from index 3 on at -1.
        for (std::size_t i = 0; i < selected.size(); ++i) selected[i] = i < loadout.size() ? loadout[i] : -1;
    }
    ResetVoteDisplay();
    if (PlatformDetector::isMobileWeb())
        for (auto& object : hideForMobileWeb) SetActive(object, false);
    if (canvasGroup) canvasGroup->alpha = 0;

    LeaderboardManager* board = LeaderboardManager::Instance();
    // The last kills of the match may have landed after the board's last rebuild;
    // the teams are read before the local player leaves its own.
    if (board) board->UpdateLeaderboard();
    if (NetworkManager* network = NetworkManager::instance()) network->LeaveCurrentTeam();
    LeaderboardManager::currentScore() = 0;
    LeaderboardManager::currentKills() = 0;
    for (TeamSelectPanel* teamPanel : world().FindObjectsOfType<TeamSelectPanel>()) world().Destroy(teamPanel->gameObject());

    const GameModePtr& mode = NetworkManager::currentGameMode();
    const bool teams = mode && mode->IsTeamMode();
    // Static so that the results pointer stays valid when there is no leaderboard. The podium then
    // gets an empty list, and mine stays null, which skips the doubling offer and the rating.
    static const std::vector<PlayerLeaderboardData> noResults;
    const std::vector<PlayerLeaderboardData>* results = &noResults;
    const PlayerLeaderboardData* mine = nullptr;
    rank = -1;
    if (board) {
        // One of the two boards is switched on and the other off, depending on the mode; a board
        // switched off returns before it fills any rows.
        if (regularLeaderboard) regularLeaderboard->Set(*board, !teams, true);
        if (teamsLeaderboard) teamsLeaderboard->Set(*board, teams, true);
        static const std::vector<engine::Ref<GameLeaderboardSlot>> noRows;
        const services::realtime::Player* me = Rooms().LocalPlayer();
        results = &board->SetLeaderboardFor(regularLeaderboard ? regularLeaderboard->slots : noRows,
                                           me ? me->UserId() : std::string(), rank, mine);
    }
    ShowPodium(*results);

    // Closes the room for the length of the vote; the update in StartNewGame opens it again.
    if (services::realtime::Room* room = Rooms().CurrentRoom()) room->SetIsOpen(false);
    Invoke("Show", 2, [this] { Show(); });
    engine::World::CurrentStatics<Statics>().instance = this;
    Rooms().AddCallbackTarget(*this);

    // Counts the match just finished, so a first match passes 1 to BookRating and gets the largest
    // games multiplier.
    const int gamesPlayed = PlayerDataStore::GetInt("gamesPlayed", 0) + 1;
    PlayerDataStore::SetInt("gamesPlayed", gamesPlayed);
    const int gamesWon = PlayerDataStore::GetInt("gamesWon", 0);

    if (mine) {
        // Only what reached the balance can be doubled: private-room ZP never did.
        zpEarnedThisMatch = std::min(mine->zp, LeaderboardManager::Local().zpCredited);
        for (auto& button : doubleZPButtons) SetActive(button, true);
        // With nothing to double the same buttons offer a flat 10 ZP, the amount GetDoubleZP
        // grants in that case.
        if (zpEarnedThisMatch < 1)
            for (auto& label : doubleZPTxts)
                if (label) label->text = "Get <color=yellow>10 ZP";
        BookRating(*mine, rank, static_cast<int>(results->size()), gamesPlayed);
    } else {
        DebugNew::LogWarning("GameEndedPanel.cs: myPlayerLeaderboardData could not be found!!! Your rank won't be affected.");
    }

    const services::realtime::Player* me = Rooms().LocalPlayer();
    // A win is counted for first place in the results, by user id. What OnWonLost was told plays
    // no part, and an empty local id never counts.
    if (!results->empty() && me && !me->UserId().empty() && results->front().userID == me->UserId()) {
        PlayerDataStore::SetInt("gamesWon", gamesWon + 1);
        PlayerDataStore::SetPointsToLeaderboards({{"Wins", gamesWon + 1}}, {});
    } else if (engine::Random::Current().value() > CONSOLATION_CHANCE_ABOVE) {
        SendConsolationMessage();
    }

    if (MapInfo* match = MapInfo::instance()) match->matchStartServerTime = Rooms().Time();
    UpdateMapVotes();
    StartCoroutine(IenuCountdown());
}

void GameEndedPanel::ShowMatchInfo() {
    const Hashtable* room = RoomTable();
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (!room || !matchInfoTxt || !mode) return;
    const int map = RoomProperties::GetInt(*room, NetworkManager::MAP_KEY).value_or(MISSING_MAP_INDEX);
    const int seconds = RoomProperties::GetInt(*room, NetworkManager::MATCH_TIME_KEY).value_or(MISSING_MATCH_SECONDS);
    matchInfoTxt->text = mode->name + "_" + SceneName(map) + "\n" + MapInfo::ToTimer(seconds, false);
}

void GameEndedPanel::ShowPodium(const std::vector<PlayerLeaderboardData>& results) {
    // The two tests build on each other: a lone result removes the objects for second and third
    // place, two results only those for third.
    if (results.size() < 2)
        for (auto& object : destroyIfNo2nd)
            if (object) world().Destroy(*object);
    if (results.size() < 3)
        for (auto& object : destroyIfNo3rd)
            if (object) world().Destroy(*object);
    for (std::size_t i = 0; i < PODIUM_PLACES; ++i) {
        // A place without a result, or whose player is not found in the room, still goes through
        // the loop with a null player, so its rank text is emptied and its rank image made
        // transparent.
        const services::realtime::Player* player =
            i < results.size() ? GetPlayerByActorNumber(results[i].actorNum) : nullptr;
        if (topPlayerUIs[i]) topPlayerUIs[i]->Init(player, true, NO_LEADER);
        std::optional<std::string> rankName =
            player ? RoomProperties::GetString(player->CustomProperties(), RoomProperties::RANK_KEY) : std::nullopt;
        if (rankTxts[i]) rankTxts[i]->text = rankName.value_or("");
        if (rankImages[i]) {
            rankImages[i]->color = rankName ? engine::Color::white() : engine::Color::clear();
            rankImages[i]->sprite = rankName ? RankManager::GetSprite(*rankName) : nullptr;
        }
    }
    if (topPlayerUIs[0]) topPlayerUIs[0]->ForceEmoteIn(PODIUM_DANCE_SECONDS);
}

void GameEndedPanel::OnWonLost(bool won) {
    const engine::Color text = won ? VICTORY_COLOR : DEFEAT_COLOR;
    engine::Color backdrop = won ? VICTORY_COLOR : DEFEAT_BACKDROP;
    backdrop.a = BACKDROP_ALPHA;
    for (auto& label : victoryTopTxts) {
        if (!label) continue;
        label->text = won ? "VICTORY" : "DEFEAT";
        label->color = text;
        if (engine::Transform* parent = label->transform().parent())
            if (auto* image = parent->gameObject().GetComponent<engine::Image>()) image->color = backdrop;
    }
    // Show reads this name when its timer fires two seconds after Init, so a defeat reported later
    // changes the texts but not the animation. A victory leaves the name as it was.
    if (!won) animNameToPlay = "GameEndedPanelDefeat";
}

void GameEndedPanel::Show() {
    if (canvasGroup) {
        // The tween holds its own reference to the group instead of the panel, and tests it at
        // each step because the group can be destroyed before the fade ends.
        engine::Ref<engine::CanvasGroup> group = canvasGroup;
        services::tween::Tweens::Float(group->alpha, 1, 0.1f, [group](float alpha) {
            if (group) group->alpha = alpha;
        });
    }
    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetEnabled(true);
        animator->Play(animNameToPlay);
    }
}

void GameEndedPanel::GetDoubleZP() {
    if (PlatformDetector::isMobileWeb()) BackToLobby();
    SdkManager* sdk = SdkManager::Instance();
    if (!sdk) return;
    const bool earned = zpEarnedThisMatch > 0;
    // A match that credited 35 ZP grants another 35 once the ad is watched; one that credited
    // nothing grants 10.
    const int grant = earned ? zpEarnedThisMatch : 10;
    // The ad can outlast the panel. The coins go through the overlay and do not need the panel,
    // while the buttons are touched only if it still exists.
    engine::Ref<GameEndedPanel> self = this;
    sdk->ShowAd(earned ? "GetDoubleZP-GetDoubleZP" : "GetDoubleZP-Get10Free", AdType::Rewarded,
                [self, grant](bool watched) {
                    if (!watched) return;
                    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->GiveCoins(grant);
                    if (self)
                        for (auto& button : self->doubleZPButtons) SetActive(button, false);
                });
}

void GameEndedPanel::BackToLobby() {
    engine::World& w = world();
    w.time().timeScale = 1;
    if (MapInfo* match = MapInfo::instance()) match->leaveButtonWasPressed = true;
    LeaderboardManager::ResetStats(true);
    Rooms().LeaveRoom();
    w.scenes().LoadScene(NetworkManager::LOBBY_BUILD_INDEX);
}

void GameEndedPanel::FindNewMatchNow() {
    for (auto& object : newMatchButtons) SetActive(object, false);
    // Set before BackToLobby, because that call already leaves the room and loads the lobby scene.
    MapInfo::lobbyRequestWindow() = "play";
    BackToLobby();
}

services::realtime::Player* GameEndedPanel::GetPlayerByActorNumber(int actorNumber) {
    services::realtime::Room* room = Rooms().CurrentRoom();
    return room ? room->GetPlayer(actorNumber) : nullptr;
}

// ---- Rating ----

void GameEndedPanel::BookRating(const PlayerLeaderboardData& mine, int rank, int rows, int gamesPlayed) {
    const services::realtime::Room* room = Rooms().CurrentRoom();
    // The rating moves only after a match with at least one kill, two rows and a visible room;
    // otherwise neither the stored value nor the online leaderboard is touched.
    if (mine.kills < 1 || rows < 2 || !room || !room->IsVisible()) return;
    const int elo = PlayerDataStore::GetInt("elo", DEFAULT_ELO);
    // Drawn here and passed down, so NewElo gives the same result for the same arguments.
    const float factor = engine::Random::Current().Range(0.85f, 1.15f);
    const int newElo = NewElo(elo, mine.kills, mine.deaths, rank, rows, gamesPlayed, factor);
    PlayerDataStore::SetInt("elo", newElo);
    // No rank progress is shown: ratings have no ranks.
    PlayerDataStore::SetPointsToLeaderboards({{"Elo", newElo}}, {});
}

// Scales the raw change by kills, by games played and by 2.5, then limits it to -200..400 and
// keeps the result at MIN_ELO or above. With 10 kills and a raw change of 40, a sixth game gives
// 1.0 * 40 * 1.0 * 2.5 = 100; a first game would give 500 and is held at 400.
int GameEndedPanel::NewElo(int currentElo, int kills, int deaths, int rank, int totalPlayers, int gamesPlayed,
                           float randomFactor) {
    // Zero deaths count as one, which avoids a division by zero: 7 kills without a death make a
    // ratio of 7.
    const float kdr = static_cast<float>(kills) / static_cast<float>(std::max(deaths, 1));
    const int v = CalculateEloChange(currentElo, kdr, rank, totalPlayers, randomFactor);
    const int delta = std::clamp(
        static_cast<int>(GetKillsMulti(kills) * static_cast<float>(v) * GetTotalGamesPlayedMulti(gamesPlayed) * 2.5f),
        -200, 400);
    DebugNew::LogError("change in elo is: " + std::to_string(delta));
    return currentElo + delta <= MIN_ELO ? MIN_ELO : currentElo + delta;
}

int GameEndedPanel::CalculateKDREloChange(float kdr) {
    if (kdr < 0) DebugNew::LogError("KDR cannot be negative.");
    const float x = 1 - kdr;
    // For ordinary ratios the power stays close to 1 and the fraction close to a half, so the
    // result is nearly KFactor * (kdr - 1) / 2. A ratio of 1 gives exactly 0, a ratio of 3 just
    // under one KFactor.
    return Truncate(KFactor * (0.5 * kdr - 1 / (1 + std::pow(10.0, x / 400.0))));
}

int GameEndedPanel::CalculateEloChange(int currentElo, float kdr, int rank, int totalPlayers) {
    return CalculateEloChange(currentElo, kdr, rank, totalPlayers, engine::Random::Current().Range(0.85f, 1.15f));
}

int GameEndedPanel::CalculateEloChange(int currentElo, float kdr, int rank, int totalPlayers, float randomFactor) {
    const int base = CalculateKDREloChange(kdr);
    // Zero in the middle of the table and four points per place away from it: among 10 players
    // rank 1 gives 16, rank 5 gives 0 and rank 10 gives -20.
    const float rankChange = (static_cast<float>(totalPlayers) * 0.5f - static_cast<float>(rank)) * 4;
    // Runs from 1 at a rating of 100 or less down to 0 at 20000 or more. Squaring it makes the
    // bonus fade quickly: 50 points at 100, but only 12 at 10050, where t is 0.5.
    const float t = std::clamp((static_cast<float>(currentElo) - 20000) / -19900.0f, 0.0f, 1.0f);
    const int kindness = static_cast<int>(t * t * 50);
    DebugNew::Log(engine::Format("Elo change: baseChange:{0}, rankChange:{1}, kindness:{2}.", {base, rankChange, kindness}));
    const float s = std::nearbyint((rankChange + static_cast<float>(base)) + static_cast<float>(kindness));
    int v = static_cast<int>(randomFactor * s);
    // High ratings move slowly.
    if (currentElo >= 19001) {
        // Each step truncates before the next one multiplies, so the three lines are not the same
        // as one combined factor: 100 becomes 12, then 2, then 0, and it takes a change of 167 to
        // move the rating input by 1.
        v = static_cast<int>(v * 0.12f);
        v = static_cast<int>(v * 0.2f);
        v = static_cast<int>(v * 0.3f);
    } else if (currentElo >= 18501) {
        v = static_cast<int>(v * 0.2f);
        v = static_cast<int>(v * 0.3f);
    } else if (currentElo >= 18001) {
        v = static_cast<int>(v * 0.3f);
    } else if (currentElo >= 15001) {
        // The 3 points come off gains and losses alike: 50 becomes 27, and -10 becomes -9.
        v = static_cast<int>(v * 0.6f) - 3;
    }
    return v;
}

// Tested from the top down, so the first threshold reached decides: 12 kills give 1.0, 9 give 0.5.
// The factor scales losses too, so a player with few kills also loses little.
float GameEndedPanel::GetKillsMulti(int kills) {
    if (kills >= 20) return 1.4f;
    if (kills >= 15) return 1.2f;
    if (kills >= 10) return 1.0f;
    if (kills >= 7) return 0.5f;
    if (kills >= 4) return 0.4f;
    if (kills >= 1) return 0.2f;
    return 0;
}

// Expects a count that includes the current match. Games one to four move the rating faster; any
// other count leaves the change as it is.
float GameEndedPanel::GetTotalGamesPlayedMulti(int totalGamesPlayed) {
    switch (totalGamesPlayed) {
    case 1: return 5.0f;
    case 2: return 4.4f;
    case 3: return 4.0f;
    case 4: return 3.0f;
    default: return 1.0f;
    }
}

void GameEndedPanel::SendConsolationMessage() {
    engine::Random& random = engine::Random::Current();
    // This roll decides the kind of reward below: above 0.2 it is ZP, otherwise ZPRewarded.
    const float r1 = random.value();
    // The upper bound is exclusive, as in the index draw below, so the amount is a multiple of ten
    // from 100 to 190.
    const int amount = 10 * random.Range(10, 20);
    const std::string& sender =
        CONSOLATION_SENDERS[static_cast<std::size_t>(random.Range(0, static_cast<int>(CONSOLATION_SENDERS.size())))];
    InboxManager::Add(engine::Format("<color=#e6b029>{0}:</color> Never back down never what? You didn't win your last "
                                     "match, Keep on grinding. Click to claim {1} ZP for FREE!",
                                     {sender, amount}),
                      r1 > 0.2f ? InboxManager::RewardType::ZP : InboxManager::RewardType::ZPRewarded, amount,
                      CONSOLATION_DAYS, InboxManager::kAddGuard);
}

// ---- Vote ----

void GameEndedPanel::ResetVoteDisplay() {
    // The same faint alpha that AddVoteTo gives the options not chosen.
    for (auto& outline : mapOutlines)
        if (outline) outline->color = {1, 1, 1, 20 / 255.0f};
    for (auto& image : mapVoteBtnImages)
        if (image) image->gameObject().SetActive(true);
}

// Missing counts read as 0, and so does everything outside a room, so the callers always get a
// full array.
std::array<int, GameEndedPanel::OPTIONS> GameEndedPanel::ReadVotes() {
    std::array<int, OPTIONS> votes{};
    const Hashtable* room = RoomTable();
    for (int i = 0; i < OPTIONS && room; ++i)
        votes[static_cast<std::size_t>(i)] = RoomProperties::GetInt(*room, *RoomProperties::MapVotesKey(i)).value_or(0);
    return votes;
}

void GameEndedPanel::UpdateMapVotes() {
    DebugNew::Log("updateMapVotes(UI)");
    const std::array<int, OPTIONS> votes = ReadVotes();
    // Everything is hidden first, so a room without valid options shows none instead of stale
    // ones.
    for (auto& option : mapVoteGOs) SetActive(option, false);
    const Hashtable* room = RoomTable();
    std::optional<RoomProperties::NextMaps> next = room ? RoomProperties::GetNextMaps(*room) : std::nullopt;
    if (!next) return;
    const NetworkManager* network = NetworkManager::instance();
    // The same index runs through the votes and the widget arrays, so OPTIONS and the arrays in
    // NextMaps must keep matching lengths.
    for (std::size_t i = 0; i < next->maps.size(); ++i) {
        const int map = next->maps[i];
        const int modeId = next->modes[i];
        GameModePtr mode = network ? network->GetGameMode(modeId) : nullptr;
        if (mapVoteTxts[i])
            mapVoteTxts[i]->text = engine::Format("{0}\r\n{1}\r\n<color=yellow><size=150%>{2} Votes",
                                                  {SceneName(map), mode ? mode->name : std::string("FFA"), votes[i]});
        if (mapVoteImages[i]) mapVoteImages[i]->sprite = ScenePicture(map);
        if (mapVoteBtns[i]) {
            // A refresh would otherwise add another handler to the button each time it ran.
            mapVoteBtns[i]->onClick.Clear();
            const int option = static_cast<int>(i);
            mapVoteBtns[i]->onClick.Add([this, option] { AddVoteTo(option); });
        }
        SetActive(mapVoteGOs[i], map != -1 && modeId != -1);
    }
}

void GameEndedPanel::AddVoteTo(int mapIndex) {
    // One vote per panel: once voted is set, clicks on the buttons that remain interactable end
    // here.
    if (voted || mapIndex < 0 || mapIndex >= OPTIONS) return;
    voted = true;
    for (int j = 0; j < OPTIONS; ++j) {
        const std::size_t at = static_cast<std::size_t>(j);
        if (mapVoteBtns[at]) mapVoteBtns[at]->interactable = j != mapIndex;
        if (mapOutlines[at]) mapOutlines[at]->color = {1, 1, 1, j == mapIndex ? 1.0f : 20 / 255.0f};
        if (mapVoteBtnImages[at]) mapVoteBtnImages[at]->gameObject().SetActive(false);
    }
    pendingVote = mapIndex;
    voteRetriesLeft = VOTE_RETRIES;
    SendVote();
}

void GameEndedPanel::SendVote() {
    services::realtime::Room* room = Rooms().CurrentRoom();
    if (!room || pendingVote < 0) return;
    const std::string key = *RoomProperties::MapVotesKey(pendingVote);
    // The stored value itself is sent back as the expected one, or null if nobody has voted yet.
    // If two clients both read 3 and send 4, the second is refused; its retry reads the room again
    // and, once the other vote has arrived there, sends 5.
    const Value* current = room->CustomProperties().Find(key);
    const int count = RoomProperties::GetInt(room->CustomProperties(), key).value_or(0);
    // Counted only if nobody else's vote landed in between; a refusal sends it again.
    room->SetCustomProperties({{key, count + 1}}, {{key, current ? *current : Value(nullptr)}});
}

void GameEndedPanel::OnPropertiesUpdateFailed(int, const std::string& message) {
    // Other property writes can fail too, so only a message that names this vote's key is taken as
    // its refusal.
    if (pendingVote < 0 || message.find(*RoomProperties::MapVotesKey(pendingVote)) == std::string::npos) return;
    // The test comes before the decrement, so a budget of 2 allows two more sends and gives up at
    // the third refusal. Clearing pendingVote then makes later refusals fall through the check
    // above.
    if (voteRetriesLeft-- <= 0) {
        DebugNew::LogWarning("GameEndedPanel: the vote could not be counted");
        pendingVote = -1;
        return;
    }
    SendVote();
}

int GameEndedPanel::FindIndexOfMax(const std::array<int, OPTIONS>& array) {
    int best = 0;
    // The strict comparison lets the lowest index win a tie, and index 0 win when nobody voted.
    for (int i = 1; i < OPTIONS; ++i)
        if (array[static_cast<std::size_t>(i)] > array[static_cast<std::size_t>(best)]) best = i;
    return best;
}

engine::Routine GameEndedPanel::IenuCountdown() {
    float t = PlatformDetector::isMobileWeb() ? MOBILE_WEB_COUNTDOWN_SECONDS : COUNTDOWN_SECONDS;
    // Stops at 0.5 because the text is rounded: it still shows 1 just above that, and a 0 never
    // appears.
    while (t > 0.5f) {
        const std::string text = std::to_string(static_cast<int>(std::lround(t)));
        // The text changes once a second, so comparing it keeps the sound from playing every
        // frame. The 6 already appears at 6.5, before t drops below 6, so at a steady frame rate
        // the sound is heard from 5 down to 1.
        if (text != lastNextGameTime && t < 6)
            if (AudioManager* audio = AudioManager::instance()) audio->PlaySound("coin-attract-start", 0.78f);
        lastNextGameTime = text;
        if (newGameStartsInTxt) newGameStartsInTxt->text = "Next Game: <color=yellow>" + text + "s";
        if (t < 6.5f && !startTimeSent) {
            // Set on the first frame under 6.5 seconds, so the start time is not written again on
            // each following frame.
            startTimeSent = true;
            if (Rooms().IsMasterClient())
                if (services::realtime::Room* room = Rooms().CurrentRoom())
                    room->SetCustomProperties({{RoomProperties::START_TIME_KEY, Rooms().Time()}});
        }
        if (t < 3)
            for (auto& object : newMatchButtons) SetActive(object, false);
        t -= world().time().deltaTime;
        co_await engine::NextFrame{};
    }
    StartNewGame();
}

void GameEndedPanel::StartNewGame() {
    LeaderboardManager::ResetStats(true);
    const int w = FindIndexOfMax(ReadVotes());
    const NetworkManager* network = NetworkManager::instance();
    // The first listed mode is the fallback; it is replaced only if the winning option names a
    // mode the manager knows.
    GameModePtr mode = network ? network->GetGameModeFromIndex(0) : nullptr;
    int map = -1;
    const Hashtable* table = RoomTable();
    if (std::optional<RoomProperties::NextMaps> next = table ? RoomProperties::GetNextMaps(*table) : std::nullopt) {
        map = next->maps[static_cast<std::size_t>(w)];
        if (GameModePtr voted = network ? network->GetGameMode(next->modes[static_cast<std::size_t>(w)]) : nullptr)
            mode = voted;
    }
    // No options, or one that was never offered: the menu scene is no map to play on.
    if (map <= NetworkManager::LOBBY_BUILD_INDEX) map = RandomMapOf(mode);
    SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Right);

    // Drawn now because it travels in the same update: the winner of the current options becomes
    // the match, and these become the choices the next vote shows.
    const RoomProperties::NextMaps after = DrawNextOptions();
    // Sent as one update, so the map, mode, match time, cleared scores and reopened room reach the
    // other clients together.
    Hashtable update{{Key(services::realtime::RoomKey::IsOpen), true},
                     {RoomProperties::CURRENT_ROUND_KEY, 0},
                     {NetworkManager::MAP_KEY, map},
                     {NetworkManager::MATCH_TIME_KEY, mode ? mode->matchTimeInSeconds : MISSING_MATCH_SECONDS},
                     {NetworkManager::GAME_MODE_KEY, mode ? mode->id : GameMode::DEFAULT_ID},
                     {RoomProperties::NEXT_MAPS_KEY, RoomProperties::NextMapsValue(after)}};
    for (int team = 1; team <= RoomProperties::TEAM_SCORE_KEYS; ++team) update.Set(*RoomProperties::TeamScoreKey(team), 0);
    // Each client works out the result for its own display, but only the master writes it, which
    // avoids competing updates.
    if (Rooms().IsMasterClient()) {
        if (services::realtime::Room* room = Rooms().CurrentRoom()) room->SetCustomProperties(update);
    } else {
        StartCoroutine(IenuLeaveIfNoMapChange());
    }
    if (nextMapTxt) nextMapTxt->text = "Next Map: " + SceneName(map);
    if (nextMapImage) nextMapImage->sprite = ScenePicture(map);
    if (nextModeTxt) nextModeTxt->text = "Next Mode: " + (mode ? mode->name : std::string());
    SetActive(findingNewPanel, true);
}

engine::Routine GameEndedPanel::IenuLeaveIfNoMapChange() {
    // Real time, so a changed time scale cannot stretch the wait.
    co_await engine::WaitForSecondsRealtime{7};
    // Ten seconds cover the 7 of the wait and 3 before it. A map change 2 seconds into the wait is
    // 5 seconds old here and the client stays; one left from the start of a long match is far
    // older, so the client leaves and disconnects.
    if (world().time().time - NetworkManager::lastMapChangeTime() <= 10) co_return;
    if (MapInfo* match = MapInfo::instance()) match->LeaveGameBtnPressed();
    NetworkManager::Disconnect();
}

} // namespace zarn
