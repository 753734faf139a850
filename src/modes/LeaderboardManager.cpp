/*
 * Keeps the local player's match counters and draws the scoreboard for the whole room. Kills,
 * deaths and score change a local tally, which is then published as custom properties of the
 * player; property updates bring every player's values back, and UpdateLeaderboard rebuilds and
 * sorts the rows from them. Progress that outlasts the match (experience, coins, lifetime kills)
 * goes to PlayerDataStore, and only for public matches. The results screen reads the same sorted
 * rows through the SetLeaderboardFor overloads.
 */
#include "modes/LeaderboardManager.h"

#include "catalogue/GameMode.h"
#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "data/PlayerDataStore.h"
#include "economy/LevelManager.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/TemplateRegistry.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/KeybindManager.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/PlayerTeams.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zarn {

namespace {

using services::realtime::Hashtable;
using services::realtime::RealtimeClient;

constexpr const char* IN_GAME_LEADERBOARD_PREF = "inGameLeaderboard";
constexpr const char* LAST_KNOWN_LEVEL_PREF = "lastKnownLevel";

RealtimeClient& Rooms() { return RealtimeClient::Current(); }

// Being in no room counts as not visible, so nothing lasting is stored then.
bool InVisibleRoom() {
    const services::realtime::Room* room = Rooms().CurrentRoom();
    return room && room->IsVisible();
}

// Writes the local player's changed counters; nothing while leaving the room.
void Publish(const Hashtable& changed) {
    RealtimeClient& rooms = Rooms();
    if (rooms.State() == services::realtime::ClientState::Leaving) return;
    if (services::realtime::Player* me = rooms.LocalPlayer()) me->SetCustomProperties(changed);
}

void ShowCount(const engine::Ref<engine::Text>& label, int count) {
    if (label) label->text = std::to_string(count);
}

// With no mode chosen yet this is false, and the board sorts by score.
bool IsGunGame() {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    return mode && mode->id == GameMode::GUN_GAME_ID;
}

int PropertyOr0(const Hashtable& properties, const char* key) {
    return RoomProperties::GetInt(properties, key).value_or(0);
}

} // namespace

// ---- Lifecycle ----

void LeaderboardManager::Start() {
    engine::World& w = world();
    if (leaderboardParent) leaderboardParent->SetActive(w.prefs().GetInt(IN_GAME_LEADERBOARD_PREF, 1) == 1);
    // Set before ResetStats, which reaches the kill and death labels through Instance().
    Local().instance = this;
    RealtimeClient::Of(w).AddCallbackTarget(*this);
    ResetStats(true);
    // Battle royale gets neither the first board refresh nor the expanded board.
    if (BattleRoyaleManager::Instance() || !Rooms().InRoom()) return;
    UpdateLeaderboard();
    const std::string& board = InTeamMode() ? expandedTeamsLeaderboardTemplate : expandedLeaderboardTemplate;
    if (board.empty() || !engine::TemplateRegistry::Current().Has(board)) return;
    if (engine::GameObject* made = engine::TemplateRegistry::Current().Instantiate(
            board, expandedGameplayLeaderboardParent.get())) {
        expandedGameplayLeaderboard = made->GetComponent<ExpandedGameplayLeaderboard>();
        // Starts hidden; Update opens it when the scoreboard key is held.
        made->SetActive(false);
    }
}

// Uses this object's own world, as Start did, so the target is removed from the client it was
// added to. Left registered, it would be called after its destruction.
void LeaderboardManager::OnDestroy() { RealtimeClient::Of(world()).RemoveCallbackTarget(*this); }

void LeaderboardManager::Update() {
    if (!expandedGameplayLeaderboard) return;
    const bool held = world().input().GetKey(KeybindManager::currentKeys()[KeybindManager::kScoreboard]);
    // Acts only when the key and the board disagree, so the board is switched once per press and
    // once per release, not every frame.
    if (expandedGameplayLeaderboard->gameObject().activeSelf() == held) return;
    if (!SearchAndDestroyManager::Instance() && !crosshairParent) return;
    ShowExpanded(held);
}

void LeaderboardManager::ShowExpanded(bool held) {
    // The crosshair and the expanded board take turns: one is hidden while the other shows.
    if (crosshairParent) crosshairParent->gameObject().SetActive(!held);
    expandedGameplayLeaderboard->Set(*this, held, false);
}

void LeaderboardManager::OnPlayerPropertiesUpdate(services::realtime::Player&, const Hashtable&) {
    // The last moments of a team match keep the board still for the results.
    MapInfo* match = MapInfo::instance();
    // Without a MapInfo there is no clock to compare, and the board goes on refreshing.
    if (InTeamMode() && match && match->lastKnownTimerInSeconds < TEAM_FREEZE_SECONDS) return;
    UpdateLeaderboard();
}

// ---- Counters ----

void LeaderboardManager::ResetStats(bool send) {
    Tally& t = Local();
    // The time of the last statistics upload is left alone, so a reset does not allow an earlier
    // upload.
    t.score = t.kills = t.deaths = t.zpThisMatch = t.zpCredited = 0;
    // Without `send` only the tally is cleared; the labels and the published properties keep their
    // values.
    if (!send) return;
    if (LeaderboardManager* board = Instance()) {
        ShowCount(board->killsTxt, 0);
        ShowCount(board->deathsTxt, 0);
    }
    Publish({{RoomProperties::SCORE_KEY, 0},
             {RoomProperties::KILLS_KEY, 0},
             {RoomProperties::DEATHS_KEY, 0},
             {RoomProperties::ZP_KEY, 0}});
}

void LeaderboardManager::AddScore(int score) {
    // Experience from a private room would be progress nobody earned in public.
    if (InVisibleRoom()) PlayerDataStore::SetInt("totalScore", PlayerDataStore::GetInt("totalScore", 0) + score);
    // The match score moves in private rooms too; only the stored experience depends on
    // visibility.
    currentScore() += score;
    Publish({{RoomProperties::SCORE_KEY, currentScore()}});
}

// Books a kill when `score` is positive. Zero or less takes one kill back and skips experience,
// unlocks, ZP and uploads. Changed properties are gathered in `changed` and sent once at the end,
// so other clients get score, kills and ZP together.
void LeaderboardManager::AddScoreAndKill(int score, bool isPublicMatch) {
    Tally& t = Local();
    Hashtable changed;
    int killChange = -1;
    if (score > 0) {
        killChange = 1;
        const int total = PlayerDataStore::GetInt("totalScore", 0);
        if (isPublicMatch) PlayerDataStore::SetInt("totalScore", total + score);

        WeaponCarrier* carrier = WeaponCarrier::instance();
        int c = WeaponCarrier::currentClassIndex();
        const WeaponClass* currentClass = carrier ? carrier->GetCurrentClass(c) : nullptr;
        // Kills are stored per class index: class 2 uses "class2kills".
        const std::string classKillsKey = "class" + std::to_string(c) + "kills";
        const int classKills = PlayerDataStore::GetInt(classKillsKey, 0);
        // Read before the increment is stored, so below `totalKills` is the old count and
        // `totalKills + 1` the new one, whether or not it was written.
        const int totalKills = PlayerDataStore::GetInt("totalKills", 0);
        if (isPublicMatch) {
            PlayerDataStore::SetInt(classKillsKey, classKills + 1);
            PlayerDataStore::SetInt("totalKills", totalKills + 1);
        }
        // An unlock shown for kills that were never stored would be taken back at the next start.
        const bool ladderMode = !IsGunGame() && !SearchAndDestroyManager::Instance();
        if (isPublicMatch && ladderMode && currentClass)
            CheckForUnlocks(totalKills + 1, totalKills, *currentClass, c, classKills + 1);

        int remaining = 0;
        // A private match leaves the experience total unchanged, so the level is worked out
        // without this score.
        const int level = LevelManager::GetLevelAndRemainingXP(isPublicMatch ? total + score : total, remaining);
        engine::World::Require().prefs().SetInt(LAST_KNOWN_LEVEL_PREF, level);

        int zp = CalculateCoins(score);
        if (zp > 0 && t.zpThisMatch < MAX_ZP_PER_MATCH) {
            // Pays only what is left under the cap: with 3 left and 5 earned, 3 are paid. Once the
            // cap is reached, ZP stays out of the update.
            zp = std::min(zp, MAX_ZP_PER_MATCH - t.zpThisMatch);
            if (isPublicMatch) {
                PlayerDataStore::SetInt("coins", PlayerDataStore::GetInt("coins", 0) + zp);
                t.zpCredited += zp;
            }
            // Counts towards the cap and the board in private matches as well, while `zpCredited`
            // holds only what was really added to the coins.
            t.zpThisMatch += zp;
            changed.Set(RoomProperties::ZP_KEY, t.zpThisMatch);
        }

        const float now = engine::World::Require().time().time;
        // Limits how often statistics go out. No timer sends them: kills inside the interval wait
        // for the next kill after it, which carries the full totals.
        if (isPublicMatch && now - t.lastTimeUpdatedKillsLeaderboard > STATS_UPLOAD_INTERVAL) {
            t.lastTimeUpdatedKillsLeaderboard = now;
            PlayerDataStore::SetPointsToLeaderboards({{"Level", level}, {"Kills", totalKills + 1}}, {});
        }
    }
    t.score += score;
    t.kills += killChange;
    changed.Set(RoomProperties::SCORE_KEY, t.score);
    changed.Set(RoomProperties::KILLS_KEY, t.kills);
    if (LeaderboardManager* board = Instance()) ShowCount(board->killsTxt, t.kills);
    Publish(changed);
}

void LeaderboardManager::AddDeath() {
    ++currentDeaths();
    Publish({{RoomProperties::DEATHS_KEY, currentDeaths()}});
    if (LeaderboardManager* board = Instance()) ShowCount(board->deathsTxt, currentDeaths());
}

void LeaderboardManager::OnMyPlayerDied() {
    // The lifetime count needs a visible room; the match count in AddDeath does not.
    if (InVisibleRoom()) PlayerDataStore::SetInt("totalDeaths", PlayerDataStore::GetInt("totalDeaths", 0) + 1);
    AddDeath();
    if (leaderboardParent) leaderboardParent->SetActive(false);
    // If the scoreboard key is still held, Update can open the board again on the next frame.
    if (expandedGameplayLeaderboard) expandedGameplayLeaderboard->gameObject().SetActive(false);
}

void LeaderboardManager::OnMyPlayerSpawned() {
    if (world().prefs().GetInt(IN_GAME_LEADERBOARD_PREF, 1) == 1 && !PlatformDetector::isMobile()) {
        if (leaderboardParent) leaderboardParent->SetActive(true);
        return;
    }
    // Without the small board the two counters move to their own canvas, so hiding
    // `leaderboardParent` afterwards does not depend on them or take them along. This runs at each
    // spawn and ends in the same place.
    if (killCounterParent) MoveCounterToPriorityCanvas(*killCounterParent);
    if (deathCounterParent) MoveCounterToPriorityCanvas(*deathCounterParent);
    if (leaderboardParent) leaderboardParent->SetActive(false);
}

void LeaderboardManager::MoveCounterToPriorityCanvas(engine::RectTransform& counter) {
    engine::GameObject* priority = world().Find("PriorityCanvas");
    // Without that canvas the counter stays where it is.
    if (!priority) return;
    counter.transform().SetParent(&priority->transform(), false);
    counter.transform().SetAsFirstSibling();
    counter.anchorMin = counter.anchorMax = {1, 1};
    // Only the height is set; each counter keeps its own horizontal offset, so the two do not land
    // on the same spot.
    counter.anchoredPosition.y = -57.5f;
}

int LeaderboardManager::CalculateCoins(int score) {
    // Banker's rounding, as the stored balances have always been credited.
    return static_cast<int>(std::nearbyint(static_cast<float>(score) / 100.0f));
}

// ---- Class unlocks ----

int LeaderboardManager::GetLevel(const WeaponClass& weaponClass, int, int totalKillsWithClass, int totalKillsGeneral) {
    const auto& levels = weaponClass.classLevels;
    // A class whose first level is its own unlock starts at 1 once lifetime kills exceed that
    // level's threshold.
    const int start =
        weaponClass.firstLevelIsUnlock && !levels.empty() && levels.front().KillsForLevel < totalKillsGeneral ? 1 : 0;
    int kills = totalKillsWithClass;
    int passed = 0;
    for (const ClassLevel& level : levels) {
        // Each level costs its own kills on top of the earlier ones. With costs of 10 and 20, 25
        // class kills pass the first, leave 15 and stop at the second, so one level is passed; 30
        // pass both.
        if (kills - level.KillsForLevel < 0) return start + passed;
        kills -= level.KillsForLevel;
        ++passed;
    }
    return start + passed;
}

void LeaderboardManager::CheckForUnlocks(int totalKills, int oldTotalKills, const WeaponClass& currentClass,
                                         int currentClassIndex, int totalCurrentClassKills) {
    if (WeaponCarrier* carrier = WeaponCarrier::instance(); carrier && carrier->data) {
        const auto& classes = carrier->data->classes;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const WeaponClass* c = classes[i].get();
            if (!c || c->classLevels.empty() || !c->firstLevelIsUnlock) continue;
            const int threshold = c->classLevels.front().KillsForLevel;
            // True only for the kill that crosses the threshold: for 50, going from 49 to 50
            // matches and 50 to 51 does not, so the unlock is announced once.
            if (oldTotalKills < threshold && threshold <= totalKills) {
                OnUnlockedItem(false, static_cast<int>(i), -1);
                // One kill announces at most one unlock; a class unlock skips the weapon check
                // below.
                return;
            }
        }
    }
    const int after = GetLevel(currentClass, currentClassIndex, totalCurrentClassKills, totalKills);
    // The state one kill earlier, so a difference means this very kill raised the level.
    const int before = GetLevel(currentClass, currentClassIndex, totalCurrentClassKills - 1, totalKills - 1);
    // Levels count from 1. GetLevel can exceed the list by one when it starts at 1 and all levels
    // are passed: 3 levels then give 4, which has no entry.
    if (after <= before || after < 1 || after > static_cast<int>(currentClass.classLevels.size())) return;
    const auto& pair = currentClass.classLevels[static_cast<std::size_t>(after - 1)].unlocksWeaponPair;
    // The pair's second number is passed as the item index and its first as the extra parameter.
    OnUnlockedItem(true, pair[1], pair[0]);
}

void LeaderboardManager::OnUnlockedItem(bool isWeapon, int itemIndex, int extraParam) {
    // Only queues the unlock; nothing is drawn here.
    unlocksShown().push_back({isWeapon, itemIndex, extraParam});
}

// ---- Board ----

std::string LeaderboardManager::NameOf(const services::realtime::Player& player) {
    // Blank nicknames become the guest name plus the actor number, which keeps several guests in a
    // room apart.
    std::string name = TextHelpers::IsBlank(player.NickName())
                           ? engine::Format("{0}_{1}", {std::string(NetworkManager::GUEST_NAME), player.ActorNumber()})
                           : player.NickName();
    if (player.IsLocal()) name += YOU_SUFFIX;
    return name;
}

bool LeaderboardManager::InTeamMode() {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    return mode && mode->IsTeamMode();
}

void LeaderboardManager::UpdateLeaderboard() {
    // Invalidates row pointers given out earlier, such as `myData` from the last SetLeaderboardFor
    // overload.
    currentPlayerDatas.clear();
    const services::realtime::Room* room = Rooms().CurrentRoom();
    if (room)
        for (const auto& [actor, player] : room->Players()) {
            const Hashtable& p = player.CustomProperties();
            PlayerLeaderboardData row;
            row.name = NameOf(player);
            row.userID = player.UserId();
            // Properties a player has not published yet read as 0, so someone who just joined
            // still gets a row.
            row.score = PropertyOr0(p, RoomProperties::SCORE_KEY);
            row.kills = PropertyOr0(p, RoomProperties::KILLS_KEY);
            row.deaths = PropertyOr0(p, RoomProperties::DEATHS_KEY);
            row.zp = PropertyOr0(p, RoomProperties::ZP_KEY);
            const std::optional<services::realtime::Team> team = Rooms().Teams().TeamOf(player);
            row.teamId = team ? team->code : PlayerLeaderboardData::NO_TEAM;
            row.actorNum = actor;
            currentPlayerDatas.push_back(std::move(row));
        }
    const bool gunGame = IsGunGame();
    // Stable, so tied players keep the order in which the room lists them. Gun game ranks by
    // kills, the other modes by score.
    std::stable_sort(currentPlayerDatas.begin(), currentPlayerDatas.end(),
                     [gunGame](const PlayerLeaderboardData& a, const PlayerLeaderboardData& b) {
                         return gunGame ? a.kills > b.kills : a.score > b.score;
                     });

    if (gunGame) {
        // Guards against a scene with fewer slots than the limit; slots past it are hidden below.
        const std::size_t shown = std::min<std::size_t>(GUN_GAME_HUD_ROWS, leaderboardSlots.size());
        std::vector<engine::Ref<GameLeaderboardSlot>> rows(leaderboardSlots.begin(), leaderboardSlots.begin() + shown);
        SetLeaderboardFor(true, rows);
        if (!BattleRoyaleManager::Instance())
            for (std::size_t i = shown; i < leaderboardSlots.size(); ++i)
                if (leaderboardSlots[i]) leaderboardSlots[i]->gameObject().SetActive(false);
    } else {
        SetLeaderboardFor(false, leaderboardSlots);
    }

    const services::realtime::Player* me = Rooms().LocalPlayer();
    // Matched by actor number, since names can repeat. If the local player has no row, the old
    // text stays.
    auto mine = std::find_if(currentPlayerDatas.begin(), currentPlayerDatas.end(),
                             [me](const PlayerLeaderboardData& row) { return me && row.actorNum == me->ActorNumber(); });
    if (yourPlaceTxt && mine != currentPlayerDatas.end())
        yourPlaceTxt->text = PlaceText(static_cast<int>(mine - currentPlayerDatas.begin()));
}

std::string LeaderboardManager::PlaceText(int place) {
    static constexpr const char* suffixes[] = {"st", "nd", "rd"};
    // `place` is 0-based: 0 gives "You're 1st place" and 3 gives "You're 4th place".
    const std::string suffix = place >= 0 && place < 3 ? suffixes[place] : "th";
    return engine::Format("You're {0}{1} place", {place + 1, suffix});
}

void LeaderboardManager::SetLeaderboardFor(bool showKillsInsteadOfScore,
                                           const std::vector<engine::Ref<GameLeaderboardSlot>>& rows,
                                           const std::vector<PlayerLeaderboardData>* datas) {
    if (BattleRoyaleManager::Instance()) return;
    // Without `datas` the rows come from the last UpdateLeaderboard.
    const auto& list = datas ? *datas : currentPlayerDatas;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        if (i >= list.size()) {
            // Rows beyond the list are switched off and emptied, so a player who left does not
            // linger on the board.
            rows[i]->Init(true, false, static_cast<int>(i) + 1, "", 0, 0, 0, 0);
            continue;
        }
        const PlayerLeaderboardData& row = list[i];
        rows[i]->Init(true, true, static_cast<int>(i) + 1, row.name, showKillsInsteadOfScore ? row.kills : row.score,
                      row.kills, row.deaths, row.zp);
    }
}

void LeaderboardManager::SetLeaderboardFor(const std::vector<engine::Ref<GameLeaderboardSlot>>& rows, int teamCode,
                                           bool gameEnded) {
    std::vector<const PlayerLeaderboardData*> team;
    // NO_TEAM selects nobody, which hides all rows instead of listing the players without a team.
    if (teamCode != PlayerLeaderboardData::NO_TEAM)
        for (const PlayerLeaderboardData& row : currentPlayerDatas)
            if (row.teamId == teamCode) team.push_back(&row);
    if (gameEnded)
        DebugNew::Log(engine::Format("TEMP LOG: GameEndedPanel.cs: team where id={0} is in size: {1}",
                                     {teamCode, static_cast<int>(team.size())}));
    // The rows mark no bomb holder.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        if (i >= team.size()) {
            rows[i]->Init(false, false, static_cast<int>(i) + 1, "", 0, 0, 0, 0);
            continue;
        }
        const PlayerLeaderboardData& row = *team[i];
        // Passing false leaves out the fixed rank and name colours, so the label's own colour
        // applies to them.
        rows[i]->Init(false, true, static_cast<int>(i) + 1, row.name, row.score, row.kills, row.deaths, row.zp);
    }
}

const std::vector<PlayerLeaderboardData>& LeaderboardManager::SetLeaderboardFor(
    const std::vector<engine::Ref<GameLeaderboardSlot>>& rows, const std::string& myUserId, int& myRank,
    const PlayerLeaderboardData*& myData) {
    // The value if no row matches: the battle royale place, or -1 for unknown. A match below
    // replaces it with a 0-based index.
    myRank = BattleRoyaleManager::Instance() ? myBrRank : -1;
    myData = nullptr;
    // The place comes from the whole board: a player below the shown rows still finished somewhere.
    for (std::size_t i = 0; i < currentPlayerDatas.size(); ++i)
        if (!myUserId.empty() && currentPlayerDatas[i].userID == myUserId) {
            // Points into `currentPlayerDatas`, so it holds only until the next UpdateLeaderboard.
            // An empty user id matches no row, and `myData` then stays null.
            myData = &currentPlayerDatas[i];
            myRank = static_cast<int>(i);
            break;
        }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        const bool exists = i < currentPlayerDatas.size();
        const PlayerLeaderboardData empty;
        const PlayerLeaderboardData& row = exists ? currentPlayerDatas[i] : empty;
        rows[i]->Init(true, exists, static_cast<int>(i) + 1, row.name, row.score, row.kills, row.deaths, row.zp);
    }
    return currentPlayerDatas;
}

} // namespace zarn
