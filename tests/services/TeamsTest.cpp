/*
 * Runs several realtime clients against one in-process Backend and checks that they agree on who
 * is on which team. Each client gets its own World in a Node, and time moves only when the harness
 * steps frames, so a request has to be followed by Step before its effect can be seen. JoinTeam,
 * SwitchTeam and LeaveCurrentTeam return whether the request was sent; the outcome arrives later
 * as changed lists, team events or a failure callback.
 */
#include "services/realtime/Backend.h"
#include "services/realtime/Player.h"
#include "services/realtime/PlayerTeams.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"

#include "engine/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace services::realtime {
namespace {

const Team kCt{"ct", 1};
const Team kT{"t", 2};

// Collects refusals that arrive after a request was already reported as sent.
struct Failures : RealtimeCallbacks {
    std::vector<std::string> lines;
    void OnPropertiesUpdateFailed(int, const std::string& message) override { lines.push_back(message); }
};

// Bare rooms clients in one room, each with the two teams and a log of its team events.
class TeamsTest : public ::testing::Test {
protected:
    struct Node {
        std::unique_ptr<engine::World> world;
        RealtimeClient* client = nullptr;
        std::vector<std::string> events;
        Failures failures;
    };

    // Handlers are attached before connecting so that no team event is missed. The checks here are
    // EXPECT because gtest's ASSERT macros need a function returning void.
    RealtimeClient& Add(const std::string& nick) {
        auto node = std::make_unique<Node>();
        engine::WorldOptions options;
        options.name = nick;
        node->world = std::make_unique<engine::World>(options);
        RealtimeClient& client = backend.Attach(*node->world);
        node->client = &client;
        client.SetNickName(nick);
        client.Teams().SetAvailableTeams({kCt, kT});
        client.AddCallbackTarget(node->failures);
        // The handlers outlive the local unique_ptr, which is moved into nodes below. The Node
        // itself stays at the same heap address, so this pointer remains good even when the vector
        // grows.
        Node* raw = node.get();
        client.Teams().PlayerJoinedTeam().Add(
            [raw](Player& p, const Team& t) { raw->events.push_back(p.NickName() + " joined " + t.name); });
        client.Teams().PlayerLeftTeam().Add(
            [raw](Player& p, const Team& t) { raw->events.push_back(p.NickName() + " left " + t.name); });
        harness.Add(*node->world);
        nodes.push_back(std::move(node));
        EXPECT_TRUE(client.ConnectUsingSettings("eu", "1.0"));
        EXPECT_TRUE(RunUntil([&] { return client.State() == ClientState::ConnectedToMasterServer; }));
        return client;
    }

    // The first client added creates the room and the others join it, so it has to enter first.
    // That also makes it player 1. A fatal failure here leaves only this helper, not the calling
    // test.
    void Enter(RealtimeClient& client) {
        bool first = nodes.front()->client == &client;
        ASSERT_TRUE(first ? client.CreateRoom("arena") : client.JoinRoom("arena"));
        ASSERT_TRUE(RunUntil([&] { return client.State() == ClientState::Joined; }));
        Step(3);
    }

    // The condition is tested before each frame, so nothing is stepped if it already holds, and
    // once more after the last frame.
    template <class Done> bool RunUntil(Done done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    void Step(int frames = 1) { harness.StepFrames(frames); }

    // Team name -> member nicknames, as `client` lists them.
    static std::map<std::string, std::vector<std::string>> Lists(const RealtimeClient& client) {
        std::map<std::string, std::vector<std::string>> lists;
        for (const Team& team : client.Teams().AvailableTeams()) {
            std::vector<Player*> members;
            EXPECT_TRUE(client.Teams().TryGetTeamMembers(team.name, members));
            // Indexing creates the entry even for a team without members, so expected lists must
            // name empty teams too. Member order is compared as well.
            auto& names = lists[team.name];
            for (Player* p : members) names.push_back(p->NickName());
        }
        return lists;
    }
    void ExpectEveryoneSees(const std::map<std::string, std::vector<std::string>>& expected) {
        for (auto& node : nodes) {
            // A client that has left the room is skipped, as ben is after LeaveRoom.
            if (!node->client->InRoom()) continue;
            EXPECT_EQ(Lists(*node->client), expected) << node->world->name();
        }
    }
    Node& NodeOf(const RealtimeClient& client) {
        for (auto& node : nodes)
            if (node->client == &client) return *node;
        throw std::logic_error("no such client");
    }

    Backend backend;
    zarn::test::Harness harness;
    // Declared last and so destroyed first: the worlds go while the harness and backend still
    // exist.
    std::vector<std::unique_ptr<Node>> nodes;
};

TEST_F(TeamsTest, JoinSwitchAndLeaveShowTheSameListsAndEventsEverywhere) {
    RealtimeClient& ann = Add("ann");
    RealtimeClient& ben = Add("ben");
    RealtimeClient& cat = Add("cat");
    for (RealtimeClient* c : {&ann, &ben, &cat}) Enter(*c);

    ASSERT_TRUE(ann.Teams().JoinTeam(kT));
    ASSERT_TRUE(ben.Teams().JoinTeam(kCt));
    ASSERT_TRUE(cat.Teams().JoinTeam(kT));
    EXPECT_FALSE(ann.Teams().LocalTeam()) << "a join shows only once the service echoes it";
    Step(3);
    ExpectEveryoneSees({{"ct", {"ben"}}, {"t", {"ann", "cat"}}});
    EXPECT_EQ(ann.Teams().LocalTeam(), kT);
    // Player 1 is ann, who entered first, here looked up through ben's copy of the room.
    EXPECT_EQ(ben.Teams().TeamOf(*ben.CurrentRoom()->GetPlayer(1)), kT);

    ASSERT_TRUE(cat.Teams().SwitchTeam(kCt));
    ASSERT_TRUE(ann.Teams().LeaveCurrentTeam());
    Step(3);
    ExpectEveryoneSees({{"ct", {"ben", "cat"}}, {"t", {}}});
    EXPECT_FALSE(ann.Teams().LocalTeam());
    // Every log, including that of the client making the change, must hold the same sequence. A
    // switch appears as a leave followed by a join.
    for (auto& node : nodes)
        EXPECT_EQ(node->events, (std::vector<std::string>{"ann joined t", "ben joined ct", "cat joined t",
                                                          "cat left t", "cat joined ct", "ann left t"}))
            << node->world->name();

    // A late joiner reads the teams from the players it is given.
    RealtimeClient& dan = Add("dan");
    Enter(dan);
    ExpectEveryoneSees({{"ct", {"ben", "cat"}}, {"t", {}}});
    // Teams chosen before dan arrived fill the lists without raising join events.
    EXPECT_TRUE(NodeOf(dan).events.empty());

    // A player who leaves the room leaves its team's list with it.
    ASSERT_TRUE(ben.LeaveRoom());
    Step(3);
    ExpectEveryoneSees({{"ct", {"cat"}}, {"t", {}}});
}

TEST_F(TeamsTest, RequestsThatDoNotFitTheLocalTeamAreNotSent) {
    RealtimeClient& ann = Add("ann");
    PlayerTeams& teams = ann.Teams();
    // Starts with a null entry so that the check for an empty list below proves that a failed
    // lookup clears it.
    std::vector<Player*> members{nullptr};
    EXPECT_FALSE(teams.JoinTeam(kT)) << "outside a room";
    EXPECT_FALSE(teams.TryGetTeamMembers("t", members));
    Enter(ann);

    EXPECT_FALSE(teams.TryGetTeamMembers("red", members));
    EXPECT_TRUE(members.empty());
    // The explicit type selects the lookup by code instead of by name.
    EXPECT_FALSE(teams.TryGetTeamMembers(std::uint8_t{7}, members));
    EXPECT_FALSE(teams.JoinTeam(Team{"red", 3})) << "not on the list";
    // Name and code must belong to the same entry: "t" is listed with code 2, while 1 belongs to
    // "ct".
    EXPECT_FALSE(teams.JoinTeam(Team{"t", 1})) << "a name with another team's code";
    EXPECT_FALSE(teams.SwitchTeam(kCt)) << "no team to switch from";
    EXPECT_FALSE(teams.LeaveCurrentTeam()) << "no team to leave";

    ASSERT_TRUE(teams.JoinTeam(kCt));
    Step(3);
    EXPECT_FALSE(teams.JoinTeam(kT)) << "on a team already";
    EXPECT_FALSE(teams.SwitchTeam(kCt)) << "the own team";
    EXPECT_EQ(teams.LocalTeam(), kCt);
}

TEST_F(TeamsTest, TwoWritesRacedFromOneClientLandOnlyOnce) {
    RealtimeClient& ann = Add("ann");
    RealtimeClient& ben = Add("ben");
    Enter(ann);
    Enter(ben);
    // Both are sent before either echo comes back; the second finds the first's team.
    ASSERT_TRUE(ann.Teams().JoinTeam(kT));
    ASSERT_TRUE(ann.Teams().JoinTeam(kCt));
    Step(3);
    ExpectEveryoneSees({{"ct", {}}, {"t", {"ann"}}});
    // Both calls returned true because no local team was known yet, so the losing write shows up
    // only as this one failure.
    EXPECT_EQ(NodeOf(ann).failures.lines.size(), 1u);
    EXPECT_EQ(NodeOf(ben).events, std::vector<std::string>{"ann joined t"});

    // A team value of another type is no team.
    ASSERT_TRUE(ben.LocalPlayer()->SetCustomProperties({{PlayerTeams::kTeamKey, 2}}));
    Step(3);
    // The plain int 2 equals kT's code in value, yet it gives ben no team and raises no event.
    EXPECT_FALSE(ann.Teams().TeamOf(*ann.CurrentRoom()->GetPlayer(2)));
    EXPECT_EQ(NodeOf(ann).events, std::vector<std::string>{"ann joined t"});
}

} // namespace
} // namespace services::realtime
