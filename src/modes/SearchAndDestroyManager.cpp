/*
 * Runs the rounds of the bomb-defuse mode as a state machine whose state lives in the room's
 * properties. The master client's timers, the outcome of the planted bomb and the restart after a
 * round end write a new state through SetGameState. Clients apply it when the property update
 * arrives: OnStateChanged checks the parameters and calls the matching Enter method, which resets
 * the scene, pays money and drives the HUD. roundStartTime, copied from the room, times the
 * phases, and matchOver blocks further rounds once a side has enough points.
 */
#include "modes/SearchAndDestroyManager.h"

#include "catalogue/RoomProperties.h"
#include "combat/Shooter.h"
#include "engine/Format.h"
#include "engine/TemplateRegistry.h"
#include "modes/HardpointManager.h"
#include "modes/VozadaruziBackInCanvas.h"
#include "player/DeadCamera.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/SpectateCamera.h"
#include "player/VozadaruziDeadCamera.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/PointerLock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarn {

namespace {

using services::realtime::Hashtable;
using services::realtime::Player;
using services::realtime::RealtimeClient;
using services::realtime::Value;
using State = SearchAndDestroyManager::GameState;

constexpr const char* kRoundEndedReason = "Round ended. (currentGameState is RoundEnd). verified by user: ";
constexpr float kHeartbeatEvery = 1.0f;
constexpr float kRoundStartTimeRetryEvery = 4.0f;
constexpr float kAliveIconsAfterJoin = 0.5f;
constexpr float kAliveIconsAgain = 6.0f;
// Stands in when the room has no usable value. It is long on purpose of effect: 0 would make
// MasterTimers start the first round at once.
constexpr float kStartAfterTimeAbsent = 1000.0f;
// Bounds on what other players write: a round number, a team score, a grant, a clock.
constexpr int kMaxRound = 10000;
constexpr int kMaxTeamScore = 1000;
// Seconds a round start may lie ahead of this client's clock. At clock 500 a start of 550 is
// accepted and 570 is refused.
constexpr double kClockSlack = 60.0;
constexpr float kLongestStartAfterTime = 24 * 3600.0f;
const engine::Color kBannerGrey{0.5f, 0.5f, 0.5f, 1};

bool Leaving() { return RealtimeClient::Current().State() == services::realtime::ClientState::Leaving; }

services::realtime::Room* CurrentRoomOf() { return RealtimeClient::Current().CurrentRoom(); }

// A team score as the room holds it; a missing, mistyped or impossible one counts 0.
int TeamScore(const char* key) {
    services::realtime::Room* room = CurrentRoomOf();
    if (!room) return 0;
    const int score = RoomProperties::GetInt(room->CustomProperties(), key).value_or(0);
    if (score < 0 || score > kMaxTeamScore) {
        // Counting a refused score as 0 keeps a bad value from ending the match in EnterBuyPhase.
        DebugNew::LogError(engine::Format("refused team score {0}={1}", {std::string(key), score}));
        return 0;
    }
    return score;
}

// -1 when nobody is meant; an actor number naming nobody in the room reads as -1 too.
int CheckedActor(int actor, const char* what) {
    if (actor == -1) return -1;
    services::realtime::Room* room = CurrentRoomOf();
    if (room && room->GetPlayer(actor)) return actor;
    DebugNew::LogError(engine::Format("refused {0}: actor {1} is not in the room", {std::string(what), actor}));
    return -1;
}

// Used on a plant position from the room, since NaN or infinity would otherwise become the bomb's
// position.
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::optional<services::realtime::Team> LocalTeam() { return RealtimeClient::Current().Teams().LocalTeam(); }

std::string Lower(std::string s) {
    // The detour through unsigned char is needed because tolower is undefined for negative char
    // values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A manager outside a bomb-defuse match (a scene object left in another mode) only keeps the state others set.
bool InBombMatch() {
    const GameModePtr mode = NetworkManager::instance() ? NetworkManager::currentGameMode() : nullptr;
    // Either sign is enough: the mode's id, or the map flag when no NetworkManager or mode exists
    // yet.
    return (mode && mode->id == GameMode::BOMB_DEFUSE_ID) || MapInfo::isVozaDaruzi();
}

} // namespace

engine::GameObject* SearchAndDestroyManager::MyPlayerObject() {
    // Stays null while the player has no object, for instance between death and respawn, so
    // callers test the result.
    engine::GameObject* me = nullptr;
    NetworkManager::TryGetMyPlayer(me);
    return me;
}

Shooter* SearchAndDestroyManager::MyShooter() {
    engine::GameObject* me = MyPlayerObject();
    return me ? me->GetComponentInChildren<Shooter>(true) : nullptr;
}

// ---- Money ----

void SearchAndDestroyManager::SetMoney(int value) {
    // Money is kept per world and not in the manager, so it can be set without one; only the text
    // refresh needs an instance. Whatever exceeds MAX_MONEY is lost.
    engine::World::CurrentStatics<Statics>().money = std::clamp(value, 0, MAX_MONEY);
    if (SearchAndDestroyManager* manager = Instance()) manager->RefreshMoneyText();
}

bool SearchAndDestroyManager::TrySpend(int price) {
    // A negative price would add money when subtracted, so it is refused like one that is too
    // high.
    if (price < 0 || price > Money()) return false;
    // With no player object the purchase would go nowhere.
    if (!MyShooter()) return false;
    SetMoney(Money() - price);
    return true;
}

void SearchAndDestroyManager::PayRoundReward(const std::string& winner) {
    std::optional<services::realtime::Team> mine = LocalTeam();
    // With four different amounts, losses in a row pay LOSE_MONEY, LOSE_MONEY_SECOND,
    // LOSE_MONEY_THIRD and then LOSE_MONEY again, because the fourth finds neither pattern in the
    // last two payments. A win breaks the row. A client without a team is paid as a loser.
    int amount = LOSE_MONEY;
    if (mine && mine->name == winner) amount = WIN_MONEY;
    else if (lastLastRoundMoney == LOSE_MONEY && lastRoundMoney == LOSE_MONEY_SECOND) amount = LOSE_MONEY_THIRD;
    else if (lastRoundMoney == LOSE_MONEY) amount = LOSE_MONEY_SECOND;
    SetMoney(Money() + amount);
    // The older entry must be saved before the newer one is overwritten. The nominal amount is
    // stored, so a player already at MAX_MONEY still moves along the row of losses.
    lastLastRoundMoney = lastRoundMoney;
    lastRoundMoney = amount;
}

// ---- Room keys ----

bool SearchAndDestroyManager::SetGameState(const std::string& reasonForSet, GameState newState,
                                           const services::realtime::Value::Array* extraParams) {
    auto& client = RealtimeClient::Current();
    services::realtime::Room* room = client.CurrentRoom();
    if (!room) return false;
    // State, reason and parameters travel in one update, because OnRoomPropertiesUpdate looks for
    // all three in the same set of changes. currentGameState is not touched here; it follows when
    // the update arrives.
    Hashtable changed{{RoomProperties::GAME_STATE_KEY, static_cast<int>(newState)},
                      {RoomProperties::GAME_STATE_CHANGE_REASON_KEY, reasonForSet}};
    if (extraParams) changed.Set(RoomProperties::EXTRA_PARAMS_KEY, *extraParams);
    // Only the buy phase stamps the clock. The later phases are measured from this same moment, so
    // the whole round has one time base.
    if (newState == GameState::BuyPhase) changed.Set(RoomProperties::ROUND_START_TIME_KEY, client.Time());
    return room->SetCustomProperties(changed);
}

int SearchAndDestroyManager::CurrentRound() {
    services::realtime::Room* room = CurrentRoomOf();
    // No room gives -1, while a missing or refused number gives 0; EnterBuyPhase treats both as no
    // round played yet.
    if (!room) return -1;
    const int round = RoomProperties::GetInt(room->CustomProperties(), RoomProperties::CURRENT_ROUND_KEY).value_or(0);
    if (round < 0 || round > kMaxRound) {
        DebugNew::LogError(engine::Format("refused CurrentRound {0}", {round}));
        return 0;
    }
    return round;
}

double SearchAndDestroyManager::currentRoundTime() const { return RealtimeClient::Current().Time() - roundStartTime; }

float SearchAndDestroyManager::START_AFTER_TIME() {
    services::realtime::Room* room = CurrentRoomOf();
    if (!room) return kStartAfterTimeAbsent;
    std::optional<float> after = RoomProperties::GetFloat(room->CustomProperties(), RoomProperties::START_AFTER_TIME_KEY);
    if (!after) return kStartAfterTimeAbsent;
    // The finite test is not redundant: NaN fails both comparisons and would slip through them.
    if (!std::isfinite(*after) || *after < 0 || *after > kLongestStartAfterTime) {
        DebugNew::LogError(engine::Format("refused StartAfterTime {0}", {*after}));
        return kStartAfterTimeAbsent;
    }
    return *after;
}

void SearchAndDestroyManager::SET_START_AFTER_TIME(float seconds) {
    services::realtime::Room* room = CurrentRoomOf();
    if (!room) {
        engine::Debug::LogError("current room is null!! can't set START_AFTER_TIME");
        return;
    }
    room->SetCustomProperties({{RoomProperties::START_AFTER_TIME_KEY, seconds}});
}

void SearchAndDestroyManager::CopyRoundStartTime() {
    services::realtime::Room* room = CurrentRoomOf();
    if (!room) return;
    std::optional<double> start = RoomProperties::GetDouble(room->CustomProperties(), RoomProperties::ROUND_START_TIME_KEY);
    if (!start) return;
    const double now = RealtimeClient::Current().Time();
    // A refused value leaves the previous roundStartTime in place, so the phase timers go on with
    // the last good one.
    if (!std::isfinite(*start) || *start > now + kClockSlack || *start < 0) {
        DebugNew::LogError(engine::Format("refused RoundStartTime {0}", {*start}));
        return;
    }
    roundStartTime = *start;
}

// ---- Lifecycle ----

void SearchAndDestroyManager::Start() {
    // Decided once, before the callbacks are registered. When false, Update does nothing and bomb
    // results are only noted locally.
    runsRounds = InBombMatch();
    if (!runsRounds) return;
    RealtimeClient& client = RealtimeClient::Of(world());
    client.AddCallbackTarget(*this);
    // 0 means that no start time has been copied yet; once one is there the repeated call has no
    // effect.
    InvokeRepeating("RetryRoundStartTime", kRoundStartTimeRetryEvery, kRoundStartTimeRetryEvery, [this] {
        if (roundStartTime == 0) CopyRoundStartTime();
    });
    // The balance outlives the scene, so a new match has to clear it.
    SetMoney(0);
    if (client.IsMasterClient()) {
        SET_START_AFTER_TIME(MASTER_START_AFTER_TIME);
        SetGameState("MasterClient, start()", GameState::WaitingForPlayers);
        // Started after the first state is written, and only on the client that is master at this
        // point.
        StartCoroutine(Heartbeat());
    }
    Invoke("AliveIconsSoon", kAliveIconsAfterJoin, [this] {
        // -1 is passed where no head count is at hand, as EnterBuyPhase does when a team's members
        // can't be read.
        UpdateAlivePlayerImages(-1, -1);
        CopyRoundStartTime();
    });
    Invoke("AliveIconsLater", kAliveIconsAgain, [this] { UpdateAlivePlayerImages(-1, -1); });
    if (services::realtime::Room* room = client.CurrentRoom()) {
        const Hashtable& properties = room->CustomProperties();
        // A state set before this client arrived may bring no update, so it is read from the room.
        // The master skips this because it has just written WaitingForPlayers itself. The last
        // argument marks a late join, which changes how EnterBuyPhase counts the round.
        if (const Value* state = properties.Find(RoomProperties::GAME_STATE_KEY); state && !client.IsMasterClient())
            OnStateChanged(state->AsInt(-1), "Start() called", properties.Find(RoomProperties::EXTRA_PARAMS_KEY), true);
    }
    CopyRoundStartTime();
}

engine::Routine SearchAndDestroyManager::Heartbeat() {
    while (true) {
        RealtimeClient& client = RealtimeClient::Of(world());
        // The loop ends when another client is master. While leaving the room it only skips the
        // write and keeps running.
        if (!client.IsMasterClient()) co_return;
        if (Player* me = client.LocalPlayer(); me && !Leaving())
            me->SetCustomProperties({{RoomProperties::LAST_ALIVE_KEY, client.Time()}});
        co_await engine::WaitForSeconds{kHeartbeatEvery};
    }
}

void SearchAndDestroyManager::Update() {
    // A manager outside a bomb-defuse match (as tests place one) runs no rounds and no HUD.
    if (!runsRounds) return;
    // Once planted, the bomb is carried by nobody; repeating this each frame also clears a holder
    // set in the meantime.
    if (currentGameState == GameState::BombPlanted) currentBombHolder = -1;
    MasterTimers();
    UpdateHud();
}

void SearchAndDestroyManager::MasterTimers() {
    RealtimeClient& client = RealtimeClient::Of(world());
    // One client decides for the room; if all of them did, each timeout would be written once per
    // player.
    if (!client.IsMasterClient() || matchOver) return;
    const double now = client.Time();
    if (currentGameState == GameState::WaitingForPlayers) {
        MapInfo* match = MapInfo::instance();
        // Without a MapInfo the wait counts as 0, which can't exceed a start time of 0 or more, so
        // the timer starts nothing.
        const double waited = now - (match ? match->matchStartServerTime : now);
        const float startAfter = START_AFTER_TIME();
        if (waited > startAfter) {
            StartRound(engine::Format("Timer surpassed {0}", {startAfter}), START_MONEY);
        } else if (!masterClientHasSentStartMesage && client.CurrentRoom() &&
                   client.CurrentRoom()->PlayerCount() >= MIN_PLAYERS_FOR_START) {
            // The limit is measured from the match start, so the time already waited is added.
            // After 40 seconds of waiting the limit becomes 40 plus the countdown, and the round
            // starts one countdown from now.
            SET_START_AFTER_TIME(static_cast<float>(waited) + START_COUNTDOWN_AFTER_SECOND_PLAYER);
            // Without this flag the limit would be pushed ahead every frame and never be reached.
            masterClientHasSentStartMesage = true;
        }
        return;
    }
    const double roundTime = now - roundStartTime;
    if (currentGameState == GameState::BuyPhase && roundTime >= BUY_PHASE_TIME) {
        SetGameState(engine::Format("currentRoundTime >= buyPhaseDuration ({0} >= {1})", {roundTime, BUY_PHASE_TIME}),
                     GameState::ActionPhase);
    } else if (currentGameState == GameState::ActionPhase && roundTime >= ROUND_DURATION) {
        // Running out of time is a win for the defenders. ROUND_DURATION counts from the start of
        // the buy phase, so it includes BUY_PHASE_TIME. A planted bomb changes the state, and this
        // timer no longer applies.
        Value::Array winner{std::string(TeamMember::TEAM_CT)};
        SetGameState(engine::Format("Round ended by timer (currentRoundTime >= roundDuration) ({0:F1} >= {1:F1})",
                                    {roundTime, ROUND_DURATION}),
                     GameState::RoundEnd, &winner);
    }
}

// ---- Rounds ----

void SearchAndDestroyManager::StartRound(const std::string& reasonText, int giveExtraMoneyToAll) {
    if (matchOver) return;
    // The bomb always goes to the attackers: the sides never swap, so only "t" can win by it.
    std::vector<Player*> members;
    // -1 means no carrier and stays when the attackers have no members; the round starts all the
    // same.
    int holder = -1;
    RealtimeClient& client = RealtimeClient::Of(world());
    if (client.Teams().TryGetTeamByName(TeamMember::TEAM_T)) {
        if (client.Teams().TryGetTeamMembers(TeamMember::TEAM_T, members) && !members.empty())
            holder = members[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(members.size())))]
                         ->ActorNumber();
        else engine::Debug::LogWarning("Warning: no terrorists. You are likely alone in this match");
    }
    // EnterBuyPhase reads these by position: first the carrier's actor number, then the money
    // grant.
    Value::Array params{holder, giveExtraMoneyToAll};
    SetGameState(reasonText, GameState::BuyPhase, &params);
}

void SearchAndDestroyManager::StartRoundReasonRoundEnded() {
    if (matchOver) return;
    services::realtime::Room* room = RealtimeClient::Of(world()).CurrentRoom();
    std::optional<int> state =
        room ? RoomProperties::GetInt(room->CustomProperties(), RoomProperties::GAME_STATE_KEY) : std::nullopt;
    if (!state || *state < 0 || *state > static_cast<int>(GameState::GameOver))
        engine::Debug::LogError("the room holds no GameState; the round restart goes by this client's state");
    else currentGameState = static_cast<GameState>(*state);
    // EnterRoundEnd schedules this call on each client. The room's state was read again above, so
    // a client that finds the buy phase already written by another does not start a second round.
    if (currentGameState == GameState::RoundEnd) {
        StartRound(kRoundEndedReason + RealtimeClient::Of(world()).NickName(), 0);
    }
}

// ---- Applying the room's state ----

void SearchAndDestroyManager::OnJoinedRoom() {
    services::realtime::Room* room = RealtimeClient::Of(world()).CurrentRoom();
    // Joining is handled as if every property had just changed.
    if (room) OnRoomPropertiesUpdate(room->CustomProperties());
}

void SearchAndDestroyManager::OnRoomPropertiesUpdate(const Hashtable& changed) {
    if (const Value* state = changed.Find(RoomProperties::GAME_STATE_KEY)) {
        std::string reason = "UNKNOWN";
        if (const Value* text = changed.Find(RoomProperties::GAME_STATE_CHANGE_REASON_KEY); text && text->Is<std::string>())
            reason = text->AsString();
        // A state that is not an integer becomes -1, which OnStateChanged refuses with the reason
        // in its log line.
        OnStateChanged(state->Is<int>() ? state->AsInt() : -1, reason, changed.Find(RoomProperties::EXTRA_PARAMS_KEY));
    }
    // Outside the test above, so a start time that arrives without a state change is taken over
    // too.
    CopyRoundStartTime();
}

void SearchAndDestroyManager::OnStateChanged(int state, const std::string& reason, const Value* extraParams,
                                             bool lateJoin) {
    // Checked before the cast, so the switch below handles only declared states.
    if (state < 0 || state > static_cast<int>(GameState::GameOver)) {
        DebugNew::LogError(engine::Format("refused GameState {0} ({1})", {state, reason}));
        return;
    }
    // Once the match is over no round starts again, whoever writes one.
    if (matchOver) return;
    // Missing parameters are treated as an empty array, which lets the code below ask for a size
    // and not for null. It is static so that the pointer stays valid.
    static const Value::Array kNone;
    const Value::Array* params = &kNone;
    if (extraParams) {
        if (!extraParams->Is<Value::Array>()) {
            DebugNew::LogError("refused ExtraParams: not an array (" + reason + ")");
            return;
        }
        params = extraParams->If<Value::Array>();
    }
    const GameState next = static_cast<GameState>(state);
    // Parameters of the wrong shape refuse the whole change.
    if (next == GameState::BombPlanted &&
        (params->size() < 2 || !(*params)[0].Is<engine::Vector3>() || !Finite(*(*params)[0].If<engine::Vector3>()) ||
         !(*params)[1].Is<double>() || !std::isfinite(*(*params)[1].If<double>()))) {
        DebugNew::LogError("refused BombPlanted: no plant position and time (" + reason + ")");
        return;
    }
    // A round end without parameters is accepted; EnterRoundEnd then takes the attackers as
    // winners.
    if (next == GameState::RoundEnd && !params->empty()) {
        const std::string* winner = (*params)[0].If<std::string>();
        if (!winner || (*winner != TeamMember::TEAM_T && *winner != TeamMember::TEAM_CT)) {
            DebugNew::LogError("refused RoundEnd: no such winning team (" + reason + ")");
            return;
        }
    }
    // The parameters have passed by now, which is why EnterBombPlanted and EnterRoundEnd read them
    // without further tests. A new state that needs parameters should be checked above this line.
    const GameState old = currentGameState;
    currentGameState = next;
    // The Enter methods run on a change and not on a repeat. If RoundEnd arrives twice in a row,
    // the reward is paid and the restart scheduled once.
    if (next == old) return;
    if (next == GameState::BuyPhase) DebugNew::Log(reason);
    // Both locks are released before the switch because EnterBuyPhase sets them again; clearing
    // them afterwards would let players walk and shoot while buying.
    PlayerInput::disableMovement() = false;
    PlayerInput::disableShooting() = false;
    switch (next) {
    case GameState::WaitingForPlayers: EnterWaitingForPlayers(); break;
    case GameState::BuyPhase: EnterBuyPhase(*params, lateJoin); break;
    case GameState::ActionPhase: EnterActionPhase(); break;
    case GameState::BombPlanted: EnterBombPlanted(*params); break;
    case GameState::RoundEnd: EnterRoundEnd(*params); break;
    case GameState::GameOver: break;
    }
}

void SearchAndDestroyManager::EnterWaitingForPlayers() { lastSelectedWeapons.clear(); }

void SearchAndDestroyManager::EnterBuyPhase(const Value::Array& params, bool lateJoin) {
    engine::World& w = world();
    RealtimeClient& client = RealtimeClient::Of(w);
    MapInfo* match = MapInfo::instance();
    if (match && match->settingsPanel && match->settingsPanel->gameObject().activeSelf())
        match->settingsPanel->Close();

    // A late joiner plays the round the room already counts.
    const int counted = std::max(CurrentRound(), 0);
    // With 3 in the room, a client present at the change enters round 4, while a late joiner
    // enters round 3. If the room still holds 0, the late joiner gets round 1.
    const int round = lateJoin ? std::max(counted, 1) : counted + 1;
    std::optional<services::realtime::Team> team = LocalTeam();
    // A client without a team is shown the attackers' side.
    const bool isTerror = !team || Lower(team->name) == TeamMember::TEAM_T;
    const int tScore = TeamScore(MapInfo::TEAM_1_TOTAL_SCORE_KEY);
    const int ctScore = TeamScore(MapInfo::TEAM_2_TOTAL_SCORE_KEY);
    if (round == 14) ShowNotification("Last Round of First Half", kBannerGrey);
    else if (round == 13) ShowNotification("Second Half starts in 2 Rounds.", kBannerGrey);
    // The match is decided here and not at the round end, because the point for the last round is
    // added only after that round has ended. Returning now leaves the new round's setup undone.
    if (tScore > TEAM_WIN_AT_SCORE - 1 || ctScore > TEAM_WIN_AT_SCORE - 1) {
        engine::Debug::Log(engine::Format("game ended: scores are T:{0},CT:{1}", {tScore, ctScore}));
        // The match has one end: no timer, restart or departure starts a round after it.
        matchOver = true;
        currentGameState = GameState::GameOver;
        if (match) match->VozadaruziEndGame();
        return;
    }
    // These values describe one round, so a plant or defuse must not carry over into the next.
    if (Player* me = client.LocalPlayer(); me && !Leaving())
        me->SetCustomProperties({{RoomProperties::DEFUSED_BOMB_KEY, 0},
                                 {RoomProperties::PLANTED_BOMB_KEY, 0},
                                 {RoomProperties::ZARNSTRIKE_DAMAGE_KEY, 0},
                                 {RoomProperties::ZARNSTRIKE_KILLS_KEY, 0}});
    // The tracked bomb goes first and the reference is cleared, so EnterRoundEnd can't mark an old
    // bomb; the sweep further down removes bombs that were not tracked.
    if (currentWorldBomb) w.Destroy(currentWorldBomb->gameObject());
    currentWorldBomb = nullptr;
    SetSaturation(true, 0);
    // Players stay frozen until EnterActionPhase releases them.
    PlayerInput::disableMovement() = true;
    PlayerInput::disableShooting() = true;

    for (SpectateCamera* camera : w.FindObjectsOfType<SpectateCamera>(true))
        if (auto* view = camera->GetComponent<services::realtime::NetworkView>(); view && view->IsMine())
            client.Destroy(*view);
    for (auto* camera : w.FindObjectsOfType<DeadCamera>(true)) w.Destroy(camera->gameObject());
    for (auto* camera : w.FindObjectsOfType<VozadaruziDeadCamera>(true)) w.Destroy(camera->gameObject());
    for (auto* screen : w.FindObjectsOfType<VozadaruziBackInCanvas>(true)) w.Destroy(screen->gameObject());
    // The lowest float stands for "no bomb planted this round" and lies before any real plant
    // time.
    lastBombPlantTime = std::numeric_limits<float>::lowest();
    for (auto* bomb : w.FindObjectsOfType<WorldBomb>(true)) w.Destroy(bomb->gameObject());

    // A late joiner uses the room's number unchanged, so writing it back is left to the clients
    // that advanced it.
    if (!lateJoin)
        if (services::realtime::Room* room = client.CurrentRoom())
            room->SetCustomProperties({{RoomProperties::CURRENT_ROUND_KEY, round}});
    if (buyPhaseWindow) buyPhaseWindow->Init(round, isTerror);

    // Without parameters actor 1 is taken, and a value of the wrong type gives -1. CheckedActor
    // then turns an actor who is not in the room into -1, so nobody carries the bomb.
    int holder = 1;
    if (!params.empty()) holder = params[0].Is<int>() ? params[0].AsInt() : -1;
    holder = CheckedActor(holder, "bomb holder");
    currentBombHolder = holder;
    Player* me = client.LocalPlayer();
    const int myActor = me ? me->ActorNumber() : -1;
    if (Shooter* shooter = MyShooter()) {
        // The first round has no earlier choice of weapons worth keeping.
        if (round > 1) {
            const auto& kept = Shooter::selectedWeaponIndexes();
            lastSelectedWeapons.assign(kept.begin(), kept.end());
        }
        // The test for -1 matters: without a local player myActor is -1 as well, and the two would
        // match.
        shooter->SetBomb(holder != -1 && holder == myActor, false);
    }
    TeleportMyPlayerToSpawnPoint(holder, TeamMember::kNoTeam, false);

    int extra = LOSE_MONEY;
    if (params.size() >= 2) {
        // A wrong type becomes -1 so that it fails the range test and pays nothing. StartRound's
        // grant has to stay within LOSE_MONEY for the same reason, or it is refused. Without a
        // second parameter LOSE_MONEY is paid.
        extra = params[1].Is<int>() ? params[1].AsInt() : -1;
        if (extra < 0 || extra > LOSE_MONEY) {
            DebugNew::LogError(engine::Format("refused round grant {0}", {extra}));
            extra = 0;
        }
    }
    SetMoney(Money() + extra);

    HideDefuseBar();
    if (team) {
        OpenBuyMenu();
        PointerLock::SoftShowCurosr(true);
    }
    std::vector<Player*> ts, cts;
    // Both member lists are needed; if either can't be read, both counts are passed as -1.
    const bool both = client.Teams().TryGetTeamMembers(TeamMember::TEAM_T, ts) &&
                      client.Teams().TryGetTeamMembers(TeamMember::TEAM_CT, cts);
    UpdateAlivePlayerImages(both ? static_cast<int>(ts.size()) : -1, both ? static_cast<int>(cts.size()) : -1);
}

void SearchAndDestroyManager::EnterActionPhase() {
    RealtimeClient& client = RealtimeClient::Of(world());
    services::realtime::Room* room = client.CurrentRoom();
    if (room && !room->CustomProperties().Contains(RoomProperties::ROUND_START_TIME_KEY)) {
        engine::Debug::LogError("RoundStartTime was not set");
        if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
            overlay->ShowErrorNotification("RoundStartTime was not set");
        // The start is dated back by the buy phase, so the round time reads BUY_PHASE_TIME now and
        // the action phase keeps its full length.
        room->SetCustomProperties({{RoomProperties::ROUND_START_TIME_KEY, client.Time() - BUY_PHASE_TIME}});
    }
    HideDefuseBar();
    // Once as the round goes live, not each frame: a fire entered from now on must burn.
    if (engine::GameObject* me = MyPlayerObject())
        if (auto* movement = me->GetComponentInChildren<PlayerController>(true)) movement->ForceQuitMolotov();
    SetSaturation(false, 2.5f);
    // Read once before StaticOnEscape, so the lines below go by the cursor as the phase found it.
    const bool locked = PointerLock::isCursorLocked();
    if (!locked) PointerLock::StaticOnEscape();
    PlayerInput::disableMovement() = !locked;
    PlayerInput::disableShooting() = false;
    for (PlayerInput* input : world().FindObjectsOfType<PlayerInput>()) input->isPaused = !locked;
    // Must follow the loop, which pauses every input while the cursor is free, the player's own
    // included. Movement is then held back by disableMovement alone.
    if (engine::GameObject* me = nullptr; NetworkManager::TryGetMyPlayer(me) && me)
        if (auto* input = me->GetComponent<PlayerInput>()) input->isPaused = false;
    PlayerInput::isChatFocused() = false;
    // Plays in about one round out of ten.
    if (world().random().value() > 0.9f) PlaySound(6, 0);
}

void SearchAndDestroyManager::EnterBombPlanted(const Value::Array& params) {
    std::optional<services::realtime::Team> team = LocalTeam();
    const bool attacker = !team || team->name == TeamMember::TEAM_T;
    // The same news is green for the attackers and red for the defenders; a client without a team
    // sees green.
    ShowNotification(engine::Format("The bomb has been planted\n{0} seconds till detonation.",
                                    {static_cast<int>(WorldBomb::BOMB_ALIVE_TIME)}),
                     attacker ? engine::Color::green() : engine::Color::red());
    PlaySound(2, 0);
    const engine::Vector3 at = *params[0].If<engine::Vector3>();
    const double plantTime = *params[1].If<double>();
    lastBombPlantTime = plantTime;
    engine::TemplateRegistry& templates = engine::TemplateRegistry::Current();
    // Without the template, or without a WorldBomb on it, no bomb appears, but the state and the
    // plant time still count.
    if (templates.Has("WorldBomb"))
        if (engine::GameObject* made = templates.Instantiate("WorldBomb", at, engine::Quaternion::identity()))
            if (auto* bomb = made->GetComponent<WorldBomb>()) {
                currentWorldBomb = bomb;
                // The bomb gets the plant time from the room and not the local time of arrival, so
                // a slow update does not delay its clock.
                bomb->Init(plantTime);
            }
    if (Shooter* shooter = MyShooter()) shooter->SetBomb(false, false);
    currentBombHolder = -1;
}

void SearchAndDestroyManager::EnterRoundEnd(const Value::Array& params) {
    // Set whoever won, not only after a defuse.
    if (currentWorldBomb) currentWorldBomb->isDefused = true;
    lastRoundEndTime = world().time().time;
    // A player who has no Shooter when the round ends loses the remembered weapons.
    if (!MyShooter()) lastSelectedWeapons.clear();
    HideDefuseBar();
    const std::string winner = params.empty() ? std::string(TeamMember::TEAM_T) : params[0].AsString();
    lastWinningTeam = winner;
    PlaySound(winner == TeamMember::TEAM_T ? 0 : 1, 0);
    if (roundEndNotification) roundEndNotification->Init(winner);
    PayRoundReward(winner);
    // Only the master adds the point, otherwise the winner would gain one per client.
    // EnterBuyPhase compares the total with the winning score when the next round begins.
    if (RealtimeClient::Of(world()).IsMasterClient()) HardpointManager::AddPointsToTeam(winner, 1, true);
    // Scheduled on each client and not just the master, so the next round does not depend on one
    // player staying.
    Invoke("StartRoundReasonRoundEnded", RESTART_AFTER_ROUND_END, [this] { StartRoundReasonRoundEnded(); });
    for (auto* screen : world().FindObjectsOfType<VozadaruziBackInCanvas>(true)) screen->OnRoundEnded();
}

// ---- The planted bomb ----

void SearchAndDestroyManager::NoteRoundEnd(const char* winner) {
    // For managers that run no rounds: nothing is sent to the room, and no reward, banner or
    // restart follows.
    currentGameState = GameState::RoundEnd;
    lastWinningTeam = winner;
}

void SearchAndDestroyManager::OnBombExploaded() {
    if (!runsRounds) {
        NoteRoundEnd(TeamMember::TEAM_T);
        return;
    }
    // The client only asks for the round end; rewards and the banner come from EnterRoundEnd once
    // the room reports the new state.
    Value::Array winner{std::string(TeamMember::TEAM_T)};
    SetGameState("OnBombExploaded", GameState::RoundEnd, &winner);
}

void SearchAndDestroyManager::OnBombDefused() {
    HideDefuseBar();
    // Marked at once, without waiting for the room's update, and also when this manager runs no
    // rounds.
    if (currentWorldBomb) currentWorldBomb->isDefused = true;
    if (!runsRounds) {
        NoteRoundEnd(TeamMember::TEAM_CT);
        return;
    }
    Value::Array winner{std::string(TeamMember::TEAM_CT)};
    SetGameState("OnBombDefused", GameState::RoundEnd, &winner);
}

} // namespace zarn
