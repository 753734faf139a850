/*
 * Checks the connection's life on simulated clients: choosing a region, dropping and returning,
 * asking the player through a dialog, and joining a room by name or at random once connected. Each
 * Client owns a world whose menu scene is rebuilt by BuildMenu on every load, and attaches to a
 * Backend that can delay its traffic or cut it off with a chosen cause. The cause, together with
 * any pending join, invite or planned switch, decides between a silent return and a dialog.
 * Nothing advances until the harness steps frames, so tests set up state first, step, and then
 * look.
 */
#include "rooms/NetworkManager.h"

#include "data/StreamingAssetsLoader.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "menus/UIManager.h"
#include "rooms/ServerFinderPanel.h"
#include "rooms/ServerFinderPanelTemplate.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "services/realtime/Backend.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::Backend;
using services::realtime::BackendOptions;
using services::realtime::ClientState;
using services::realtime::DisconnectCause;
using services::realtime::RealtimeClient;

// Compared word for word with the dialog, so a change to the game's wording has to be made here
// too.
constexpr const char* kDisconnectedMessage = "You've been disconnected.\nReconnect?";
constexpr const char* kUserLimitMessage = "Game Updating... Try again later.\nReconnect?";
constexpr const char* kTicketMessage = "Authentication Token Expired!\nReconnect?";

// One client whose menu scene (build index 0) carries the overlay, the menu
// screen and the connection, as the game's menu does.
struct Client {
    // Declared before client because members are initialised in declaration order and Attach needs
    // a finished world.
    engine::World world;
    RealtimeClient& client;
    // BuildMenu points these at the objects it has just created, so after a menu reload they must
    // be read again through the Client and not kept in a test's local variable.
    AlltimeUIManager* overlay = nullptr;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
    engine::Text* loadingTask = nullptr;
    UIManager* menu = nullptr;
    StreamingAssetsLoader* loader = nullptr;
    // Compared before and after an action to prove that the menu was reloaded, or how often.
    int menuLoads = 0;

    Client(Backend& backend, const std::string& name, int storedRegion)
        : world(Named(name)), client(backend.Attach(world)) {
        // Stored before the menu is loaded, so the menu's connection finds the region when it
        // starts.
        world.prefs().SetInt("region", storedRegion);
        // The scene builder keeps this pointer and runs again on each load, so a Client must stay
        // at one address. The fixture holds clients by unique_ptr for that.
        world.scenes().SetBuildSettings(
            {{"Lobby", [this](engine::World& w) { BuildMenu(w); }}, {"Match", [](engine::World&) {}}});
        world.scenes().LoadScene(0);
    }

    static engine::WorldOptions Named(const std::string& name) {
        engine::WorldOptions options;
        options.name = name;
        return options;
    }

    void BuildMenu(engine::World& w) {
        ++menuLoads;
        auto& root = w.CreateGameObject("AlltimeUI");
        overlay = &root.AddComponent<AlltimeUIManager>();
        overlay->dialogTitleTxt = title = &Child(w, root, "DialogTitle").AddComponent<engine::Text>();
        overlay->dialogTxt = message = &Child(w, root, "Dialog").AddComponent<engine::Text>();
        auto& loading = Child(w, root, "Loading");
        overlay->loadingPanel = &loading.AddComponent<engine::CanvasGroup>();
        overlay->loadingTransitionTxt = loadingTask = &Child(w, loading, "Text").AddComponent<engine::Text>();
        auto& menuObject = w.CreateGameObject("Menu");
        menu = &menuObject.AddComponent<UIManager>();
        menu->connectingLoadingPanel = &Child(w, menuObject, "Connecting");
        menu->findingMatchPanel = &Child(w, menuObject, "FindingMatch");
        // Starts hidden, so a test that sees it active knows that the search for a room opened it.
        menu->findingMatchPanel->SetActive(false);
        // Each menu load creates another one. The first survives reloads and the newcomer destroys
        // itself, so a single connection remains.
        w.CreateGameObject("NetworkManager").AddComponent<NetworkManager>();
        loader = &w.CreateGameObject("StreamingAssetsLoader").AddComponent<StreamingAssetsLoader>();
        // The browser as a first opening left it: kept by the menu, closed.
        auto& registry = w.Statics<engine::TemplateRegistry>();
        RegisterServerFinderTemplate(registry);
        engine::GameObject* browser = registry.Instantiate(ServerFinderPanel::kTemplateName, nullptr);
        // The menu keeps hold of the browser even while its object is inactive, so it can be
        // opened later without a new instance.
        menu->serverFinderPanel = browser->GetComponent<ServerFinderPanel>();
        browser->SetActive(false);
    }
    static engine::GameObject& Child(engine::World& w, engine::GameObject& parent, const std::string& name) {
        auto& go = w.CreateGameObject(name);
        go.transform().SetParent(&parent.transform());
        return go;
    }

    // Statics are per client: every look at them goes through this client's world.
    NetworkManager& Net() {
        // The world stays current after the call, so a test with two clients must switch again
        // before touching the other one's statics.
        world.MakeCurrent();
        // Needs an instance to exist, so the tests step at least one frame after adding a client
        // before they call this.
        return *NetworkManager::instance();
    }
    bool Connected() {
        world.MakeCurrent();
        return NetworkManager::IsConnected();
    }
    std::string Region() {
        world.MakeCurrent();
        return NetworkManager::getRegion();
    }
    bool DialogOpen() const { return overlay->currentDialogCalls.has_value(); }
    void Answer(bool positive) {
        // A failed assertion here leaves Answer but not the calling test, which then goes on
        // without the button having been pressed.
        ASSERT_TRUE(DialogOpen());
        world.MakeCurrent();
        overlay->DialogButtonClicked(positive);
    }
    // The returned page is shared with the host, so a test can still count the calls made to it
    // after the dialog has been answered.
    std::shared_ptr<services::host::ScriptedPage> AttachPage() {
        auto page = std::make_shared<services::host::ScriptedPage>();
        services::host::HostPage::Of(world).Attach(page);
        return page;
    }
};

struct NetworkFixture : ::testing::Test {
    // Members are destroyed in reverse order: the harness first, then the clients, and last the
    // backend they are attached to.
    Backend backend;
    std::vector<std::unique_ptr<Client>> clients;
    test::Harness harness;

    Client& Add(const std::string& name, int storedRegion = 0) { return Add(backend, name, storedRegion); }
    Client& Add(Backend& server, const std::string& name, int storedRegion) {
        // The vector may move its pointers as it grows, but the clients stay where they are, so
        // references returned earlier remain valid.
        clients.push_back(std::make_unique<Client>(server, name, storedRegion));
        harness.Add(clients.back()->world);
        return *clients.back();
    }
    void Frames(int n) { harness.StepFrames(n); }
    // Steps until `done` or gives up after a second.
    template <class Done> bool FramesUntil(Done done) {
        // Checks before stepping, so a condition that already holds costs no frame. The last look
        // after the loop catches one that came true on the sixtieth step.
        for (int i = 0; i < 60; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

// ---- Connecting and regions ----

TEST_F(NetworkFixture, TheStoredRegionFixesTheRegionAndAnyUnknownIndexMeansUs) {
    // Index 7 stands for a stored value with no region of its own and must act like 0.
    const std::vector<std::pair<int, std::string>> cases{{0, "us"}, {7, "us"}, {1, "eu"}};
    for (const auto& [index, token] : cases) Add("region" + std::to_string(index), index);
    Frames(10);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(clients[i]->Connected()) << cases[i].first;
        EXPECT_EQ(clients[i]->Region(), cases[i].second) << cases[i].first;
    }
}

TEST_F(NetworkFixture, GetRegionAnswersNotConnectedWhileDisconnected) {
    Client& a = Add("a");
    auto& console = a.world.Statics<services::console::Console>();
    a.world.MakeCurrent();
    NetworkManager::RegisterConsoleCommands(console);
    // No frame has run yet, so the client cannot have connected.
    EXPECT_EQ(console.Execute("getRegion").output, "NOT CONNECTED");
    Frames(10);
    a.world.MakeCurrent();
    EXPECT_EQ(console.Execute("getRegion").output, "us");
    backend.InjectDisconnect(a.client, DisconnectCause::ServerTimeout);
    // Two frames are enough to notice the loss. The client then waits for the dialog's answer, so
    // it is still offline when the command runs.
    Frames(2);
    a.world.MakeCurrent();
    EXPECT_EQ(console.Execute("getRegion").output, "NOT CONNECTED");
}

TEST_F(NetworkFixture, PlannedRegionSwitchReconnectsWithoutADialogAndAnnouncesTheNewRegion) {
    Client& a = Add("a");
    Client& b = Add("b");
    Frames(10);
    std::vector<std::string> arrivals;
    a.world.MakeCurrent();
    // The handler has to know its own id to remove itself, but Add returns the id only after the
    // handler exists. Both sides share this slot, which is filled in when Add returns.
    auto id = std::make_shared<engine::Event<std::string>::Id>();
    *id = NetworkManager::OnConnectedToMasterServer().Add([&arrivals, id](const std::string& token) {
        arrivals.push_back(token);
        NetworkManager::OnConnectedToMasterServer().Remove(*id);
    });
    // The order matters: Disconnect must find the target and the flag already set, or the drop
    // would be taken for an unplanned one and open the dialog.
    NetworkManager::tempRegion() = "eu";
    NetworkManager::isReconnecting() = true;
    NetworkManager::Disconnect();
    Frames(10);

    EXPECT_EQ(a.Region(), "eu");
    EXPECT_EQ(arrivals, std::vector<std::string>{"eu"});
    EXPECT_FALSE(a.DialogOpen());
    a.world.MakeCurrent();
    // Both are used up by the switch, so a later loss of connection is again treated as unplanned.
    EXPECT_FALSE(NetworkManager::isReconnecting());
    EXPECT_EQ(NetworkManager::tempRegion(), "");
    // The second client shows that the flag and target set for a did not reach another client's
    // statics.
    EXPECT_EQ(b.Region(), "us");
    EXPECT_FALSE(b.DialogOpen());

    // An empty target means the stored region.
    a.world.MakeCurrent();
    NetworkManager::isReconnecting() = true;
    NetworkManager::Disconnect();
    Frames(10);
    EXPECT_EQ(a.Region(), "us");
    EXPECT_FALSE(a.DialogOpen());
    // Still one, although the client has arrived a second time, because the handler removed itself
    // after the first arrival.
    EXPECT_EQ(arrivals.size(), 1u);
}

// ---- Disconnect dialogs ----

TEST_F(NetworkFixture, AnUnplannedDisconnectAsksAndEitherButtonReloadsTheMenuAndReconnects) {
    Client& a = Add("a");
    Client& b = Add("b");
    Frames(10);
    // Kept to show that the same connection object outlives both menu reloads.
    NetworkManager* first = &a.Net();
    for (bool positive : {true, false}) {
        int loads = a.menuLoads;
        backend.InjectDisconnect(a.client, DisconnectCause::ServerTimeout);
        Frames(2);
        ASSERT_TRUE(a.DialogOpen()) << positive;
        EXPECT_EQ(a.title->text, "Disconnected");
        EXPECT_EQ(a.message->text, kDisconnectedMessage);
        EXPECT_FALSE(b.DialogOpen());

        a.Answer(positive);
        Frames(10);
        EXPECT_TRUE(a.Connected()) << positive;
        EXPECT_EQ(a.Region(), "us");
        EXPECT_EQ(a.menuLoads, loads + 1);
        EXPECT_EQ(&a.Net(), first);
        EXPECT_FALSE(a.DialogOpen());
    }
    EXPECT_TRUE(b.Connected());
}

TEST_F(NetworkFixture, ReconnectWithoutAnEarlierMasterServerConnectsAfresh) {
    Client& a = Add("a");
    // The delay holds the client at the name server long enough for the test to cut it off there.
    backend.SetLatency(a.client, 0.1);
    Frames(1);
    ASSERT_EQ(a.client.State(), ClientState::ConnectingToNameServer);
    a.client.Disconnect(); // before any master server was reached
    Frames(20);
    ASSERT_FALSE(a.Connected());
    // Without the delay, ten frames are enough for a whole new connection.
    backend.SetLatency(a.client, 0);
    // There is no master server to go back to, so Reconnect has to start again from the beginning.
    a.Net().Reconnect();
    Frames(10);
    EXPECT_TRUE(a.Connected()) << "the player is not left on the connecting panel";
}

TEST_F(NetworkFixture, ReconnectOnTheNameServerConnectsWithoutADialog) {
    Client& a = Add("a");
    backend.SetLatency(a.client, 0.1);
    Frames(1);
    ASSERT_EQ(a.client.State(), ClientState::ConnectingToNameServer);
    a.Net().Reconnect();
    // The delay stays on here, so the connection is given many more frames than in the tests
    // without one.
    Frames(90);
    EXPECT_TRUE(a.Connected());
    EXPECT_EQ(a.Region(), "us");
    EXPECT_FALSE(a.DialogOpen());
}

TEST_F(NetworkFixture, TheUserLimitDialogGoesOfflineOnYesAndDoesNothingOnNo) {
    Client& a = Add("a");
    Client& b = Add("b");
    Frames(10);
    // Both clients get the same cause, so the two answers can be compared in one run.
    for (Client* c : {&a, &b}) backend.InjectDisconnect(c->client, DisconnectCause::MaxCcuReached);
    Frames(2);
    for (Client* c : {&a, &b}) {
        ASSERT_TRUE(c->DialogOpen());
        EXPECT_EQ(c->title->text, "Disconnected");
        EXPECT_EQ(c->message->text, kUserLimitMessage);
    }
    a.Answer(false);
    b.Answer(true);
    Frames(10);
    EXPECT_FALSE(a.Connected());
    EXPECT_EQ(a.client.State(), ClientState::Disconnected);
    // Offline mode also counts as connected, which is why Connected holds for b without a server.
    EXPECT_TRUE(b.client.OfflineMode());
    EXPECT_TRUE(b.Connected());
}

TEST_F(NetworkFixture, TheExpiredTicketDialogReloadsThePageOnEitherButton) {
    Client& a = Add("a");
    Client& b = Add("b");
    Frames(10);
    // The pages are attached before the dialogs are answered, so that each reload call is
    // recorded.
    auto pageA = a.AttachPage();
    auto pageB = b.AttachPage();
    for (Client* c : {&a, &b}) backend.InjectDisconnect(c->client, DisconnectCause::AuthenticationTicketExpired);
    Frames(2);
    for (Client* c : {&a, &b}) {
        ASSERT_TRUE(c->DialogOpen());
        EXPECT_EQ(c->message->text, kTicketMessage);
    }
    a.Answer(true);
    b.Answer(false);
    Frames(10);
    EXPECT_EQ(pageA->CallsTo("reload").size(), 1u);
    EXPECT_EQ(pageB->CallsTo("reload").size(), 1u);
    // Neither answer reconnects from within the game; for an expired ticket the page reload takes
    // that place.
    EXPECT_FALSE(a.Connected());
    EXPECT_FALSE(b.Connected());
}

TEST_F(NetworkFixture, WithAnInviteRoomPendingAnOrdinaryDisconnectShowsNoDialog) {
    Client& a = Add("a");
    Frames(10);
    a.world.MakeCurrent();
    // The static belongs to the current world, so a's world has to be made current first. The same
    // cause without a pending room opens the dialog.
    NetworkManager::urlRoomNameRequest() = "party3";
    backend.InjectDisconnect(a.client, DisconnectCause::ServerTimeout);
    Frames(2);
    EXPECT_FALSE(a.DialogOpen());
}

// ---- Joining a room by name on connect ----

struct NamedJoinFixture : NetworkFixture {
    Client* a = nullptr;
    Client* b = nullptr;

    void SetUp() override {
        a = &Add("a");
        b = &Add("b");
        Frames(10);
        // The room is held by b, so it stays in existence while a loses its connection and
        // returns.
        ASSERT_TRUE(b->client.CreateRoom("arena"));
        Frames(5);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // room being there.
        ASSERT_TRUE(b->client.InRoom());
    }
};

TEST_F(NamedJoinFixture, APendingJoinSurvivesDisconnectsEvenMidJoinAndJoinsWithoutADialog) {
    a->Net().joinRoomNameOnConnect = "arena";
    // FramesUntil looks once per frame, so the delay keeps the Joining state around long enough to
    // be seen and interrupted.
    backend.SetLatency(a->client, 0.05);
    backend.InjectDisconnect(a->client, DisconnectCause::ServerTimeout);
    ASSERT_TRUE(FramesUntil([&] { return a->client.State() == ClientState::Joining; }));
    EXPECT_EQ(a->loadingTask->text, "Joining \"arena\"...");

    backend.InjectDisconnect(a->client, DisconnectCause::ServerTimeout);
    ASSERT_TRUE(FramesUntil([&] { return a->client.State() != ClientState::Joining; }));
    EXPECT_EQ(a->loadingTask->text, "Connecting to Server...");
    // The request is kept until the room is entered. Clearing it when the join is sent would lose
    // it in this second disconnect.
    EXPECT_EQ(a->Net().joinRoomNameOnConnect, "arena");

    ASSERT_TRUE(FramesUntil([&] { return a->client.InRoom(); }));
    EXPECT_EQ(a->client.CurrentRoom()->Name(), "arena");
    EXPECT_EQ(a->Net().joinRoomNameOnConnect, "");
    EXPECT_FALSE(a->DialogOpen());
}

TEST_F(NamedJoinFixture, AFailedJoinDropsTheRequestSoTheNextDisconnectAsks) {
    a->Net().joinRoomNameOnConnect = "nowhere";
    // The drop is what starts the join: the client returns to the master server and then tries the
    // pending name.
    backend.InjectDisconnect(a->client, DisconnectCause::ServerTimeout);
    Frames(20);
    EXPECT_EQ(a->client.State(), ClientState::ConnectedToMasterServer);
    EXPECT_EQ(a->Net().joinRoomNameOnConnect, "");
    EXPECT_FALSE(a->DialogOpen());

    // The same cause as before now opens the dialog, because no pending join is left to bring the
    // client back silently.
    backend.InjectDisconnect(a->client, DisconnectCause::ServerTimeout);
    Frames(2);
    ASSERT_TRUE(a->DialogOpen());
    EXPECT_EQ(a->message->text, kDisconnectedMessage);
}

TEST_F(NamedJoinFixture, AnExpiredTicketDropsThePendingJoinAndAsksInsteadOfReconnecting) {
    a->Net().joinRoomNameOnConnect = "arena";
    // A server timeout would lead to a silent retry here, but this cause ends the attempt and
    // leaves the decision to the player.
    backend.InjectDisconnect(a->client, DisconnectCause::AuthenticationTicketExpired);
    Frames(20);
    EXPECT_FALSE(a->client.IsConnected());
    EXPECT_EQ(a->Net().joinRoomNameOnConnect, "");
    ASSERT_TRUE(a->DialogOpen());
    EXPECT_EQ(a->message->text, kTicketMessage);
}

TEST_F(NetworkFixture, AtTheUserLimitAPendingJoinStopsInsteadOfRetryingWithoutEnd) {
    BackendOptions oneUser;
    // The limit is part of the options a Backend is built with, so this test needs a server of its
    // own. The holder takes the single place before the late client arrives.
    oneUser.maxConcurrentUsers = 1;
    Backend full(oneUser);
    Add(full, "holder", 0);
    Frames(10);
    Client& a = Add(full, "late", 0);
    full.SetLatency(a.client, 0.05);
    // One frame brings the NetworkManager into being, while the delay holds back the refusal until
    // the join request is set.
    Frames(1);
    a.Net().joinRoomNameOnConnect = "arena";
    // A second of frames leaves room for repeated attempts, so ending up disconnected shows that
    // they have stopped.
    Frames(60);
    EXPECT_EQ(a.client.State(), ClientState::Disconnected);
    EXPECT_EQ(a.Net().joinRoomNameOnConnect, "");
    ASSERT_TRUE(a.DialogOpen());
    EXPECT_EQ(a.message->text, kUserLimitMessage);
}

// ---- Start-up ----

TEST_F(NetworkFixture, ASecondConnectionWakingInAReloadedMenuDestroysItself) {
    Client& a = Add("a");
    Frames(10);
    NetworkManager* first = &a.Net();
    // Loads the menu directly, with the connection still up, so the duplicate wakes beside a
    // working one.
    a.world.scenes().LoadScene(0);
    Frames(2);
    EXPECT_EQ(a.menuLoads, 2);
    a.world.MakeCurrent();
    EXPECT_EQ(a.world.FindObjectsOfType<NetworkManager>().size(), 1u);
    EXPECT_EQ(NetworkManager::instance(), first);
    Frames(5);
    EXPECT_TRUE(a.Connected());
    EXPECT_FALSE(a.DialogOpen());
}

TEST_F(NetworkFixture, TheDeveloperLogFollowsThePreferenceAndThePageAddress) {
    // Either source turns the log on: a stored preference of 1 with no address at all, or an
    // address with the debug parameter or the dev host while the preference is 0.
    struct Case {
        std::string address;
        int developerOptions;
        bool on;
    };
    const std::vector<Case> cases{{"https://zarn.io/", 0, false},
                                  {"https://zarn.io/?debug=true", 0, true},
                                  {"https://dev.zarn.io/", 0, true},
                                  {"", 1, true}};
    for (const Case& c : cases) {
        Client& client = Add("c");
        // Set before the first frame, so the values are in place when the client starts up.
        client.world.application().absoluteURL = c.address;
        client.world.prefs().SetInt("developerOptions", c.developerOptions);
    }
    Frames(2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Clients were added in the order of the cases, so index i names the same pair in both
        // lists.
        clients[i]->world.MakeCurrent();
        EXPECT_EQ(DebugNew::debugOverrideEnable(), cases[i].on) << cases[i].address;
    }
}

TEST_F(NetworkFixture, PlayOnConnectJoinsARandomMatchRoomOnceConnected) {
    Client& host = Add("host");
    Frames(10);
    // The room has to be in the lobby that the random search looks in, or a would not find it.
    ASSERT_TRUE(host.client.CreateRoom("match", {}, NetworkManager::staticSqlLobby()));
    Client& a = Add("a");
    a.world.MakeCurrent();
    // Set before a's first frame, so the wish to play is already there when the connection is
    // made.
    UIManager::playOnConnect() = true;
    Frames(1);
    EXPECT_TRUE(a.menu->connectingLoadingPanel->activeSelf());
    // The panels change at this point: connecting is over, and the search stays on show until the
    // room is entered.
    ASSERT_TRUE(FramesUntil([&] { return a.client.State() == ClientState::Joining; }));
    EXPECT_FALSE(a.menu->connectingLoadingPanel->activeSelf());
    EXPECT_TRUE(a.menu->findingMatchPanel->activeSelf()) << "while the room is being found";
    ASSERT_TRUE(FramesUntil([&] { return a.client.InRoom(); }));
    EXPECT_EQ(a.client.CurrentRoom()->Name(), "match");
    EXPECT_FALSE(a.menu->findingMatchPanel->activeSelf()) << "the room's map loads instead";
    a.world.MakeCurrent();
    // The flag is spent, so a later connection does not start a match by itself, while the stored
    // autoPlay preference is now 1.
    EXPECT_FALSE(UIManager::playOnConnect());
    EXPECT_EQ(a.world.prefs().GetInt("autoPlay", 0), 1);
}

// ---- Room browser ----

TEST_F(NetworkFixture, TheServerFinderOpensOnceConnectedAlsoAfterReconnecting) {
    Client& a = Add("a");
    ASSERT_TRUE(FramesUntil([&] { return a.Connected(); }));
    a.world.MakeCurrent();
    a.client.SetIsMessageQueueRunning(false); // as a failed map download can leave it
    a.loader->UseServerFinder();
    EXPECT_TRUE(a.client.IsMessageQueueRunning());
    // Goes through a.menu on each call because a reload replaces the menu and its browser.
    auto browserShown = [&] { return a.menu->serverFinderPanel && a.menu->serverFinderPanel->gameObject().activeSelf(); };
    // Six frames are a tenth of a second, half of the wait.
    Frames(6);
    EXPECT_FALSE(browserShown()) << "a fifth of a second passes first";
    EXPECT_TRUE(FramesUntil(browserShown));

    a.world.MakeCurrent();
    // No planned switch was announced, so this counts as an unplanned loss and opens the dialog.
    NetworkManager::Disconnect();
    ASSERT_TRUE(FramesUntil([&] { return a.DialogOpen(); }));
    int loads = a.menuLoads;
    a.world.MakeCurrent();
    a.loader->UseServerFinder();
    // The load count is part of the condition because the browser opened earlier may still be
    // showing in the old menu.
    ASSERT_TRUE(FramesUntil([&] { return a.menuLoads > loads && browserShown(); }))
        << "the reloaded menu opens the browser once connected again";
    EXPECT_TRUE(a.Connected());
}

} // namespace
} // namespace zarn
