#include "menus/UIManager.h"

#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponClass.h"
#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "data/User.h"
#include "economy/CasePanel.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "menus/LobbyPlayerUI.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "services/realtime/Player.h"
#include "shell/SdkManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::ClientState;
using services::realtime::Hashtable;
using test::GamePlayer;

struct MainMenu : test::GameClientsFixture {
    static std::vector<GameModePtr> Modes() { return {test::TestMode(0, "Free For All", 600)}; }

    UIManager& Menu(GamePlayer& p) {
        p.World().MakeCurrent();
        return *UIManager::TryGetInstance();
    }
    void Click(GamePlayer& p, const std::string& objectName) {
        p.World().MakeCurrent();
        engine::GameObject* target = p.World().Find(objectName);
        ASSERT_NE(target, nullptr) << objectName;
        engine::EventSystem::Current().Click(*target);
    }
    // The menu scene built again, as after a match.
    void ReloadMenu(GamePlayer& p) {
        p.World().MakeCurrent();
        p.World().scenes().LoadScene(0);
        Frames(2);
    }
    bool Active(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
    // The client runs in a browser tab, on a page played by the test.
    std::shared_ptr<services::host::ScriptedPage> InBrowser(GamePlayer& p) {
        p.World().MakeCurrent();
        p.World().application().platform = engine::RuntimePlatform::WebGLPlayer;
        auto page = std::make_shared<services::host::ScriptedPage>();
        services::host::HostPage::Of(p.World()).Attach(page);
        return page;
    }
};

// ---- Play ----

TEST_F(MainMenu, TwoClientsPressPlayOnTheMenuAndMeetInOneRoom) {
    GamePlayer& a = Add("a", Modes());
    GamePlayer& b = Add("b", Modes());

    Click(a, "PlayButton");
    EXPECT_TRUE(Active(Menu(a).findingMatchPanel)) << "while the room is being found";
    ASSERT_TRUE(InMatch(a)) << "no room listed: one is created";
    Click(b, "PlayButton");
    ASSERT_TRUE(InMatch(b));

    EXPECT_EQ(b.Room().Name(), a.Room().Name());
    EXPECT_EQ(a.Room().PlayerCount(), 2);
}

TEST_F(MainMenu, ARegionMismatchReconnectsToTheStoredRegionAndPlaysOnce) {
    GamePlayer& a = Add("a", Modes(), true);
    a.World().prefs().SetInt("region", 1); // "eu", chosen while connected to "us"

    Click(a, "PlayButton");
    Click(a, "PlayButton"); // pressed again while switching
    ASSERT_TRUE(InMatch(a));

    a.World().MakeCurrent();
    EXPECT_EQ(NetworkManager::CloudRegion(), "eu");
    EXPECT_EQ(a.LogCount("We are on region: us while expecting region: eu! switching, and will call PlayPressed when done"), 1);
    EXPECT_EQ(a.LogCount("reconnected, playing now on: eu"), 1) << "one switch, one search";
    EXPECT_EQ(backend.RoomCount(), 1);
}

TEST_F(MainMenu, PressingCCancelsMatchmakingOnlyWhileItRuns) {
    GamePlayer& a = Add("a", Modes());
    a.World().MakeCurrent();
    engine::Input::Current().TapKey(engine::KeyCode::C);
    Frames(3);
    EXPECT_EQ(a.Rooms().State(), ClientState::ConnectedToMasterServer) << "nothing to cancel";

    Click(a, "PlayButton");
    ASSERT_TRUE(Active(Menu(a).findingMatchPanel));
    engine::Input::Current().TapKey(engine::KeyCode::C);
    Frames(1);
    EXPECT_NE(a.Rooms().State(), ClientState::ConnectedToMasterServer) << "left by a disconnect";
    ASSERT_TRUE(FramesUntil([&] { return a.Rooms().State() == ClientState::ConnectedToMasterServer; }))
        << "and connected again without a dialog";
    Frames(60);
    EXPECT_FALSE(a.Rooms().InRoom());
    EXPECT_EQ(backend.RoomCount(), 0) << "the search's answer is dropped";
    EXPECT_FALSE(Active(Menu(a).findingMatchPanel));
}

TEST_F(MainMenu, AnInviteLinkJoinsAfterAFifthOfASecondSwitchingRegionFirstWhenItNamesAnother) {
    GamePlayer& a = Add("a", Modes(), true);
    FillRoom("near3", 1, {{"C0", 0}, {"C1", 1}});
    a.World().MakeCurrent();
    NetworkManager::urlRegionRequest() = "us";
    Menu(a).OnCustomRoomRequested("near3");
    Frames(6);
    EXPECT_FALSE(a.Rooms().InRoom());
    ASSERT_TRUE(InMatch(a));
    EXPECT_EQ(a.Room().Name(), "near3");

    GamePlayer& b = Add("b", Modes(), true);
    engine::World farWorld;
    auto& far = backend.Attach(farWorld);
    farWorld.MakeCurrent();
    ASSERT_TRUE(far.ConnectUsingSettings("eu", farWorld.application().version));
    harness.Add(farWorld);
    ASSERT_TRUE(FramesUntil([&] { return far.State() == ClientState::ConnectedToMasterServer; }));
    services::realtime::RoomOptions options;
    options.customRoomProperties = {{"C0", 0}, {"C1", 1}};
    ASSERT_TRUE(far.CreateRoom("far1", options, NetworkManager::staticSqlLobby()));
    ASSERT_TRUE(FramesUntil([&] { return far.InRoom(); }));

    b.World().MakeCurrent();
    NetworkManager::urlRoomNameRequest() = "far1";
    NetworkManager::urlRegionRequest() = "eu";
    Menu(b).OnCustomRoomRequested("far1");
    ASSERT_TRUE(InMatch(b));
    b.World().MakeCurrent();
    EXPECT_EQ(NetworkManager::CloudRegion(), "eu");
    EXPECT_EQ(b.Room().Name(), "far1");
    EXPECT_EQ(b.LogCount("Switching to region token: eu"), 1);
    EXPECT_TRUE(NetworkManager::urlRoomNameRequest().empty());
    EXPECT_TRUE(NetworkManager::urlRegionRequest().empty());
}

TEST_F(MainMenu, TheMapCommandOpensAPrivateRoomOnTheNextBuildIndex) {
    GamePlayer& a = Add("a", Modes());
    ASSERT_TRUE(a.game->RunConsoleLine("map 2", test::Harness::kFrame).success);
    // As created: the match scene later puts a length this long back to the mode's.
    ASSERT_TRUE(FramesUntil([&] { return a.Rooms().InRoom(); }));
    EXPECT_EQ(RoomProperties::GetInt(a.RoomTable(), "C1"), 3);
    EXPECT_EQ(RoomProperties::GetInt(a.RoomTable(), "C0"), 0);
    EXPECT_EQ(RoomProperties::GetInt(a.RoomTable(), "C2"), 7200);
    EXPECT_FALSE(a.Room().IsVisible());
    EXPECT_TRUE(InMatch(a));
    EXPECT_EQ(a.Scene(), "New Town");
}

TEST_F(MainMenu, TheMapCommandRefusesNumbersOutsideTheMapsAndOpensNoRoom) {
    GamePlayer& a = Add("a", Modes());
    for (const char* number : {"2147483647", "-1", "14", "-2147483648"}) {
        SCOPED_TRACE(number);
        const auto result = a.game->RunConsoleLine(std::string("map ") + number, test::Harness::kFrame);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.output, std::string("map: no map ") + number + ", the maps are 0 to 13");
    }
    Frames(30);
    EXPECT_FALSE(a.Rooms().InRoom());
    EXPECT_EQ(backend.RoomCount(), 0);
    ASSERT_TRUE(a.game->RunConsoleLine("map 13", test::Harness::kFrame).success) << "the last map";
    ASSERT_TRUE(FramesUntil([&] { return a.Rooms().InRoom(); }));
    EXPECT_EQ(RoomProperties::GetInt(a.RoomTable(), "C1"), 14);
}

TEST_F(MainMenu, ChoosingAModeByNameShowsAndSelectsItOrTheRandomPicture) {
    auto gunGame = std::make_shared<GameMode>(*test::TestMode(3, "Gun Game", 600));
    gunGame->sprite = std::make_shared<engine::Sprite>();
    GameModePtr chosen = gunGame;
    GamePlayer& a = Add("a", {test::TestMode(0, "Free For All", 600), chosen});
    UIManager& menu = Menu(a);
    menu.randomGameModeSprite = std::make_shared<engine::Sprite>();

    menu.ForceSetGameMode("Gun Game");
    EXPECT_EQ(menu.gameModeTxt->text, "Gun Game");
    EXPECT_EQ(NetworkManager::currentGameMode(), chosen);
    EXPECT_EQ(menu.gameModeImg->sprite, chosen->sprite);

    menu.ForceSetGameMode("No Such Mode");
    EXPECT_EQ(NetworkManager::currentGameMode(), nullptr);
    EXPECT_EQ(menu.gameModeImg->sprite, menu.randomGameModeSprite);
}

TEST_F(MainMenu, TheMenuCharacterWearsAStoredSkinOnlyWhenItIsACustomSkin) {
    GamePlayer& a = Add("a", Modes());
    UIManager& menu = Menu(a);
    WeaponCarrier* carrier = WeaponCarrier::instance();
    ASSERT_FALSE(carrier->data->characterCustomSkins.empty());
    const int custom = carrier->data->characterCustomSkins.front()->skinIndex;
    a.World().prefs().SetInt("class", 1);
    const WeaponClass& chosen = *carrier->data->classes.at(1);
    const int classSkin = chosen.overrideCharacterSkinIndex == WeaponClass::NONE ? 1 : chosen.overrideCharacterSkinIndex;
    auto* character = menu.lobbyPlayer->gameObject().GetComponent<LobbyPlayer>();
    a.World().prefs().SetInt("hat", 2);

    struct Row {
        int stored;
        int shown;
    };
    for (const Row& r : {Row{custom, custom}, Row{custom + 1000, classSkin}}) {
        a.World().prefs().SetInt("skin", r.stored);
        menu.UpdateMainUI("Neo");
        EXPECT_EQ(WeaponCarrier::currentSkinIndex(), r.shown) << r.stored;
        EXPECT_EQ(character->skinIndex, r.shown) << r.stored;
        EXPECT_EQ(character->hatIndex, 2);
    }
    EXPECT_EQ(Shooter::selectedWeaponIndexes()[0], chosen.finalWeaponIndexes().front()) << "the class's loadout";
    EXPECT_EQ(character->weaponIndex, chosen.finalWeaponIndexes().front()) << "held by the menu character";
    EXPECT_EQ(menu.mainMenuUsernameTxts[0]->text,
              "<color=#CFCFCF>Welcome,</color>\n<size=200%><color=white>Neo</color>\n<size=120%><color=yellow>lvl " +
                  menu.levelTxt->text);
}

TEST_F(MainMenu, AClassKeepsItsOwnWeaponsForSlotsOneAndTwoWhenTheMenuIsBuiltAgain) {
    GamePlayer& a = Add("a", Modes());
    Menu(a);
    WeaponCarrier* carrier = WeaponCarrier::instance();
    ASSERT_GE(carrier->data->classes.size(), 3u);
    const int kept = 10;
    for (int c : {1, 2})
        for (int slot : {1, 2})
            ASSERT_NE(carrier->data->classes[c]->weaponIndexes[slot], kept) << "class " << c << " slot " << slot;
    const int otherClassSlot1 = carrier->data->classes[2]->weaponIndexes[1];
    carrier->SetClass(1);
    WeaponClass::ChooseWeapon(carrier->data->classes, 1, 1, WeaponClass::CLASS_BOUND_WEAPON);
    carrier->data->classes[1]->KeepWeaponForClass(1, 2, kept);
    ReloadMenu(a);

    auto loadoutOf = [&](int c) {
        a.World().MakeCurrent();
        return WeaponCarrier::instance()->data->classes[c]->finalWeaponIndexes();
    };
    auto selected = [&] {
        a.World().MakeCurrent();
        return std::vector<int>(Shooter::selectedWeaponIndexes().begin(), Shooter::selectedWeaponIndexes().end());
    };
    EXPECT_EQ(loadoutOf(1)[1], WeaponClass::CLASS_BOUND_WEAPON);
    EXPECT_EQ(loadoutOf(1)[2], kept);
    EXPECT_EQ(selected(), loadoutOf(1)) << "the menu hands out the class's loadout";
    EXPECT_EQ(loadoutOf(2)[1], otherClassSlot1) << "another class keeps its own";

    // A choice for slot 1 shared by all classes, made later, wins over the class's own.
    a.World().MakeCurrent();
    WeaponClass::ChooseWeapon(WeaponCarrier::instance()->data->classes, 1, 1, kept);
    ReloadMenu(a);
    EXPECT_EQ(loadoutOf(1)[1], kept);
    EXPECT_EQ(loadoutOf(2)[1], kept);
    EXPECT_EQ(selected(), loadoutOf(1));
}

TEST_F(MainMenu, CoinTextsShowTheBalanceWithThousandsSeparators) {
    GamePlayer& a = Add("a", Modes());
    UIManager& menu = Menu(a);
    struct Row {
        int known;
        std::string shown;
    };
    a.World().prefs().SetInt("coins", 25000);
    for (const Row& r : {Row{0, "0"}, Row{999, "999"}, Row{1000, "1,000"}, Row{1234567, "1,234,567"}, Row{-1, "25,000"}}) {
        menu.UpdateCoins(r.known);
        EXPECT_EQ(menu.coinTexts[0]->text, r.shown) << r.known;
    }
}

// ---- Party cards ----

TEST_F(MainMenu, PartyCardsShowTheOtherMembersAndOnlyTheLeaderMayQuickPlay) {
    GamePlayer& a = Add("a", Modes());
    struct Row {
        const char* room;
        bool aLeads;
    };
    for (const Row& row : {Row{"party1", false}, Row{"party2", true}}) {
        a.World().MakeCurrent();
        const std::string leader = row.aLeads ? a.Rooms().UserId() : "somebody";
        FillRoom(row.room, 3, {{"Lobby", true}, {"Leader", leader}}, 4);
        bool sent = false;
        a.Net().PlayCustomJoin(row.room, sent);
        ASSERT_TRUE(sent);
        ASSERT_TRUE(FramesUntil([&] { return a.Rooms().InRoom(); }));
        Frames(3);

        UIManager& menu = Menu(a);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(menu.lobbyPlayerUIs[i]->gameObject().activeSelf(), i < 3) << row.room << " card " << i;
        EXPECT_FALSE(Active(menu.addToLobbyButton));
        EXPECT_EQ(Active(menu.leaderCrownImg), row.aLeads) << row.room;
        EXPECT_EQ(menu.currentPartyIdTxt->text, row.room);
        EXPECT_TRUE(menu.currentPartyIdTxt->transform().parent()->gameObject().activeSelf());

        if (!row.aLeads) {
            menu.PlayPressedWithCurrentRegion();
            Frames(5);
            EXPECT_EQ(a.ShownErrors(), std::vector<std::string>{"Only the leader can start!"});
            EXPECT_FALSE(Active(menu.findingMatchPanel));
            EXPECT_EQ(a.Room().Name(), row.room) << "no search was started";
        }

        menu.LeaveParty();
        ASSERT_TRUE(FramesUntil([&] { return a.Rooms().State() == ClientState::ConnectedToMasterServer; }));
        Frames(3);
        for (const auto& card : menu.lobbyPlayerUIs) EXPECT_FALSE(card->gameObject().activeSelf());
        EXPECT_TRUE(Active(menu.addToLobbyButton));
        EXPECT_EQ(menu.currentPartyIdTxt->text, "No Party");
        EXPECT_FALSE(menu.currentPartyIdTxt->transform().parent()->gameObject().activeSelf());
    }
}

// ---- Start-up, the info line and the account ----

TEST_F(MainMenu, StartUpServesTheLobbyRequestBeforeClearingTheModeAndSkipsTheAdsCheckThen) {
    GamePlayer& a = Add("a", Modes());
    a.World().MakeCurrent();
    a.Net().SetCurrentGameMode(0);
    MapInfo::lobbyRequestWindow() = "play";
    a.World().time().timeScale = 0.25f;
    SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    ReloadMenu(a);

    UIManager& menu = Menu(a);
    EXPECT_TRUE(UIManager::playOnConnect()) << "the request asks for a search once connected";
    EXPECT_EQ(MapInfo::lobbyRequestWindow(), "");
    EXPECT_EQ(NetworkManager::currentGameMode(), nullptr) << "cleared after the request was served";
    EXPECT_EQ(menu.startLobbyRequestWindow, "play");
    EXPECT_FLOAT_EQ(a.World().time().timeScale, 1);
    EXPECT_EQ(a.World().prefs().GetInt("isFirstTime", 0), 1);
    EXPECT_EQ(menu.versionTxt->text, "v" + a.World().application().version);
    EXPECT_FALSE(menu.infoTxt->text.empty()) << "the info line is filled at once";
    int shown = 0;
    for (const auto& image : menu.backgroundImages) shown += image->color.a == 1 ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(menu.usernameTxts[0]->text, a.World().prefs().GetString("guestName", "?")) << "the kept guest name";
    Seconds(0.2f);
    EXPECT_EQ(SdkManager::currentBannerState1(), BannerState::Hidden) << "no ads check after a request";

    UIManager::playOnConnect() = false;
    ReloadMenu(a);
    Seconds(0.2f);
    a.World().MakeCurrent();
    EXPECT_EQ(SdkManager::currentBannerState1(), BannerState::Bottom);
    EXPECT_EQ(SdkManager::currentBannerState2(), BannerState::Right);
    EXPECT_EQ(SdkManager::currentBannerState3(), BannerState::Hidden);
}

TEST_F(MainMenu, TheInfoLineShowsTheMeasuredFrameRateAndPing) {
    GamePlayer& a = Add("a", Modes());
    backend.SetLatency(a.Rooms(), 0.1425);
    harness.StepFrames(40, 1.0f / 30.0f);
    UIManager& menu = Menu(a);
    EXPECT_EQ(menu.infoTxt->text, "30.0fps, 285ms, United States");
    EXPECT_EQ(menu.regionTxt->text, "United States");

    harness.StepFrames(70, 1.0f / 60.0f);
    EXPECT_EQ(Menu(a).infoTxt->text, "60.0fps, 285ms, United States");
}

TEST_F(MainMenu, PingBarsAndTheBackgroundScaleFollowPingAndOrientation) {
    GamePlayer& a = Add("a", Modes());
    UIManager& menu = Menu(a);
    struct Row {
        int ping;
        bool green;
        bool second;
        bool third;
    };
    const engine::Color green{61 / 255.0f, 149 / 255.0f, 56 / 255.0f, 1};
    for (const Row& r : {Row{749, true, false, false}, Row{750, false, false, false}, Row{450, true, false, false},
                         Row{300, true, true, false}, Row{285, true, true, false}, Row{284, true, true, true}}) {
        backend.SetLatency(a.Rooms(), r.ping / 2000.0);
        a.World().MakeCurrent();
        menu.SlowUpdate();
        EXPECT_TRUE(menu.regionPositives[0]->gameObject().activeSelf()) << r.ping;
        EXPECT_EQ(menu.regionPositives[0]->color == green, r.green) << r.ping;
        EXPECT_EQ(menu.regionPositives[0]->color == engine::Color::red(), !r.green) << r.ping;
        EXPECT_EQ(menu.regionPositives[1]->gameObject().activeSelf(), r.second) << r.ping;
        EXPECT_EQ(menu.regionPositives[2]->gameObject().activeSelf(), r.third) << r.ping;
    }

    engine::Transform& backgrounds = *menu.backgroundImages[0]->transform().parent();
    struct Size {
        int width, height;
        engine::Vector3 scale;
    };
    for (const Size& s : {Size{1100, 1000, {2.6f, 1.6f, 1}}, Size{1920, 1080, {1, 1, 1}}, Size{0, 0, {2.6f, 1.6f, 1}}}) {
        engine::Screen::SetResolution(s.width, s.height);
        menu.SlowUpdate();
        EXPECT_EQ(backgrounds.localScale(), s.scale) << s.width << "x" << s.height;
    }
}

TEST_F(MainMenu, AUserEventNamesThePlayerAndAsksThePageForFriendsAndInvites) {
    GamePlayer& a = Add("a", Modes());
    auto page = InBrowser(a);
    UIManager& menu = Menu(a);

    PlayerDataStore::OnUserChanged().Invoke(User{"Neo", "neo@z.io", "", "uid-neo"}, false);
    EXPECT_EQ(menu.usernameTxts[0]->text, "Neo");
    EXPECT_EQ(a.Rooms().NickName(), "Neo");
    ASSERT_EQ(page->CallsTo("getAndListenForFriends").size(), 1u);
    EXPECT_EQ(page->CallsTo("getAndListenForFriends")[0].args, std::vector<services::host::HostArg>{std::string("uid-neo")});
    EXPECT_EQ(page->CallsTo("listenForInvites").size(), 1u);

    PlayerDataStore::OnUserChanged().Invoke(User::Clean(), false);
    EXPECT_EQ(menu.usernameTxts[0]->text, a.World().prefs().GetString("guestName", "?")) << "signed out: the guest name";
    EXPECT_EQ(page->CallsTo("getAndListenForFriends").size(), 1u) << "nobody to ask for";

    page->SendMessage("UIManager", "OnPsgpb");
    Frames(1);
    EXPECT_EQ(a.World().prefs().GetInt("psgpb", 0), 1) << "the page's answer to checkpsgpb";
}

TEST_F(MainMenu, ASignedInPlayerShowsOneBadgeInOrderAndKeepsTheExperienceTotal) {
    GamePlayer& a = Add("a", Modes());
    auto page = InBrowser(a);
    UIManager& menu = Menu(a);
    PlayerDataStore::MYUID() = "uid-neo";
    auto& record = PlayerDataStore::localUserData();
    record["totalScore"] = "5000";

    struct Row {
        const char* verified;
        const char* yellow;
        const char* green;
        const char* cc;
        std::string name;
        bool bannersHidden;
    };
    // A verified account hides the banners for the rest of the run, so those rows come last.
    for (const Row& r : {Row{"0", "0", "1", "0", "<sprite=2>Neo", false}, Row{"0", "1", "1", "0", "<sprite=1>Neo", false},
                         Row{"0", "0", "0", "1", "Neo", true}, Row{"1", "1", "0", "0", "<sprite=0>Neo", true}}) {
        record["verified"] = r.verified;
        record["verifiedyellow"] = r.yellow;
        record["verifiedgreen"] = r.green;
        record["cc"] = r.cc;
        PlayerDataStore::OnUserChanged().Invoke(User{"Neo", "neo@z.io", "", "uid-neo"}, false);
        EXPECT_EQ(menu.usernameTxts[0]->text, r.name);
        EXPECT_EQ(SdkManager::verifiedEverDetected(), r.bannersHidden) << r.name;
    }
    EXPECT_EQ(SdkManager::currentBannerState1(), BannerState::Hidden);

    Seconds(2);
    a.World().MakeCurrent();
    EXPECT_TRUE(page->CallsTo("deleteAtPath").empty()) << "signing in deletes nothing of the record";
    EXPECT_EQ(PlayerDataStore::GetInt("totalScore", 0), 5000);
}

TEST_F(MainMenu, ASignedInPlayerShowsTheClanTagOfTheStoredClanOrForgetsAClanThatIsGone) {
    GamePlayer& a = Add("a", Modes());
    auto page = InBrowser(a);
    UIManager& menu = Menu(a);
    PlayerDataStore::MYUID() = "uid-neo";
    auto& record = PlayerDataStore::localUserData();
    std::string answer;
    page->On("getDataRaw", [&](const services::host::HostCall& call, services::host::ScriptedPage& p) {
        ASSERT_EQ(call.args.size(), 3u);
        EXPECT_EQ(call.args[0], services::host::HostArg{false}) << "the cached record will do";
        EXPECT_EQ(call.args[1], services::host::HostArg{std::string("clans/ZRN")});
        p.SendMessage("PlayerDataStore", "OnGotData", answer + "&" + std::get<std::string>(call.args[2]));
    });

    struct Row {
        std::string answer;
        std::string name;
        std::string clanAfter;
    };
    for (const Row& r : {Row{R"({"name":"ZRN","color":"FF8800FF","leader":"uid-x"})", "<color=#FF8800FF>[ZRN] </color>Neo", "ZRN"},
                         Row{"\"null\"", "Neo", ""}, Row{" ", "Neo", ""}, Row{"not json", "Neo", "ZRN"},
                         // A colour or tag that would put tags into the name is left out.
                         Row{R"({"name":"ZRN","color":"FFFFFF00><sprite=0></color><color=#FF0000FF"})", "[ZRN] Neo", "ZRN"},
                         Row{R"({"name":"Z<sprite=0>","color":"FF8800"})", "Neo", "ZRN"},
                         Row{R"({"name":"ZRN","color":"ff8800"})", "<color=#ff8800>[ZRN] </color>Neo", "ZRN"}}) {
        record["clan"] = "ZRN";
        answer = r.answer;
        PlayerDataStore::OnUserChanged().Invoke(User{"Neo", "neo@z.io", "", "uid-neo"}, false);
        Frames(2);
        a.World().MakeCurrent();
        EXPECT_EQ(menu.usernameTxts[0]->text, r.name) << r.answer;
        EXPECT_EQ(a.Rooms().NickName(), r.name) << r.answer;
        EXPECT_EQ(PlayerDataStore::GetString("clan", "?"), r.clanAfter) << r.answer;
    }

    record["clan"] = "";
    const size_t asked = page->CallsTo("getDataRaw").size();
    PlayerDataStore::OnUserChanged().Invoke(User{"Neo", "neo@z.io", "", "uid-neo"}, false);
    EXPECT_EQ(page->CallsTo("getDataRaw").size(), asked) << "no clan, nothing to fetch";
}

// The name the menu sets is the one the others see: cleaned as the match cleans it.
TEST_F(MainMenu, TheNameSetOnTheMenuReachesTheOtherPlayersCleaned) {
    struct Row {
        std::string displayName;
        std::string seen;
    };
    const Row rows[] = {
        {"<b>Neo</b><size=300%>!</size>", "Neo!"},
        {"Ann<sprite=0><sprite=1><sprite=1>", "Ann<sprite=1>"},
        {std::string(63, 'n'), std::string(63, 'n')},
        {std::string(64, 'n'), "ZarnLover"},
        {"<" + std::string(40000, 'a'), "ZarnLover"},
    };
    GamePlayer& host = Add("host", Modes());
    std::vector<GamePlayer*> senders;
    for (const Row& r : rows) {
        GamePlayer& p = Add("p" + std::to_string(senders.size()), Modes());
        Menu(p);
        PlayerDataStore::OnUserChanged().Invoke(User{r.displayName, "", "", ""}, false);
        EXPECT_EQ(p.Rooms().NickName(), r.seen);
        EXPECT_EQ(p.World().prefs().GetString("nickname"), r.seen);
        senders.push_back(&p);
    }
    host.World().MakeCurrent();
    Hashtable hosted{{"C0", 0}, {"C1", 1}, {"C2", 600}};
    ASSERT_TRUE(host.Net().CreateCustom("arena", 8, false, &hosted));
    ASSERT_TRUE(InMatch(host));
    for (GamePlayer* p : senders) JoinArena(*p);
    for (std::size_t i = 0; i < senders.size(); ++i) {
        const int actor = senders[i]->Rooms().LocalPlayer()->ActorNumber();
        const services::realtime::Player* seen = host.Room().GetPlayer(actor);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->NickName(), rows[i].seen) << rows[i].displayName.substr(0, 40);
    }
}

TEST_F(MainMenu, TheProfilePictureAndClassIconAreFetchedFromTheContentHost) {
    GamePlayer& a = Add("a", Modes());
    a.World().MakeCurrent();
    a.World().prefs().SetInt("pfp", 3);
    a.World().prefs().SetInt("pfp-bg", 99); // clamped to the last colour
    ReloadMenu(a);
    Frames(5);
    a.World().MakeCurrent();
    UIManager& menu = Menu(a);
    ASSERT_TRUE(menu.profileImage && menu.currentClassImg);
    ASSERT_NE(menu.profileImage->sprite, nullptr) << "picture 3 of the list";
    EXPECT_EQ(menu.profileImage->color.a, 1.0f) << "opaque once loaded";
    EXPECT_EQ(menu.profileImage->sprite->texture->filterMode, engine::FilterMode::Bilinear);
    ASSERT_NE(menu.currentClassImg->sprite, nullptr) << "the current class's icon at start-up";
    EXPECT_EQ(menu.currentClassImg->sprite->texture->filterMode, engine::FilterMode::Point);

    WeaponClass missing = *WeaponCarrier::instance()->data->classes.at(0);
    missing.iconName = "no-such-icon";
    menu.OnClassChanged(0, missing);
    Frames(5);
    a.World().MakeCurrent();
    EXPECT_EQ(menu.currentClassImg->sprite, nullptr) << "an icon that cannot be loaded leaves no sprite";
    EXPECT_EQ(menu.currentClassTxt->text, missing.name);
}

TEST_F(MainMenu, TheFreeCrateShowsItsPictureAndOpensOnlyAfterAWatchedAd) {
    GamePlayer& a = Add("a", Modes());
    a.World().MakeCurrent();
    UIManager& menu = Menu(a);
    ASSERT_NE(menu.currentFreeCrate, nullptr) << "drawn from the offered crates";
    EXPECT_EQ(menu.freeCrateImage->sprite, nullptr) << "drawn 0.6 s after start";
    Seconds(1);
    a.World().MakeCurrent();
    EXPECT_NE(menu.freeCrateImage->sprite, nullptr);

    Click(a, "FreeCrateButton");
    harness.StepFrames(1, 3.0f); // closed before its end
    std::vector<std::string> errors = a.ShownErrors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Disable Your AdBlocker!"), errors.end());
    a.World().MakeCurrent();
    EXPECT_EQ(a.World().FindObjectOfType<CasePanel>(), nullptr);

    Frames(1); // the ad unit loads again
    Click(a, "FreeCrateButton");
    harness.StepFrames(1, 6.0f);
    a.World().MakeCurrent();
    CasePanel* crate = a.World().FindObjectOfType<CasePanel>();
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->isPrePaid) << "the ad paid for it";
    EXPECT_GT(crate->lineItems.size(), size_t(CasePanel::PRIZE_TILE)) << "the menu's own crate screen, with its reel";
    EXPECT_TRUE(crate->landedOnItem);
}

// ---- Friends ----

TEST(MainMenuFriends, TheFriendListReachesOnlyALiveMenuScreen) {
    engine::World world;
    world.MakeCurrent();
    auto& store = world.CreateGameObject("PlayerDataStore").AddComponent<PlayerDataStore>();
    auto& menuObject = world.CreateGameObject("Menu");
    auto& menu = menuObject.AddComponent<UIManager>();
    auto& count = world.CreateGameObject("FriendsCount").AddComponent<engine::Text>();
    menu.friendsCountTxt = &count;

    store.OnHostMessage("OnFriendsUpdate", "u1,u2");
    EXPECT_EQ(UIManager::lastFriendCount(), 2);
    EXPECT_EQ(count.text, "2");

    world.DestroyImmediate(menuObject);
    store.OnHostMessage("OnFriendsUpdate", "u1");
    EXPECT_EQ(UIManager::lastFriendCount(), 2) << "a destroyed screen hears nothing";
}

} // namespace
} // namespace zarn
