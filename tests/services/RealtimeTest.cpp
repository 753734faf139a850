/*
 * Tests a realtime multiplayer client against an in-process backend, with one engine world per
 * simulated player. The fixture attaches the worlds to a shared backend and steps them through a
 * harness. A request returns at once with whether it was sent, and its outcome arrives as
 * callbacks while frames are stepped. A recorder per client turns those callbacks into text lines,
 * which the tests compare whole, so an extra, missing or misordered callback fails them. The
 * fixture's helpers discard the lines of the setup they perform, which leaves a test with the
 * events it provoked itself.
 */
#include "engine/GameObject.h"
#include "engine/Application.h"
#include "services/realtime/Backend.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/RealtimeClient.h"

#include "engine/World.h"
#include "support/Harness.h"
#include "support/NestedValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services::realtime {
namespace {

using zarn::test::Harness;
using zarn::test::Nested;
using Lines = std::vector<std::string>;

// Writes every callback down as one line, so a test reads what the game was told.
class Recorder : public RealtimeCallbacks {
public:
    Lines log;
    std::vector<double> times; // network time of each line
    // Kept out of the log, so lobby updates never disturb an exact comparison of lines. Neither
    // this nor the writers list is emptied by Take, so a test that counts lists clears them
    // itself.
    std::vector<std::vector<RoomInfo>> roomLists;

    // Hands over the lines heard so far and starts again from nothing. The times go with them,
    // because times[i] belongs to log[i] and both have to restart at index 0.
    Lines Take() {
        times.clear();
        return std::exchange(log, {});
    }

    void OnConnectedToMaster() override { Add("ConnectedToMaster"); }
    void OnDisconnected(DisconnectCause cause) override { Add(std::string("Disconnected ") + ToString(cause)); }
    void OnJoinedLobby() override { Add("JoinedLobby"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override { roomLists.push_back(rooms); }
    void OnCreatedRoom() override { Add("CreatedRoom"); }
    void OnCreateRoomFailed(int code, const std::string& m) override { Add(Failure("CreateRoomFailed", code, m)); }
    void OnJoinedRoom() override { Add("JoinedRoom"); }
    void OnJoinRoomFailed(int code, const std::string& m) override { Add(Failure("JoinRoomFailed", code, m)); }
    void OnJoinRandomFailed(int code, const std::string& m) override { Add(Failure("JoinRandomFailed", code, m)); }
    void OnLeftRoom() override { Add("LeftRoom"); }
    void OnPlayerEnteredRoom(Player& p) override { Add("PlayerEntered " + std::to_string(p.ActorNumber())); }
    void OnPlayerLeftRoom(Player& p) override { Add("PlayerLeft " + std::to_string(p.ActorNumber())); }
    void OnMasterClientSwitched(Player& p) override { Add("MasterSwitched " + std::to_string(p.ActorNumber())); }
    void OnRoomPropertiesUpdate(const Hashtable& changed) override { Add("RoomProps " + Value(changed).ToString()); }
    // Kept apart from the log: the writer of each room change, 0 when unknown.
    std::vector<int> roomWriters;
    // Arrives alongside the plain room update for the same change, so one change adds a log line
    // and a writer. The sender is a pointer because it can be null.
    void OnRoomPropertiesUpdateFrom(const Hashtable&, Player* sender) override {
        roomWriters.push_back(sender ? sender->ActorNumber() : 0);
    }
    void OnPlayerPropertiesUpdate(Player& p, const Hashtable& changed) override {
        Add("PlayerProps " + std::to_string(p.ActorNumber()) + " " + Value(changed).ToString());
    }
    void OnPropertiesUpdateFailed(int code, const std::string& m) override { Add(Failure("PropsFailed", code, m)); }

private:
    // Gives the failure callbacks one shape, name, code and message, for example "JoinRoomFailed
    // 32765 Game full".
    static std::string Failure(const char* what, int code, const std::string& message) {
        return std::string(what) + " " + std::to_string(code) + " " + message;
    }
    // Appends to both vectors so that they stay the same length. The time comes from the current
    // client, which spares the recorder a reference to the client it listens to.
    void Add(std::string line) {
        log.push_back(std::move(line));
        times.push_back(RealtimeClient::Current().Time());
    }
};

// Several client worlds on one backend, stepped together frame by frame.
class RealtimeTest : public ::testing::Test {
protected:
    // Nodes are held by pointer because clients keep a reference to the recorder inside. Growing
    // the vector moves the pointers, not the nodes, so those references and the ones returned by
    // Add and Events stay good.
    struct Node {
        std::unique_ptr<engine::World> world;
        RealtimeClient* client = nullptr;
        Recorder events;
    };

    // Shortens the peer timeout to 2 seconds, which the dropped-client test relies on: the client
    // is still in at 1.5 s and gone at 2.1 s. The other limits keep their defaults, so tests can
    // read them from a fresh BackendOptions.
    static BackendOptions Options() {
        BackendOptions options;
        options.peerTimeout = 2;
        return options;
    }

    // Builds a client that is attached and recorded but still disconnected. The recorder is
    // registered before the harness first steps the world, so no callback can come before someone
    // is listening.
    RealtimeClient& Add(const std::string& nick) {
        auto node = std::make_unique<Node>();
        engine::WorldOptions options;
        options.name = nick;
        node->world = std::make_unique<engine::World>(options);
        node->client = &backend.Attach(*node->world);
        node->client->SetNickName(nick);
        node->client->AddCallbackTarget(node->events);
        harness.Add(*node->world);
        nodes.push_back(std::move(node));
        return *nodes.back()->client;
    }

    // Finds the recorder by the address of its client. The client must come from Add, since the
    // search result is used without a check for "not found".
    Recorder& Events(const RealtimeClient& client) {
        auto it = std::find_if(nodes.begin(), nodes.end(), [&](const auto& n) { return n->client == &client; });
        return (*it)->events;
    }

    void Step(int frames = 1) { harness.StepFrames(frames); }

    // Steps frames until the condition holds and tells whether it did. The condition is tested
    // before the first step, so one that already holds costs no frame. It is also evaluated once
    // more for the return value, so a condition with side effects must bear an extra call.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }

    // Returns at once when the client is already in that state, so callers first send a request
    // that moves it away. The state is sampled between frames, which means a state entered and
    // left within one frame goes unseen.
    bool Reach(RealtimeClient& client, ClientState state) {
        return RunUntil([&] { return client.State() == state; });
    }

    // An ASSERT in a helper like this ends the helper, not the test that called it; the test
    // carries on with the failure recorded. On success the log is emptied, so "ConnectedToMaster"
    // does not show up in later comparisons.
    void Connect(RealtimeClient& client, const std::string& region = "eu", const std::string& version = "1.0") {
        ASSERT_TRUE(client.ConnectUsingSettings(region, version));
        ASSERT_TRUE(Reach(client, ClientState::ConnectedToMasterServer));
        Events(client).Take();
    }

    // Leaves the client as actor 1 and master of a new room, with its "CreatedRoom" and
    // "JoinedRoom" lines dropped. Other clients' logs are not touched.
    void Create(RealtimeClient& client, const std::string& name, const RoomOptions& options = {},
                const TypedLobby& lobby = {}) {
        ASSERT_TRUE(client.CreateRoom(name, options, lobby));
        ASSERT_TRUE(Reach(client, ClientState::Joined));
        Events(client).Take();
    }

    // Drops the joiner's own lines only. Players already in the room still have a "PlayerEntered"
    // line coming, so tests step once more and clear the logs before they compare.
    void Join(RealtimeClient& client, const std::string& name) {
        ASSERT_TRUE(client.JoinRoom(name));
        ASSERT_TRUE(Reach(client, ClientState::Joined));
        Events(client).Take();
    }

    void Leave(RealtimeClient& client) {
        ASSERT_TRUE(client.LeaveRoom());
        ASSERT_TRUE(Reach(client, ClientState::ConnectedToMasterServer));
        Events(client).Take();
    }

    // Calls Take on each recorder, so lines and times go, while room lists and recorded writers
    // stay.
    void ClearLogs() {
        for (auto& node : nodes) node->events.Take();
    }

    // Members are destroyed in reverse order: the worlds in the nodes go first, while the harness
    // and the backend they were attached to still exist.
    Backend backend{Options()};
    Harness harness;
    std::vector<std::unique_ptr<Node>> nodes;
};

TEST_F(RealtimeTest, ConnectingWalksTheServersAndAFixedRegionGoesStraightToItsMaster) {
    RealtimeClient& ann = Add("Ann");
    // Latency is given one way in seconds and the round trip is reported in milliseconds: 2 x 0.05
    // s gives the 100 checked below.
    backend.SetLatency(ann, 0.05);
    EXPECT_FALSE(ann.JoinRandomRoom()) << "nothing is sent while disconnected";
    ASSERT_TRUE(ann.ConnectUsingSettings("eu", "1.0"));
    EXPECT_FALSE(ann.ConnectUsingSettings("us", "1.0")) << "already on the way";

    // Starts with the state right after the call, then adds a state only when it differs from the
    // last one. The comparison therefore checks the order of the stages and not how many frames
    // each one took.
    std::vector<ClientState> states{ann.State()};
    for (int i = 0; i < 60; ++i) {
        Step();
        if (ann.State() != states.back()) states.push_back(ann.State());
    }
    EXPECT_EQ(states, (std::vector<ClientState>{ClientState::ConnectingToNameServer,
                                                ClientState::ConnectingToMasterServer,
                                                ClientState::ConnectedToMasterServer}));
    EXPECT_EQ(Events(ann).Take(), Lines{"ConnectedToMaster"});
    EXPECT_EQ(ann.CloudRegion(), "eu");
    EXPECT_EQ(ann.RoundTripTime(), 100);
    EXPECT_EQ(ann.CountOfPlayers(), 1);
    EXPECT_FALSE(ann.UserId().empty()) << "the service gives an id to a client that has none";

    // No region: the name server picks the best one. A region it does not know is refused.
    RealtimeClient& ben = Add("Ben");
    Connect(ben, "");
    EXPECT_EQ(ben.CloudRegion(), "eu");
    EXPECT_NE(ben.UserId(), ann.UserId());
    RealtimeClient& cat = Add("Cat");
    // The region name is not checked by the call, which returns true. The refusal comes later as a
    // disconnect with its own cause.
    ASSERT_TRUE(cat.ConnectUsingSettings("mars", "1.0"));
    ASSERT_TRUE(Reach(cat, ClientState::Disconnected));
    EXPECT_EQ(Events(cat).Take(), Lines{"Disconnected InvalidRegion"});

    // This world was never attached to a backend, so the request is turned down directly instead
    // of failing in a callback.
    engine::World alone;
    EXPECT_FALSE(RealtimeClient::Of(alone).ConnectUsingSettings("eu", "1.0")) << "no backend serves it";
}

TEST_F(RealtimeTest, QuickPlayPutsTheSecondClientIntoTheFirstClientsRoom) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    Connect(ann);
    Connect(ben);

    // With no room to join, the attempt still puts the client in Joining until the answer comes,
    // and then returns it to the master server, from where it can create a room.
    ASSERT_TRUE(ann.JoinRandomRoom());
    EXPECT_EQ(ann.State(), ClientState::Joining);
    EXPECT_TRUE(Events(ann).log.empty()) << "never answered inside the call";
    Step();
    EXPECT_EQ(Events(ann).Take(), Lines{"JoinRandomFailed 32760 No match found"});
    EXPECT_EQ(ann.State(), ClientState::ConnectedToMasterServer);

    RoomOptions options;
    options.maxPlayers = 8;
    options.publishUserId = true;
    ASSERT_TRUE(ann.CreateRoom("", options));
    // One frame is enough for the answer because this client has no latency set.
    Step();
    EXPECT_EQ(Events(ann).Take(), (Lines{"CreatedRoom", "JoinedRoom"}));
    ASSERT_TRUE(ann.InRoom());
    EXPECT_FALSE(ann.CurrentRoom()->Name().empty()) << "the service names a room made without a name";

    ASSERT_TRUE(ben.JoinRandomRoom());
    ASSERT_TRUE(Reach(ben, ClientState::Joined));
    // Ben being in the room does not mean that ann has heard of it. The extra frame lets her world
    // deliver the event before the logs are compared.
    Step();
    EXPECT_EQ(Events(ben).Take(), Lines{"JoinedRoom"});
    EXPECT_EQ(Events(ann).Take(), Lines{"PlayerEntered 2"});
    EXPECT_EQ(ben.CurrentRoom()->Name(), ann.CurrentRoom()->Name());

    // Both clients must hold the same picture of the room: the creator is actor 1 and master, the
    // second player is actor 2, and the names and user ids agree.
    for (RealtimeClient* client : {&ann, &ben}) {
        const Room& room = *client->CurrentRoom();
        ASSERT_EQ(room.PlayerCount(), 2);
        EXPECT_EQ(room.GetPlayer(1)->NickName(), "Ann");
        EXPECT_EQ(room.GetPlayer(2)->NickName(), "Ben");
        EXPECT_EQ(room.GetPlayer(1)->UserId(), ann.UserId()) << "published";
        EXPECT_EQ(room.MasterClientId(), 1);
    }
    EXPECT_TRUE(ann.IsMasterClient());
    EXPECT_TRUE(ann.LocalPlayer()->IsLocal());
    EXPECT_EQ(ben.LocalPlayer()->ActorNumber(), 2);
    EXPECT_FALSE(ben.LocalPlayer()->IsMasterClient());
    EXPECT_FALSE(ben.CurrentRoom()->GetPlayer(1)->IsLocal());
}

TEST_F(RealtimeTest, JoinRandomTakesTheFullestRoomThatMatchesItsListedProperties) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    RealtimeClient& dan = Add("Dan");
    for (RealtimeClient* client : {&ann, &ben, &cat, &dan}) Connect(*client);

    RoomOptions ffa;
    ffa.customRoomProperties = {{"mode", "ffa"}, {"secret", 1}};
    ffa.customRoomPropertiesForLobby = {"mode"};
    // Copied from the first options, so both rooms list "mode" for the lobby and both hold the
    // same unlisted "secret". The mode is the one difference for matchmaking to work with.
    RoomOptions tdm = ffa;
    tdm.customRoomProperties.Set("mode", "tdm");
    Create(ann, "one", ffa);
    Create(ben, "two", tdm);
    // Room "two" now has two players against one in "one". An empty filter must therefore choose
    // "two", and asking for "ffa" must choose "one" although it is emptier.
    Join(cat, "two");

    struct Case {
        Hashtable expected;
        std::string room; // empty: no match
    } cases[] = {
        {{}, "two"},                  // fullest first
        {{{"mode", "ffa"}}, "one"},   // the expected value decides over the player count
        {{{"secret", 1}}, ""},        // only lobby-listed keys take part in matchmaking
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Value(c.expected).ToString());
        ASSERT_TRUE(dan.JoinRandomRoom(c.expected, 0, MatchmakingMode::FillRoom));
        // Waits for either outcome, since leaving Joining means joined or refused. Waiting for
        // Joined would use up the whole frame budget in the case that expects no match.
        ASSERT_TRUE(RunUntil([&] { return dan.State() != ClientState::Joining; }));
        if (c.room.empty()) {
            EXPECT_EQ(Events(dan).Take(), Lines{"JoinRandomFailed 32760 No match found"});
            continue;
        }
        ASSERT_TRUE(dan.InRoom());
        EXPECT_EQ(dan.CurrentRoom()->Name(), c.room);
        // Dan has to go before the next case, or he would count as a player of the room and change
        // which one is fullest.
        Leave(dan);
    }
}

TEST_F(RealtimeTest, FullClosedAndInvisibleRoomsAreSkippedAndRefusedByName) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    Connect(ann);
    Connect(ben);
    // Ann stays inside, so this room is full with one player out of one. The other two rooms are
    // skipped for other reasons, one closed and one invisible, and between them they leave
    // matchmaking nothing to offer.
    RoomOptions full;
    full.maxPlayers = 1;
    Create(ann, "full", full);
    // Empty rooms stay for their time to live, so one client can leave several behind.
    RoomOptions closed;
    closed.isOpen = false;
    closed.emptyRoomTtl = 60000;
    RoomOptions hidden;
    hidden.isVisible = false;
    hidden.emptyRoomTtl = 60000;
    Create(ben, "closed", closed);
    Leave(ben);
    Create(ben, "hidden", hidden);
    Leave(ben);

    ASSERT_TRUE(ben.JoinRandomRoom());
    ASSERT_TRUE(Reach(ben, ClientState::ConnectedToMasterServer));
    EXPECT_EQ(Events(ben).Take(), Lines{"JoinRandomFailed 32760 No match found"});

    struct Case {
        std::string room;
        std::string answer;
    } refused[] = {
        {"full", "JoinRoomFailed 32765 Game full"},
        {"closed", "JoinRoomFailed 32764 Game closed"},
        {"missing", "JoinRoomFailed 32758 Game does not exist"},
    };
    for (const Case& c : refused) {
        ASSERT_TRUE(ben.JoinRoom(c.room));
        ASSERT_TRUE(Reach(ben, ClientState::ConnectedToMasterServer));
        EXPECT_EQ(Events(ben).Take(), Lines{c.answer});
    }
    // The name is still taken although the room cannot be entered. Creating a room does not fall
    // back to joining the existing one.
    ASSERT_TRUE(ben.CreateRoom("full"));
    ASSERT_TRUE(Reach(ben, ClientState::ConnectedToMasterServer));
    EXPECT_EQ(Events(ben).Take(), Lines{"CreateRoomFailed 32766 Game id already exists"});

    Join(ben, "hidden"); // invisible rooms are found by name
    Leave(ben);
    // The time to live is in milliseconds and RunFor takes seconds: 61 s is past the 60000 ms that
    // the closed room was given. The answer for the same name changes from "Game closed" to "Game
    // does not exist".
    harness.RunFor(61);
    ASSERT_TRUE(ben.JoinRoom("closed"));
    ASSERT_TRUE(Reach(ben, ClientState::ConnectedToMasterServer));
    EXPECT_EQ(Events(ben).Take(), Lines{"JoinRoomFailed 32758 Game does not exist"}) << "its time to live is over";
}

TEST_F(RealtimeTest, RegionsAndVersionsKeepTheirRoomsApartAndReconnectReturnsToTheLastMaster) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    Connect(ann, "eu");
    Create(ann, "arena");

    Connect(ben, "us");
    EXPECT_EQ(ben.CloudRegion(), "us");
    // Same room name and same app version, but another region, so the room is not found.
    ASSERT_TRUE(ben.JoinRoom("arena"));
    ASSERT_TRUE(Reach(ben, ClientState::ConnectedToMasterServer));
    EXPECT_EQ(Events(ben).Take(), Lines{"JoinRoomFailed 32758 Game does not exist"});
    // Ben has to disconnect before he can choose another region, because a connected client
    // refuses ConnectUsingSettings.
    ASSERT_TRUE(ben.Disconnect());
    ASSERT_TRUE(Reach(ben, ClientState::Disconnected));
    EXPECT_EQ(Events(ben).Take(), Lines{"Disconnected DisconnectByClientLogic"});
    Connect(ben, "eu");
    Join(ben, "arena");
    Step();
    EXPECT_EQ(Events(ann).Take(), Lines{"PlayerEntered 2"});

    // Another app version in the same region sees none of these rooms.
    Connect(cat, "eu", "2.0");
    // Creating a second "arena" succeeds while ann's is still open, since a name has to be unique
    // only within one region and version. The count of 1 shows that cat did not end up in hers.
    Create(cat, "arena");
    EXPECT_EQ(cat.CurrentRoom()->PlayerCount(), 1);

    // Disconnecting from a room leaves it first; reconnecting goes back to the last master.
    ASSERT_TRUE(ben.Disconnect());
    ASSERT_TRUE(Reach(ben, ClientState::Disconnected));
    // The room is left before the connection ends, so a game can clean up its room state before it
    // hears of the disconnect.
    EXPECT_EQ(Events(ben).Take(), (Lines{"LeftRoom", "Disconnected DisconnectByClientLogic"}));
    Step();
    EXPECT_EQ(Events(ann).Take(), Lines{"PlayerLeft 2"});
    ASSERT_TRUE(ben.ReconnectToMaster());
    EXPECT_EQ(ben.State(), ClientState::ConnectingToMasterServer) << "past the name server";
    ASSERT_TRUE(Reach(ben, ClientState::ConnectedToMasterServer));
    EXPECT_EQ(Events(ben).Take(), Lines{"ConnectedToMaster"});
    EXPECT_EQ(ben.CloudRegion(), "eu");
    Join(ben, "arena");
    EXPECT_EQ(ben.LocalPlayer()->ActorNumber(), 3) << "actor numbers are never reused in a room";
}

TEST_F(RealtimeTest, WhenTheMasterLeavesTheLowestActorTakesOverAndEveryoneIsTold) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    for (RealtimeClient* client : {&ann, &ben, &cat}) Connect(*client);
    Create(ann, "arena");
    Join(ben, "arena");
    Join(cat, "arena");
    Step();
    ClearLogs();

    // The departure comes before the new master in the log, so by the time the switch is reported
    // the old master is already gone from the room.
    Leave(ann);
    Step();
    for (RealtimeClient* client : {&ben, &cat}) {
        EXPECT_EQ(Events(*client).Take(), (Lines{"PlayerLeft 1", "MasterSwitched 2"}));
        EXPECT_EQ(client->MasterClient()->ActorNumber(), 2);
    }
    EXPECT_TRUE(ben.IsMasterClient());

    Player& catPlayer = *ben.CurrentRoom()->GetPlayer(3);
    // Cat is actor 3 and not the master, so the call itself returns false and nothing is sent.
    EXPECT_FALSE(cat.SetMasterClient(*cat.CurrentRoom()->GetPlayer(2))) << "only the master hands the role on";
    ASSERT_TRUE(ben.SetMasterClient(catPlayer));
    Step();
    for (RealtimeClient* client : {&ben, &cat}) EXPECT_EQ(Events(*client).Take(), Lines{"MasterSwitched 3"});
    EXPECT_TRUE(cat.IsMasterClient());
    EXPECT_FALSE(ben.IsMasterClient());

    // Ann comes back with a new number and without her old role. The master stays actor 3 although
    // actor 2 is lower, because the lowest number takes over only when the master leaves.
    Join(ann, "arena");
    EXPECT_EQ(ann.LocalPlayer()->ActorNumber(), 4);
    EXPECT_EQ(ann.CurrentRoom()->MasterClientId(), 3);
}

TEST_F(RealtimeTest, AnInactiveLeaveKeepsTheSeatForThePlayerTimeToLive) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    for (RealtimeClient* client : {&ann, &ben, &cat}) Connect(*client);
    // A seat survives only if the leave was inactive, the room has a player time to live and the
    // player returns within it. The first row meets all three conditions, and each of the others
    // breaks one.
    struct Case {
        const char* what;
        int playerTtl;
        bool inactive;
        float away;
        bool seatKept;
    };
    const Case cases[] = {
        {"inactive and back in time", 5000, true, 1, true},
        {"inactive and back too late", 5000, true, 6, false},
        {"a plain leave", 5000, false, 1, false},
        {"a room without a time to live", 0, true, 1, false},
    };
    int rooms = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomOptions options;
        options.playerTtl = c.playerTtl;
        options.maxPlayers = 2;
        // A fresh name per case gives a fresh room, so numbering starts at 1 again and ben is
        // actor 2 on his first join.
        const std::string name = "arena" + std::to_string(rooms++);
        Create(ann, name, options);
        Join(ben, name);
        Hashtable score;
        score.Set("score", 3);
        ASSERT_TRUE(ben.LocalPlayer()->SetCustomProperties(score));
        // Lets the score reach the room before ben goes, since the check after his return is about
        // whether the room kept it.
        Step(3);
        ASSERT_TRUE(ben.LeaveRoom(c.inactive));
        ASSERT_TRUE(Reach(ben, ClientState::ConnectedToMasterServer));
        Step(2);
        EXPECT_EQ(ann.CurrentRoom()->GetPlayer(2), nullptr) << "the others see the player leave";

        // Cat tries before the time away has passed, while a kept seat is still held. With a limit
        // of 2, ann and ben's reserved seat fill the room, so cat gets in only when no seat was
        // kept.
        ASSERT_TRUE(cat.JoinRoom(name));
        ASSERT_TRUE(RunUntil([&] { return cat.State() != ClientState::Joining; }));
        EXPECT_EQ(cat.InRoom(), !(c.inactive && c.playerTtl > 0)) << "a kept seat counts against the limit";
        // Cat gives the place back, otherwise ben could not return to a room for two.
        if (cat.InRoom()) Leave(cat);

        harness.RunFor(c.away);
        Join(ben, name);
        // Number and properties come back together or not at all. Ben is actor 2 with his score
        // when the seat was kept; otherwise he joins as a new player with a higher number and no
        // score.
        EXPECT_EQ(ben.LocalPlayer()->ActorNumber() == 2, c.seatKept);
        EXPECT_EQ(ben.LocalPlayer()->CustomProperties().Contains("score"), c.seatKept);
        Step(2);
        EXPECT_NE(ann.CurrentRoom()->GetPlayer(ben.LocalPlayer()->ActorNumber()), nullptr) << "the others see the return";
        Leave(ben);
        Leave(ann);
        ClearLogs();
    }
}

TEST_F(RealtimeTest, ARoomLeftOnlyToAnInactiveSeatWaitsForItsPlayerAndThenCloses) {
    RealtimeClient& ann = Add("Ann");
    Connect(ann);
    RoomOptions options;
    options.playerTtl = 5000;
    // The room keeps inactive seats for 5000 ms and is given no time to live of its own here.
    // After 1 s the reserved seat still holds it open; after 6 s the seat has lapsed and the room
    // has gone with it.
    for (float away : {1.0f, 6.0f}) {
        SCOPED_TRACE(away);
        Create(ann, "arena", options);
        ASSERT_TRUE(ann.LeaveRoom(true));
        ASSERT_TRUE(Reach(ann, ClientState::ConnectedToMasterServer));
        Events(ann).Take();
        harness.RunFor(away);
        ASSERT_TRUE(ann.JoinRoom("arena"));
        ASSERT_TRUE(RunUntil([&] { return ann.State() != ClientState::Joining; }));
        if (away < 5) {
            ASSERT_TRUE(ann.InRoom());
            EXPECT_TRUE(ann.IsMasterClient());
            EXPECT_EQ(ann.LocalPlayer()->ActorNumber(), 1);
            // A plain leave gives up the seat too, so the room disappears and the next round can
            // create "arena" again without a name clash.
            Leave(ann);
        } else {
            EXPECT_EQ(Events(ann).Take(), Lines{"JoinRoomFailed 32758 Game does not exist"});
        }
    }
}

TEST_F(RealtimeTest, PropertiesEchoToEveryoneAndLobbiesListOnlyTheirListedKeys) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    for (RealtimeClient* client : {&ann, &ben, &cat}) Connect(*client);
    // Cat stays in the lobby for the whole test and sees the room through list updates alone,
    // while ann and ben see it from inside.
    ASSERT_TRUE(cat.JoinLobby());
    Step();
    EXPECT_EQ(Events(cat).Take(), Lines{"JoinedLobby"});
    EXPECT_TRUE(cat.InLobby());
    RoomOptions options;
    options.customRoomProperties = {{"C0", 1}, {"secret", "x"}};
    options.customRoomPropertiesForLobby = {"C0"};
    Create(ann, "arena", options);
    Join(ben, "arena");
    Step();
    ClearLogs();
    Recorder& lobby = Events(cat);
    ASSERT_FALSE(lobby.roomLists.empty());
    ASSERT_EQ(lobby.roomLists.back().size(), 1u);
    EXPECT_EQ(lobby.roomLists.back()[0].name, "arena");
    EXPECT_EQ(lobby.roomLists.back()[0].playerCount, 2);
    EXPECT_EQ(lobby.roomLists.back()[0].customProperties, (Hashtable{{"C0", 1}})) << "no unlisted keys";
    // Cleared by hand so that later checks count only the updates caused by the changes below.
    lobby.roomLists.clear();

    // The writer's own copy changes only with the echo, like everyone else's.
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"map", "Desert"}}));
    EXPECT_FALSE(ann.CurrentRoom()->CustomProperties().Contains("map"));
    Step();
    for (RealtimeClient* client : {&ann, &ben}) {
        EXPECT_EQ(Events(*client).Take(), Lines{"RoomProps {map: 'Desert'}"});
        EXPECT_EQ(*client->CurrentRoom()->CustomProperties().Find("map"), Value("Desert"));
    }
    EXPECT_TRUE(lobby.roomLists.empty()) << "an unlisted key does not touch the room list";

    ASSERT_TRUE(ben.LocalPlayer()->SetCustomProperties({{"score", 5}, {"team", Value::IntArray{1, 2}}}));
    // Null is how a key is deleted. The callback still reports "map: null" so that listeners learn
    // of the removal, while the stored table no longer has the key. The line prints its keys in a
    // different order from the one written here.
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"map", nullptr}, {"C0", 2}}));
    Step();
    for (RealtimeClient* client : {&ann, &ben}) {
        EXPECT_EQ(Events(*client).Take(),
                  (Lines{"PlayerProps 2 {score: 5, team: [1, 2]}", "RoomProps {C0: 2, map: null}"}));
        EXPECT_FALSE(client->CurrentRoom()->CustomProperties().Contains("map")) << "null removes the key";
        EXPECT_EQ(client->CurrentRoom()->GetPlayer(2)->CustomProperties().Find("score")->AsInt(), 5);
    }
    // Three keys changed in that frame besides the removal's own line, yet one list update came,
    // because C0 alone is listed for the lobby.
    ASSERT_EQ(lobby.roomLists.size(), 1u);
    EXPECT_EQ(lobby.roomLists[0][0].customProperties, (Hashtable{{"C0", 2}}));

    // Built-in settings travel as ordinary property changes under numeric keys, printed as "#253".
    // Setting the player limit writes two such keys at once, which is why it still gives a single
    // line.
    ASSERT_TRUE(ann.CurrentRoom()->SetIsOpen(false));
    ASSERT_TRUE(ann.CurrentRoom()->SetMaxPlayers(4));
    Step();
    for (RealtimeClient* client : {&ann, &ben}) {
        EXPECT_EQ(Events(*client).Take(), (Lines{"RoomProps {#253: false}", "RoomProps {#243: 4, #255: 4}"}));
        EXPECT_FALSE(client->CurrentRoom()->IsOpen());
        EXPECT_EQ(client->CurrentRoom()->MaxPlayers(), 4);
    }
    EXPECT_FALSE(lobby.roomLists.back()[0].isOpen);
    EXPECT_EQ(lobby.roomLists.back()[0].maxPlayers, 4);

    // A built-in key written with the wrong type is sent, so the call returns true, and is refused
    // by the service. Ann alone hears of it, and the room stays as it was.
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{RoomKey::IsOpen, 1}}));
    Step();
    EXPECT_EQ(Events(ann).Take(), Lines{"PropsFailed -2 Room properties not set: room key #253 takes a bool"});
    EXPECT_TRUE(Events(ben).log.empty());

    Leave(ann);
    Leave(ben);
    Step();
    ASSERT_FALSE(lobby.roomLists.empty());
    // With the last player gone the room disappears, and the lobby hears of that as an entry
    // marked as removed, not as a missing one.
    EXPECT_TRUE(lobby.roomLists.back()[0].removedFromList);
}

// A property or nickname too large for the service is refused to its sender and
// neither stored nor passed on; anything up to the limit goes through.
TEST_F(RealtimeTest, AnOversizedPropertyIsRefusedToItsSenderAndReachesNobody) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    for (RealtimeClient* client : {&ann, &ben}) Connect(*client);
    Create(ann, "arena");
    Join(ben, "arena");
    Step();
    ClearLogs();
    // Read from default options, which holds for this backend because the fixture changes only the
    // peer timeout.
    const std::size_t limit = BackendOptions{}.maxPropertyBytes;
    const std::string at(limit - 4, 'c'); // with the key "cfg" and a type byte: exactly the limit
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"cfg", at}}));
    Step();
    EXPECT_EQ(Events(ben).Take().size(), 1u) << "a value at the limit is passed on";
    ClearLogs();

    struct Row {
        Hashtable changes;
        bool room;
        std::string refusal;
    };
    Value::Array parts(3, Value(std::string(200 * 1024, 'p')));
    // Sizes count the key, a type byte per value and the contents. For "map": 3 for the key, 1 for
    // the table, 2 for its key "a", 1 for the list and 3 x (1 + 204800) for the strings, which
    // makes 614410. For "skin": 4 + 1 + 3 x 204801 = 614408. The nickname's numeric key takes one
    // byte: 1 + 1 + 1048576 = 1048578.
    const Row rows[] = {
        {{{"cfg", at + "!"}}, true, "Room properties not set: property cfg is 524289 bytes, above the limit of 524288"},
        {{{"map", Hashtable{{"a", parts}}}}, true,
         "Room properties not set: property map is 614410 bytes, above the limit of 524288"},
        {{{PlayerKey::NickName, std::string(1 << 20, 'n')}}, false,
         "Player properties not set: property #255 is 1048578 bytes, above the limit of 524288"},
        {{{"score", 1}, {"skin", parts}}, false,
         "Player properties not set: property skin is 614408 bytes, above the limit of 524288"},
    };
    for (const Row& row : rows) {
        // The calls return true even for these sizes. The service does the measuring, so the
        // refusal comes back as a callback.
        if (row.room) ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties(row.changes));
        else ASSERT_TRUE(ann.LocalPlayer()->SetCustomProperties(row.changes));
        Step();
        EXPECT_EQ(Events(ann).Take(), Lines{"PropsFailed -2 " + row.refusal});
        EXPECT_TRUE(Events(ben).Take().empty()) << row.refusal;
    }
    EXPECT_EQ(*ben.CurrentRoom()->CustomProperties().Find("cfg"), Value(at));
    // The harmless "score" was sent together with the oversized "skin". One bad property drops the
    // whole change, so no half-applied update can be seen.
    EXPECT_FALSE(ben.CurrentRoom()->GetPlayer(1)->CustomProperties().Contains("score")) << "refused as a whole";
    EXPECT_EQ(ben.CurrentRoom()->GetPlayer(1)->NickName(), "Ann");

    // A room is not made, nor joined, with one.
    RealtimeClient& cat = Add("Cat");
    Connect(cat);
    RoomOptions huge;
    huge.customRoomProperties = {{"cfg", at + "!"}};
    ASSERT_TRUE(cat.CreateRoom("big", huge, {}));
    ASSERT_TRUE(Reach(cat, ClientState::ConnectedToMasterServer));
    // The nickname given at join is measured by its own length, without key or type byte: limit +
    // 1 is reported as 524289.
    cat.SetNickName(std::string(limit + 1, 'n'));
    ASSERT_TRUE(cat.JoinRoom("arena"));
    ASSERT_TRUE(Reach(cat, ClientState::ConnectedToMasterServer));
    // Both refusals are read together because the log was not emptied between the two attempts.
    EXPECT_EQ(Events(cat).Take(),
              (Lines{"CreateRoomFailed -2 Room not made: property cfg is 524289 bytes, above the limit of 524288",
                     "JoinRoomFailed -2 Room not joined: nickname is 524289 bytes, above the limit of 524288"}));
    EXPECT_EQ(ann.CurrentRoom()->PlayerCount(), 2);
    EXPECT_EQ(backend.RoomCount(), 1);
}


TEST(RealtimeValue, AValueNestedSixtyThousandDeepIsCopiedComparedMeasuredShownAndDropped) {
    // Deep enough that code which calls itself once per level could run out of stack. The value is
    // therefore put through each operation that has to walk the whole nesting.
    constexpr int kDepth = 60000;
    Value deep = Nested(kDepth, Value(1));
    Value copy = deep;
    EXPECT_TRUE(copy == deep);
    // The comparison has to get through all the levels before it meets a difference, so stopping
    // early with "equal" would be caught here.
    EXPECT_FALSE(Nested(kDepth, Value(2)) == deep) << "only the innermost value differs";
    Value assigned(5);
    assigned = deep;
    EXPECT_TRUE(assigned == copy);
    // A type byte a level, the tables' key "k" (a length byte and the letter), and the int.
    EXPECT_EQ(deep.WireSize(), kDepth / 2 * 1 + kDepth / 2 * 3 + 1 + sizeof(int));
    const std::string shown = deep.ToString();
    EXPECT_EQ(shown.substr(0, 10), "[{k: [{k: ");
    // The text is cut off with a marker instead of growing with the depth, which keeps log lines
    // and error messages short.
    EXPECT_NE(shown.find("[...]"), std::string::npos);
    EXPECT_LT(shown.size(), 300u);
    assigned = Value();
    copy = Value(3);
    EXPECT_TRUE(assigned.IsNull());
}

TEST(RealtimeValue, ATableWithDegenerateRotationsEqualsItsCopy) {
    // NaN is unequal to itself, and a zero rotation has a dot product of 0 with itself, so the
    // usual float and rotation comparisons would call a table different from its own copy.
    // Equality of values must still hold for both, including inside a list.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Hashtable table{{"zero", engine::Quaternion(0, 0, 0, 0)}, {"nan", engine::Quaternion(nan, 0, 0, 1)},
                    {"list", Value::Array{Value(engine::Quaternion(0, 0, 0, 0))}}};
    const Hashtable copy = table;
    EXPECT_TRUE(copy == table);
    EXPECT_TRUE(Value(copy) == Value(table));
    // Guards the other direction: a zero rotation and the identity are different values, so
    // tolerance for odd rotations must not make them equal.
    table.Set("zero", engine::Quaternion::identity());
    EXPECT_FALSE(copy == table);
}

TEST_F(RealtimeTest, AValueTooDeepOrTooLongIsRefusedToItsSenderAndReachesNobody) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    for (RealtimeClient* client : {&ann, &ben}) Connect(*client);
    Create(ann, "arena");
    Join(ben, "arena");
    Step();
    ClearLogs();
    const BackendOptions limits;
    // Uses its own key, so the checks at the end can show that "cfg" was never stored.
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"deepest", Nested(limits.maxValueDepth, Value(1))}}));
    Step();
    EXPECT_EQ(Events(ben).Take().size(), 1u) << "as deep as allowed is passed on";
    Events(ann).Take();

    struct Row {
        Value value;
        std::string refusal;
    };
    // Covers one step past each limit as well as extreme depth. The long lists stay well below the
    // byte limit, 65537 ints of 4 bytes being about 256 KiB against 512 KiB, so it is the item
    // count that refuses them.
    const Row rows[] = {
        {Nested(60000, Value(1)), "a value nested deeper than the limit of 32 levels"},
        {Nested(limits.maxValueDepth + 1, Value(1)), "a value nested deeper than the limit of 32 levels"},
        {Value::IntArray(limits.maxListLength + 1, 7), "a list of 65537 items, above the limit of 65536"},
        {Value::Array(limits.maxListLength + 1, Value(true)), "a list of 65537 items, above the limit of 65536"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"cfg", row.value}}));
        ASSERT_TRUE(ann.LocalPlayer()->SetCustomProperties({{"cfg", row.value}}));
        Step();
        // The room change was sent before the player change, and the refusals come back in that
        // order.
        EXPECT_EQ(Events(ann).Take(), (Lines{"PropsFailed -2 Room properties not set: property cfg: " + row.refusal,
                                             "PropsFailed -2 Player properties not set: property cfg: " + row.refusal}));
        EXPECT_TRUE(Events(ben).Take().empty()) << row.refusal;
    }
    EXPECT_FALSE(ben.CurrentRoom()->CustomProperties().Contains("cfg"));
    EXPECT_FALSE(ben.CurrentRoom()->GetPlayer(1)->CustomProperties().Contains("cfg"));
}

// Casts votes with conditional updates, retrying each one the service refuses.
class Voter : public RealtimeCallbacks {
public:
    Voter(RealtimeClient& client, int votes) : client(client), remaining(votes) { client.AddCallbackTarget(*this); }

    // Sends one vote as "set votes to n + 1 if it is still n". If two voters both read 4 and ask
    // for 5, the first succeeds and the second is refused, then reads 5 and asks for 6. The
    // waiting flag allows one request at a time, and stays false if the request could not be sent,
    // so the next tick tries again.
    void Tick() {
        if (remaining == 0 || waiting) return;
        int votes = Votes();
        int me = client.LocalPlayer()->ActorNumber();
        waiting = client.CurrentRoom()->SetCustomProperties({{"votes", votes + 1}, {"by", me}}, {{"votes", votes}});
    }
    // The client must be in a room whose properties already contain "votes", since neither is
    // checked.
    int Votes() const { return client.CurrentRoom()->CustomProperties().Find("votes")->AsInt(); }
    bool Done() const { return remaining == 0; }
    int refusals = 0;

    // Sees the votes of the other players too, so "by" decides whether this is the voter's own
    // echo. A vote is counted here and not when it is sent, because until then it may still be
    // refused.
    void OnRoomPropertiesUpdate(const Hashtable& changed) override {
        const Value* by = changed.Find("by");
        if (by && by->AsInt() == client.LocalPlayer()->ActorNumber()) {
            --remaining;
            waiting = false;
        }
    }
    // Frees the voter without lowering the number of votes left, so the next tick repeats the vote
    // with the value it sees then.
    void OnPropertiesUpdateFailed(int, const std::string&) override {
        ++refusals;
        waiting = false;
    }

private:
    RealtimeClient& client;
    int remaining;
    bool waiting = false;
};

TEST_F(RealtimeTest, EveryRoomChangeArrivesWithItsWriterEvenWhenTheWriterLeavesAtOnce) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    for (RealtimeClient* client : {&ann, &ben}) Connect(*client);
    Create(ann, "arena");
    Join(ben, "arena");
    Step();
    ClearLogs();
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"map", "Desert"}}));
    Step();
    ASSERT_TRUE(ben.CurrentRoom()->SetCustomProperties({{"map", "Docks"}}));
    // Leaves in the same frame as the change. The service must handle the change first and still
    // name actor 2 as its writer; handled the other way round, the writer would already be
    // unknown.
    ASSERT_TRUE(ben.LeaveRoom());
    Step(3);
    EXPECT_EQ(Events(ann).roomWriters, (std::vector<int>{1, 2})) << "ben was still in the room when his change came";
    EXPECT_EQ(Events(ann).Take(), (Lines{"RoomProps {map: 'Desert'}", "RoomProps {map: 'Docks'}", "PlayerLeft 2"}));
    EXPECT_EQ(Events(ben).roomWriters, (std::vector<int>{1, 2})) << "his own echo still comes while he leaves";
}

TEST_F(RealtimeTest, ConditionalUpdatesFailOnMismatchAndRacingVotersLoseNothing) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    for (RealtimeClient* client : {&ann, &ben, &cat}) Connect(*client);
    RoomOptions options;
    options.customRoomProperties = {{"votes", 0}};
    Create(ann, "arena", options);
    Join(ben, "arena");
    Join(cat, "arena");
    // Delayed after joining, so cat reads older vote counts than the others and is more easily
    // overtaken.
    backend.SetLatency(cat, 0.03);
    Step();
    ClearLogs();

    // A wrong value and a missing key both fail the condition, each with its own message. Each
    // refusal goes to its own sender, so each log holds exactly one line.
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"votes", 5}}, {{"votes", 3}}));
    ASSERT_TRUE(ben.CurrentRoom()->SetCustomProperties({{"votes", 5}}, {{"missing", 1}}));
    Step();
    EXPECT_EQ(Events(ann).Take(), Lines{"PropsFailed -2 Room properties not set: property votes is 0, expected 3"});
    EXPECT_EQ(Events(ben).Take(),
              Lines{"PropsFailed -2 Room properties not set: property missing is not set, expected 1"});
    EXPECT_EQ(ann.CurrentRoom()->CustomProperties().Find("votes")->AsInt(), 0);

    constexpr int kVotesEach = 10;
    Voter voters[] = {{ann, kVotesEach}, {ben, kVotesEach}, {cat, kVotesEach}};
    // The condition also drives the voters, one tick per frame. Its extra evaluation at the end
    // does no harm, since a voter with no votes left returns straight away.
    ASSERT_TRUE(RunUntil([&] {
        for (Voter& v : voters) v.Tick();
        return std::all_of(std::begin(voters), std::end(voters), [](const Voter& v) { return v.Done(); });
    }));
    // Gives the last votes time to reach the other copies, including the one with latency, before
    // the totals are read.
    Step(10);
    int refusals = 0;
    for (Voter& v : voters) {
        // A lost update would show as a total below 30, because two votes would have written the
        // same number.
        EXPECT_EQ(v.Votes(), 3 * kVotesEach);
        refusals += v.refusals;
    }
    // Without at least one refusal the votes never collided, and the correct total would prove
    // nothing about conditional updates.
    EXPECT_GT(refusals, 0) << "the voters did race";
}

TEST_F(RealtimeTest, APausedQueueKeepsItsMessagesAndDeliversThemInOrder) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    Connect(ann);
    Connect(ben);
    Create(ann, "arena");
    Join(ben, "arena");
    Step();
    ClearLogs();

    // Stops the delivery to ben but not his connection. The five changes wait, and because
    // callbacks and the room copy advance together, his copy does not run ahead of what he was
    // told.
    ben.SetIsMessageQueueRunning(false);
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"step", i}}));
        Step();
    }
    Step(30);
    EXPECT_TRUE(Events(ben).log.empty());
    EXPECT_FALSE(ben.CurrentRoom()->CustomProperties().Contains("step")) << "the room view holds still too";

    // The way a level load pauses the queue from inside a callback.
    class PauseAtTwo : public RealtimeCallbacks {
    public:
        explicit PauseAtTwo(RealtimeClient& c) : client(c) {}
        // Pausing takes effect right after the message being delivered. Steps 1 and 2 come out in
        // the first frame, and 3 to 5 stay queued although they had already arrived.
        void OnRoomPropertiesUpdate(const Hashtable& changed) override {
            if (changed.Find("step")->AsInt() == 2) client.SetIsMessageQueueRunning(false);
        }
        RealtimeClient& client;
    } pause(ben);
    ben.AddCallbackTarget(pause);
    ben.SetIsMessageQueueRunning(true);
    Step();
    EXPECT_EQ(Events(ben).Take(), (Lines{"RoomProps {step: 1}", "RoomProps {step: 2}"}));
    // Removed before the queue runs again, so the remaining messages are heard by the recorder
    // alone.
    ben.RemoveCallbackTarget(pause);
    ben.SetIsMessageQueueRunning(true);
    Step();
    EXPECT_EQ(Events(ben).Take(), (Lines{"RoomProps {step: 3}", "RoomProps {step: 4}", "RoomProps {step: 5}"}));
    EXPECT_EQ(ben.CurrentRoom()->CustomProperties().Find("step")->AsInt(), 5);
}

TEST_F(RealtimeTest, LatencyDelaysWhatGoesToAndFromAClient) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    Connect(ann);
    Connect(ben);
    Create(ann, "arena");
    Join(ben, "arena");
    Step();
    ClearLogs();
    constexpr double kDelay = 0.25;
    constexpr double kFrame = Harness::kFrame;
    // Set after the join, so the setup runs without delay and only the changes below are measured.
    backend.SetLatency(ben, kDelay);
    EXPECT_EQ(ben.RoundTripTime(), 500);

    // Sent between frames, a request leaves at the network time of the last frame.
    double sent = backend.Time();
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"x", 1}}));
    // Waits for ben, who hears it last, so ann's line is certain to be there as well.
    ASSERT_TRUE(RunUntil([&] { return !Events(ben).log.empty(); }));
    EXPECT_EQ(Events(ann).log.size(), 1u);
    EXPECT_NEAR(Events(ann).times[0], sent + kFrame, 1e-6) << "no delay for the writer: the next frame";
    EXPECT_GE(Events(ben).times[0], sent + kDelay - 1e-6);
    // Delivery happens in whole frames, so a message can come somewhat later than its delay. Two
    // frames of slack cover that rounding.
    EXPECT_LT(Events(ben).times[0], sent + kDelay + 2 * kFrame);
    ClearLogs();

    // Out and back for ben's own change, out only for ann.
    sent = backend.Time();
    // Ben's change needs 0.25 s to reach the service, where ann gets it at once, and another 0.25
    // s to return to him. He therefore sees his own change at about 0.5 s.
    ASSERT_TRUE(ben.CurrentRoom()->SetCustomProperties({{"y", 1}}));
    ASSERT_TRUE(RunUntil([&] { return !Events(ben).log.empty(); }));
    EXPECT_GE(Events(ann).times.back(), sent + kDelay - 1e-6);
    EXPECT_LT(Events(ann).times.back(), sent + kDelay + 2 * kFrame);
    EXPECT_GE(Events(ben).times.back(), sent + 2 * kDelay - 1e-6);
    EXPECT_NEAR(ben.Time(), ann.Time(), 1e-9) << "one network time for all";
}

TEST_F(RealtimeTest, APausedApplicationKeepsItsConnectionForTheKeepAliveOnly) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    // Taken right after ben was added, so the last node is his.
    engine::Application& benApp = nodes.back()->world->application();
    Connect(ann);
    Create(ann, "arena");
    ben.SetKeepAliveInBackground(10);
    struct Case {
        const char* what;
        engine::RuntimePlatform platform;
        bool runInBackground;
        float away;
        bool stays;
    };
    // The keep-alive is 10 s, and it matters only where losing focus pauses the application. The
    // phone pauses even with runInBackground set, so 8 s survives and 13 s does not. The computer
    // pauses only without that setting, and otherwise stays connected for the full 13 s.
    const Case cases[] = {
        {"a phone back within the keep-alive", engine::RuntimePlatform::Android, true, 8, true},
        {"a phone back after it", engine::RuntimePlatform::Android, true, 13, false},
        {"a computer that runs in the background", engine::RuntimePlatform::WindowsPlayer, true, 13, true},
        {"a computer that does not", engine::RuntimePlatform::WindowsPlayer, false, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that end in a disconnect leave ben offline, while the others leave him on the
        // master server, where a new connect would be refused.
        if (ben.State() == ClientState::Disconnected) Connect(ben);
        Join(ben, "arena");
        Step();
        ClearLogs();
        benApp.platform = c.platform;
        benApp.runInBackground = c.runInBackground;
        benApp.isFocused = false;
        // Sent while ben is already in the background, so it waits for him. He must hear it on his
        // return even when the connection was lost in the meantime, and before the lines about
        // that loss.
        ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"away", c.away}}));
        harness.RunFor(c.away);
        benApp.isFocused = true;
        Step(2);
        EXPECT_EQ(ben.InRoom(), c.stays);
        // The number is formatted by Value itself, so the expected text matches however floats are
        // printed.
        Lines heard{"RoomProps {away: " + Value(c.away).ToString() + "}"};
        if (!c.stays) heard.insert(heard.end(), {"LeftRoom", "Disconnected ClientTimeout"});
        EXPECT_EQ(Events(ben).Take(), heard) << "what came before the pause is not lost";
        if (c.stays) Leave(ben);
    }
}

TEST_F(RealtimeTest, InjectedDisconnectCausesArriveAndADroppedClientTimesOut) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    Connect(ann);
    Connect(ben);
    Create(ann, "arena");

    const DisconnectCause causes[] = {DisconnectCause::DisconnectByServerLogic, DisconnectCause::ClientTimeout,
                                      DisconnectCause::ServerTimeout, DisconnectCause::MaxCcuReached,
                                      DisconnectCause::AuthenticationTicketExpired};
    for (DisconnectCause cause : causes) {
        SCOPED_TRACE(ToString(cause));
        Join(ben, "arena");
        Step();
        ClearLogs();
        // Read while ben is still in the room, and again in each round, because every rejoin gives
        // him a higher number.
        std::string actor = std::to_string(ben.LocalPlayer()->ActorNumber());
        backend.InjectDisconnect(ben, cause);
        ASSERT_TRUE(Reach(ben, ClientState::Disconnected));
        EXPECT_EQ(Events(ben).Take(), (Lines{"LeftRoom", std::string("Disconnected ") + ToString(cause)}));
        EXPECT_EQ(Events(ann).Take(), Lines{"PlayerLeft " + actor}) << "the room sees it leave at once";
        Connect(ben);
    }

    Join(ben, "arena");
    Step();
    ClearLogs();
    std::string actor = std::to_string(ben.LocalPlayer()->ActorNumber());
    // Cuts the traffic without telling either side. Ben still counts as joined and his request is
    // accepted, but it goes nowhere: ann sees her own "x" and no "y".
    backend.Drop(ben);
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"x", 1}}));
    ASSERT_TRUE(ben.CurrentRoom()->SetCustomProperties({{"y", 1}})) << "the client cannot know yet";
    harness.RunFor(1.5f);
    EXPECT_EQ(Events(ann).Take(), Lines{"RoomProps {x: 1}"});
    EXPECT_TRUE(Events(ben).log.empty());
    // Brings the silence to 2.1 s, just over the 2 s peer timeout, at which both sides give up on
    // each other.
    harness.RunFor(0.6f);
    EXPECT_EQ(Events(ann).Take(), Lines{"PlayerLeft " + actor}) << "after the peer timeout";
    EXPECT_EQ(Events(ben).Take(), (Lines{"LeftRoom", "Disconnected ClientTimeout"}));
    Connect(ben); // the drop ends with the connection

    // A separate backend with room for one user. Its worlds are not in the harness and are stepped
    // by hand, so the first is surely connected before the second one asks.
    Backend small([] {
        BackendOptions options;
        options.maxConcurrentUsers = 1;
        return options;
    }());
    engine::World first, second;
    RealtimeClient& one = small.Attach(first);
    RealtimeClient& two = small.Attach(second);
    Recorder twoEvents;
    two.AddCallbackTarget(twoEvents);
    ASSERT_TRUE(one.ConnectUsingSettings("eu", "1.0"));
    for (int i = 0; i < 3; ++i) first.Step(Harness::kFrame);
    ASSERT_EQ(one.State(), ClientState::ConnectedToMasterServer);
    ASSERT_TRUE(two.ConnectUsingSettings("eu", "1.0"));
    for (int i = 0; i < 3; ++i) second.Step(Harness::kFrame);
    EXPECT_EQ(twoEvents.Take(), Lines{"Disconnected MaxCcuReached"});
}

TEST_F(RealtimeTest, OfflineModePlaysAloneInALocalRoom) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    Connect(ben);
    ASSERT_TRUE(ann.SetOfflineMode(true));
    // Offline mode counts as connected, so a real connection is refused until it is switched off.
    EXPECT_FALSE(ann.ConnectUsingSettings("eu", "1.0"));
    Step();
    EXPECT_EQ(Events(ann).Take(), Lines{"ConnectedToMaster"});

    // Offline there is nobody to be matched with, so a random join makes a room instead of failing
    // as it does online.
    ASSERT_TRUE(ann.JoinRandomRoom());
    Step();
    EXPECT_EQ(Events(ann).Take(), (Lines{"CreatedRoom", "JoinedRoom"}));
    EXPECT_TRUE(ann.IsMasterClient());
    EXPECT_EQ(ann.LocalPlayer()->ActorNumber(), 1);
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"map", "Desert"}}));
    Step();
    EXPECT_EQ(Events(ann).Take(), Lines{"RoomProps {map: 'Desert'}"});

    // Offline rooms live inside their own client. The name means nothing to the shared backend,
    // which holds no room at all.
    ASSERT_TRUE(ben.JoinRoom(ann.CurrentRoom()->Name()));
    ASSERT_TRUE(Reach(ben, ClientState::ConnectedToMasterServer));
    EXPECT_EQ(Events(ben).Take(), Lines{"JoinRoomFailed 32758 Game does not exist"});
    EXPECT_EQ(backend.RoomCount(), 0);

    // Ends like an ordinary disconnect from inside a room, with the same two lines in the same
    // order.
    ASSERT_TRUE(ann.SetOfflineMode(false));
    Step();
    EXPECT_EQ(Events(ann).Take(), (Lines{"LeftRoom", "Disconnected DisconnectByClientLogic"}));
    EXPECT_FALSE(ann.OfflineMode());
    Connect(ann); // online again, on the shared backend
}

TEST_F(RealtimeTest, RequestsAreNotSentFromStatesThatDoNotAllowThem) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    // While disconnected, each of these is turned down by its return value and no callback
    // follows.
    EXPECT_FALSE(ann.Disconnect());
    EXPECT_FALSE(ann.ReconnectToMaster()) << "no master reached yet";
    EXPECT_FALSE(ann.JoinLobby());
    EXPECT_FALSE(ann.CreateRoom("arena"));
    EXPECT_FALSE(ann.LeaveRoom());

    Connect(ann);
    Connect(ben);
    EXPECT_FALSE(ann.LeaveRoom());
    EXPECT_FALSE(ann.LeaveLobby()) << "not in a lobby";
    ASSERT_TRUE(ann.CreateRoom("arena"));
    // The create request is still unanswered, and a second one is refused until its answer has
    // come.
    EXPECT_FALSE(ann.JoinRoom("other")) << "one join at a time";
    ASSERT_TRUE(Reach(ann, ClientState::Joined));
    Join(ben, "arena");
    EXPECT_FALSE(ann.JoinLobby());
    EXPECT_FALSE(ann.JoinRandomRoom());
    EXPECT_FALSE(ann.SetOfflineMode(true));
    EXPECT_FALSE(ann.CurrentRoom()->SetCustomProperties({})) << "an empty change is not sent";
    ASSERT_TRUE(ann.LeaveRoom());
    EXPECT_FALSE(ann.LeaveRoom()) << "already leaving";
    // The room object is still there while the leave is under way, but it accepts no further
    // changes.
    EXPECT_FALSE(ann.CurrentRoom()->SetCustomProperties({{"x", 1}}));
}

TEST_F(RealtimeTest, AnSqlLobbyFiltersRoomsAndRefusesABadFilterWithAReason) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    for (RealtimeClient* client : {&ann, &ben, &cat}) Connect(*client);
    const TypedLobby ranked{"ranked", LobbyType::SqlLobby};
    RoomOptions desert;
    desert.customRoomProperties = {{"C0", "Desert"}, {"C1", 2}};
    desert.customRoomPropertiesForLobby = {"C0", "C1"};
    // Keeps the copied list of lobby keys, without which the filter could not see C0 and C1 in
    // this room.
    RoomOptions snow = desert;
    snow.customRoomProperties = {{"C0", "Snow"}, {"C1", 5}};
    Create(ann, "desert", desert, ranked);
    Create(ben, "snow", snow, ranked);

    struct Case {
        std::string filter;
        TypedLobby lobby;
        std::string answer; // a room name, or the failure line
    } cases[] = {
        {"C0 = 'Snow' AND C1 > 3", ranked, "snow"},
        {"C1 < 5", ranked, "desert"},
        {"C0 = 'Desert' AND C1 > 3", ranked, "JoinRandomFailed 32760 No match found"},
        {"C0 = 'Desert' OR 1; DROP TABLE rooms", ranked,
         "JoinRandomFailed -2 Invalid SQL filter: unexpected character ';' at position 19"},
        {"", {}, "JoinRandomFailed 32760 No match found"}, // the rooms are in the SQL lobby, not the default one
    };
    // Desert has C1 = 2 and snow has C1 = 5, so "C1 < 5" leaves desert alone and "C1 > 3" leaves
    // snow. In the broken filter the semicolon is the 19th character, so positions are counted
    // from 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // A malformed filter does not stop the request from being sent. Its reason arrives through
        // the same failure callback as "No match found", with a different code.
        ASSERT_TRUE(cat.JoinRandomRoom({}, 0, MatchmakingMode::FillRoom, c.lobby, c.filter));
        ASSERT_TRUE(RunUntil([&] { return cat.State() != ClientState::Joining; }));
        if (!cat.InRoom()) {
            EXPECT_EQ(Events(cat).Take(), Lines{c.answer});
            continue;
        }
        EXPECT_EQ(cat.CurrentRoom()->Name(), c.answer);
        EXPECT_EQ(cat.CurrentRoom()->Lobby(), ranked);
        Leave(cat);
    }
}

TEST_F(RealtimeTest, ARoomListByFilterListsMatchingRoomsInTheOrderTheyWereMade) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    for (RealtimeClient* client : {&ann, &ben, &cat}) Connect(*client);
    const TypedLobby ranked{"ranked", LobbyType::SqlLobby};
    RoomOptions options;
    options.customRoomPropertiesForLobby = {"C0", "C1"};
    options.maxPlayers = 1;
    options.customRoomProperties = {{"C0", 5}, {"C1", std::uint8_t{2}}};
    Create(ann, "zeta", options, ranked); // full, and listed all the same
    options.customRoomProperties = {{"C0", 5}, {"C1", 3}};
    // Made second although its name sorts first, so a list ordered by name would be told apart
    // from one in order of creation.
    Create(ben, "alpha", options, ranked);

    // Asks for a list and returns its room names. Older lists are cleared first so that the wait
    // ends on the new answer. An answer with no rooms still arrives as an empty list, so it ends
    // the wait too. EXPECT is used because ASSERT does not compile in a function that returns a
    // value.
    auto listed = [&](const std::string& filter) {
        Events(cat).roomLists.clear();
        EXPECT_TRUE(cat.GetCustomRoomList(ranked, filter));
        EXPECT_TRUE(RunUntil([&] { return !Events(cat).roomLists.empty(); }));
        std::vector<std::string> names;
        for (const RoomInfo& room : Events(cat).roomLists.front()) names.push_back(room.name);
        return names;
    };
    EXPECT_EQ(listed("C0 = 5"), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(listed("C1 = 2"), std::vector<std::string>{"zeta"}) << "a byte compares as a number";
    EXPECT_EQ(listed("C0 != 5"), std::vector<std::string>{});
    EXPECT_EQ(listed(""), (std::vector<std::string>{"zeta", "alpha"}));

    std::string error;
    // Unlike a random join, this request checks its filter before sending: it returns false and
    // puts the reason into the optional last argument.
    EXPECT_FALSE(cat.GetCustomRoomList(ranked, "C0 = ", &error));
    EXPECT_NE(error.find("Invalid SQL filter"), std::string::npos) << error;
    EXPECT_FALSE(cat.GetCustomRoomList({}, "C0 = 5")) << "the default lobby has no filters";
}

} // namespace
} // namespace services::realtime
