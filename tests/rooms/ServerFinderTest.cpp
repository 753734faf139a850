/*
 * Opens the server browser in complete game clients and compares what its rows say with the rooms
 * that exist on the shared backend. Rooms are usually made first, by FillRoom or a second client;
 * then the panel is opened through the menu and its visible rows are read back as joined strings,
 * so that one comparison covers mode, map, count, button and name. NetworkManager and UIManager
 * statics answer for the current world, so the tests set it again after running frames. The panel
 * must have been opened before its rows are looked up.
 */
#include "rooms/ServerFinderPanel.h"

#include "engine/Dropdown.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "menus/UIManager.h"
#include "rooms/HostPanel.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/SdkManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::ClientState;
using services::realtime::DisconnectCause;
using services::realtime::Hashtable;
using services::realtime::RealtimeClient;
using test::GamePlayer;

// The order matters: the browser's mode dropdown goes by position, with option k for entry k - 1,
// while filters and rooms use the id. "Gun Game" is option 2 but C0 = 3. "Parkour" brings its own
// map list, which overrides the map stored in a room.
std::vector<GameModePtr> Modes() {
    return {test::TestMode(0, "Free For All", 300), test::TestMode(3, "Gun Game", 303),
            test::TestMode(5, "Team Deathmatch", 300), test::TestMode(10, "Trickshot", 300),
            test::TestMode(7, "Parkour", 600, {12})};
}

struct ServerFinderFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) { return GameClientsFixture::Add(name, Modes(), true); }

    // Null when the world has no menu or the menu no panel. Shown copes with that; the row helpers
    // do not, so they are for use after Open. Making the world current is a side effect that those
    // helpers rely on.
    static ServerFinderPanel* Panel(GamePlayer& p) {
        p.World().MakeCurrent();
        UIManager* menu = UIManager::TryGetInstance();
        return menu ? menu->serverFinderPanel.get() : nullptr;
    }
    // A panel on its way out can still be an active object, so isClosing has to be tested too for
    // it to count as gone.
    static bool Shown(GamePlayer& p) {
        ServerFinderPanel* panel = Panel(p);
        return panel && panel->gameObject().activeSelf() && !panel->isClosing;
    }
    // Opens the browser the way the menu does and waits until the open region has its list.
    ServerFinderPanel& Open(GamePlayer& p) {
        p.World().MakeCurrent();
        UIManager::TryGetInstance()->ShowServerFinderPanel();
        EXPECT_TRUE(FramesUntil([&] { return Shown(p); }));
        Frames(10);
        return *Panel(p);
    }
    void Click(GamePlayer& p, engine::GameObject& target) {
        p.World().MakeCurrent();
        engine::EventSystem::Current().Click(target);
        Frames(1);
    }
    ServerFinderRegionButton& Row(GamePlayer& p, const std::string& label) {
        for (auto& row : Panel(p)->regionButtons)
            if (row->Label() == label) return *row;
        throw std::runtime_error("no region row " + label);
    }
    // The shown room rows, as "name|count|button|nickname".
    static std::vector<std::string> Rooms(GamePlayer& p) {
        std::vector<std::string> rows;
        RegionRoomsHolder& holder = *Panel(p)->roomsHolder;
        // The rows live in a pool, and unused ones stay in it switched off. An inactive holder or
        // parent hides even rows that are switched on, so that case is settled first and gives an
        // empty list.
        if (!holder.gameObject().activeInHierarchy()) return rows;
        for (auto& row : holder.roomButtonsPool)
            if (row->gameObject().activeSelf())
                rows.push_back(row->roomNameTxt->text + "|" + row->playerCountTxt->text + "|" + row->joinBtnTxt->text +
                               "|" + row->roomNicknameTxt->text);
        return rows;
    }
    // Counts by substring, so a short part can hit several rows: "open1" would also count
    // "open10".
    static int Listing(GamePlayer& p, const std::string& part) {
        auto rows = Rooms(p);
        return static_cast<int>(
            std::count_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(part) != std::string::npos; }));
    }
    ServerFinderRoomButton& RoomRow(GamePlayer& p, const std::string& part) {
        for (auto& row : Panel(p)->roomsHolder->roomButtonsPool)
            if (row->gameObject().activeSelf() && row->roomNicknameTxt->text.find(part) != std::string::npos) return *row;
        throw std::runtime_error("no room row " + part);
    }
    // The game client `p` moves to `token` as a region switch does.
    void SwitchRegion(GamePlayer& p, const std::string& token) {
        p.World().MakeCurrent();
        // Both values have to stand before Disconnect, because the reconnect that follows it goes
        // to the region stored here. An ASSERT that fails below ends this helper but not the
        // calling test.
        NetworkManager::tempRegion() = token;
        NetworkManager::isReconnecting() = true;
        NetworkManager::Disconnect();
        ASSERT_TRUE(FramesUntil([&] { return NetworkManager::IsConnected() && NetworkManager::CloudRegion() == token; }));
    }
    bool LoadingShown(GamePlayer& p) {
        p.World().MakeCurrent();
        return AlltimeUIManager::instance()->loadingPanel->gameObject().activeSelf();
    }
};

TEST_F(ServerFinderFixture, ABrowsedRegionListsTheRoomsOfAnotherClientThereAndJoinsOne) {
    GamePlayer& a = Add("a");
    GamePlayer& host = Add("host");
    SwitchRegion(host, "eu");
    // Read back further down as one row: C0 = 3 is "Gun Game", C1 = 2 is "Snowstorm", and the host
    // alone in a room for eight gives 1/8.
    Hashtable hosted{{"C0", 3}, {"C1", 2}, {"C2", 600}};
    ASSERT_TRUE(host.Net().CreateCustom("arena", 8, false, &hosted));
    ASSERT_TRUE(InMatch(host));

    ServerFinderPanel& panel = Open(a);
    EXPECT_TRUE(Row(a, "USA").isToggled) << "the connected region opens first";
    EXPECT_TRUE(Row(a, "USA").quickJoinButton->gameObject().activeSelf());
    Click(a, Row(a, "Europe").gameObject());
    ASSERT_TRUE(FramesUntil([&] { return Listing(a, "Room Name: arena") == 1; }))
        << "the browser switched to Europe and listed the room there";
    a.World().MakeCurrent();
    EXPECT_EQ(NetworkManager::CloudRegion(), "eu");
    EXPECT_TRUE(Row(a, "Europe").isToggled);
    EXPECT_FALSE(Row(a, "USA").isToggled);
    EXPECT_EQ(Listing(a, "Gun Game_Snowstorm|1/8|Join|Room Name: arena"), 1);
    EXPECT_EQ(a.LogCount("Disconnected. Cause="), 1) << "one planned disconnect";
    EXPECT_FALSE(panel.isLoadingSomething());

    Click(a, RoomRow(a, "arena").gameObject());
    ASSERT_TRUE(InMatch(a));
    EXPECT_EQ(a.Room().Name(), "arena");
    EXPECT_EQ(a.Room().PlayerCount(), 2);
}

TEST_F(ServerFinderFixture, ClosingAfterBrowsingAnotherRegionReconnectsToTheStoredOne) {
    GamePlayer& a = Add("a");
    a.World().prefs().SetInt("region", 1);
    // The connection is moved to eu before the browser opens, so ending in eu after a look at Asia
    // shows a real return rather than a fall back to the us region that clients start in.
    SwitchRegion(a, "eu");
    ServerFinderPanel& panel = Open(a);
    Click(a, Row(a, "Asia").gameObject());
    ASSERT_TRUE(FramesUntil([&] {
        a.World().MakeCurrent();
        return NetworkManager::IsConnected() && NetworkManager::CloudRegion() == "asia" && !panel.isLoadingSomething();
    }));
    a.World().MakeCurrent();
    panel.Close();
    ASSERT_TRUE(FramesUntil([&] {
        a.World().MakeCurrent();
        return NetworkManager::IsConnected() && NetworkManager::CloudRegion() == "eu";
    }));
    EXPECT_TRUE(FramesUntil([&] { return !LoadingShown(a); }));
    a.World().MakeCurrent();
    EXPECT_FALSE(NetworkManager::isReconnecting());
}

TEST_F(ServerFinderFixture, TheModeFilterListsOnlyThatModeAndNoPlaceholders) {
    GamePlayer& a = Add("a");
    FillRoom("ffa", 2, {{"C0", 0}, {"C1", 1}});
    FillRoom("gun", 1, {{"C0", 3}, {"C1", 2}});
    // Map -1 marks a published map. The filter's term C1 != -1 keeps such rooms out, and it stays
    // when a mode is picked.
    FillRoom("published", 1, {{"C0", 1}, {"C1", -1}});
    ServerFinderPanel& panel = Open(a);
    EXPECT_EQ(Listing(a, "Room Name: ffa"), 1);
    EXPECT_EQ(Listing(a, "Room Name: gun"), 1);
    EXPECT_EQ(Listing(a, "Room Name: published"), 0) << "published-map rooms never show";

    a.World().MakeCurrent();
    panel.modeDropdown->SetValue(2); // option k is mode k - 1: "Gun Game"
    Frames(10);
    a.World().MakeCurrent();
    EXPECT_EQ(ServerFinderPanel::GetSQLFilter(), "C1 != -1 AND C0 = 3");
    EXPECT_EQ(Rooms(a), std::vector<std::string>{"Gun Game_Snowstorm|1/8|Join|Room Name: gun"});

    panel.OnMapChanged(1); // Havana: no gun-game room there
    Frames(10);
    a.World().MakeCurrent();
    // Choosing a map replaces the term C1 != -1 and leaves the mode term as it was, so both
    // choices apply together.
    EXPECT_EQ(ServerFinderPanel::GetSQLFilter(), "C1 = 1 AND C0 = 3");
    EXPECT_TRUE(Rooms(a).empty());
    EXPECT_TRUE(panel.roomsHolder->noRooms->activeSelf()) << "a filtered empty list shows only that";
}

TEST_F(ServerFinderFixture, PlaceholdersFillAnEmptyRegionAndNeverTakeARealRoomsRow) {
    GamePlayer& a = Add("a");
    Open(a);
    std::vector<std::string> rows = Rooms(a);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Listing(a, "|0/8|Join|"), 3) << "three joinable placeholders in an empty region";
    EXPECT_EQ(Listing(a, "Room Name:"), 0) << "placeholders have no name to show";

    // Pressing an empty placeholder makes a room of its own mode and map, for six.
    ServerFinderRoomButton* pressed = nullptr;
    for (auto& row : Panel(a)->roomsHolder->roomButtonsPool)
        if (row->gameObject().activeSelf() && row->playerCountTxt->text == "0/8") pressed = row.get();
    ASSERT_NE(pressed, nullptr);
    // Copied before the click, because the pressed row belongs to a panel that is left behind on
    // entering the match.
    const Hashtable wanted = pressed->room.customProperties;
    Click(a, pressed->gameObject());
    ASSERT_TRUE(InMatch(a));
    EXPECT_EQ(a.Room().Name().size(), 6u);
    EXPECT_EQ(a.Room().MaxPlayers(), 6);
    EXPECT_EQ(a.RoomTable().Find("C0")->ToString(), wanted.Find("C0")->ToString());
    EXPECT_EQ(a.RoomTable().Find("C1")->ToString(), wanted.Find("C1")->ToString());
    EXPECT_NE(a.RoomTable().Find("C2"), nullptr) << "the room has its match length";

    // Five real rooms: the drawn placeholder rows among the first five move them down, never away.
    GamePlayer& b = Add("b");
    for (int i = 0; i < 5; ++i) FillRoom("real" + std::to_string(i), 1, {{"C0", 0}, {"C1", 1}});
    Open(b);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Listing(b, "Room Name: real" + std::to_string(i)), 1) << i;
    // Five rooms made here plus the one the first client still sits in are six real rows, so a
    // seventh has to be a placeholder.
    EXPECT_GT(static_cast<int>(Rooms(b).size()), 6) << "placeholders are mixed in (a's room too)";
}

TEST_F(ServerFinderFixture, FullRoomsCountsAndTheFooterAreScaled) {
    GamePlayer& a = Add("a");
    // One player in a room for one makes it full. Five of these, twenty with space and one without
    // a limit are 26 rooms; with one player in each and the browsing client itself, that gives the
    // 27 online checked below.
    for (int i = 0; i < 5; ++i) FillRoom("full" + std::to_string(i), 1, {{"C0", 0}, {"C1", 1}}, 1);
    for (int i = 0; i < 20; ++i) FillRoom("open" + std::to_string(i), 1, {{"C0", 0}, {"C1", 1}});
    FillRoom("nolimit", 1, {{"C0", 0}, {"C1", 1}}, 0);
    Seconds(6); // the master's next player count
    ServerFinderPanel& panel = Open(a);
    a.World().MakeCurrent();
    RegionRoomsHolder& holder = *panel.roomsHolder;
    EXPECT_EQ(holder.fullLobbyCount(), 5) << "a room without a limit is never full";
    EXPECT_TRUE(holder.lobbiesFullTxt->transform().parent()->gameObject().activeSelf());
    // The label does not show the real count of 5. The same goes for the title and the region row,
    // where 27 players online appear as 1,054.
    EXPECT_EQ(holder.lobbiesFullTxt->text, "<color=yellow>1042+</color> additional lobbies are in action");
    const int online = RealtimeClient::Current().CountOfPlayers();
    EXPECT_EQ(online, 27);
    EXPECT_EQ(panel.titleTxt->text, "Server Finder\n<size=50%><alpha=#77>1,054 Players Online: United States");
    EXPECT_EQ(Row(a, "USA").activePlayersTxt->text, "1,054 <size=92%><color=#D7D7D7>Players Online");
    EXPECT_FALSE(Row(a, "Europe").activePlayersTxt->gameObject().activeSelf());
    EXPECT_EQ(Listing(a, "|1/1|Full|Room Name: full0"), 1);
    EXPECT_EQ(Listing(a, "|1/0|Join|"), 0) << "nolimit is the 26th room: past the pool";
}

TEST_F(ServerFinderFixture, RoomsOfOtherPlayersWithUnsoundNamesOrMapsAreRefused) {
    GamePlayer& a = Add("a");
    FillRoom("fine", 1, {{"C0", 0}, {"C1", 1}}, 0);
    FillRoom(std::string(200, 'x'), 1, {{"C0", 0}, {"C1", 1}});
    FillRoom("<size=900>huge", 1, {{"C0", 0}, {"C1", 1}});
    FillRoom("nomap", 1, {{"C0", 0}, {"C1", 999}});
    Open(a);
    EXPECT_EQ(Listing(a, "Room Name:"), 1);
    EXPECT_EQ(Listing(a, "Free For All_Havana|1/0|Join|Room Name: fine"), 1) << "a room without a limit is not full";
    // One line each for the 200-character name, the name with markup in it and the unknown map
    // 999. The room without a limit is unusual but acceptable, so it is listed and not logged.
    EXPECT_EQ(a.LogCount("Room refused from the list"), 3);
}

// What a room's row says, whoever made the room.
TEST_F(ServerFinderFixture, ARoomRowNamesItsModeAndMapAsTheRoomDescribesThem) {
    GamePlayer& a = Add("a");
    struct Case {
        const char* name;
        Hashtable properties;
        const char* row;
    };
    // "parkour" stores map 2, which is Snowstorm in the row above it, yet shows Skyline, the one
    // map its mode allows. "bytemap" stores its map as a byte instead of an int and must still be
    // understood. Mode 42 is not in Modes(), so its row falls back to "FFA" with the stored map.
    const std::vector<Case> cases{
        {"gun", {{"C0", 3}, {"C1", 2}}, "Gun Game_Snowstorm|1/8|Join|Room Name: gun"},
        {"parkour", {{"C0", 7}, {"C1", 2}}, "Parkour_Skyline|1/8|Join|Room Name: parkour"}, // its forced map
        {"bytemap", {{"C0", 0}, {"C1", std::uint8_t{4}}}, "Free For All_Zarn House|1/8|Join|Room Name: bytemap"},
        {"nomode", {{"C0", 42}, {"C1", 1}}, "FFA_Havana|1/8|Join|Room Name: nomode"},
    };
    for (const Case& c : cases) FillRoom(c.name, 1, c.properties);
    Open(a);
    for (const Case& c : cases) EXPECT_EQ(Listing(a, c.row), 1) << c.name;
}

TEST_F(ServerFinderFixture, TheHostAndJoinButtonsOpenTheHostingPanelThroughTheMenu) {
    GamePlayer& a = Add("a");
    ServerFinderPanel& panel = Open(a);
    // Looks the panel up afresh on every call, since it may not exist until a button asks for it.
    // A hidden panel counts as none, which makes the result usable as a wait condition.
    auto hosting = [&] {
        a.World().MakeCurrent();
        HostPanel* host = UIManager::TryGetInstance()->hostPanel.get();
        return host && host->gameObject().activeSelf() ? host : nullptr;
    };
    Click(a, panel.transform().Find("JoinByNameButton")->gameObject());
    ASSERT_TRUE(FramesUntil([&] { return hosting() != nullptr; }));
    EXPECT_TRUE(hosting()->joinPanel->activeSelf());
    EXPECT_FALSE(hosting()->hostingBody->activeSelf());
    // The hosting panel is still open from the first button, so this press has to turn it from
    // joining to hosting.
    Click(a, panel.transform().Find("HostButton")->gameObject());
    Frames(5);
    ASSERT_NE(hosting(), nullptr);
    EXPECT_TRUE(hosting()->hostingBody->activeSelf()) << "the kept panel, now for hosting";
}

// The strike edition browses its own mode; another one is offered on the main site.
TEST_F(ServerFinderFixture, TheStrikeEditionFiltersItsModeAndSendsOtherModesToTheMainSite) {
    std::vector<GameModePtr> modes = Modes();
    modes.push_back(test::TestMode(9, "Battle Royale", 600));
    modes.push_back(test::TestMode(8, "Search And Destroy", 600));
    modes.push_back(test::TestMode(11, "Zombies", 600));
    GamePlayer& a = GameClientsFixture::Add("a", modes, true);
    a.World().MakeCurrent();
    SdkManager::Instance()->gameType = GameType::VozaDaruzi;
    FillRoom("strike", 1, {{"C0", 8}, {"C1", 3}});
    FillRoom("ffa", 1, {{"C0", 0}, {"C1", 1}});
    ServerFinderPanel& panel = Open(a);
    a.World().MakeCurrent();
    EXPECT_EQ(ServerFinderPanel::GetSQLFilter(), "C1 != -1 AND C0 = 8");
    // "Search And Destroy" is the seventh entry, after the five of Modes() and "Battle Royale",
    // hence option 7; its id, 8, is what the filter uses.
    EXPECT_EQ(panel.modeDropdown->value(), 7);
    EXPECT_EQ(Rooms(a), std::vector<std::string>{"Search And Destroy_New Town|1/8|Join|Room Name: strike"});

    panel.modeDropdown->SetValue(1);
    Frames(10);
    a.World().MakeCurrent();
    AlltimeUIManager& overlay = *AlltimeUIManager::instance();
    EXPECT_EQ(overlay.dialogTitleTxt->text, "Zarn.io Feature");
    EXPECT_EQ(overlay.dialogTxt->text,
              "This is a zarn.io feature! To access it, you must play via https://zarn.io/. Do you want to open the link?");
    // Answering yes opens the site. The dialog does not undo the dropdown change, so option 1,
    // which is entry 0, still gives C0 = 0.
    overlay.DialogButtonClicked(true);
    EXPECT_EQ(a.World().application().openedURLs.back(), "https://zarn.io/");
    EXPECT_EQ(ServerFinderPanel::GetSQLFilter(), "C1 != -1 AND C0 = 0") << "the filter follows the choice all the same";
}

TEST_F(ServerFinderFixture, QuickJoinOnTheConnectedRegionsRowPlaysThere) {
    GamePlayer& a = Add("a");
    FillRoom("busy", 3, {{"C0", 0}, {"C1", 1}});
    Open(a);
    EXPECT_FALSE(Row(a, "Asia").quickJoinButton->gameObject().activeSelf());
    Click(a, Row(a, "USA").quickJoinButton->gameObject());
    EXPECT_FALSE(Shown(a)) << "quick join closes the browser";
    ASSERT_TRUE(InMatch(a));
    EXPECT_EQ(a.Room().Name(), "busy");
}

TEST_F(ServerFinderFixture, OpeningAndClosingWhileDisconnectedNeverSticks) {
    GamePlayer& a = Add("a");
    Open(a).Close();
    Frames(20);
    a.World().MakeCurrent();
    backend.InjectDisconnect(a.Rooms(), DisconnectCause::ServerTimeout);
    ASSERT_TRUE(FramesUntil([&] { return a.Rooms().State() == ClientState::Disconnected; }));

    ServerFinderPanel& panel = Open(a);
    // Without a connection the current region reads "Connecting...", which fits no row; the panel
    // still opens and logs this once.
    EXPECT_EQ(a.LogCount("No region row fits the current region: Connecting..."), 1);
    // A row clicked without a connection connects, and the rows stay usable meanwhile.
    Click(a, Row(a, "USA").gameObject());
    a.World().MakeCurrent();
    EXPECT_FALSE(panel.isLoadingSomething());
    // Three empty placeholders are what an empty region shows once its list has arrived, so they
    // serve as the sign that the click led to a connection.
    ASSERT_TRUE(FramesUntil([&] { return Listing(a, "|0/8|Join|") == 3; })) << "the region loads once connected";

    a.World().MakeCurrent();
    backend.InjectDisconnect(a.Rooms(), DisconnectCause::ServerTimeout);
    ASSERT_TRUE(FramesUntil([&] { return a.Rooms().State() == ClientState::Disconnected; }));
    // Here the connection is already gone when the panel closes. A close that waited for a
    // disconnect before reconnecting would leave the loading overlay up and isReconnecting set,
    // which the checks after it rule out.
    panel.Close();
    Frames(30);
    EXPECT_FALSE(Shown(a));
    EXPECT_FALSE(LoadingShown(a)) << "no reconnect waits for a disconnect that cannot come";
    a.World().MakeCurrent();
    EXPECT_FALSE(NetworkManager::isReconnecting());
    Open(a).Close();
    Frames(30);
    EXPECT_FALSE(Shown(a));
    a.World().MakeCurrent();
    EXPECT_TRUE(NetworkManager::NewConnectUsingSettings());
    ASSERT_TRUE(FramesUntil([&] { return a.Rooms().State() == ClientState::ConnectedToMasterServer; }));
    a.World().MakeCurrent();
    EXPECT_EQ(NetworkManager::CloudRegion(), "us");
}

} // namespace
} // namespace zarn
