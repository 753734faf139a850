/*
 * Drives several simulated game clients through bomb-defuse rounds and compares what each of them
 * ends up holding: state, money, bomb holder, score and screens. The fixture hosts a room, seats
 * the clients in teams and steps them all together; a test then either lets the master's timers
 * run or writes a state into the room itself to reach a situation quickly.
 * SearchAndDestroyManager, Shooter and Time are reached through statics that answer for the world
 * made current last, so the helpers switch worlds before they read or act. Because the clients
 * share nothing but the room, a value is checked after enough frames have passed for it to arrive.
 */
#include "combat/Shooter.h"
#include "combat/WorldBomb.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "modes/BuyMenuCanvas.h"
#include "modes/GameEndedPanel.h"
#include "modes/RoundEndNotification.h"
#include "modes/VozadaruziBackInCanvas.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/Health.h"
#include "player/PlayerController.h"
#include "player/KeybindManager.h"
#include "rooms/MapInfo.h"
#include "rooms/TeamMember.h"
#include "rooms/TeamSelectPanel.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::Value;
using test::GamePlayer;
using Manager = SearchAndDestroyManager;
using State = SearchAndDestroyManager::GameState;

struct BombRounds : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        // The mode is copied before its team size is set, so the object TestMode hands back keeps
        // its own value.
        auto bomb = std::make_shared<GameMode>(*test::TestMode(GameMode::BOMB_DEFUSE_ID, "Search And Destroy", 1500));
        bomb->_teamSize = 5;
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600), bomb}, true);
    }
    // Leaves p's world current, and callers build on that: after Rounds(ann), a static call such
    // as Manager::SetMoney acts for ann. It dereferences the instance unchecked, so p must already
    // be in a bomb-defuse match.
    static Manager& Rounds(GamePlayer& p) {
        p.World().MakeCurrent();
        return *Manager::Instance();
    }
    static State StateOf(GamePlayer& p) { return Rounds(p).currentGameState; }
    static int Money(GamePlayer& p) {
        p.World().MakeCurrent();
        return Manager::Money();
    }
    // Gives -1 for a key the room does not hold, which keeps "never written" apart from a score of
    // 0.
    static int RoomInt(GamePlayer& p, const char* key) {
        const Value* v = p.RoomTable().Find(key);
        return v ? v->AsInt(-1) : -1;
    }
    static int Actor(GamePlayer& p) { return p.Rooms().LocalPlayer()->ActorNumber(); }
    // Server time, not the client's own frame time, so spans measured on different clients can be
    // compared.
    static double SinceMatchStart(GamePlayer& p) { return p.Now() - p.Match().matchStartServerTime; }

    // Into a team, with a player object; the team panel (which would balance
    // the sides) is put away as a pick through it does.
    void Join(GamePlayer& p, const char* team) {
        p.World().MakeCurrent();
        ASSERT_TRUE(p.Rooms().Teams().JoinTeam(*p.Rooms().Teams().TryGetTeamByName(team)));
        // Joining goes through the room, so the team is not there at once. The world is made
        // current again inside the condition because stepping the clients switches it.
        ASSERT_TRUE(FramesUntil([&] {
            p.World().MakeCurrent();
            auto mine = p.Rooms().Teams().LocalTeam();
            return mine && mine->name == team;
        }));
        p.World().MakeCurrent();
        TeamSelectPanel* panel = nullptr;
        if (TeamSelectPanel::TryGet(panel)) p.World().Destroy(panel->gameObject());
        Frames(1);
        p.World().MakeCurrent();
        // The player may have been spawned by now; a second spawn would give the client two player
        // objects.
        if (!p.MyPlayer()) p.Net().SpawnPlayer();
        ASSERT_TRUE(FramesUntil([&] { return p.MyPlayer() != nullptr; }));
    }
    // The first hosts a bomb-defuse room, everyone joins the team given in turn.
    void Start(std::vector<std::pair<GamePlayer*, const char*>> seats) {
        // Forgetting the earlier seats lets a test call Start once per case: EveryoneIn then looks
        // at the clients of the newest room and not at those of the case before.
        seated.clear();
        for (auto& seat : seats) seated.push_back(seat.first);
        // A new name for each call, arena1, arena2 and so on, keeps the clients of one case out of
        // the room of another.
        room = "arena" + std::to_string(++rooms);
        services::realtime::Hashtable hosted{{"C0", GameMode::BOMB_DEFUSE_ID}, {"C1", 1}, {"C2", 1500}};
        ASSERT_TRUE(seated[0]->Net().CreateCustom(room, 8, false, &hosted));
        ASSERT_TRUE(InMatch(*seated[0]));
        // Clients enter one by one in seat order, and only then are the teams joined. Tests rely
        // on that order: the first seat is the master, and the actor numbers rise with the seats.
        for (std::size_t i = 1; i < seated.size(); ++i) Enter(*seated[i]);
        for (auto& seat : seats) Join(*seat.first, seat.second);
    }
    // Into the room of the last Start.
    void Enter(GamePlayer& p) {
        bool canPlay = false;
        p.Net().PlayCustomJoin(room, canPlay);
        ASSERT_TRUE(InMatch(p));
        // Start has listed its own clients already; a client that enters later is added here, so
        // EveryoneIn waits for it too.
        if (std::find(seated.begin(), seated.end(), &p) == seated.end()) seated.push_back(&p);
    }
    // Steps everyone until `done`, `dt` at a time, at most `seconds`; nobody idles out meanwhile.
    bool Until(const std::function<bool()>& done, float seconds, float dt = 0.05f) {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no frame. With 1 s and the default step that is about 20 steps.
        for (float t = 0; t < seconds; t += dt) {
            if (done()) return true;
            harness.StepFrames(1, dt);
            for (auto& player : players) {
                player->World().MakeCurrent();
                // Time::Current() belongs to the current world, so each client's input time is set
                // from its own clock. The loop leaves the last client's world current, which is
                // why conditions that use statics switch worlds themselves.
                if (KeybindManager* keys = KeybindManager::instance()) keys->lastInputTime = engine::Time::Current().time;
            }
        }
        return done();
    }
    bool UntilState(GamePlayer& p, State s, float seconds = 30, float dt = 0.05f) {
        return Until([&] { return StateOf(p) == s; }, seconds, dt);
    }
    // Everyone in the room of the last Start.
    bool EveryoneIn(State s) {
        // Clients that have left the room are passed over; they get no more of its states and
        // would hold up the wait for good.
        for (GamePlayer* p : seated)
            if (p->Rooms().InRoom() && StateOf(*p) != s) return false;
        return true;
    }
    std::vector<GamePlayer*> seated;
    std::string room;
    int rooms = 0;
    // `writer` writes a state, and everyone has applied it after.
    void Write(GamePlayer& writer, State s, Value::Array params, std::vector<GamePlayer*> readers) {
        // SetGameState acts for the current world, which makes `writer` the client that writes,
        // master or not. For a buy phase the parameters are the holder's actor number and the
        // money granted; for a round end, the winning team; for a plant, its position and server
        // time.
        writer.World().MakeCurrent();
        ASSERT_TRUE(Manager::SetGameState("test", s, &params));
        // A reader already in state `s` satisfies this at once, before the new write has reached
        // it, so tests that repeat a state go through another one in between. An empty reader list
        // makes it return without stepping a frame.
        ASSERT_TRUE(Until(
            [&] {
                for (GamePlayer* r : readers)
                    if (StateOf(*r) != s) return false;
                return true;
            },
            2, test::Harness::kFrame));
    }
    void Kill(GamePlayer& victim) {
        // The damage starts on the victim's own client, which must still have its player object.
        // Freshly spawned players are protected, so the tests let 3.5 s pass before they call
        // this.
        victim.World().MakeCurrent();
        victim.MyPlayer()->GetComponent<Health>()->InitiateTakeHealth(Health::MAX_AMOUNT);
    }
    // -1 means nobody carries the bomb.
    static int HolderOn(GamePlayer& p) { return Rounds(p).currentBombHolder; }
    static bool HasBomb(GamePlayer& p) {
        // Reads the weapon slot of p's own client, whereas HolderOn tells who the holder is in p's
        // view. Tests check both, since the one could change without the other.
        p.World().MakeCurrent();
        return Shooter::selectedWeaponIndexes()[2] == Shooter::kBombWeapon;
    }
};

TEST_F(BombRounds, AloneTheMasterStartsRoundOneAfterTwoMinutesWithTheStartMoneyAndTheBomb) {
    GamePlayer& ann = Add("ann");
    Start({{&ann, TeamMember::TEAM_T}});
    ASSERT_TRUE(UntilState(ann, State::WaitingForPlayers, 5));
    // Steps of 0.1 s cover the long wait; the last second runs at kFrame, so the step size takes
    // up little of the 0.2 s allowed below.
    ASSERT_TRUE(Until([&] { return SinceMatchStart(ann) > 119; }, 130, 0.1f));
    EXPECT_EQ(StateOf(ann), State::WaitingForPlayers);
    ASSERT_TRUE(UntilState(ann, State::BuyPhase, 3, test::Harness::kFrame));
    EXPECT_NEAR(SinceMatchStart(ann), 120, 0.2);
    Frames(3);
    EXPECT_EQ(Money(ann), Manager::START_MONEY);
    EXPECT_EQ(RoomInt(ann, "CurrentRound"), 1);
    // ann is the only attacker, so the master has nobody else to give the bomb to.
    EXPECT_EQ(HolderOn(ann), Actor(ann));
    EXPECT_TRUE(HasBomb(ann));
}

// The whole timeline of a round played out by the clock, on every client:
// a second player shortens the start to 10 s later, a third changes nothing;
// buy phase 10 s, action until 180 s, round end 5 s, and round 2 follows.
TEST_F(BombRounds, ARoundRunsByTheMastersClockOnEveryClient) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    Start({{&ann, TeamMember::TEAM_T}});
    // Lets ann wait alone well into the two minutes, so that the start seen below can only come
    // from ben's arrival and not from the long timer.
    ASSERT_TRUE(Until([&] { return SinceMatchStart(ann) > 30; }, 40, 0.1f));
    Enter(ben);
    Join(ben, TeamMember::TEAM_CT);
    const double benCame = SinceMatchStart(ann);
    // cat comes 3 s after ben. If ben joined at 31 s, the round is due at 41 s; a countdown
    // started anew by cat would give 44 s, far outside the 0.5 s allowed.
    ASSERT_TRUE(Until([&] { return SinceMatchStart(ann) > benCame + 3; }, 5));
    Enter(cat);
    Join(cat, TeamMember::TEAM_T);
    ASSERT_TRUE(UntilState(ann, State::BuyPhase, 15, test::Harness::kFrame));
    EXPECT_NEAR(SinceMatchStart(ann), benCame + 10, 0.5) << "10 s after the second player";
    const double roundStart = ann.Now();
    ASSERT_TRUE(Until([&] { return StateOf(ben) == State::BuyPhase && StateOf(cat) == State::BuyPhase; }, 1,
                      test::Harness::kFrame));
    for (GamePlayer* p : {&ann, &ben, &cat}) EXPECT_EQ(Money(*p), 800) << p->World().name();

    ASSERT_TRUE(UntilState(ben, State::ActionPhase, 12, test::Harness::kFrame));
    // The change is awaited on ben but timed on ann's server clock, so the 0.2 s also has to cover
    // the way from the master to ben.
    EXPECT_NEAR(ann.Now() - roundStart, 10, 0.2);
    // 10 of the 180 s are gone, which leaves 170; the limit of 175 s gives some slack and still
    // fails if the timer never fires.
    ASSERT_TRUE(UntilState(cat, State::RoundEnd, 175, 0.1f));
    EXPECT_NEAR(ann.Now() - roundStart, 180, 0.3);
    for (GamePlayer* p : {&ann, &ben, &cat}) EXPECT_EQ(Rounds(*p).lastWinningTeam, "ct") << p->World().name();
    // The score is a room property and may come some frames after the state, so it is awaited
    // rather than read at once. T2S counts for ct and T1S for t.
    ASSERT_TRUE(Until([&] { return RoomInt(ann, "T2S") == 1; }, 1, test::Harness::kFrame));
    EXPECT_EQ(RoomInt(ann, "T1S"), -1) << "no round for t";

    const double ended = ann.Now();
    ASSERT_TRUE(UntilState(ann, State::BuyPhase, 7, test::Harness::kFrame));
    EXPECT_NEAR(ann.Now() - ended, 5, 0.3);
    ASSERT_TRUE(Until([&] { return RoomInt(ann, "CurrentRound") == 2 && EveryoneIn(State::BuyPhase); }, 1,
                      test::Harness::kFrame));
    EXPECT_EQ(Money(ann), 800 + Manager::LOSE_MONEY) << "a loss, and no grant after a round end";
    EXPECT_EQ(Money(ben), 800 + Manager::WIN_MONEY);
    // Three clients see the same phase change. If each added a round of its own, the late writes
    // would show in these frames and lift the count above 2.
    Frames(30);
    EXPECT_EQ(RoomInt(ann, "CurrentRound"), 2) << "every client wrote the same round";
}

// Round money over a streak of round ends, for a "t" player and a player with no team.
TEST_F(BombRounds, RoundMoneyClimbsTheLossLadderAndAWinStartsItOver) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Start({{&ann, TeamMember::TEAM_CT}, {&ben, TeamMember::TEAM_T}});
    struct Row {
        const char* winner;
        int benGets;
    };
    // Losses in a row pay 1400, 2200 and 2600, then the ladder begins again at 1400. A win pays
    // 3250 and resets it: after the fifth row's 2200 and the win, the next loss pays 1400 and not
    // 2600.
    const std::vector<Row> rows{{"ct", 1400}, {"ct", 2200}, {"ct", 2600}, {"ct", 1400}, {"ct", 2200},
                                {"t", 3250},  {"ct", 1400}, {"t", 3250},  {"t", 3250},  {"ct", 1400}};
    for (const Row& row : rows) {
        // The buy phase between two round ends makes each one a real change of state; without it
        // the second Write would find everyone in RoundEnd already and return early. It grants 0,
        // so it leaves the money alone.
        Write(ann, State::BuyPhase, {-1, 0}, {&ann, &ben});
        ben.World().MakeCurrent();
        // Starting each row from nothing keeps the sum away from the upper limit, which would cut
        // the later gains short.
        Manager::SetMoney(0);
        const int before = Money(ben);
        Write(ann, State::RoundEnd, {std::string(row.winner)}, {&ann, &ben});
        EXPECT_EQ(Money(ben) - before, row.benGets) << row.winner;
    }
    ben.World().MakeCurrent();
    // Money is held between 0 and 14000. The order of the pairs counts: the last one leaves ben
    // with 13250 for the check below, where 13250 + 3250 = 16500 is cut to 14000.
    for (const auto& [set, shown] : std::vector<std::pair<int, int>>{{-50, 0}, {20000, 14000}, {13250, 13250}}) {
        Manager::SetMoney(set);
        EXPECT_EQ(Manager::Money(), shown) << set;
    }
    Write(ann, State::BuyPhase, {-1, 0}, {&ann, &ben});
    Write(ann, State::RoundEnd, {std::string("t")}, {&ann, &ben});
    EXPECT_EQ(Money(ben), 14000) << "750 below the limit and a win";
}

TEST_F(BombRounds, APurchaseNeedsTheMoneyAndAPlayerObject) {
    GamePlayer& ann = Add("ann");
    Start({{&ann, TeamMember::TEAM_T}});
    ann.World().MakeCurrent();
    Manager::SetMoney(1000);
    EXPECT_FALSE(Manager::TrySpend(1200));
    EXPECT_TRUE(Manager::TrySpend(700));
    // 300 also shows that the refused 1200 took nothing: 1000 - 700 = 300.
    EXPECT_EQ(Manager::Money(), 300);
    ann.Rooms().Destroy(*ann.MyPlayer());
    Frames(3);
    ann.World().MakeCurrent();
    ASSERT_EQ(ann.MyPlayer(), nullptr);
    // 100 is less than the 300 left, so the lack of money cannot be the reason for this refusal.
    EXPECT_FALSE(Manager::TrySpend(100)) << "nothing to give the purchase to";
    EXPECT_EQ(Manager::Money(), 300);
}

// A plant from the planter's client, then the bomb's end: a defuse by the
// defender or the explosion 50 s later; every client ends the round alike.
TEST_F(BombRounds, APlantedBombEndsTheRoundByItsDefuseOrItsExplosion) {
    struct Case {
        bool defuse;
        const char* winner;
        const char* scoreKey;
    };
    for (const Case c : {Case{true, "ct", "T2S"}, Case{false, "t", "T1S"}}) {
        SCOPED_TRACE(c.defuse ? "defused" : "exploded");
        GamePlayer& ann = Add("ann");
        GamePlayer& ben = Add("ben");
        Start({{&ann, TeamMember::TEAM_T}, {&ben, TeamMember::TEAM_CT}});
        // Names ann as the holder and grants nothing; the plant below needs her to carry the bomb.
        Write(ann, State::BuyPhase, {Actor(ann), 0}, {&ann, &ben});
        EXPECT_TRUE(HasBomb(ann));
        EXPECT_EQ(HolderOn(ben), Actor(ann));
        Write(ann, State::ActionPhase, {}, {&ann, &ben});
        ann.World().MakeCurrent();
        // The plant goes through ann's own Shooter rather than through Write, so this covers the
        // way from the weapon to the room's BombPlanted state.
        ann.MyPlayer()->GetComponent<Shooter>()->SetBomb(false, true);
        ASSERT_TRUE(Until([&] { return EveryoneIn(State::BombPlanted); }, 2, test::Harness::kFrame));
        for (GamePlayer* p : {&ann, &ben}) {
            ASSERT_NE(Rounds(*p).currentWorldBomb.get(), nullptr);
            // Planting takes the bomb from its carrier on both clients, not just on the one that
            // planted it.
            EXPECT_EQ(HolderOn(*p), -1);
        }
        EXPECT_FALSE(HasBomb(ann));
        if (c.defuse) {
            ben.World().MakeCurrent();
            // Brings ben's own copy of the bomb to his player, so that he defuses it where he
            // stands.
            Rounds(ben).currentWorldBomb->transform().SetPosition(ben.MyPlayer()->transform().position());
            Rounds(ben).OnBombDefused();
        }
        // The limit has to outlast the 50 s to the explosion; with a defuse the wait ends long
        // before.
        ASSERT_TRUE(Until([&] { return EveryoneIn(State::RoundEnd); }, 55, 0.05f));
        for (GamePlayer* p : {&ann, &ben}) EXPECT_EQ(Rounds(*p).lastWinningTeam, c.winner);
        ASSERT_TRUE(Until([&] { return RoomInt(ann, c.scoreKey) == 1; }, 1, test::Harness::kFrame));
        ASSERT_TRUE(UntilState(ann, State::BuyPhase, 6, test::Harness::kFrame));
        for (GamePlayer* p : {&ann, &ben}) EXPECT_EQ(Rounds(*p).currentWorldBomb.get(), nullptr) << "cleared";
    }
}

// A side with nobody left loses the round, only where that means something.
TEST_F(BombRounds, AWipedSideLosesTheRoundUnlessTheBombDecides) {
    struct Case {
        State during;
        const char* dies;
        bool ends;
    };
    // After a plant a dead t side can still win by the explosion, so the round goes on, while a
    // dead ct side has nobody left to defuse and loses at once. In RoundEnd the winner is already
    // settled.
    for (const Case c : {Case{State::ActionPhase, "ct", true}, Case{State::ActionPhase, "t", true},
                         Case{State::BombPlanted, "t", false}, Case{State::BombPlanted, "ct", true},
                         Case{State::RoundEnd, "ct", false}}) {
        SCOPED_TRACE(std::string(c.dies) + " wiped in state " + std::to_string(static_cast<int>(c.during)));
        GamePlayer& ann = Add("ann");
        GamePlayer& ben = Add("ben");
        GamePlayer& cat = Add("cat");
        Start({{&ann, TeamMember::TEAM_T}, {&ben, TeamMember::TEAM_CT}, {&cat, TeamMember::TEAM_T}});
        Seconds(3.5f); // past the spawn protection
        Write(ann, State::BuyPhase, {-1, 0}, {&ann, &ben, &cat});
        Write(ann, State::ActionPhase, {}, {&ann, &ben, &cat});
        // The plant carries the present server time, so its 50 s have barely begun when the deaths
        // are checked and an explosion cannot be mistaken for a wipe.
        if (c.during == State::BombPlanted) Write(ann, State::BombPlanted, {engine::Vector3{0, 0, 0}, ann.Now()}, {&ann, &ben, &cat});
        if (c.during == State::RoundEnd) Write(ann, State::RoundEnd, {std::string("t")}, {&ann, &ben, &cat});
        const bool t = std::string(c.dies) == "t";
        // t has two players and ct one. The first t death must change nothing; only after the
        // second is the side wiped.
        if (t) {
            Kill(ann);
            Frames(20);
            EXPECT_EQ(StateOf(ben), c.during) << "cat still stands" << ben.RoomTable().Find("GameStateChangeReason")->AsString();
            Kill(cat);
        } else {
            Kill(ben);
        }
        Frames(30);
        for (GamePlayer* p : {&ann, &ben, &cat}) {
            EXPECT_EQ(StateOf(*p), c.ends ? State::RoundEnd : c.during) << p->World().name();
            // The winner is compared only where the wipe ends the round; in the other cases
            // lastWinningTeam does not come from this wipe.
            if (c.ends) {
                EXPECT_EQ(Rounds(*p).lastWinningTeam, t ? "ct" : "t");
            }
        }
    }
}

// The bomb goes to a "t" player still playing when its holder dies or leaves,
// to nobody when none is left; only the master names the holder.
TEST_F(BombRounds, TheBombGoesToALivingAttackerWhenItsHolderDiesOrLeaves) {
    GamePlayer& ben = Add("ben"); // the master, a defender
    GamePlayer& ann = Add("ann");
    GamePlayer& cat = Add("cat");
    GamePlayer& dan = Add("dan");
    Start({{&ben, TeamMember::TEAM_CT}, {&ann, TeamMember::TEAM_T}, {&cat, TeamMember::TEAM_T}, {&dan, TeamMember::TEAM_T}});
    const int annActor = Actor(ann), catActor = Actor(cat);
    // ann is named holder by the master, so the two handovers that follow start from a known
    // carrier.
    Write(ben, State::BuyPhase, {annActor, 0}, {&ben, &ann, &cat, &dan});
    EXPECT_TRUE(HasBomb(ann));
    Write(ben, State::ActionPhase, {}, {&ben, &ann, &cat, &dan});
    Seconds(3.5f); // past the spawn protection
    // dan dies: no player object of his is left.
    Kill(dan);
    Frames(5);
    ASSERT_EQ(dan.MyPlayer(), nullptr);

    // Somebody else than the master cannot hand it out.
    cat.World().MakeCurrent();
    // cat names herself and sends to everybody, herself included. All three must drop it because
    // she is not the master, her own client as well.
    cat.Rooms().RaiseEvent(Manager::setBombEventCode, Value::Array{catActor}, {services::realtime::ReceiverGroup::All});
    Frames(5);
    for (GamePlayer* p : {&ben, &ann, &cat}) EXPECT_EQ(HolderOn(*p), annActor);
    EXPECT_FALSE(HasBomb(cat));

    ann.World().MakeCurrent();
    ann.Rooms().LeaveRoom();
    Frames(10);
    // Two t players remain in the room, but dan is dead, so the choice has to skip him and fall on
    // cat.
    for (GamePlayer* p : {&ben, &cat}) EXPECT_EQ(HolderOn(*p), catActor) << "dan has no player object";
    EXPECT_TRUE(HasBomb(cat));

    Kill(cat);
    Frames(10);
    EXPECT_EQ(HolderOn(ben), -1) << "nobody of t is left";
}

// A client arriving mid-match applies the room's round but counts no round more.
TEST_F(BombRounds, ALateJoinerAppliesTheRoundWithoutAdvancingIt) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    Start({{&ann, TeamMember::TEAM_T}, {&ben, TeamMember::TEAM_CT}});
    // Each buy phase adds one round, so three passes give CurrentRound 3. The round end comes
    // first in each pass so that the buy phase after it is a change of state.
    for (int round = 1; round <= 3; ++round) {
        Write(ann, State::RoundEnd, {std::string("ct")}, {&ann, &ben});
        Write(ann, State::BuyPhase, {Actor(ann), 0}, {&ann, &ben});
    }
    Frames(5);
    ASSERT_EQ(RoomInt(ann, "CurrentRound"), 3);
    // Enter without Join: cat gets the state and the holder from the room before she has a team or
    // a player. Were she to count the buy phase she finds, the room would read 4.
    Enter(cat);
    Frames(30);
    EXPECT_EQ(StateOf(cat), State::BuyPhase);
    EXPECT_EQ(HolderOn(cat), Actor(ann));
    EXPECT_EQ(Money(cat), 0) << "the round's grant is 0";
    EXPECT_EQ(RoomInt(ann, "CurrentRound"), 3);
}

// The master leaving mid-round hands its timers to the new master.
TEST_F(BombRounds, TheNewMasterTakesOverTheTimers) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    Start({{&ann, TeamMember::TEAM_T}, {&ben, TeamMember::TEAM_CT}, {&cat, TeamMember::TEAM_T}});
    Write(ann, State::BuyPhase, {-1, 0}, {&ann, &ben, &cat});
    // Taken before ann leaves, so the 10 s run from the start of the phase. The new master has to
    // carry on from the time already spent.
    const double start = ben.Now();
    ann.World().MakeCurrent();
    ann.Rooms().LeaveRoom();
    // Either of the two may become master; the test does not depend on which.
    ASSERT_TRUE(Until([&] { return ben.Rooms().IsMasterClient() || cat.Rooms().IsMasterClient(); }, 2,
                      test::Harness::kFrame));
    ASSERT_TRUE(UntilState(ben, State::ActionPhase, 12, test::Harness::kFrame));
    EXPECT_NEAR(ben.Now() - start, 10, 0.3);
}

TEST_F(BombRounds, SpawnPointsGoByActorOrderWithinEachSide) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    GamePlayer& dan = Add("dan");
    GamePlayer& eve = Add("eve");
    GamePlayer& fay = Add("fay");
    GamePlayer& gus = Add("gus");
    // The sides are mixed in entry order, so a place in the room differs from a place in the side:
    // ben enters second but is the first of ct.
    Start({{&ann, TeamMember::TEAM_T}, {&ben, TeamMember::TEAM_CT}, {&cat, TeamMember::TEAM_T},
           {&dan, TeamMember::TEAM_CT}, {&eve, TeamMember::TEAM_T}, {&fay, TeamMember::TEAM_T},
           {&gus, TeamMember::TEAM_T}});
    Frames(10);
    struct Row {
        GamePlayer* p;
        // Index into the eight points: 0 to 3 are for t, 4 to 7 for ct, and a side's place wraps
        // after four. gus is fifth of t, so 4 % 4 = 0; dan is second of ct, so 4 + 1 = 5.
        std::size_t point;
    };
    // t in actor order: ann, cat, eve, fay, gus (the fifth shares the side's first); ct: ben, dan.
    for (const Row row : {Row{&ann, 0}, Row{&cat, 1}, Row{&eve, 2}, Row{&fay, 3}, Row{&gus, 0}, Row{&ben, 4},
                          Row{&dan, 5}}) {
        GamePlayer& p = *row.p;
        MapInfo& match = p.Match();
        // The bomb map's eight points.
        match.spawnPoints.resize(8);
        // Asked with kNoTeam, the manager goes by the player's own team, as the two ranges of
        // expected points show.
        engine::Transform* point = Rounds(p).GetSpawnPoint(TeamMember::kNoTeam, false);
        p.World().MakeCurrent();
        EXPECT_EQ(point, match.spawnPoints[row.point].get()) << p.World().name();
    }
    Write(ann, State::BuyPhase, {-1, 0}, {&ann, &cat, &ben});
    for (GamePlayer* p : {&cat, &ben}) {
        // The same indices as in the table above, now checked against where the buy phase really
        // puts the players.
        engine::Transform* point = p->Match().spawnPoints[p == &cat ? 1 : 4].get();
        p->World().MakeCurrent();
        const engine::Vector3 at = p->MyPlayer()->transform().position();
        // Allows up to 2 units of offset from the point along x and z; the height is not compared.
        EXPECT_LE(std::abs(at.x - point->position().x), 2.01f);
        EXPECT_LE(std::abs(at.z - point->position().z), 2.01f);
    }
}

// A team with 15 wins ends the match at the next buy phase, once, on every client.
TEST_F(BombRounds, FifteenWinsEndTheMatchOnceAtTheNextBuyPhase) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Start({{&ann, TeamMember::TEAM_T}, {&ben, TeamMember::TEAM_CT}});
    Write(ann, State::BuyPhase, {-1, 0}, {&ann, &ben});
    // One win short of the limit, so the single round won below makes it 15.
    ann.SetRoom({{"T1S", 14}});
    Frames(3);
    Write(ann, State::ActionPhase, {}, {&ann, &ben});
    Seconds(3.5f); // past the spawn protection
    // Planted before ann dies: she is the only attacker, and in the action phase her death would
    // give the round to ct.
    Write(ann, State::BombPlanted, {engine::Vector3{0, -50, 0}, ann.Now()}, {&ann, &ben});
    // ann plants and dies; the bomb wins the round and the match for her side.
    Kill(ann);
    Frames(5);
    ASSERT_EQ(ann.MyPlayer(), nullptr);
    Write(ann, State::RoundEnd, {std::string("t")}, {&ann, &ben});
    ASSERT_TRUE(Until([&] { return RoomInt(ann, "T1S") == 15; }, 1, test::Harness::kFrame));
    // Reaching 15 does not end the match by itself. The 5 s round end runs first, and the limit of
    // 7 s leaves room for it.
    ASSERT_TRUE(Until([&] { return ann.Match().matchEnded && ben.Match().matchEnded; }, 7, test::Harness::kFrame));
    for (GamePlayer* p : {&ann, &ben}) EXPECT_EQ(StateOf(*p), State::GameOver);
    Frames(3);
    // ann has no player object any more and ben has one, so the panel is checked for a dead winner
    // and a living loser.
    for (auto [p, shown] : {std::pair{&ann, "VICTORY"}, std::pair{&ben, "DEFEAT"}}) {
        p->World().MakeCurrent();
        GameEndedPanel* panel = GameEndedPanel::Instance();
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(panel->victoryTopTxts.empty());
        EXPECT_EQ(panel->victoryTopTxts[0]->text, shown) << p->World().name() << ", dead or alive at the end";
    }
    // Nothing starts another round or ends the match again.
    Write(ben, State::BuyPhase, {-1, 0}, {});
    // The results stay up a while before the vote's next map.
    Until([] { return false; }, 8, 0.1f);
    for (GamePlayer* p : {&ann, &ben}) {
        p->World().MakeCurrent();
        // StateOf dereferences the instance, so its presence is checked first.
        ASSERT_NE(Manager::Instance(), nullptr);
        EXPECT_EQ(StateOf(*p), State::GameOver);
        EXPECT_EQ(p->LogCount("Game Ended Already!"), 0);
    }
}

// Teams never swap sides, so the bomb of every round, the fifteenth too, goes to "t".
TEST_F(BombRounds, EveryRoundsBombGoesToTheAttackers) {
    for (const int counted : {13, 14, 15}) {
        SCOPED_TRACE("CurrentRound " + std::to_string(counted));
        GamePlayer& ann = Add("ann");
        GamePlayer& ben = Add("ben");
        // ben hosts and is a defender, so a bomb given to the master, or to the other side after a
        // swap, would show up as his.
        Start({{&ben, TeamMember::TEAM_CT}, {&ann, TeamMember::TEAM_T}});
        Write(ben, State::BuyPhase, {-1, 0}, {&ann, &ben});
        // Overwrites the count the buy phase has just made; the next one then starts round 14, 15
        // or 16.
        ben.SetRoom({{"CurrentRound", counted}});
        Frames(3);
        Write(ben, State::RoundEnd, {std::string("ct")}, {&ann, &ben});
        // This buy phase is left to the master's timer. One written by the test would name the
        // holder itself and prove nothing about the master's choice.
        ASSERT_TRUE(UntilState(ann, State::BuyPhase, 6, test::Harness::kFrame));
        Frames(3);
        for (GamePlayer* p : {&ann, &ben}) EXPECT_EQ(HolderOn(*p), Actor(ann)) << p->World().name();
        EXPECT_TRUE(HasBomb(ann));
        EXPECT_FALSE(HasBomb(ben));
    }
}

// When a departure leaves no player object, the master starts a round with 1000
// for everybody, but only while a round is being played: in the round-end pause
// the next round is on its way already.
TEST_F(BombRounds, ADepartureThatLeavesNobodyAliveRestartsOnlyARoundBeingPlayed) {
    struct Case {
        State during;
        int grant;
    };
    // BombPlanted stands for the round being played, because there ann's death ends nothing. In
    // ActionPhase she would be the last of t, and the round would be over before ben leaves.
    for (const Case c : {Case{State::BombPlanted, Manager::ONLY_ALIVE_PLAYER_LEFT_MONEY}, Case{State::RoundEnd, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.during));
        GamePlayer& ann = Add("ann");
        GamePlayer& ben = Add("ben");
        GamePlayer& cat = Add("cat");
        Start({{&ann, TeamMember::TEAM_T}, {&ben, TeamMember::TEAM_CT}, {&cat, TeamMember::TEAM_CT}});
        Write(ann, State::BuyPhase, {-1, 0}, {&ann, &ben, &cat});
        Write(ann, State::ActionPhase, {}, {&ann, &ben, &cat});
        Seconds(3.5f); // past the spawn protection
        if (c.during == State::BombPlanted)
            Write(ann, State::BombPlanted, {engine::Vector3{0, -50, 0}, ann.Now()}, {&ann, &ben, &cat});
        else Write(ann, State::RoundEnd, {std::string("ct")}, {&ann, &ben, &cat});
        Kill(ann);
        Kill(cat);
        Frames(5);
        // ben is the last one with a player object, so the round must still be where it was before
        // he goes.
        ASSERT_EQ(StateOf(ann), c.during) << "ben still stands";
        // Read after any round-end money has been paid, so the difference below is the grant of
        // the new buy phase alone.
        const int before = Money(ann);
        ben.World().MakeCurrent();
        ben.Rooms().LeaveRoom();
        // The new round comes either way: at once for the restart, or when the 5 s pause ends. The
        // grant and the reason tell the two apart.
        ASSERT_TRUE(UntilState(ann, State::BuyPhase, 6, test::Harness::kFrame));
        Frames(3);
        EXPECT_EQ(Money(ann) - before, c.grant);
        EXPECT_EQ(ann.RoomTable().Find("GameStateChangeReason")->AsString() == "OnlyAlivePlayerLeft", c.grant > 0);
    }
}

// What other players write is checked before it is applied.
TEST_F(BombRounds, RoomValuesOfTheWrongShapeAreRefused) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Start({{&ann, TeamMember::TEAM_T}, {&ben, TeamMember::TEAM_CT}});
    Write(ann, State::BuyPhase, {-1, 0}, {&ann, &ben});
    Write(ann, State::ActionPhase, {}, {&ann, &ben});
    // A position with a NaN has the right type, so a check of types alone would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* what;
        // Raw room keys, written without SetGameState, so nothing on the writer's side can filter
        // them first.
        services::realtime::Hashtable write;
    };
    for (const Row& row : std::vector<Row>{
             {"a state past GameOver", {{"GameState", 9}}},
             {"a state as text", {{"GameState", std::string("4")}}},
             {"a winner nobody is", {{"GameState", 4}, {"ExtraParams", Value::Array{std::string("x")}}}},
             {"parameters not an array", {{"GameState", 4}, {"ExtraParams", 3}}},
             {"a plant nowhere", {{"GameState", 3}, {"ExtraParams", Value::Array{engine::Vector3{nan, 0, 0}, 1.0}}}},
             {"a plant without time", {{"GameState", 3}, {"ExtraParams", Value::Array{engine::Vector3{0, 0, 0}}}}},
         }) {
        SCOPED_TRACE(row.what);
        // ben is not the master. Each row begins in ActionPhase, so a write that was accepted
        // would show as another state on at least one client.
        ben.SetRoom(row.write);
        Frames(5);
        for (GamePlayer* p : {&ann, &ben}) EXPECT_EQ(StateOf(*p), State::ActionPhase);
    }
    // A buy phase naming nobody and granting a fortune: no holder, no grant.
    const int before = Money(ann);
    // Unlike the rows above, the parameters have the right shape and only their values are off.
    // The state is therefore applied, while 999, an actor not in the room, and the grant of 50000
    // are dropped.
    ben.SetRoom({{"GameState", 1}, {"ExtraParams", Value::Array{999, 50000}}, {"RoundStartTime", ben.Now()}});
    Frames(5);
    EXPECT_EQ(StateOf(ann), State::BuyPhase);
    EXPECT_EQ(HolderOn(ann), -1);
    EXPECT_EQ(Money(ann), before);
}

// A round through its screens on both sides: the buy menu the buy phase opens,
// a purchase at the spawn, the winner's banner, the death screen and its removal.
TEST_F(BombRounds, ARoundShowsTheBuyMenuTheWinnerAndTheDeathScreenUntilTheNextBuyPhase) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    // The death screen on ben's side shows this name, so it is set before the room is entered.
    ann.Rooms().SetNickName("ann");
    Start({{&ann, "t"}, {&ben, "ct"}});
    // Here the phases come from the master's own timers. With two players the start is due 10 s
    // after the second one, well within 40 s.
    ASSERT_TRUE(Until([&] { return EveryoneIn(State::BuyPhase); }, 40));
    for (GamePlayer* p : {&ann, &ben}) EXPECT_TRUE(Rounds(*p).IsBuyMenuOpen()) << p->World().name();

    // Closed, the combat controller's request opens it again at the spawn: a buy area.
    Rounds(ann).TryCloseBuyMenu();
    ASSERT_FALSE(Rounds(ann).IsBuyMenuOpen());
    // A static call for the current world, which is still ann's from the line above.
    Shooter::RequestToOpenBuyMenu();
    Frames(1);
    ASSERT_TRUE(Rounds(ann).IsBuyMenuOpen());
    BuyMenuCanvas& menu = *Rounds(ann).buyMenuCanvas->GetComponent<BuyMenuCanvas>();
    Manager::SetMoney(5000);
    const BuyMenuItem* rifle = nullptr;
    // Takes the last rifle that 5000 can buy. Free entries are left out, since with them the money
    // check below would prove nothing.
    for (const BuyMenuItem& item : menu.rifleBuys)
        if (item.weapon && item.price > 0 && item.price <= 5000) rifle = &item;
    ASSERT_NE(rifle, nullptr);
    menu.BuyWeapon(0, *rifle);
    EXPECT_EQ(Money(ann), 5000 - rifle->price);
    // The view id is what lets ben's client find its copy of ann's player.
    const int annView = ann.MyViewId();
    // `rifle` points into the menu's own list, so the name is copied before more frames run.
    const std::string rifleName = rifle->weapon->name;
    EXPECT_TRUE(Until([&] {
        Shooter* copy = ben.CopyOf<Shooter>(annView);
        // The copy can exist before its weapon does, so both are checked on each try. The object's
        // name merely has to contain the weapon's name.
        return copy && copy->currentGlobalWeapon &&
               copy->currentGlobalWeapon->gameObject().name().find(rifleName) != std::string::npos;
    }, 3)) << "ben sees " << rifleName;

    // ann shoots ben in the action phase: the attackers win by the wipe.
    ASSERT_TRUE(UntilState(ben, State::ActionPhase, 20));
    ben.World().MakeCurrent();
    Health* own = ben.MyPlayer()->GetComponent<Health>();
    // Lifts the spawn protection directly instead of waiting it out as other tests do.
    own->spawnTime = Health::NEVER_PROTECTED;
    // The hit is applied on the victim's client, so both the shooter's Player and his Shooter are
    // the ones ben's world knows.
    own->TakeHealth(true, 500, "Headshot", ben.Rooms().CurrentRoom()->GetPlayer(Actor(ann)), ben.CopyOf<Shooter>(annView), {});
    ASSERT_TRUE(Until([&] { return EveryoneIn(State::RoundEnd); }, 5));
    for (GamePlayer* p : {&ann, &ben}) {
        RoundEndNotification& banner = *Rounds(*p).roundEndNotification;
        EXPECT_TRUE(banner.gameObject().activeSelf()) << p->World().name();
        EXPECT_EQ(banner.titleTxt->text, "<color=#FFDE70>Terrorists Win</color>") << p->World().name();
    }
    ben.World().MakeCurrent();
    VozadaruziBackInCanvas* screen = ben.World().FindObjectOfType<VozadaruziBackInCanvas>(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->killedByPanel->activeSelf());
    // rfind with position 0 tests for a prefix: the text must begin with "ann", whatever follows.
    EXPECT_EQ(screen->byUsernameTxt->text.rfind("ann", 0), 0u) << screen->byUsernameTxt->text;

    ASSERT_TRUE(UntilState(ben, State::BuyPhase, 20));
    Frames(2);
    ben.World().MakeCurrent();
    EXPECT_EQ(ben.World().FindObjectOfType<VozadaruziBackInCanvas>(true), nullptr) << "the next buy phase removes it";
}

// Fire burns in the action phase of a bomb-defuse round; only the buy phase spares.
TEST_F(BombRounds, AFireZoneEnteredInTheActionPhaseBurns) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Start({{&ann, "t"}, {&ben, "ct"}});
    ASSERT_TRUE(UntilState(ann, State::ActionPhase, 60));
    ann.World().MakeCurrent();
    Health& health = *ann.MyPlayer()->GetComponent<Health>();
    health.spawnTime = Health::NEVER_PROTECTED;
    const int before = health.currentHealth;
    // The zone's name carries the number of the player who threw the fire; insideMolotovZone is
    // expected to give back that same number.
    engine::GameObject& fire = ann.World().CreateGameObject(std::to_string(Actor(ben)));
    fire.SetTag("MolotovZone");
    fire.transform().SetPosition(ann.MyPlayer()->transform().position() + engine::Vector3{0, 1, 0});
    auto& box = fire.AddComponent<engine::BoxCollider>();
    // A cube of 6 centred 1 above ann reaches from 2 below her position to 4 above it, so she is
    // inside without moving.
    box.size = {6, 6, 6};
    // As a trigger the box reports her without pushing her out.
    box.isTrigger = true;
    // Time for the zone to be noticed and for the burning to take health at least once.
    Frames(60);
    ann.World().MakeCurrent();
    EXPECT_EQ(ann.MyPlayer()->GetComponent<PlayerController>()->insideMolotovZone, Actor(ben));
    EXPECT_LT(health.currentHealth, before);
}

// The plant banner is green for the attackers and red for the defenders; a player
// of another side than the spawn asked for is told in red to wait.
TEST_F(BombRounds, BannersComeInPlainGreenAndRed) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Start({{&ann, TeamMember::TEAM_T}, {&ben, TeamMember::TEAM_CT}});
    Write(ann, State::BuyPhase, {-1, 0}, {&ann, &ben});
    Write(ann, State::ActionPhase, {}, {&ann, &ben});
    Write(ann, State::BombPlanted, {engine::Vector3{0, -50, 0}, ann.Now()}, {&ann, &ben});
    struct Case {
        GamePlayer* p;
        engine::Color colour;
    };
    for (const Case& c : {Case{&ann, engine::Color::green()}, Case{&ben, engine::Color::red()}}) {
        // Just the beginning is compared; the full text is printed if it differs.
        EXPECT_EQ(Rounds(*c.p).notificationText.rfind("The bomb has been planted", 0), 0u) << Rounds(*c.p).notificationText;
        EXPECT_EQ(Rounds(*c.p).notificationColor, c.colour) << c.p->World().name();
    }
    // ann is of t and asks for a ct spawn, so she gets the notice instead.
    Rounds(ann).TeleportMyPlayerToSpawnPoint(-1, TeamMember::CT_CODE, false);
    EXPECT_EQ(Rounds(ann).notificationText, "You will spawn next round.");
    EXPECT_EQ(Rounds(ann).notificationColor, engine::Color::red());
}

} // namespace
} // namespace zarn
