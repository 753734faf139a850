/*
 * Plays whole matches between one player's client and a set of bot clients, and prints what the
 * player's screen shows along the way. Run goes through the menu, the room browser, quick play,
 * the matches with their results and votes, and back to the menu, stopping at the first step that
 * fails. Time passes only in StepUntil, which steps the bots' worlds and then the player's by one
 * fixed frame. Much of the game is reached through the current world, so code that looks into a
 * bot's world has to make the player's current again before going on.
 */
#include "app/BotMatch.h"

#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponRecord.h"
#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "economy/LevelManager.h"
#include "engine/Format.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "menus/ChatManager.h"
#include "menus/UIManager.h"
#include "modes/ExpandedGameplayLeaderboard.h"
#include "modes/GameEndedPanel.h"
#include "modes/GameLeaderboardSlot.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/ServerFinderPanel.h"
#include "services/realtime/Backend.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"

#include <algorithm>
#include <array>
#include <ostream>

namespace zarn {

namespace {

// Game time per step. StepUntil divides by it, so it sets both how finely the worlds move and how
// often a condition is tested.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kProgressEvery = 60; // game seconds between progress lines
constexpr std::size_t kFeedLines = 12;
// The classes the bots' devices remember, in seat order: a rifleman with a
// frag, a launcher with a frag, a scout with a flashbang.
constexpr std::array<int, 3> kBotClasses{0, 9, 5};

using services::realtime::RealtimeClient;

// A text as read off the screen: without its markup, line breaks as ", ".
std::string Plain(const std::string& text) {
    // "<b>Ann</b>\r\n3" comes out as "Ann, 3". A '>' outside a tag is kept as text, while a '<'
    // that is never closed swallows everything after it.
    std::string plain;
    bool inTag = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') inTag = true;
        else if (c == '>' && inTag) inTag = false;
        else if (inTag) continue;
        else if (c == '\r') continue;
        else if (c == '\n') plain += ", ";
        else plain += c;
    }
    return plain;
}

// A missing label and a hidden one both read as empty, so callers can test for an empty string
// instead of checking the label first.
std::string Shown(const engine::Ref<engine::Text>& label) {
    return label && label->gameObject().activeInHierarchy() ? Plain(label->text) : std::string();
}

// Answers for the world that is current, so AllBotsPlaying switches worlds before each call.
bool InMatch() {
    MapInfo* match = MapInfo::instance();
    return match && !match->matchEnded && RealtimeClient::Current().InRoom();
}

bool Spawned() {
    // The lookup needs somewhere to put the player; only whether it found one matters here.
    engine::GameObject* mine = nullptr;
    return NetworkManager::TryGetMyPlayer(mine);
}

std::string SceneLine(engine::World& world) {
    const auto& scene = world.scenes().GetActiveScene();
    return engine::Format("map {0} \"{1}\"", {scene.buildIndex, scene.name});
}

// Parkour's clock counts up: it never ends by itself. A bomb-defuse match ends by its rounds.
bool ClockEndsTheMatch() { return !MapInfo::IsParkour(); }

// The longest a bomb-defuse match can run: every round to its time, until one side has 15 of 29.
constexpr float kLongestRoundsMatch = 2 * (SearchAndDestroyManager::TEAM_WIN_AT_SCORE - 1) *
                                          (SearchAndDestroyManager::ROUND_DURATION +
                                           SearchAndDestroyManager::RESTART_AFTER_ROUND_END) +
                                      SearchAndDestroyManager::MASTER_START_AFTER_TIME + 120;

// How a round ended, from the reason the room carries with its state.
std::string RoundEndCause(const std::string& reason) {
    // The reason is searched for a known part, not compared whole, and the first part found wins.
    // An empty or unknown reason falls through to "ended".
    if (reason.find("timer") != std::string::npos) return "time ran out";
    if (reason.find("OnBombExploaded") != std::string::npos) return "the bomb exploded";
    if (reason.find("OnBombDefused") != std::string::npos) return "the bomb was defused";
    if (reason.find("OnPlayerDied") != std::string::npos) return "a side was eliminated";
    return "ended";
}

// Watches the player's bomb-defuse rounds and prints each as it ends: the
// winner, why, the score, what the player bought and the money it has for the next round.
struct RoundWatch {
    // The state at the previous Look. A change is found by comparing with it, so it is written
    // only at the end of a call that saw one.
    SearchAndDestroyManager::GameState last = SearchAndDestroyManager::GameState::WaitingForPlayers;
    // Round, winner and cause are taken when the round ends and printed when the next state
    // begins, so they have to outlive the calls in between.
    int round = 0;
    std::string winner, cause;
    std::vector<std::string> bought;

    // Meant to be called every frame: a state that came and went between two calls would be
    // missed. Entering RoundEnd records the result, leaving it prints the line.
    void Look(std::ostream& out, Bot& fingers) {
        SearchAndDestroyManager* rounds = SearchAndDestroyManager::Instance();
        if (!rounds) return;
        using State = SearchAndDestroyManager::GameState;
        const State now = rounds->currentGameState;
        // Collected before the early return below, because purchases happen while the state stands
        // still. TakePurchases empties the bot's list, so each item arrives here once.
        for (std::string& item : fingers.TakePurchases()) bought.push_back(std::move(item));
        if (now == last) return;
        const services::realtime::Room* room = RealtimeClient::Current().CurrentRoom();
        if (now == State::RoundEnd) {
            // Read while RoundEnd is still the state: the reason in the room goes with the state
            // and would by the next change describe that one.
            round = SearchAndDestroyManager::CurrentRound();
            winner = rounds->lastWinningTeam;
            cause = RoundEndCause(room ? RoomProperties::GetString(room->CustomProperties(),
                                                                   RoomProperties::GAME_STATE_CHANGE_REASON_KEY)
                                             .value_or("")
                                       : "");
        }
        // The score and the money are read only now, on leaving RoundEnd, unlike the winner and
        // cause noted on entering it. A score the room does not carry counts as 0.
        if (last == State::RoundEnd && room) {
            const auto& table = room->CustomProperties();
            out << "  round " << round << ": \"" << winner << "\" won, " << cause << "; score T "
                << RoomProperties::GetInt(table, MapInfo::TEAM_1_TOTAL_SCORE_KEY).value_or(0) << " : CT "
                << RoomProperties::GetInt(table, MapInfo::TEAM_2_TOTAL_SCORE_KEY).value_or(0) << ", you bought "
                << (bought.empty() ? std::string("nothing") : Joined(bought)) << ", your money "
                << engine::Format("${0:n0}", {SearchAndDestroyManager::Money()}) << std::endl;
        }
        // Cleared even when there was no room to print from, so one round's purchases never show
        // up under the next.
        if (last == State::RoundEnd) bought.clear();
        last = now;
    }

    static std::string Joined(const std::vector<std::string>& items) {
        // Two items give "a and b", three give "a and b and c". An empty list gives an empty
        // string, which the caller replaces with "nothing".
        std::string out;
        for (const std::string& item : items) out += (out.empty() ? "" : " and ") + item;
        return out;
    }
};

std::string ModeName() {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    return mode ? mode->name : std::string("no mode");
}

void PrintRows(const std::vector<engine::Ref<GameLeaderboardSlot>>& rows, std::ostream& out) {
    for (const auto& row : rows) {
        // Rows that are hidden or have no name to show are unused places in the list, not players.
        if (!row || !row->gameObject().activeInHierarchy()) continue;
        const std::string name = Shown(row->primaryTxt);
        if (name.empty()) continue;
        out << "  " << name << ": score " << Shown(row->scoreTxt) << ", kills " << Shown(row->killsTxt)
            << ", deaths " << Shown(row->deathsTxt) << "\n";
    }
}

} // namespace

BotMatch::BotMatch(Client& p, services::realtime::Backend& rooms, const Settings& s) : player(p), settings(s) {
    // With seed 7 the player's fingers draw from 57 and bots 1 and 2 from 701 and 702, so each has
    // its own dice and the same settings give the same seeds again.
    fingers = std::make_unique<Bot>(player.world(), settings.seed + 50, std::vector<std::string>{settings.mode});
    for (int i = 1; i <= settings.bots; ++i) {
        Client::Options options;
        options.name = "bot" + std::to_string(i);
        // All bots are handed the same backend, which is what lets them meet in one room.
        options.rooms = &rooms;
        options.seed = settings.seed * 100 + static_cast<std::uint32_t>(i);
        Seat seat;
        seat.client = std::make_unique<Client>(options);
        // Each bot's device kept the class its player last chose; every third carries the launcher.
        seat.client->world().prefs().SetInt("class", kBotClasses[static_cast<std::size_t>(i - 1) % kBotClasses.size()]);
        // The brain hooks itself into the client's world, so the client has to exist first.
        // Bot::Vote prefers the earlier name: the mode being played, then "Free For All" when that
        // is not offered.
        seat.brain = std::make_unique<Bot>(seat.client->world(), options.seed,
                                           std::vector<std::string>{settings.mode, "Free For All"});
        seats.push_back(std::move(seat));
    }
    // The loop has been making other worlds; the callers expect to start in the player's.
    player.world().MakeCurrent();
}

BotMatch::~BotMatch() {
    for (Seat& seat : seats) {
        // The brain goes before its world quits, because its destructor removes its hook from that
        // world. The player's fingers do the same when the members are destroyed, so the player's
        // client must outlive this object.
        seat.brain.reset();
        seat.client->world().MakeCurrent();
        seat.client->world().Quit();
    }
    player.world().MakeCurrent();
}

bool BotMatch::StepUntil(float seconds, const std::function<bool()>& done) {
    // `done` may look into the bots' worlds; the player's is current again after it.
    auto check = [&] {
        player.world().MakeCurrent();
        const bool result = done();
        player.world().MakeCurrent();
        return result;
    };
    // The number of frames is cut to a whole number: 0.1 s is six frames, and a fraction of a
    // frame is dropped. `done` runs before each one, so a condition that already holds costs no
    // game time.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (check()) return true;
        for (Seat& seat : seats) seat.client->world().Step(kFrame);
        player.world().Step(kFrame);
    }
    // One more look after the last frame, so a change made by that frame still counts, and a time
    // of 0 still tests once.
    return check();
}

std::string BotMatch::Progress() {
    // A player with nothing stored shows the starting rating and zeros. The rating's default has
    // to match the one in PlayToTheEnd and ShowResults, or a new player's change would come out
    // wrong.
    return engine::Format("rating {0}, games played {1}, ZP {2}",
                          {PlayerDataStore::GetInt("elo", GameEndedPanel::DEFAULT_ELO),
                           PlayerDataStore::GetInt("gamesPlayed", 0), PlayerDataStore::GetInt("coins", 0)});
}

std::string BotMatch::Level() {
    const int total = PlayerDataStore::GetInt("totalScore", 0);
    // These stand when there is no LevelManager: the line then reads level 1 with 0/0 XP.
    int level = 1, span = 0, gained = 0;
    if (LevelManager* levels = LevelManager::instance()) levels->GetLevelAndRemainingXP(total, level, span, gained);
    return engine::Format("level {0} ({1}/{2} XP), ZP {3}", {level, gained, span, PlayerDataStore::GetInt("coins", 0)});
}

std::string BotMatch::Pace(double simulatedSeconds, double wallSeconds) {
    // 600 simulated seconds in 12 s of wall time is 50x. A wall time of zero gives 0 instead of a
    // division by zero.
    const double ratio = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0;
    return engine::Format("simulated {0:F1} s in {1:F2} s wall ({2:F1}x real time)",
                          {simulatedSeconds, wallSeconds, ratio});
}

void BotMatch::UseMatchLength(engine::World& world) {
    // Zero or less means that the modes keep their own lengths.
    if (settings.matchSeconds <= 0) return;
    // This world stays current afterwards; Run switches back to the player's once all worlds are
    // done.
    world.MakeCurrent();
    NetworkManager* network = NetworkManager::instance();
    if (!network) return;
    // The flag shortens every mode, so the next match of the vote is as long.
    const std::string current = ModeName();
    for (GameModePtr& mode : network->gameModes) {
        // A changed copy takes the mode's place, so whoever else holds the old object keeps the
        // old length. The entries must not be null, as each is copied from.
        auto shorter = std::make_shared<GameMode>(*mode);
        shorter->matchTimeInSeconds = settings.matchSeconds;
        mode = shorter;
    }
    // Chosen again by name, because the current mode still points at the old object with the old
    // length.
    network->SetCurrentGameMode(current);
}

bool BotMatch::Run(std::ostream& out) {
    engine::World& w = player.world();
    UseMatchLength(w);
    for (Seat& seat : seats) UseMatchLength(seat.client->world());
    w.MakeCurrent();
    // The result is not checked: without a connection the later steps fail and say so themselves.
    StepUntil(5, [this] {
        for (Seat& seat : seats) {
            seat.client->world().MakeCurrent();
            if (!NetworkManager::IsConnected()) return false;
        }
        // The loop above ends in the last bot's world, and the answer wanted here is the player's.
        player.world().MakeCurrent();
        return NetworkManager::IsConnected();
    });
    out << "menu: you are " << RealtimeClient::Of(w).NickName()
        << (PlayerDataStore::IsLoggedIn() ? " (signed in)" : " (guest)") << ", mode " << ModeName() << "\n";
    out << "stored progress: " << Progress() << "\n";
    // The order matters: the player joins first, so its room is already there when the bots press
    // Play.
    if (!Browse(out) || !QuickPlay(out) || !BotsJoin(out)) return false;
    for (int match = 1; match <= settings.matches; ++match) {
        if (!PlayToTheEnd(match, out)) return false;
        // A match left by the pause menu has no results and no vote, so the run ends here even if
        // more matches were asked for.
        if (leftUnended) return BackInTheMenu(out);
        if (!ShowResults(out)) return false;
        // The vote is followed only when another match is wanted: with two matches, after the
        // first and not after the second.
        if (match < settings.matches && !NextMap(out)) return false;
    }
    return Leave(out);
}

bool BotMatch::Browse(std::ostream& out) {
    engine::World& w = player.world();
    auto browser = [] {
        UIManager* menu = UIManager::TryGetInstance();
        return menu ? menu->serverFinderPanel.get() : nullptr;
    };
    // True once loading is over and the panel shows either its "no rooms" note or at least one
    // room row. Testing the rows alone would wait out the time on an empty region.
    auto listed = [&browser] {
        ServerFinderPanel* panel = browser();
        if (!panel || !panel->gameObject().activeSelf() || panel->isLoadingSomething() || !panel->roomsHolder) return false;
        RegionRoomsHolder& holder = *panel->roomsHolder;
        if (holder.noRooms && holder.noRooms->activeSelf()) return true;
        return std::any_of(holder.roomButtonsPool.begin(), holder.roomButtonsPool.end(),
                           [](const auto& row) { return row && row->gameObject().activeSelf(); });
    };
    if (!Bot::Tap(w, "ServerFinderButton")) {
        out << "the menu shows no room browser button\n";
        return false;
    }
    if (!StepUntil(10, listed)) {
        out << "room browser: no rooms listed\n";
        return false;
    }
    StepUntil(0.1f, [] { return false; }); // the title's first count
    w.MakeCurrent();
    ServerFinderPanel& panel = *browser();
    out << "room browser: " << Shown(panel.titleTxt) << "\n";
    for (const auto& row : panel.regionButtons) {
        if (!row) continue;
        out << "  " << Shown(row->regionNameTxt);
        if (const std::string players = Shown(row->activePlayersTxt); !players.empty()) out << ": " << players;
        if (row->quickJoinButton && row->quickJoinButton->gameObject().activeInHierarchy()) out << " [Quick Join]";
        out << (row->isToggled ? " (open)" : "") << "\n";
        // The panel has one holder for rooms, filled for the open region, so the closed regions
        // print only their own line.
        if (!row->isToggled) continue;
        RegionRoomsHolder& holder = *panel.roomsHolder;
        if (holder.noRooms && holder.noRooms->activeSelf()) out << "    no rooms\n";
        for (const auto& room : holder.roomButtonsPool) {
            // The pool keeps rows that are not in use; those are switched off and may hold old
            // text.
            if (!room || !room->gameObject().activeSelf()) continue;
            out << "    " << Shown(room->roomNameTxt) << " " << Shown(room->playerCountTxt) << " ["
                << Shown(room->joinBtnTxt) << "]";
            if (const std::string nick = Shown(room->roomNicknameTxt); !nick.empty()) out << " " << nick;
            out << "\n";
        }
        if (holder.lobbiesFullTxt && holder.lobbiesFullTxt->gameObject().activeInHierarchy())
            out << "    " << Shown(holder.lobbiesFullTxt) << "\n";
    }
    // Looked up below this panel rather than by name in the whole world, so another panel's Close
    // button is not hit.
    if (engine::Transform* close = panel.transform().Find("Close")) {
        engine::EventSystem::Current().Click(close->gameObject(), {960, 540});
    }
    if (!StepUntil(5, [&browser] {
            ServerFinderPanel* p = browser();
            return p && !p->gameObject().activeSelf();
        })) {
        out << "room browser: it did not close\n";
        return false;
    }
    out << "closed the room browser\n";
    return true;
}

bool BotMatch::QuickPlay(std::ostream& out) {
    engine::World& w = player.world();
    // Marked before Play is pressed: the first PrintFeed then leaves out the menu's older lines
    // but keeps those that joining adds.
    feedFrom = ChatManager::Instance()->lines.size();
    if (!Bot::Tap(w, "PlayButton")) {
        out << "the menu shows no Play button\n";
        return false;
    }
    out << "pressed Play\n";
    // Both are needed: the room can be joined before the map's scene, which brings MapInfo, is
    // there.
    if (!StepUntil(20, [] { return MapInfo::instance() && RealtimeClient::Current().InRoom(); })) {
        out << "quick play: no match joined\n";
        return false;
    }
    // Kept so that NextMap can tell whether the vote led to the same room.
    roomName = RealtimeClient::Of(w).CurrentRoom()->Name();
    out << "joined room " << roomName << " (" << ModeName() << ")\n" << SceneLine(w) << "\n";
    return true;
}

bool BotMatch::AllBotsPlaying() {
    // Leaves a bot's world current, so it is meant to be called from a StepUntil condition, which
    // switches back. With no bots it is true at once.
    for (Seat& seat : seats) {
        seat.client->world().MakeCurrent();
        if (!InMatch()) return false;
    }
    return true;
}

bool BotMatch::BotsJoin(std::ostream& out) {
    // All bots press Play before any world is stepped. One that cannot is only reported, and the
    // match goes on without it.
    for (Seat& seat : seats) {
        engine::World& w = seat.client->world();
        w.MakeCurrent();
        NetworkManager* network = NetworkManager::instance();
        // The mode the bot chose in the menu earlier; then it taps Play like the player did.
        if (!network || !NetworkManager::IsConnected() || !network->SetCurrentGameMode(settings.mode) ||
            !Bot::Tap(w, "PlayButton"))
            out << w.name() << ": quick play not sent\n";
    }
    player.world().MakeCurrent();
    if (!StepUntil(20, [this] { return AllBotsPlaying(); })) out << "not every bot reached the match\n";
    const services::realtime::Room* room = RealtimeClient::Of(player.world()).CurrentRoom();
    // Only a missing room for the player stops the run; too few bots do not.
    if (!room) return false;
    out << "in the room: " << room->PlayerCount() << "/" << room->MaxPlayers() << " players\n";
    return true;
}

bool BotMatch::PlayToTheEnd(int match, std::ostream& out) {
    engine::World& w = player.world();
    // Noted before the match can pay anything out, since ShowResults prints the change against
    // these two values.
    ratingBefore = PlayerDataStore::GetInt("elo", GameEndedPanel::DEFAULT_ELO);
    zpBefore = PlayerDataStore::GetInt("coins", 0);
    // A match that ends before the player spawns also ends the wait, and is then treated as over.
    if (!StepUntil(30, [] { return Spawned() || (MapInfo::instance() && MapInfo::instance()->matchEnded); })) {
        out << "match " << match << ": never spawned\n";
        return false;
    }
    engine::GameObject* mine = nullptr;
    if (NetworkManager::TryGetMyPlayer(mine))
        out << "spawned at " << engine::Format("({0:F2}, {1:F2}, {2:F2})", {mine->transform().position().x,
                                                                           mine->transform().position().y,
                                                                           mine->transform().position().z})
            << "\n";
    if (std::optional<services::realtime::Team> team = RealtimeClient::Of(w).Teams().LocalTeam())
        out << "you are in team \"" << team->name << "\""
            << (fingers->LastTeamButton().empty() ? " (picked by the panel's countdown)" : "") << "\n";
    out << "match " << match << " running\n";
    const services::realtime::Room* room = RealtimeClient::Of(w).CurrentRoom();
    // Without a room, or a time set in it, 600 s is assumed.
    const int length = room ? RoomProperties::GetInt(room->CustomProperties(), NetworkManager::MATCH_TIME_KEY).value_or(600)
                            : 600;
    float played = 0;
    RoundWatch watch;
    const bool rounds = SearchAndDestroyManager::Instance() != nullptr;
    // StepUntil calls this every frame, which is how the watch gets to see each state of a round.
    auto ended = [&] {
        if (rounds) watch.Look(out, *fingers);
        return MapInfo::instance() && MapInfo::instance()->matchEnded;
    };
    const bool clockEnds = ClockEndsTheMatch();
    // A guard against a match that never ends: a length of 600 s gives 720, and as it is tested
    // once a minute the run gives up at 780.
    const float longest = rounds ? kLongestRoundsMatch : static_cast<float>(length) + 120;
    leftUnended = false;
    while (true) {
        // A match with no end of its own is played for its length, then left.
        const float stretch = clockEnds ? kProgressEvery : std::min(kProgressEvery, static_cast<float>(length) - played);
        // Without a clock, a length of 150 s is played in stretches of 60, 60 and 30, so the match
        // is left on time and not at the next full minute.
        if (StepUntil(stretch, ended)) break;
        played += stretch;
        MapInfo* map = MapInfo::instance();
        // Checked after each stretch, as a lost room would otherwise only look like a match that
        // never ends.
        if (!map || !RealtimeClient::Of(w).InRoom()) {
            out << "match " << match << ": left the room before the end\n";
            return false;
        }
        if (!clockEnds && played >= static_cast<float>(length)) return LeaveUnended(match, length, out);
        LeaderboardManager* board = LeaderboardManager::Instance();
        // Bomb-defuse matches print a line per round instead.
        if (!rounds)
            out << "  progress: clock " << Shown(map->timerTxt) << ", your kills " << (board ? Shown(board->killsTxt) : "")
                << ", deaths " << (board ? Shown(board->deathsTxt) : "") << std::endl;
        if (played > longest) {
            out << "match " << match << ": the clock never ran out\n";
            return false;
        }
    }
    if (rounds) watch.Look(out, *fingers);
    out << "match " << match << " over\n";
    return true;
}

void BotMatch::PrintFeed(std::ostream& out) {
    const auto& lines = ChatManager::Instance()->lines;
    out << "chat and kill feed:\n";
    // At most the last twelve new lines: with 30 lines and 5 already seen it starts at index 18
    // and reports 13 earlier ones. The size is compared first because the subtraction is unsigned
    // and would wrap on a short feed.
    const std::size_t from = std::max(feedFrom, lines.size() > kFeedLines ? lines.size() - kFeedLines : 0);
    if (from > feedFrom) out << "  (" << from - feedFrom << " earlier lines)\n";
    if (from >= lines.size()) out << "  (no lines)\n";
    const auto& entries = ChatManager::Instance()->entries;
    for (std::size_t i = from; i < lines.size(); ++i) {
        out << "  " << lines[i];
        // A kill line shows the icon of what killed, as the feed draws it.
        const int icon = i < entries.size() ? entries[i].weaponIndex : -1;
        if (const WeaponRecord* weapon = lines[i].find("</color> killed <color=") != std::string::npos
                                             ? Shooter::WeaponAt(icon)
                                             : nullptr)
            out << "  [" << weapon->name << "]";
        out << "\n";
    }
    // The next match's feed starts after everything handled here.
    feedFrom = lines.size();
}

bool BotMatch::ShowResults(std::ostream& out) {
    // The results fade in two seconds after the end.
    if (!StepUntil(10, [] {
            GameEndedPanel* panel = GameEndedPanel::Instance();
            return panel && panel->canvasGroup && panel->canvasGroup->alpha > 0.9f;
        })) {
        out << "no results shown\n";
        return false;
    }
    PrintFeed(out);
    GameEndedPanel& panel = *GameEndedPanel::Instance();
    out << "results: " << Shown(panel.matchInfoTxt) << "\n";
    const GameModePtr& mode = NetworkManager::currentGameMode();
    out << "final standings:\n";
    if (mode && mode->IsTeamMode() && panel.teamsLeaderboard) {
        ExpandedGameplayLeaderboard& board = *panel.teamsLeaderboard;
        // The first list holds team code 1 ("ct", the second header), the other list "t" (the first header).
        for (std::size_t t = 0; t < 2; ++t) {
            out << " team " << Shown(board.teamNameTxts[t]) << ": " << Shown(board.teamTxts[t]) << "\n";
            PrintRows(t == 0 ? board.secondarySlots : board.slots, out);
        }
    } else if (panel.regularLeaderboard) {
        PrintRows(panel.regularLeaderboard->slots, out);
    }
    // Hidden headlines read as empty, so only those on the screen are printed.
    for (const auto& headline : panel.victoryTopTxts)
        if (!Shown(headline).empty()) out << "result: " << Shown(headline) << "\n";
    // A rise from 1200 to 1215 prints "+15". A loss needs no sign added, as the number brings its
    // own minus.
    const int rating = PlayerDataStore::GetInt("elo", GameEndedPanel::DEFAULT_ELO);
    const int zp = PlayerDataStore::GetInt("coins", 0);
    out << "rating " << ratingBefore << " -> " << rating << " ("
        << (rating == ratingBefore ? std::string("unchanged")
                                 : (rating > ratingBefore ? "+" : "") + std::to_string(rating - ratingBefore))
        << "), ZP " << zpBefore << " -> " << zp << ", games played " << PlayerDataStore::GetInt("gamesPlayed", 0)
        << "\n";
    out << Level() << "\n";
    return true;
}

bool BotMatch::NextMap(std::ostream& out) {
    engine::World& w = player.world();
    // A Ref and not a plain pointer: it becomes empty when the panel is destroyed with its scene,
    // and the wait for the next map relies on that.
    engine::Ref<GameEndedPanel> panel = GameEndedPanel::Instance();
    if (!StepUntil(10, [&] { return panel && panel->voted; })) {
        out << "no vote was cast\n";
        return false;
    }
    out << "you voted for " << Plain(fingers->LastVote()) << "\n";
    // The options as they stood when the countdown ran out: the new match then offers new ones.
    std::vector<std::string> tally;
    if (!StepUntil(20, [&] {
            if (!panel) return false;
            if (panel->findingNewPanel && panel->findingNewPanel->activeInHierarchy()) return true;
            // Rebuilt every frame until the search for the new match shows. That test comes first,
            // so the last full set of options is what remains.
            tally.clear();
            for (std::size_t i = 0; i < GameEndedPanel::OPTIONS; ++i)
                if (!Shown(panel->mapVoteTxts[i]).empty()) tally.push_back(Shown(panel->mapVoteTxts[i]));
            return false;
        })) {
        out << "the vote never closed\n";
        return false;
    }
    out << "the vote:\n";
    for (const std::string& option : tally) out << "  " << option << "\n";
    out << Shown(panel->nextMapTxt) << ", " << Shown(panel->nextModeTxt) << "\n";
    // The results go with the old map's scene.
    if (!StepUntil(30, [&] { return !panel && InMatch(); })) {
        out << "the next map never loaded\n";
        return false;
    }
    const std::string room = RealtimeClient::Of(w).CurrentRoom()->Name();
    out << "next match: " << SceneLine(w) << " (" << ModeName() << ") in "
        << (room == roomName ? "the same room " : "another room ") << room << "\n";
    return true;
}

bool BotMatch::Leave(std::ostream& out) {
    // The button belongs to the results, so this has to follow ShowResults while they are still
    // open.
    if (!Bot::Tap(player.world(), "BackToLobbyButton")) {
        out << "the results show no way back to the menu\n";
        return false;
    }
    return BackInTheMenu(out);
}

bool BotMatch::LeaveUnended(int match, int seconds, std::ostream& out) {
    engine::World& w = player.world();
    // Tells Run that PlayToTheEnd succeeded without results to show.
    leftUnended = true;
    // The pause button opens the menu a frame later; its Leave button goes.
    const bool left = StepUntil(10, [&] {
        // Leave is tried first on each frame, and Pause only while there is no Leave button. The
        // player's own fingers would tap Resume on an open pause menu, but not within its first
        // 0.6 s, so this tap comes before theirs.
        if (Bot::Tap(w, "LeaveButton")) return true;
        Bot::Tap(w, "Pause");
        return false;
    });
    if (!left) {
        out << "match " << match << ": no clock in this mode, and the pause menu never offered to leave\n";
        return false;
    }
    out << "match " << match << ": no clock in this mode; left after " << seconds << " s\n";
    return true;
}

bool BotMatch::BackInTheMenu(std::ostream& out) {
    engine::World& w = player.world();
    // The scene, the room and the button are all waited for, since leaving the room and loading
    // the menu need not finish on the same frame.
    if (!StepUntil(10, [&] { return w.scenes().GetActiveScene().buildIndex == NetworkManager::LOBBY_BUILD_INDEX &&
                                    !RealtimeClient::Of(w).InRoom() && w.Find("PlayButton"); })) {
        out << "never got back to the menu\n";
        return false;
    }
    const auto& scene = w.scenes().GetActiveScene();
    out << "back in the menu: scene " << scene.buildIndex << " \"" << scene.name << "\"\n";
    PrintStoredProgress(out);
    return true;
}

void BotMatch::PrintStoredProgress(std::ostream& out, const std::string& label) {
    // Writes still waiting for their delay go now; their answers take a few frames.
    PlayerDataStore::FlushPendingWrites();
    // The condition is never true, so the full second is played for the answers to arrive.
    StepUntil(1, [] { return false; });
    PlayerDataStore::SaveLocalValues();
    // Read last, after the flush, the wait and the local save, so that it can tell of a failure in
    // any of them.
    const std::string error = PlayerDataStore::SaveError();
    if (error.empty()) {
        out << label << Progress() << "\n";
        return;
    }
    out << "progress could not be saved: " << error << "\n";
    out << "unsaved progress: " << Progress() << "\n";
}

} // namespace zarn
