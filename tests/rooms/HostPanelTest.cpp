/*
 * Works the host and join panel through its controls on simulated clients and checks the room that
 * comes out of it. A test opens the panel, types and clicks by control path, steps frames, then
 * compares the room's name, limits and properties with what was chosen. Panel, overlay and edition
 * belong to the current world, so the helpers make the client's world current first; stepping
 * frames can leave another one current. Further tests cover parties, where the leader acts for the
 * members, and the menu's mode picker.
 */
#include "rooms/HostPanel.h"

#include "catalogue/RoomProperties.h"
#include "data/StreamingAssetsLoader.h"
#include "engine/Clipboard.h"
#include "engine/Dropdown.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "menus/UIManager.h"
#include "modes/ZoneManager.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/GameModePicker.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"
#include "support/GameClients.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarn {
namespace {

using test::GamePlayer;

// The failure dialog puts a reason before this text, so the test compares the end of the message
// and asks for more length than this.
constexpr const char* kCleared = " Please choose a different name. Clear current name?";

// A mode's position in this list is what the dropdown selects, while its code is what the room
// stores: position 1 is Gun Game with code 3, position 3 is Battle Royale with code 9. The two
// modes with fixed settings are copies, because their flags and player limits are changed after
// construction.
std::vector<GameModePtr> Modes() {
    auto strike = std::make_shared<GameMode>(*test::TestMode(8, "Search And Destroy", 1500, {8, 9, 11}));
    strike->canChangeTimerOnPrivateMatches = false;
    strike->canChangeMaxPlayersOnPrivateMatches = false;
    strike->_maxPlayers = 10;
    auto royale = std::make_shared<GameMode>(*test::TestMode(9, "Battle Royale", 1200, {10}));
    royale->canChangeTimerOnPrivateMatches = false;
    royale->_maxPlayers = 9;
    return {test::TestMode(0, "Free For All", 300), test::TestMode(3, "Gun Game", 303), strike, royale};
}

struct HostPanelFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) { return GameClientsFixture::Add(name, Modes(), true); }

    // Opens the panel the way the menu's host and join buttons do.
    HostPanel& Open(GamePlayer& p, bool joinOnly) {
        p.World().MakeCurrent();
        // The panel is loaded once per client; later calls reuse it and run Init again, which is
        // how a test switches from hosting to joining.
        if (!HostPanel::instance()) {
            StreamingAssetsLoader::DownloadPrefab(HostPanel::kTemplateName, [](const std::string& name) {
                engine::TemplateRegistry::Current().Instantiate(name, &UIManager::TryGetInstance()->canvas->transform());
            });
            // ASSERT cannot be used in a function that returns a value, so a failed load is
            // reported here and the code goes on. The condition makes the world current again
            // because stepping frames runs the other clients' worlds too.
            EXPECT_TRUE(FramesUntil([&] {
                p.World().MakeCurrent();
                return HostPanel::instance() != nullptr;
            }));
        }
        p.World().MakeCurrent();
        HostPanel::instance()->Init(joinOnly);
        Frames(20);
        p.World().MakeCurrent();
        return *HostPanel::instance();
    }

    // Walks down one name per slash, so "Host/Timer/RightArrow" takes three Find steps. A missing
    // part throws, which fails the test with the full path in the message instead of dereferencing
    // null further on.
    static engine::GameObject& Control(engine::Transform& root, const std::string& path) {
        engine::Transform* t = &root;
        std::stringstream parts(path);
        for (std::string part; std::getline(parts, part, '/');) {
            t = t->Find(part);
            if (!t) throw std::runtime_error("no control " + path);
        }
        return t->gameObject();
    }
    // Leaves the client's world current, which Click depends on when it asks for the current event
    // system next. The panel must have been opened before, as its instance is dereferenced.
    static engine::GameObject& Control(GamePlayer& p, const std::string& path) {
        p.World().MakeCurrent();
        return Control(HostPanel::instance()->transform(), path);
    }
    void Click(GamePlayer& p, const std::string& path) {
        engine::GameObject& target = Control(p, path);
        engine::EventSystem::Current().Click(target);
        Frames(1);
    }
    static void Type(GamePlayer& p, const std::string& path, const std::string& text) {
        Control(p, path).GetComponent<engine::InputField>()->SetText(text);
    }
    static std::string FieldText(GamePlayer& p, const std::string& path) {
        return Control(p, path).GetComponent<engine::InputField>()->text();
    }
    static engine::Dropdown& Dropdown(GamePlayer& p, const std::string& path) {
        return *Control(p, path).GetComponent<engine::Dropdown>();
    }

    static HostPanel& Panel(GamePlayer& p) {
        p.World().MakeCurrent();
        return *HostPanel::instance();
    }
    static AlltimeUIManager& Overlay(GamePlayer& p) {
        p.World().MakeCurrent();
        return *AlltimeUIManager::instance();
    }
    // The dialog's title and message while it shows; empty otherwise.
    static std::pair<std::string, std::string> ShownDialog(GamePlayer& p) {
        // A closing popup can still be active, so isClosing has to be checked too; otherwise an
        // answered dialog would count as shown.
        AlltimeUIManager& overlay = Overlay(p);
        if (!overlay.dialogPopup->gameObject().activeSelf() || overlay.dialogPopup->isClosing) return {};
        return {overlay.dialogTitleTxt->text, overlay.dialogTxt->text};
    }
    // Does not check that a dialog is up. The 20 frames give the popup time to close, so that a
    // following ShownDialog does not meet the old one.
    void Answer(GamePlayer& p, bool yes) {
        AlltimeUIManager& overlay = Overlay(p);
        engine::EventSystem::Current().Click(
            Control(overlay.dialogPopup->transform(), yes ? "PositiveButton" : "NegativeButton"));
        Frames(20);
    }
    static std::string LoadingText(GamePlayer& p) { return Overlay(p).loadingTransitionTxt->text; }
    static bool LoadingShown(GamePlayer& p) { return Overlay(p).loadingPanel->gameObject().activeSelf(); }
    static int Shown(GamePlayer& p, const std::string& message) {
        std::vector<std::string> shown = p.ShownErrors();
        return static_cast<int>(std::count(shown.begin(), shown.end(), message));
    }
    static bool Shows(GamePlayer& p, const std::string& message) { return Shown(p, message) > 0; }
    // Every text `p` has on its clipboard from now on, frame by frame.
    static std::shared_ptr<std::vector<std::string>> WatchClipboard(GamePlayer& p) {
        // The hook holds its own share of the list, so the list stays valid as long as the hook
        // does. A text is stored when it differs from the last one stored, and one that is set and
        // replaced within a single frame is missed. Start watching before the click that copies.
        auto seen = std::make_shared<std::vector<std::string>>();
        p.World().AddHook(engine::World::Phase::EndOfFrame, [seen] {
            std::string now = engine::Clipboard::Get();
            if (seen->empty() || seen->back() != now) seen->push_back(now);
        });
        return seen;
    }
    static bool Holds(const std::vector<std::string>& seen, const std::string& text) {
        return std::find(seen.begin(), seen.end(), text) != seen.end();
    }
    // Minus 100 stands for a missing key and matches no value these tests expect, so an absent
    // property fails instead of passing as 0.
    static int Property(GamePlayer& p, const char* key) {
        return RoomProperties::GetInt(p.RoomTable(), key).value_or(-100);
    }
};

TEST_F(HostPanelFixture, HostsAPrivateRoomWithTheChosenSettingsAndAFriendJoinsItByName) {
    GamePlayer& host = Add("ann");
    GamePlayer& guest = Add("ben");

    Open(host, false);
    EXPECT_TRUE(Control(host, "Host").activeSelf());
    EXPECT_FALSE(Control(host, "Join").activeSelf());
    const std::string generated = FieldText(host, "Host/RoomName");
    ASSERT_EQ(generated.size(), 6u) << generated;
    EXPECT_EQ(generated.back(), '3') << "the region digit of us";
    const std::string upper = TextHelpers::ToUpper(generated);
    EXPECT_EQ(FieldText(host, "Host/Link"), "https://zarn.io/#" + upper);
    EXPECT_EQ(FieldText(host, "Host/RoomNameStatic"), upper);

    // Battle royale asks first; declining goes back to the first mode and its maps.
    Dropdown(host, "Host/GameMode").SetValue(3);
    EXPECT_EQ(ShownDialog(host), std::make_pair(std::string("Experimental"),
                                                std::string("This mode is still in Beta. Continue?")));
    Answer(host, false);
    EXPECT_EQ(Dropdown(host, "Host/GameMode").value(), 0);
    EXPECT_EQ(Panel(host).currentMapOptions, NetworkManager::ALL_MAPS);

    Type(host, "Host/RoomName", "Duels3");
    // These are list positions: mode 1 stores code 3 and map 2 stores map 3. One step right on the
    // timer gives 600; left alone it gives 300, as the party test shows.
    Dropdown(host, "Host/GameMode").SetValue(1);
    Dropdown(host, "Host/Map").SetValue(2);
    Click(host, "Host/Timer/RightArrow");
    Click(host, "Host/MaxPlayers/LeftArrow");
    Click(host, "Host/Private");
    auto copied = WatchClipboard(host);
    Click(host, "Host/HostButton");
    EXPECT_EQ(LoadingText(host), "Prepering map for room: `Duels3`");
    ASSERT_TRUE(InMatch(host));
    EXPECT_TRUE(Holds(*copied, "https://zarn.io/#DUELS3"));
    const services::realtime::Room& room = host.Room();
    // One typed name takes three forms: "Duels3" on the loading screen, "DUELS3" in the link and
    // "duels3" as the room's real name. Lowering the case is what lets the guest find the room by
    // typing "DUELS3".
    EXPECT_EQ(room.Name(), "duels3");
    EXPECT_FALSE(room.IsVisible());
    EXPECT_EQ(room.MaxPlayers(), 6);
    EXPECT_EQ(Property(host, "C0"), 3);
    EXPECT_EQ(Property(host, "C1"), 3) << "New Town";
    EXPECT_EQ(Property(host, "C2"), 600);

    Open(guest, true);
    EXPECT_FALSE(Control(guest, "Host").activeSelf());
    EXPECT_TRUE(Control(guest, "Join").activeSelf());
    Type(guest, "Join/RoomName", "DUELS3");
    Click(guest, "Join/JoinButton");
    EXPECT_EQ(LoadingText(guest), "Joining Room: duels3");
    ASSERT_TRUE(InMatch(guest));
    EXPECT_EQ(guest.Room().Name(), "duels3");
    EXPECT_EQ(guest.Room().PlayerCount(), 2);
    EXPECT_EQ(Property(guest, "C0"), 3);
    EXPECT_EQ(Property(guest, "C2"), 600);
    // The match scene's channel greets a debug build; nothing else shows.
    EXPECT_THAT(guest.ShownErrors(), ::testing::Each(::testing::StartsWith("<color=white>DEBUG MODE")));
}

TEST_F(HostPanelFixture, JoinFieldRefusesBadNamesAndFollowsAPastedInviteLink) {
    GamePlayer& p = Add("ann");
    // The properties follow what hosting writes: "C0" is the mode's code, "C1" the map and "C2"
    // the match length in seconds.
    FillRoom("abcde3", 1, {{"C0", 0}, {"C1", 1}, {"C2", 300}});
    Open(p, true);
    struct Row {
        const char* typed;
        const char* told;
    };
    for (const Row& r : {Row{"", "Please enter a name!"}, Row{"  ", "Please enter a name!"},
                         Row{"abcde", "Invalid Room Name!"}, Row{"https://zarn.io/#ABCDE", "Invalid Room Name!"}}) {
        Type(p, "Join/RoomName", r.typed);
        Click(p, "Join/JoinButton");
        Frames(20);
        EXPECT_TRUE(Shows(p, r.told)) << "'" << r.typed << "'";
        // The loading text stays set after a refusal, so whether the screen is still up needs its
        // own check.
        EXPECT_EQ(LoadingText(p), "Failed Joining room") << r.typed;
        EXPECT_FALSE(LoadingShown(p)) << r.typed;
        EXPECT_FALSE(p.Rooms().InRoom());
    }

    // A link pasted with a line break in it.
    p.World().MakeCurrent();
    engine::Clipboard::Set("https://zarn.io/#ABCDE3/\n");
    // Paste answers pointer down, not a full click. The line break is dropped at once, but the
    // field keeps the link and its trailing slash; joining then cuts both away and lowers the
    // case, which leaves "abcde3".
    engine::EventSystem::Current().Down(Control(p, "Join/Paste"));
    EXPECT_EQ(FieldText(p, "Join/RoomName"), "https://zarn.io/#ABCDE3/");
    Click(p, "Join/JoinButton");
    ASSERT_TRUE(InRoomNamed(p, "abcde3"));
}

TEST_F(HostPanelFixture, TimeTextsBecomeSecondsOrMinusOneWithTheReason) {
    GamePlayer& p = Add("ann");
    const std::string format = "Invalid time format. Use the format MM:SS";
    const std::string integers = "Invalid time format. Use integers for minutes and seconds.";
    struct Row {
        const char* text;
        int seconds;
        std::string logged;
    };
    // "05:30" is 5 * 60 + 30 = 330. In the last row 99999999 fits an int, but 99999999 * 60 is
    // 5999999940, above the 32-bit limit of 2147483647, so it is refused as well. Since "00:00" is
    // a valid 0, failure needs -1 as its own value.
    const Row rows[] = {
        {"05:30", 330, ""},      {"00:00", 0, ""},        {"5", -1, format},   {"1:2:3", -1, format},
        {"ab:10", -1, integers}, {"05:3x", -1, integers}, {":30", -1, integers}, {"99999999:00", -1, integers},
    };
    for (const Row& r : rows) {
        p.World().MakeCurrent();
        // Several rows log the same message, so the count is compared with the one before the
        // call; one more means one line was written for this row.
        const int before = r.logged.empty() ? 0 : p.LogCount(r.logged);
        EXPECT_EQ(HostPanel::ConvertTimeStringToSeconds(r.text), r.seconds) << r.text;
        if (!r.logged.empty()) {
            EXPECT_EQ(p.LogCount(r.logged), before + 1) << r.text;
        }
    }
}

TEST_F(HostPanelFixture, ATakenNameOpensTheFailureDialogThatClearsTheName) {
    GamePlayer& p = Add("ann");
    FillRoom("taken3", 1, {{"C0", 0}, {"C1", 1}, {"C2", 300}});
    Open(p, false);
    Type(p, "Host/RoomName", "TAKEN3");
    Click(p, "Host/HostButton");
    // The typed "TAKEN3" collides with "taken3" because case does not tell room names apart. The
    // refusal may take some frames to arrive, hence the wait for the dialog.
    ASSERT_TRUE(FramesUntil([&] { return !ShownDialog(p).first.empty(); }));
    auto [title, message] = ShownDialog(p);
    EXPECT_EQ(title, "Failed Hosting Match");
    ASSERT_GT(message.size(), std::string(kCleared).size());
    EXPECT_TRUE(message.ends_with(kCleared)) << message;
    EXPECT_FALSE(LoadingShown(p));
    EXPECT_FALSE(p.Rooms().InRoom());
    EXPECT_EQ(p.LogCount("OnHostFailed"), 1);
    EXPECT_EQ(FieldText(p, "Host/RoomName"), "TAKEN3");
    Answer(p, true);
    EXPECT_EQ(FieldText(p, "Host/RoomName"), "");

    // Once closed, the panel no longer answers a failed creation.
    Panel(p).Close();
    Frames(20);
    EXPECT_FALSE(HostPanel::IsOpen());
}

TEST_F(HostPanelFixture, AHostRequestThatCannotBeSentTakesTheLoadingScreenDown) {
    GamePlayer& p = Add("ann");
    Open(p, false);
    // The panel is opened first and cut off from the backend afterwards, so that the click reaches
    // the host code and fails at sending.
    backend.Detach(p.Rooms());
    Click(p, "Host/HostButton");
    Frames(60);
    EXPECT_FALSE(LoadingShown(p)) << LoadingText(p);
    EXPECT_FALSE(Shows(p, "Copied!")) << "no link to a room that was never asked for";
}

TEST_F(HostPanelFixture, EditionsHostOnlyTheirOwnModeWithItsLimits) {
    GamePlayer& zone = Add("zed");
    GamePlayer& strike = Add("sam");
    zone.World().MakeCurrent();
    // The edition is set before the panel opens, because the mode list is already narrowed to one
    // entry once it is open. The two worlds keep separate settings, so zone and strike can differ
    // at the same time.
    SdkManager::Instance()->gameType = GameType::ZarnZone;
    strike.World().MakeCurrent();
    SdkManager::Instance()->gameType = GameType::VozaDaruzi;

    Open(zone, false);
    EXPECT_EQ(Dropdown(zone, "Host/GameMode").options.size(), 1u);
    EXPECT_EQ(ShownDialog(zone).first, "Experimental") << "asked as the panel opens";
    Answer(zone, true);
    EXPECT_EQ(Panel(zone).currentMapOptions, std::vector<int>{10});
    EXPECT_TRUE(Control(zone, "Host/Timer/Disabled").activeSelf());
    Type(zone, "Host/RoomName", "royal3");
    Click(zone, "Host/HostButton");
    ASSERT_TRUE(InRoomNamed(zone, "royal3"));
    EXPECT_EQ(Property(zone, "C0"), 9);
    EXPECT_EQ(Property(zone, "C1"), 10);
    EXPECT_EQ(Property(zone, "C2"), 1200) << "the mode's own length";
    // The private toggle was not clicked in this panel: the zone edition's room is hidden
    // regardless, while the strike room below is visible.
    EXPECT_FALSE(zone.Room().IsVisible()) << "always private";

    Open(strike, false);
    EXPECT_EQ(Dropdown(strike, "Host/GameMode").options.size(), 1u);
    EXPECT_TRUE(ShownDialog(strike).first.empty());
    EXPECT_FALSE(Control(strike, "Host/MaxPlayers").activeSelf());
    // What the hidden carousel last showed does not count.
    Panel(strike).maxPlayersCarousel->SetItem(0);
    Type(strike, "Host/RoomName", "bombs3");
    Click(strike, "Host/HostButton");
    ASSERT_TRUE(InRoomNamed(strike, "bombs3"));
    EXPECT_EQ(Property(strike, "C0"), 8);
    // Map 8 is the first of the mode's own list 8, 9, 11. The limit of 10 checked next is the
    // mode's _maxPlayers, not the carousel item set above.
    EXPECT_EQ(Property(strike, "C1"), 8);
    EXPECT_EQ(strike.Room().MaxPlayers(), 10);
    EXPECT_TRUE(strike.Room().IsVisible());
}

TEST_F(HostPanelFixture, InviteLinksNameTheCloudPortalOrTheEditionsSite) {
    GamePlayer& p = Add("ann");
    HostPanel& panel = Open(p, false);
    // On the portal's domain the link keeps the address path and drops the query, so
    // "/apps/zarn/?x=1" becomes "/apps/zarn/#ROOM3", whatever the edition. In the row after it the
    // address is not on the portal, and the edition decides which site is named.
    struct Row {
        const char* address;
        const char* portalDomain;
        GameType edition;
        const char* link;
    } rows[] = {
        {"", "cloud.zarn.io", GameType::Zarn, "https://zarn.io/#ROOM3"},
        {"https://cloud.zarn.io/apps/zarn/?x=1", "cloud.zarn.io", GameType::VozaDaruzi,
         "https://cloud.zarn.io/apps/zarn/#ROOM3"},
        {"https://strike.zarn.io/", "cloud.zarn.io", GameType::VozaDaruzi, "https://strike.zarn.io/#ROOM3"},
        {"https://zone.zarn.io/", "cloud.zarn.io", GameType::ZarnZone, "https://zone.zarn.io/#ROOM3"},
        {"https://zarn.io/", "", GameType::Zarn, "https://zarn.io/#ROOM3"},
        {"https://zone.zarn.io/", "", GameType::ZarnZone, "https://zone.zarn.io/#ROOM3"},
    };
    for (const Row& row : rows) {
        p.World().application().absoluteURL = row.address;
        panel.cloudGamingDomain = row.portalDomain;
        SdkManager::Instance()->gameType = row.edition;
        EXPECT_EQ(panel.InviteLink("ROOM3"), row.link) << row.address << " / '" << row.portalDomain << "'";
    }
    SdkManager::Instance()->gameType = GameType::Zarn;
}

TEST_F(HostPanelFixture, DecliningTheOnlyModeStillHostsOneOfItsMaps) {
    GamePlayer& zone = Add("zed");
    zone.World().MakeCurrent();
    SdkManager::Instance()->gameType = GameType::ZarnZone;
    Open(zone, false);
    Answer(zone, false);
    // Declining goes back to the first mode when there are several, but here the beta mode is the
    // only one, so the map list ends up empty. Hosting must then take the map from the mode
    // itself, whose list holds just 10.
    EXPECT_TRUE(Dropdown(zone, "Host/Map").options.empty());
    Type(zone, "Host/RoomName", "royal3");
    Click(zone, "Host/HostButton");
    ASSERT_TRUE(InRoomNamed(zone, "royal3"));
    EXPECT_EQ(Property(zone, "C0"), 9);
    EXPECT_EQ(Property(zone, "C1"), 10);
    ASSERT_TRUE(FramesUntil([&] { return zone.Scene() == "Zarn Royale"; }));
    Frames(2);
    zone.World().MakeCurrent();
    EXPECT_NE(ZoneManager::Instance(), nullptr) << "the battle-royale map carries its zone manager";
}

TEST_F(HostPanelFixture, InAPartyOnlyTheLeaderHostsOrJoinsAndEveryoneFollows) {
    GamePlayer& leader = Add("ann");
    GamePlayer& member = Add("ben");
    const std::string party = OpenPartyWith(leader, {&member});
    ASSERT_FALSE(party.empty());

    Open(member, false);
    Click(member, "Host/HostButton");
    EXPECT_EQ(Shown(member, "You're not the party leader!"), 1);
    EXPECT_FALSE(LoadingShown(member));
    Open(member, true);
    Type(member, "Join/RoomName", "abcde3");
    Click(member, "Join/JoinButton");
    EXPECT_EQ(Shown(member, "You're not the party leader!"), 2);
    // The leader is asked to confirm a join, but the member is turned away before that question.
    // The frames after this give a wrongly sent request time to change the scene.
    EXPECT_TRUE(ShownDialog(member).first.empty());
    Frames(30);
    for (GamePlayer* p : {&leader, &member}) EXPECT_EQ(p->Scene(), "Lobby") << p->World().name();

    Open(leader, false);
    Dropdown(leader, "Host/GameMode").SetValue(1);
    Click(leader, "Host/MaxPlayers/LeftArrow");
    auto copied = WatchClipboard(leader);
    // No name is typed here: the party's own room becomes the match, so the name generated by the
    // panel is not used.
    Click(leader, "Host/HostButton");
    for (GamePlayer* p : {&leader, &member}) {
        ASSERT_TRUE(InMatch(*p)) << p->World().name();
        EXPECT_EQ(p->Room().Name(), party);
        EXPECT_EQ(Property(*p, "C0"), 3);
        EXPECT_EQ(Property(*p, "C2"), 300);
    }
    EXPECT_EQ(leader.Room().MaxPlayers(), 6);
    EXPECT_TRUE(Holds(*copied, "https://zarn.io/#" + TextHelpers::ToUpper(party)))
        << "the party's own room is the one to invite to";
}

TEST_F(HostPanelFixture, ThePartyLeadersJoinFieldTakesTheWholePartyAlong) {
    GamePlayer& leader = Add("ann");
    GamePlayer& member = Add("ben");
    FillRoom("abcde3", 1, {{"C0", 0}, {"C1", 1}, {"C2", 300}});
    const std::string party = OpenPartyWith(leader, {&member});
    ASSERT_FALSE(party.empty());

    Open(leader, true);
    Type(leader, "Join/RoomName", "https://zarn.io/#ABCDE3/");
    Click(leader, "Join/JoinButton");
    // The question shows the bare room name, already taken out of the link and lowered. The member
    // never opens a panel, so ending up in "abcde3" proves that the leader's answer moves the
    // party.
    auto [title, message] = ShownDialog(leader);
    EXPECT_EQ(title, "Message");
    EXPECT_EQ(message, "You're about to join 'abcde3'. If the room doesn't exist or is closed you and/or your team "
                       "will not be able to join. Continue?");
    Answer(leader, true);
    for (GamePlayer* p : {&leader, &member}) EXPECT_TRUE(InRoomNamed(*p, "abcde3")) << p->World().name();
}

TEST_F(HostPanelFixture, ModePickerHandsTheChosenModeToTheMenu) {
    GamePlayer& p = Add("ann");
    auto pick = [&](const std::string& mode) {
        p.World().MakeCurrent();
        UIManager::TryGetInstance()->ChangeGameModeButtonPressed();
        // The picker may not exist before its first use, and while it closes it can still be
        // active, so all three conditions are needed before a mode is clicked.
        ASSERT_TRUE(FramesUntil([&] {
            p.World().MakeCurrent();
            GameModePicker* picker = AlltimeUIManager::instance()->gameModeSelectPanel.get();
            return picker && picker->gameObject().activeSelf() && !picker->isClosing;
        }));
        p.World().MakeCurrent();
        engine::Transform& picker = AlltimeUIManager::instance()->gameModeSelectPanel->transform();
        engine::EventSystem::Current().Click(Control(picker, "Modes/" + mode));
        Frames(20);
    };
    auto current = [&] {
        p.World().MakeCurrent();
        return NetworkManager::currentGameMode() ? NetworkManager::currentGameMode()->name : std::string();
    };
    auto pickerShown = [&] {
        p.World().MakeCurrent();
        return AlltimeUIManager::instance()->gameModeSelectPanel->gameObject().activeSelf();
    };

    pick("Gun Game");
    EXPECT_EQ(current(), "Gun Game");
    EXPECT_FALSE(pickerShown());

    pick("Battle Royale");
    EXPECT_EQ(ShownDialog(p), std::make_pair(std::string("Feature in Beta"),
                                             std::string("This mode is still in Beta. Continue?")));
    Answer(p, false);
    EXPECT_EQ(current(), "Gun Game") << "declined";
    EXPECT_TRUE(pickerShown());
    p.World().MakeCurrent();
    // Declining left the picker open, so the button is clicked directly; pick would press the
    // menu's change button again. This overload of Control does not choose a world, so the line
    // before does.
    engine::EventSystem::Current().Click(
        Control(AlltimeUIManager::instance()->gameModeSelectPanel->transform(), "Modes/Battle Royale"));
    Answer(p, true);
    EXPECT_EQ(current(), "Battle Royale");
    EXPECT_FALSE(pickerShown());
}

} // namespace
} // namespace zarn
