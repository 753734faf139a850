/*
 * Exercises networked objects from end to end: spawning, remote calls, buffering and replay,
 * destruction, ownership and transform streaming. Several client worlds share one in-process
 * backend, and nothing travels between them until the harness steps frames. Scripts and callback
 * watchers write what they see into a journal kept per world, and tests compare that journal and
 * the client's drained log with exact expected lines. A test first adds its clients, then joins
 * them in a chosen order, which fixes their actor numbers and so the view ids in the expected
 * text. Since journals and logs accumulate, a test takes or clears them between phases.
 */
#include "services/realtime/Backend.h"
#include "services/realtime/NetworkTransformView.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/RealtimeClient.h"

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "support/Harness.h"
#include "support/NestedValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services::realtime {
namespace {

using engine::Quaternion;
using engine::Vector3;
using zarn::test::Harness;
using zarn::test::Nested;
using Lines = std::vector<std::string>;

// What one client's game saw, in order: its copies waking, the calls they ran
// and the room's property changes.
struct Journal {
    Lines lines;
    // Leaves the journal empty, so each expectation covers only the lines written since the
    // previous take.
    Lines Take() { return std::exchange(lines, {}); }
};

// The script of the test templates: writes down how its copy woke and every
// call of "Set", "Live" and "Hit" it ran.
class Probe : public engine::MonoBehaviour {
public:
    void Awake() override {
        // Reads the id, ownership and data while waking, so the view must already be on the object
        // and filled in before Awake runs. The template itself adds only this script.
        NetworkView& view = *GetComponent<NetworkView>();
        id = std::to_string(view.ViewID());
        Write("Awake " + id + (view.IsMine() ? " mine " : " theirs ") + Value(view.InstantiationData()).ToString());
        // The loop variable is a std::string, captured by value, because the handlers run long
        // after the loop has ended.
        for (std::string method : {"Set", "Live", "Hit"})
            view.RegisterRpc(method, *this, [this, method](const Value::Array& args, const RpcInfo& info) {
                // Prints the id kept from Awake and the sender's actor number. Arguments appear as
                // one list, so a call with the single argument 5 reads "[5] from 2".
                Write(method + " " + id + " " + Value(args).ToString() + " from " + std::to_string(info.senderActor));
            });
    }

private:
    // Goes through the script's own world, so copies of one object on different clients write into
    // different journals.
    void Write(std::string line) { world().Statics<Journal>().lines.push_back(std::move(line)); }
    std::string id;
};

class PropertyWatcher : public RealtimeCallbacks {
public:
    // Given the same journal as the client's probes, it puts property changes and calls into one
    // sequence, whose order can then be compared.
    explicit PropertyWatcher(Journal& journal) : journal(journal) {}
    void OnRoomPropertiesUpdate(const Hashtable& changed) override {
        journal.lines.push_back("Props " + Value(changed).ToString());
    }

private:
    // Not owned: the journal belongs to a client's world and has to outlive the watcher.
    Journal& journal;
};

// Several client worlds on one backend, each with its own template registry.
class NetworkObjectsTest : public ::testing::Test {
protected:
    // Owns the world; the client is only borrowed from what Attach returned.
    struct Node {
        std::unique_ptr<engine::World> world;
        RealtimeClient* client = nullptr;
    };

    // Builds a world with its own templates and attaches a client, without connecting it. Passing
    // a shorter template list gives a client that cannot build some of the objects others spawn.
    RealtimeClient& Add(const std::string& nick, std::vector<std::string> templates = {"Player", "Grenade"}) {
        auto node = std::make_unique<Node>();
        engine::WorldOptions options;
        options.name = nick;
        node->world = std::make_unique<engine::World>(options);
        auto& registry = node->world->Statics<engine::TemplateRegistry>();
        for (const std::string& name : templates)
            registry.Register(name, [](engine::GameObject& root) { root.AddComponent<Probe>(); });
        node->client = &backend.Attach(*node->world);
        node->client->SetNickName(nick);
        harness.Add(*node->world);
        nodes.push_back(std::move(node));
        // The local node was moved from just above, so the client has to be reached through the
        // list.
        return *nodes.back()->client;
    }

    // The client must be one returned by Add on this fixture, as the search result is used
    // directly.
    engine::World& WorldOf(const RealtimeClient& client) {
        auto it = std::find_if(nodes.begin(), nodes.end(), [&](const auto& n) { return n->client == &client; });
        return *(*it)->world;
    }
    Journal& JournalOf(const RealtimeClient& client) { return WorldOf(client).Statics<Journal>(); }

    // The warnings and errors of a client's log, taken.
    Lines Problems(const RealtimeClient& client) {
        // Clearing drops the Info entries too, so the next call reports only problems logged after
        // this one.
        engine::LogBuffer& log = WorldOf(client).log();
        Lines lines;
        for (const engine::LogEntry& entry : log.Entries())
            if (entry.level != engine::LogLevel::Info) lines.push_back(entry.message);
        log.Clear();
        return lines;
    }

    void Step(int frames = 1) { harness.StepFrames(frames); }

    // Tests the condition before each frame, so nothing is stepped if it already holds. With the
    // default limit it gives up after 600 frames, and the final check decides the result.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }

    // Returns nothing because gtest's ASSERT macros can only be used in functions returning void.
    // Join and Leave have the same shape for the same reason.
    void Connect(RealtimeClient& client) {
        ASSERT_TRUE(client.ConnectUsingSettings("eu", "1.0"));
        ASSERT_TRUE(RunUntil([&] { return client.State() == ClientState::ConnectedToMasterServer; }));
    }

    // Connects only when needed, so it works both for a fresh client and for one that has left a
    // room. Whoever comes first creates the room and becomes its master.
    void Join(RealtimeClient& client) {
        if (!client.IsConnectedAndReady()) Connect(client);
        ASSERT_TRUE(client.JoinOrCreateRoom("arena"));
        ASSERT_TRUE(RunUntil([&] { return client.State() == ClientState::Joined; }));
        Step();
    }

    void Leave(RealtimeClient& client) {
        ASSERT_TRUE(client.LeaveRoom());
        ASSERT_TRUE(RunUntil([&] { return client.State() == ClientState::ConnectedToMasterServer; }));
        Step();
    }

    // Joins strictly one after another, so position in the list decides the actor number: {&ann,
    // &ben, &cat} become 1, 2 and 3. The expected ids and "from" numbers in the tests depend on
    // it. Journals and logs start empty afterwards.
    void JoinAll(std::initializer_list<RealtimeClient*> clients) {
        for (RealtimeClient* client : clients) Join(*client);
        Clear();
    }

    // Empties the journal and log of each client added so far, joined or not.
    void Clear() {
        for (auto& node : nodes) {
            node->world->Statics<Journal>().Take();
            node->world->log().Clear();
        }
    }

    // Steps no frame: the caller gets its own object at once, while the other clients have no copy
    // until frames are stepped.
    NetworkView& Spawn(RealtimeClient& client, const std::string& templateName = "Player", Value::Array data = {}) {
        engine::GameObject* made = client.Instantiate(templateName, {}, Quaternion::identity(), 0, std::move(data));
        EXPECT_NE(made, nullptr);
        return *made->GetComponent<NetworkView>();
    }

    // Members are destroyed in reverse order, so the worlds in the node list go first, while the
    // harness and the backend they were added to still exist. Keep the nodes last.
    Backend backend;
    Harness harness;
    std::vector<std::unique_ptr<Node>> nodes;
};

TEST_F(NetworkObjectsTest, AnInstantiatedObjectShowsOnEveryClientWithOneViewIdAndItsData) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    JoinAll({&ann, &ben, &cat});

    // Mixes integers, a negative and a fraction to show that the list arrives unchanged in value.
    // The fraction is printed with six decimals, hence 12.500000 in the journal lines.
    const Value::Array data{1, 2, 7, -1, 12.5};
    const Vector3 at{1, 2, 3};
    const Quaternion facing = Quaternion::Euler(0, 90, 0);
    engine::GameObject* made = ann.Instantiate("Player", at, facing, 0, data);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(JournalOf(ann).Take(), Lines{"Awake 1001 mine [1, 2, 7, -1, 12.500000]"})
        << "built at once, its view set up before anything woke";
    // With no latency set, one frame is enough for the object to reach the other clients.
    Step();
    for (RealtimeClient* other : {&ben, &cat}) {
        SCOPED_TRACE(other->NickName());
        EXPECT_EQ(JournalOf(*other).Take(), Lines{"Awake 1001 theirs [1, 2, 7, -1, 12.500000]"});
        NetworkView* copy = other->FindView(1001);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->IsMine());
        EXPECT_EQ(copy->OwnerActorNr(), 1);
        EXPECT_EQ(copy->CreatorActorNr(), 1);
        ASSERT_NE(copy->Owner(), nullptr);
        EXPECT_EQ(copy->Owner()->NickName(), "Ann");
        EXPECT_EQ(copy->InstantiationData(), data);
        EXPECT_EQ(copy->transform().position(), at);
        EXPECT_TRUE(copy->transform().rotation() == facing);
    }
    EXPECT_TRUE(made->GetComponent<NetworkView>()->IsMine());

    // Ids are the owner's actor number times 1000 plus its count of objects.
    EXPECT_EQ(Spawn(ben).ViewID(), 2001);
    EXPECT_EQ(Spawn(ann).ViewID(), 1002);
    Step();
    // Cat builds the copies in the order they were sent, Ben's before Ann's, and not in order of
    // id.
    EXPECT_EQ(JournalOf(cat).Take(), (Lines{"Awake 2001 theirs []", "Awake 1002 theirs []"}));
    EXPECT_FALSE(ann.FindView(2001)->IsMine());
    EXPECT_TRUE(ben.FindView(2001)->IsMine());
}

TEST_F(NetworkObjectsTest, ALateJoinerGetsTheObjectsThenTheirBufferedCallsInOrderAndNoOthers) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    JoinAll({&ann, &ben});
    // Sends six calls, three of them to buffered targets. The "Set" calls are the buffered ones
    // and the "Live" calls are not, so a "Live" line in the late joiner's journal would mean a
    // call was wrongly kept.
    NetworkView& annView = Spawn(ann, "Player", {3});
    NetworkView& benView = Spawn(ben);
    ASSERT_TRUE(annView.RPC("Set", RpcTarget::AllBuffered, 1));
    ASSERT_TRUE(annView.RPC("Live", RpcTarget::All, 0));
    ASSERT_TRUE(benView.RPC("Set", RpcTarget::OthersBuffered, 2));
    ASSERT_TRUE(annView.RPC("Live", RpcTarget::Others, 0));
    ASSERT_TRUE(annView.RPC("Set", RpcTarget::AllBufferedViaServer, 3));
    ASSERT_TRUE(benView.RPC("Live", RpcTarget::AllViaServer, 0));
    Step(3);
    Clear();

    Join(cat);
    // Both objects come before any call, so each call finds its view. The calls keep the order 1,
    // 2, 3 across the two owners and still name their original senders. The one sent to
    // OthersBuffered is replayed like the rest.
    EXPECT_EQ(JournalOf(cat).Take(), (Lines{"Awake 1001 theirs [3]", "Awake 2001 theirs []", "Set 1001 [1] from 1",
                                            "Set 2001 [2] from 2", "Set 1001 [3] from 1"}));
    EXPECT_TRUE(Problems(cat).empty());
}

TEST_F(NetworkObjectsTest, RemovedBufferedCallsAreNotReplayed) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    RealtimeClient& dan = Add("Dan");
    JoinAll({&ann, &ben});
    NetworkView& view = Spawn(ann);
    // The room keeps only the latest weapon: the old call goes before the new one is sent.
    ASSERT_TRUE(view.RPC("Set", RpcTarget::AllBuffered, 1));
    // A buffered call of another method on the same view, there to show that removing by name
    // leaves it alone.
    ASSERT_TRUE(view.RPC("Hit", RpcTarget::OthersBuffered, 9));
    ASSERT_TRUE(ann.RemoveBufferedRPCs(view, "Set"));
    ASSERT_TRUE(view.RPC("Set", RpcTarget::AllBuffered, 2));
    Step();
    // Ben joined second and did not spawn the object, so the removal is turned down on his own
    // client and logged there.
    EXPECT_FALSE(ben.RemoveRPCs(*ben.FindView(1001))) << "neither its owner nor the master client";
    EXPECT_EQ(Problems(ben), Lines{"Buffered calls of view 1001 not removed: it is not this client's"});

    Join(cat);
    // "Hit" now comes before "Set": the first "Set" lost its place when it was removed, and the
    // second was buffered after "Hit".
    EXPECT_EQ(JournalOf(cat).Take(), (Lines{"Awake 1001 theirs []", "Hit 1001 [9] from 1", "Set 1001 [2] from 1"}));

    // Without a method name, the calls of all methods on the view go. The object itself stays, so
    // Dan still gets it.
    ASSERT_TRUE(ann.RemoveRPCs(view));
    Step();
    Join(dan);
    EXPECT_EQ(JournalOf(dan).Take(), Lines{"Awake 1001 theirs []"});
}

TEST_F(NetworkObjectsTest, EachTargetRunsWhereAndWhenItShould) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    JoinAll({&ann, &ben});
    // Delays only the sender, so that running inside the call and running on the echo fall in
    // clearly different frames. Ben is also not the master, which keeps the MasterClient case
    // apart from a call to himself.
    backend.SetLatency(ben, 0.05);
    NetworkView& view = Spawn(ben);
    // Long enough for Ann to build her copy; without it the first call would find no view there.
    harness.RunFor(0.2f);
    Clear();

    struct Case {
        RpcTarget target;
        bool senderAtOnce;   // inside the call
        bool senderOnEcho;   // once the service sent it back
        bool other;
    } cases[] = {
        {RpcTarget::All, true, false, true},
        {RpcTarget::Others, false, false, true},
        {RpcTarget::MasterClient, false, false, true}, // Ann is the master
        {RpcTarget::AllBuffered, true, false, true},
        {RpcTarget::OthersBuffered, false, false, true},
        {RpcTarget::AllViaServer, false, true, true},
        {RpcTarget::AllBufferedViaServer, false, true, true},
    };
    const Lines line{"Hit 2001 [5] from 2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.target));
        ASSERT_TRUE(view.RPC("Hit", c.target, 5));
        // Checked before any frame is stepped, so a line here can only come from the call having
        // run inside RPC itself.
        EXPECT_EQ(JournalOf(ben).Take(), c.senderAtOnce ? line : Lines{});
        Step();
        EXPECT_TRUE(JournalOf(ben).lines.empty()) << "an echo takes the way there and back";
        // 0.2 s is more than twice the latency of 0.05 s, so an echo would have come back by now
        // and an empty journal shows that none is sent.
        harness.RunFor(0.2f);
        EXPECT_EQ(JournalOf(ben).Take(), c.senderOnEcho ? line : Lines{});
        EXPECT_EQ(JournalOf(ann).Take(), c.other ? line : Lines{});
    }

    // The master's call to the master runs at once and goes nowhere else.
    NetworkView& annView = Spawn(ann);
    harness.RunFor(0.2f);
    Clear();
    ASSERT_TRUE(annView.RPC("Hit", RpcTarget::MasterClient, 1));
    EXPECT_EQ(JournalOf(ann).Take(), Lines{"Hit 1001 [1] from 1"});
    harness.RunFor(0.2f);
    EXPECT_TRUE(JournalOf(ben).lines.empty());

    // The receiver learns who sent it and when.
    RpcInfo heard;
    // Adds a second handler next to the probe's, which still writes its line as expected below.
    ann.FindView(2001)->RegisterRpc("Hit", [&heard](const Value::Array&, const RpcInfo& info) { heard = info; });
    // Read with no frame stepped before the call, so it equals the time stamped on the message.
    // The receiver must see this sending time and not the later time of arrival.
    double sentAt = ben.Time();
    ASSERT_TRUE(view.RPC("Hit", RpcTarget::Others, Vector3{1, 0, 0}, Quaternion::identity(), "head", true));
    harness.RunFor(0.2f);
    EXPECT_EQ(JournalOf(ann).Take(),
              Lines{"Hit 2001 [(1.000000, 0.000000, 0.000000), (0.000000, 0.000000, 0.000000, 1.000000), 'head', true] "
                    "from 2"});
    ASSERT_NE(heard.sender, nullptr);
    EXPECT_EQ(heard.sender->NickName(), "Ben");
    EXPECT_DOUBLE_EQ(heard.sentServerTime, sentAt);
}

TEST_F(NetworkObjectsTest, CallsViaTheServerRunInTheServersOrderEverywhere) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    JoinAll({&ann, &ben});
    backend.SetLatency(ben, 0.05);
    NetworkView& annView = Spawn(ann);
    NetworkView& benView = Spawn(ben);
    harness.RunFor(0.2f);
    Clear();

    // Ben's calls reach the service later, so Ann's both come first for everyone, Ann included.
    ASSERT_TRUE(benView.RPC("Set", RpcTarget::AllViaServer, 1));
    ASSERT_TRUE(annView.RPC("Set", RpcTarget::AllViaServer, 2));
    ASSERT_TRUE(benView.RPC("Set", RpcTarget::AllViaServer, 3));
    ASSERT_TRUE(annView.RPC("Set", RpcTarget::AllViaServer, 4));
    harness.RunFor(0.3f);
    // The arguments number the calls as they were issued, 1 to 4. They run as 2, 4, 1, 3, because
    // the order in which the service receives them counts, and the senders wait for the echo like
    // everybody else.
    const Lines order{"Set 1001 [2] from 1", "Set 1001 [4] from 1", "Set 2001 [1] from 2", "Set 2001 [3] from 2"};
    EXPECT_EQ(JournalOf(ann).Take(), order);
    EXPECT_EQ(JournalOf(ben).Take(), order);
}

TEST_F(NetworkObjectsTest, OnlyTheOwnerDestroysAndTheObjectGoesEverywhereWithItsCalls) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    JoinAll({&ann, &ben});
    NetworkView& view = Spawn(ann);
    ASSERT_TRUE(view.RPC("Set", RpcTarget::AllBuffered, 1));
    Step();

    EXPECT_FALSE(ben.Destroy(*ben.FindView(1001)));
    EXPECT_EQ(Problems(ben), Lines{"Networked object 'Player(Clone)' (view 1001) not destroyed: it is not this client's"});
    // Gives a wrongly sent destroy message time to arrive before both copies are checked.
    Step(3);
    EXPECT_NE(WorldOf(ann).Find("Player(Clone)"), nullptr);
    EXPECT_NE(WorldOf(ben).Find("Player(Clone)"), nullptr);

    ASSERT_TRUE(ann.Destroy(view.gameObject()));
    // No frame has passed since Destroy: the id is already forgotten on the owner's side, and
    // later calls and a second Destroy return false.
    EXPECT_EQ(ann.FindView(1001), nullptr);
    EXPECT_FALSE(view.RPC("Set", RpcTarget::All, 2)) << "no longer networked";
    EXPECT_FALSE(ann.Destroy(view)) << "already destroyed";
    Step(2);
    for (RealtimeClient* client : {&ann, &ben}) {
        EXPECT_EQ(client->FindView(1001), nullptr);
        EXPECT_EQ(WorldOf(*client).Find("Player(Clone)"), nullptr);
    }

    Join(cat);
    // No wake line means the object was not replayed. A leftover buffered call would have shown in
    // the log instead, as a call for a view that does not exist.
    EXPECT_TRUE(JournalOf(cat).lines.empty());
    EXPECT_TRUE(Problems(cat).empty()) << "its buffered call went with it";
}

TEST_F(NetworkObjectsTest, ALeaversObjectsVanishEverywhereAndRoomObjectsStayWithTheMaster) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    RealtimeClient& dan = Add("Dan");
    JoinAll({&ann, &ben, &cat});
    NetworkView& benView = Spawn(ben);
    ASSERT_TRUE(benView.RPC("Set", RpcTarget::AllBuffered, 1));
    EXPECT_EQ(ben.InstantiateRoomObject("Player", {}, Quaternion::identity()), nullptr) << "only the master";
    engine::GameObject* crate = ann.InstantiateRoomObject("Player", {}, Quaternion::identity());
    ASSERT_NE(crate, nullptr);
    // Room objects belong to no actor, so no thousands are added and the first one is simply 1.
    EXPECT_EQ(crate->GetComponent<NetworkView>()->ViewID(), 1);
    Step();
    Clear();

    // Calls LeaveRoom directly instead of the Leave helper, because the next checks need the
    // moment after leaving has begun and before any frame completes it.
    ASSERT_TRUE(ben.LeaveRoom());
    EXPECT_FALSE(benView.RPC("Set", RpcTarget::All, 2)) << "already leaving";
    EXPECT_FALSE(ben.Destroy(benView));
    ASSERT_TRUE(RunUntil([&] { return ben.State() == ClientState::ConnectedToMasterServer; }));
    Step();
    EXPECT_EQ(WorldOf(ben).Find("Player(Clone)"), nullptr) << "leaving clears the room's objects from the leaver";
    EXPECT_EQ(ben.Instantiate("Player", {}, Quaternion::identity()), nullptr) << "not in a room";
    for (RealtimeClient* client : {&ann, &cat}) {
        EXPECT_EQ(client->FindView(2001), nullptr);
        ASSERT_NE(client->FindView(1), nullptr);
        EXPECT_TRUE(client->FindView(1)->IsRoomObject());
    }
    // Control of a room object follows the master role: Ann has it now, and it passes to Cat when
    // Ann leaves.
    EXPECT_TRUE(ann.FindView(1)->IsMine());
    EXPECT_FALSE(cat.FindView(1)->IsMine());

    Leave(ann);
    Step();
    EXPECT_TRUE(cat.IsMasterClient());
    ASSERT_NE(cat.FindView(1), nullptr) << "the room's object outlives its maker";
    EXPECT_TRUE(cat.FindView(1)->IsMine()) << "the new master controls it";

    Join(dan);
    // Ben's object and its buffered call went when he left, so only the room object with id 1
    // remains for a newcomer.
    EXPECT_EQ(JournalOf(dan).Take(), Lines{"Awake 1 theirs []"}) << "nothing of the leaver's is replayed";
}

// The views a client lists are its room's, in the order their objects were
// made there, the way a scan of the world's objects finds them.
TEST_F(NetworkObjectsTest, AClientListsItsRoomsViewsInTheOrderItBuiltThem) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    JoinAll({&ann, &ben});
    auto ids = [](const RealtimeClient& client) {
        std::vector<int> out;
        // An empty entry shows as -1, so it fails the comparison instead of being dereferenced.
        for (const auto& view : client.Views()) out.push_back(view ? view->ViewID() : -1);
        return out;
    };
    // Delivered to both clients before the rest, so 2001 heads both lists. The next three are
    // spawned within one frame, and there the two orders part.
    Spawn(ben);
    Step();
    NetworkView& first = Spawn(ann);
    Spawn(ann);
    Spawn(ben);
    Step();
    // Ann builds 1001 and 1002 at once and receives 2002 on the next step. Ben has 2002 first and
    // then receives Ann's two.
    EXPECT_EQ(ids(ann), (std::vector<int>{2001, 1001, 1002, 2002}));
    EXPECT_EQ(ids(ben), (std::vector<int>{2001, 2002, 1001, 1002})) << "its own at once, the others' as they come";
    for (RealtimeClient* client : {&ann, &ben}) {
        std::vector<int> scanned;
        // Compares the client's own list with a scan of its world, including the order.
        for (auto* view : WorldOf(*client).FindObjectsOfType<NetworkView>()) scanned.push_back(view->ViewID());
        EXPECT_EQ(ids(*client), scanned);
    }

    ASSERT_TRUE(ann.Destroy(first));
    Step(2);
    EXPECT_EQ(ids(ann), (std::vector<int>{2001, 1002, 2002}));
    EXPECT_EQ(ids(ben), (std::vector<int>{2001, 2002, 1002}));
    Leave(ben);
    EXPECT_TRUE(ids(ben).empty()) << "leaving takes the room's views";
    EXPECT_EQ(ids(ann), (std::vector<int>{1002})) << "the leaver's go";
}

TEST_F(NetworkObjectsTest, UnknownTemplatesAndMethodsAreLoggedAndNothingBreaks) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat", {"Player"});
    JoinAll({&ann, &ben, &cat});

    EXPECT_EQ(ann.Instantiate("Rocket", {}, Quaternion::identity()), nullptr);
    EXPECT_EQ(Problems(ann), Lines{"Networked object 'Rocket' not made: no template of that name"});

    // The first object gets 1001, so the failed attempt above used up no id.
    NetworkView& grenade = Spawn(ann, "Grenade");
    EXPECT_EQ(grenade.ViewID(), 1001) << "nothing was sent for the rocket";
    Step();
    EXPECT_EQ(JournalOf(ben).Take(), Lines{"Awake 1001 theirs []"});
    // The message names the view id as well as the template, since on this side the object comes
    // from another client.
    EXPECT_EQ(Problems(cat), Lines{"Networked object of view 1001 not made: no template named 'Grenade'"});
    EXPECT_EQ(cat.FindView(1001), nullptr);

    // Returns true although no client has such a handler: sending succeeds, and each client that
    // tries to run the call logs the problem for itself. Ann runs it inside the call, so her entry
    // is there before any step.
    ASSERT_TRUE(grenade.RPC("Explode", RpcTarget::All));
    const std::string noHandler = "Remote call 'Explode' has no handler on 'Grenade(Clone)' (view 1001)";
    EXPECT_EQ(Problems(ann), Lines{noHandler});
    Step();
    EXPECT_EQ(Problems(ben), Lines{noHandler});
    // Cat never built the grenade, so her client fails earlier, at finding the view, and logs a
    // different message.
    EXPECT_EQ(Problems(cat), Lines{"Remote call 'Explode' for view 1001, which does not exist here"});

    // An ordinary call on the same view still goes through after all these failures.
    ASSERT_TRUE(grenade.RPC("Set", RpcTarget::All, 1));
    Step();
    EXPECT_EQ(JournalOf(ben).Take(), Lines{"Set 1001 [1] from 1"});
}

TEST_F(NetworkObjectsTest, APausedQueueHoldsObjectsAndCallsInOrderWithPropertyChanges) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    JoinAll({&ann, &ben});
    PropertyWatcher watcher(JournalOf(ben));
    ben.AddCallbackTarget(watcher);

    // Ben stays in the room but stops handling what arrives. The property changes, the object and
    // its calls sent below must wait together.
    ben.SetIsMessageQueueRunning(false);
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"step", 1}}));
    NetworkView& view = Spawn(ann, "Player", {4});
    ASSERT_TRUE(view.RPC("Set", RpcTarget::AllBuffered, 1));
    ASSERT_TRUE(ann.CurrentRoom()->SetCustomProperties({{"step", 2}}));
    ASSERT_TRUE(view.RPC("Live", RpcTarget::Others, 2));
    Step(30);
    EXPECT_TRUE(JournalOf(ben).lines.empty());
    EXPECT_EQ(ben.FindView(1001), nullptr);

    ben.SetIsMessageQueueRunning(true);
    Step();
    // One frame delivers the whole backlog in sending order. The object must come before its
    // calls, and the second property change keeps its place between them.
    EXPECT_EQ(JournalOf(ben).Take(), (Lines{"Props {step: 1}", "Awake 1001 theirs [4]", "Set 1001 [1] from 1",
                                            "Props {step: 2}", "Live 1001 [2] from 1"}));
}

TEST_F(NetworkObjectsTest, OtherCopiesFollowTheOwnersTransformAndNobodyElseMovesThem) {
    // Starts with no templates, since this test needs a template carrying the transform view in
    // place of the probe.
    RealtimeClient& ann = Add("Ann", {});
    RealtimeClient& ben = Add("Ben", {});
    for (RealtimeClient* client : {&ann, &ben})
        WorldOf(*client).Statics<engine::TemplateRegistry>().Register(
            "Mover", [](engine::GameObject& root) { root.AddComponent<NetworkTransformView>(); });
    JoinAll({&ann, &ben});
    engine::GameObject* mine = ann.Instantiate("Mover", {}, Quaternion::identity());
    ASSERT_NE(mine, nullptr);
    Step(2);
    NetworkView* copy = ben.FindView(mine->GetComponent<NetworkView>()->ViewID());
    ASSERT_NE(copy, nullptr);

    // A walk glides; a jump far away snaps.
    for (int i = 0; i < 60; ++i) {
        // Moves 0.05 per frame and ends at 59 * 0.05 = 2.95, the value expected of the copy below.
        mine->transform().SetPosition({i * 0.05f, 0, 0});
        Step();
    }
    // The copy glides after its target, so it gets further frames to catch up before it is
    // compared with a tolerance.
    Step(30);
    EXPECT_NEAR(copy->transform().position().x, 2.95f, 0.05f);
    mine->transform().SetPosition({40, 0, 0});
    mine->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Step(10);
    // Compared exactly, unlike the walk: after a jump of about 37 units the copy is set to the new
    // place and does not glide there.
    EXPECT_EQ(copy->transform().position(), Vector3(40, 0, 0));
    EXPECT_TRUE(copy->transform().rotation() == Quaternion::Euler(0, 90, 0));

    // Ben moving his copy of Ann's object, or sending as if he owned it, changes nothing for Ann.
    copy->transform().SetPosition({-10, 0, 0});
    WorldOf(ben).MakeCurrent();
    copy->RPC(NetworkTransformView::STREAM_METHOD, RpcTarget::Others, Vector3{-10, 0, 0}, Quaternion::identity());
    Step(10);
    EXPECT_EQ(mine->transform().position(), Vector3(40, 0, 0));
}


class EventCounter : public RealtimeCallbacks {
public:
    // A count is enough: it must stay 0 through all refused cases and reach 1 with the deepest
    // value allowed.
    int heard = 0;
    void OnEvent(const EventData&) override { ++heard; }
};

TEST_F(NetworkObjectsTest, ACallEventOrObjectTooDeepOrTooLongIsRefusedToItsSenderAndReachesNobody) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    JoinAll({&ann, &ben});
    NetworkView& view = Spawn(ann);
    Step(2);
    Clear();
    EventCounter events;
    ben.AddCallbackTarget(events);

    // The cases are built from the default limits, but the expected messages spell the numbers
    // out, so a changed default needs both updated.
    const BackendOptions limits;
    struct Case {
        Value value;
        std::string refusal;
    };
    const std::string tooDeep = "a value nested deeper than the limit of 32 levels";
    const Case cases[] = {
        {Nested(60000, Value(1)), tooDeep},
        {Nested(limits.maxValueDepth + 1, Value(1)), tooDeep},
        {Value::IntArray(limits.maxListLength + 1, 1), "a list of 65537 items, above the limit of 65536"},
        {Value::Array{Value(std::string(300 * 1024, 'a')), Value(std::string(300 * 1024, 'b'))},
         "a value of 614403 bytes, above the limit of 524288"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        // Run on the sender at once, shown in its journal without recursing.
        ASSERT_TRUE(view.SendRpc("Set", RpcTarget::All, Value::Array{c.value}));
        // Checks only the number of lines, as the text of such a value would be unwieldy.
        ASSERT_EQ(JournalOf(ann).Take().size(), 1u);
        ASSERT_TRUE(ann.RaiseEvent(7, c.value));
        engine::GameObject* made = ann.Instantiate("Grenade", {}, Quaternion::identity(), 0, Value::Array{c.value});
        ASSERT_NE(made, nullptr);
        const int madeId = made->GetComponent<NetworkView>()->ViewID();
        Step(2);
        // One refusal for each of the three messages, in the order they were sent. None of them
        // stops the next.
        EXPECT_EQ(Problems(ann), (Lines{"Remote call 'Set' not sent: " + c.refusal, "Event 7 not sent: " + c.refusal,
                                        "Networked object 'Grenade' not made: " + c.refusal}));
        EXPECT_TRUE(JournalOf(ben).Take().empty());
        EXPECT_EQ(ben.FindView(madeId), nullptr);
        EXPECT_EQ(events.heard, 0);
        EXPECT_TRUE(Problems(ben).empty());
        // Also drops the line the grenade wrote when it woke on Ann's side. Left there, it would
        // make the next case find two lines instead of one.
        Clear();
    }

    // As deep as allowed still goes through.
    ASSERT_TRUE(view.RPC("Set", RpcTarget::Others, Nested(limits.maxValueDepth, Value(1))));
    ASSERT_TRUE(ann.RaiseEvent(7, Nested(limits.maxValueDepth, Value(1))));
    Step(2);
    EXPECT_EQ(JournalOf(ben).Take().size(), 1u);
    EXPECT_EQ(events.heard, 1);
    EXPECT_TRUE(Problems(ann).empty());
}

TEST_F(NetworkObjectsTest, AStreamedTransformOutOfTheWorldOrWithoutARotationIsRefusedAndRotationsArriveNormalised) {
    RealtimeClient& ann = Add("Ann", {});
    RealtimeClient& ben = Add("Ben", {});
    for (RealtimeClient* client : {&ann, &ben})
        WorldOf(*client).Statics<engine::TemplateRegistry>().Register(
            "Mover", [](engine::GameObject& root) { root.AddComponent<NetworkTransformView>(); });
    JoinAll({&ann, &ben});
    engine::GameObject* mine = ann.Instantiate("Mover", {1, 2, 3}, Quaternion::identity());
    ASSERT_NE(mine, nullptr);
    Step(10);
    NetworkView& stream = *mine->GetComponent<NetworkView>();
    NetworkView* copy = ben.FindView(stream.ViewID());
    ASSERT_NE(copy, nullptr);
    // The known starting point: after each refused message the copy must still be exactly here,
    // with the identity rotation.
    ASSERT_EQ(copy->transform().position(), Vector3(1, 2, 3));
    Clear();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float edge = NetworkTransformView::WORLD_BOUND;
    const std::string outside = "a position out of the world", none = "a rotation that is none";
    struct Case {
        Vector3 position;
        Quaternion rotation;
        // Refers to one of the two strings declared above, which must live as long as the cases.
        const std::string& refusal;
    };
    // Each row spoils only the position or only the rotation, so the refusal names that part. The
    // last rotation is not zero, but 1e-30 squared is far below what a float can hold, so its
    // squared length comes out as 0.
    const Case cases[] = {
        {{nan, 2, 3}, Quaternion::identity(), outside},   {{1, -inf, 3}, Quaternion::identity(), outside},
        {{1, 2, edge * 1.5f}, Quaternion::identity(), outside}, {{-1e30f, 2, 3}, Quaternion::identity(), outside},
        {{1, 2, 3}, {0, 0, 0, 0}, none},                  {{1, 2, 3}, {nan, 0, 0, 1}, none},
        {{1, 2, 3}, {0, inf, 0, 1}, none},                {{1, 2, 3}, {1e-30f, 0, 0, 0}, none},
    };
    const std::string refused = "__transform of view " + std::to_string(stream.ViewID()) + " refused: ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        WorldOf(ann).MakeCurrent();
        // Sent by the owner, so ownership cannot be the ground for refusal. The call itself
        // succeeds, and the receiving side judges the content and logs the refusal.
        ASSERT_TRUE(stream.RPC(NetworkTransformView::STREAM_METHOD, RpcTarget::Others, c.position, c.rotation));
        Step(10);
        EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
        const Quaternion r = copy->transform().rotation();
        EXPECT_TRUE(r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1);
        EXPECT_EQ(Problems(ben), Lines{refused + c.refusal});
    }

    // At the edge of the world, turned by a rotation of length 5: taken, at length 1.
    WorldOf(ann).MakeCurrent();
    // The bound itself still counts as inside. The rotation's length is sqrt(3*3 + 4*4) = 5, so it
    // arrives as 3/5 = 0.6 and 4/5 = 0.8.
    ASSERT_TRUE(stream.RPC(NetworkTransformView::STREAM_METHOD, RpcTarget::Others, Vector3{edge, 0, -edge},
                           Quaternion(0, 3, 0, 4)));
    Step(10);
    // Ann's real object still stands at its old place, so this also relies on her view sending
    // nothing new during these ten frames.
    EXPECT_EQ(copy->transform().position(), Vector3(edge, 0, -edge));
    const Quaternion turned = copy->transform().rotation();
    EXPECT_FLOAT_EQ(turned.y, 0.6f);
    EXPECT_FLOAT_EQ(turned.w, 0.8f);
    EXPECT_TRUE(Problems(ben).empty());
}

} // namespace
} // namespace services::realtime

namespace services::realtime {
namespace {

// Writes down every ownership callback its client gets, and hands a view on to
// whoever asks while `allow` holds.
class OwnershipWatcher : public RealtimeCallbacks {
public:
    explicit OwnershipWatcher(Journal& journal) : journal(journal) {}
    // Switched by the test between requests: false leaves a request unanswered, true grants it.
    bool allow = true;
    void OnOwnershipRequest(NetworkView& view, Player& requester) override {
        journal.lines.push_back("Request " + std::to_string(view.ViewID()) + " by " +
                                std::to_string(requester.ActorNumber()));
        // Handed over from inside the callback, so the request line is written before any line
        // about the transfer.
        if (allow) view.TransferOwnership(requester.ActorNumber());
    }
    void OnOwnershipTransfered(NetworkView& view, Player* previous) override {
        // A null previous owner is written as 0, which is how an object that belonged to the room
        // shows up.
        journal.lines.push_back("Transferred " + std::to_string(view.ViewID()) + " to " +
                                std::to_string(view.OwnerActorNr()) + " from " +
                                std::to_string(previous ? previous->ActorNumber() : 0));
    }
    void OnOwnershipTransferFailed(NetworkView& view, Player* sender) override {
        journal.lines.push_back("Failed " + std::to_string(view.ViewID()) + " by " +
                                std::to_string(sender ? sender->ActorNumber() : 0));
    }

private:
    Journal& journal;
};

TEST_F(NetworkObjectsTest, OwnershipIsAskedOfTheControllerHandedOnByItAloneAndSeenByLateJoiners) {
    RealtimeClient& ann = Add("Ann");
    RealtimeClient& ben = Add("Ben");
    RealtimeClient& cat = Add("Cat");
    RealtimeClient& dan = Add("Dan");
    JoinAll({&ann, &ben, &cat});
    OwnershipWatcher annSees(JournalOf(ann)), benSees(JournalOf(ben)), catSees(JournalOf(cat));
    ann.AddCallbackTarget(annSees);
    ben.AddCallbackTarget(benSees);
    cat.AddCallbackTarget(catSees);
    engine::GameObject* bike = ann.InstantiateRoomObject("Player", {}, Quaternion::identity());
    ASSERT_NE(bike, nullptr);
    // The expected lines spell this id as 1, as this is the first room object made here.
    const int id = bike->GetComponent<NetworkView>()->ViewID();
    Step(3);
    Clear();

    annSees.allow = false;
    // The request is only a question: it returns true, reaches the controller alone and changes
    // nothing unless the controller transfers the view.
    ASSERT_TRUE(ben.FindView(id)->RequestOwnership());
    Step(3);
    EXPECT_EQ(JournalOf(ann).Take(), Lines{"Request 1 by 2"}) << "a room object's controller is the master";
    EXPECT_TRUE(JournalOf(ben).Take().empty());
    EXPECT_TRUE(ann.FindView(id)->IsMine()) << "refused: nothing moves";

    EXPECT_FALSE(cat.FindView(id)->IsMine());
    // Cat, actor 3, tries to take the object for herself without being its controller. Only she
    // hears of the failure; the other journals stay empty.
    ASSERT_TRUE(cat.FindView(id)->TransferOwnership(3)) << "sent; the service judges";
    Step(3);
    EXPECT_EQ(JournalOf(cat).Take(), Lines{"Failed 1 by 3"});
    EXPECT_TRUE(JournalOf(ann).Take().empty());
    EXPECT_TRUE(JournalOf(ben).Take().empty());

    annSees.allow = true;
    ASSERT_TRUE(ben.FindView(id)->RequestOwnership());
    Step(3);
    for (RealtimeClient* client : {&ann, &ben, &cat}) {
        Lines seen = JournalOf(*client).Take();
        // Only Ann, who was asked, has "Request 1 by 2" in front. With it gone, the same single
        // transfer line is expected of all three.
        if (client == &ann) seen.erase(seen.begin()); // the request itself
        EXPECT_EQ(seen, Lines{"Transferred 1 to 2 from 0"}) << client->NickName();
        EXPECT_EQ(client->FindView(id)->OwnerActorNr(), 2);
    }
    EXPECT_TRUE(ben.FindView(id)->IsMine());
    EXPECT_FALSE(ann.FindView(id)->IsMine());

    Join(dan);
    ASSERT_NE(dan.FindView(id), nullptr);
    // The object was made as the room's own, so 2 here shows that a newcomer's copy is built with
    // the later transfer applied.
    EXPECT_EQ(dan.FindView(id)->OwnerActorNr(), 2) << "a late joiner sees the owner as it is now";
}

} // namespace
} // namespace services::realtime
