/*
 * Drives simulated game clients against a shared realtime service to check how they find, create
 * and join rooms, and how a room's properties steer the clients inside it. A test adds players,
 * seeds rooms with FillRoom where quick play needs candidates, starts a search or a join by name,
 * and waits with InMatch before looking at the result. The choices travel in the room's
 * properties: C0 is the mode id, C1 the map, and C2 falls back to 300 + mode id with the modes
 * used here. NetworkManager's statics differ per client, so a player's World().MakeCurrent() has
 * to come before its statics are read or written.
 */
#include "rooms/NetworkManager.h"

#include "app/AuthoredContent.h"
#include "app/Client.h"
#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponCarrierData.h"
#include "catalogue/WeaponClass.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "front/SettingsPanel.h"
#include "menus/ChatManager.h"
#include "services/realtime/Backend.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/NotificationContainer.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::Backend;
using services::realtime::ClientState;
using services::realtime::Hashtable;
using services::realtime::RealtimeClient;
using services::realtime::RoomInfo;
using services::realtime::RoomOptions;

using test::GamePlayer;

// The third value, 300 + id, is what the tests look for under C2 when no table supplies one: mode
// 5 gives 305. An empty forcesMap leaves the map free.
GameModePtr Mode(int id, const std::string& name, std::vector<int> forcesMap = {}, bool excluded = false) {
    return test::TestMode(id, name, 300 + id, std::move(forcesMap), excluded);
}

// The modes the tests play: 7 and 9 stay out of public matches, 9 plays only on Zarn Royale.
std::vector<GameModePtr> TestModes() {
    // The order counts: a room with an unknown mode id falls back to the first entry, id 0. Mode 8
    // is public but tied to map 3, which lets the tests watch a wrong map being corrected.
    return {Mode(0, "Free For All"), Mode(3, "Gun Game"), Mode(5, "Hardpoint"), Mode(7, "Parkour", {}, true),
            Mode(8, "Search And Destroy", {3}), Mode(9, "Battle Royale", {10}, true)};
}

struct MatchmakingFixture : test::GameClientsFixture {
    // Hides the base overload and builds a new mode list on each call, so two players do not share
    // mode objects.
    GamePlayer& Add(const std::string& name) { return GameClientsFixture::Add(name, TestModes()); }
};

// ---- Quick play ----

TEST_F(MatchmakingFixture, QuickPlayCreatesARoomAndTheSecondClientJoinsIt) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    // Stored before Play because the look is published on joining; Ben later reads it back as
    // hatIndex 2.
    ann.World().prefs().SetInt("hat", 2);

    ASSERT_TRUE(ann.Play());
    ASSERT_TRUE(InMatch(ann));
    const services::realtime::Room& room = ann.Room();
    // The two alternatives cover names that start with a vowel and names that start with a
    // consonant. The optional letter before the digit allows an odd number of letters: abeca3 is
    // the pairs ab and ec, then a, then the digit. The letter o is in neither set, while y counts
    // as a consonant.
    EXPECT_TRUE(std::regex_match(room.Name(), std::regex("([aeiu][b-df-hj-np-tv-z])+[aeiu]?[1-4]|"
                                                         "([b-df-hj-np-tv-z][aeiu])+[b-df-hj-np-tv-z]?[1-4]")))
        << room.Name();
    EXPECT_EQ(room.Name().size(), 6u);
    EXPECT_EQ(room.Name().back(), '3') << "the region digit of us";
    // The room carries C2 as well, but it is not among the properties shown to the lobby.
    EXPECT_EQ(room.PropertiesListedInLobby(), (std::vector<std::string>{"C0", "C1"}));
    const Hashtable& props = room.CustomProperties();
    int mode = RoomProperties::GetInt(props, "C0").value();
    EXPECT_NE(mode, 7) << "excluded from public matches";
    EXPECT_NE(mode, 9) << "a public room is never made in a mode quick play does not search for";
    EXPECT_EQ(RoomProperties::GetInt(props, "C2"), 300 + mode);
    EXPECT_EQ(room.MaxPlayers(), 8);
    ann.World().MakeCurrent();
    ASSERT_TRUE(NetworkManager::currentGameMode());
    EXPECT_EQ(NetworkManager::currentGameMode()->id, mode);

    ASSERT_TRUE(ben.Play());
    ASSERT_TRUE(InMatch(ben));
    EXPECT_EQ(ben.Room().Name(), room.Name());
    EXPECT_EQ(ben.Scene(), ann.Scene());
    EXPECT_NE(ben.World().Find("Floor"), nullptr) << "the map came from its bundle";
    EXPECT_NE(ben.World().Find("SpawnPoints"), nullptr);
    // Ann's properties and the news of Ben's arrival travel between the clients, so a few frames
    // must pass before either is checked.
    Frames(5);
    // Ben sees what Ann published on joining.
    const Hashtable& look = ben.Room().Players().at(1).CustomProperties();
    EXPECT_EQ(RoomProperties::GetInt(look, "hatIndex"), 2);
    ann.World().MakeCurrent();
    // The expected weapon is taken from the class selected in Ann's own world, so the check does
    // not depend on which class that is.
    const WeaponClass& annsClass = *AuthoredContent::Catalogue(ann.World())->classes.at(
        static_cast<std::size_t>(WeaponCarrier::currentClassIndex()));
    EXPECT_EQ(RoomProperties::GetInt(look, "weaponIndex"), annsClass.finalWeaponIndexes().front());
    EXPECT_EQ(RoomProperties::GetInt(look, "characterSkinIndex"), 0);
    EXPECT_EQ(RoomProperties::GetInt(look, "pfp"), 0);
    EXPECT_TRUE(RoomProperties::GetString(look, "uid").has_value());
    ann.World().MakeCurrent();
    // Exactly one line is expected: Ann's chat reports Ben's arrival but not her own.
    EXPECT_EQ(ChatManager::Instance()->lines,
              std::vector<std::string>{"<color=#83DE72>" + ben.Rooms().NickName() + "</color> joined"});

    // The master leaves: the one left takes over.
    ASSERT_TRUE(ann.Rooms().LeaveRoom());
    ASSERT_TRUE(FramesUntil([&] { return ben.Rooms().IsMasterClient(); }));
}

TEST_F(MatchmakingFixture, TheFullestRoomThatStillTakesAPlayerIsJoined) {
    Hashtable map2{{"C0", 0}, {"C1", 2}};
    // Eight players fill a room of the default size, so seven leave one place. The closed room
    // holds nine of ten and would win on player count if openness were ignored.
    FillRoom("three", 3, map2);
    FillRoom("sevena", 7, map2);
    FillRoom("sevenb", 7, map2);
    FillRoom("full", 8, map2);
    FillRoom("closed", 9, map2, 10, false);
    GamePlayer& ann = Add("ann");
    ASSERT_TRUE(ann.Play());
    ASSERT_TRUE(InMatch(ann));
    EXPECT_EQ(ann.Room().Name(), "sevena") << "first of the fullest, skipping the full and the closed room";
    EXPECT_EQ(ann.Scene(), "Snowstorm");
}

TEST_F(MatchmakingFixture, WhenEveryRoomIsFullOrClosedQuickPlayCreatesOne) {
    Hashtable map2{{"C0", 0}, {"C1", 2}};
    // One room is unavailable by count, 2 of 2, and the other has seven free places but is closed.
    FillRoom("full", 2, map2, 2);
    FillRoom("closed", 1, map2, 8, false);
    GamePlayer& ann = Add("ann");
    ASSERT_TRUE(ann.Play());
    ASSERT_TRUE(InMatch(ann));
    EXPECT_NE(ann.Room().Name(), "full");
    EXPECT_NE(ann.Room().Name(), "closed");
    EXPECT_EQ(ann.Room().PlayerCount(), 1);
}

TEST_F(MatchmakingFixture, RoomsWithoutAnIntMapAreNotJoinedButReplacedByANewRoom) {
    // The room has space and a known mode, so the text under C1 is what keeps quick play away from
    // it.
    FillRoom("textmap", 3, {{"C0", 0}, {"C1", "Havana"}});
    GamePlayer& ann = Add("ann");
    ASSERT_TRUE(ann.Play());
    ASSERT_TRUE(InMatch(ann));
    EXPECT_NE(ann.Room().Name(), "textmap");
}

TEST_F(MatchmakingFixture, SqlLobbyFiltersByModeEditionAndPlatform) {
    GamePlayer& ann = Add("ann");
    // Each row gives the inputs and both results: the table from GetMatchmakingFilter and the SQL
    // text that GetSqlLobbyFilter makes from it. The exclusions appear only when the table is
    // empty: on mobile web without a mode, C1 = 3 stands alone. The strike edition on mobile web
    // keeps C1 8 in the table while its SQL text is empty.
    struct Row {
        const char* what;
        int mode; // -1: none chosen
        bool mobileWeb;
        GameType edition;
        std::string filter;
        Hashtable expected;
    } rows[] = {
        {"no mode: the excluded modes stay out", -1, false, GameType::Zarn, "C0 != 7 AND C0 != 9", {}},
        {"a chosen mode", 5, false, GameType::Zarn, "C0 = 5", {{"C0", 5}}},
        {"a chosen mode on mobile web", 5, true, GameType::Zarn, "C0 = 5 AND C1 = 3", {{"C0", 5}, {"C1", 3}}},
        {"no mode on mobile web", -1, true, GameType::Zarn, "C1 = 3", {{"C1", 3}}},
        {"strike edition on mobile web plays its own map", -1, true, GameType::VozaDaruzi, "", {{"C1", 8}}},
        {"strike edition has its own exclusions", -1, false, GameType::VozaDaruzi, "", {}},
    };
    NetworkManager& net = ann.Net();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ann.World().MakeCurrent();
        PlatformDetector::flags().isMobileWeb = row.mobileWeb;
        SdkManager::Instance()->gameType = row.edition;
        // The overloads differ: an empty pointer clears the choice, while a number selects a mode
        // by its id.
        row.mode < 0 ? net.SetCurrentGameMode(GameModePtr()) : net.SetCurrentGameMode(row.mode);
        Hashtable expected = net.GetMatchmakingFilter();
        EXPECT_EQ(expected, row.expected);
        std::string filter = net.GetSqlLobbyFilter(expected);
        EXPECT_EQ(filter, row.filter);
        EXPECT_TRUE(ann.Rooms().GetCustomRoomList(NetworkManager::staticSqlLobby(), filter)) << "the service reads it";
    }
    ann.World().MakeCurrent();
    // With no excluded mode in the list there is no condition to write. The edition is put back
    // because the last row left the strike edition selected.
    net.gameModes = {Mode(0, "Free For All")};
    SdkManager::Instance()->gameType = GameType::Zarn;
    PlatformDetector::flags().isMobileWeb = false;
    net.SetCurrentGameMode(GameModePtr());
    EXPECT_EQ(net.GetSqlLobbyFilter({}), "") << "no excluded mode";
}

TEST_F(MatchmakingFixture, ChosenModeOnlyFindsRoomsOfThatMode) {
    // The Gun Game room is the fuller one, 5 against 2, so joining the other shows that the chosen
    // mode outweighs the player count.
    FillRoom("gungame", 5, {{"C0", 3}, {"C1", 4}});
    FillRoom("hardpoint", 2, {{"C0", 5}, {"C1", 5}});
    GamePlayer& ann = Add("ann");
    ann.Net().SetCurrentGameMode(5);
    ASSERT_TRUE(ann.Play());
    ASSERT_TRUE(InMatch(ann));
    EXPECT_EQ(ann.Room().Name(), "hardpoint");
    EXPECT_EQ(ann.Scene(), "Ghost Town");
}

// ---- Room creation ----

TEST_F(MatchmakingFixture, RoomNamesAlternateLettersAndEndWithTheRegionDigit) {
    GamePlayer& ann = Add("ann");
    ann.World().MakeCurrent();
    const std::string vowels = "aeiu";
    std::set<char> firsts;
    for (int i = 0; i < 200; ++i) {
        // Five letters and the region digit make six characters. Names are random, so many are
        // drawn to give a rare bad one the chance to show up.
        std::string name = NetworkManager::GenerateRoomName(5, false);
        ASSERT_EQ(name.size(), 6u);
        EXPECT_EQ(name.back(), '3');
        firsts.insert(name.front());
        bool vowel = vowels.find(name[0]) != std::string::npos;
        // Stops before index 5, which is the digit. Neighbouring letters must differ in kind:
        // abeca runs vowel, consonant, vowel, consonant, vowel.
        for (int k = 1; k < 5; ++k) {
            bool next = vowels.find(name[k]) != std::string::npos;
            EXPECT_NE(next, vowel) << name;
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(name[k]))) << name;
            vowel = next;
        }
        // With true the name has digits instead of letters: four drawn ones and then the region's,
        // such as 04273.
        std::string party = NetworkManager::GenerateRoomName(4, true);
        EXPECT_TRUE(std::regex_match(party, std::regex("[0-9]{4}3"))) << party;
    }
    // There are four vowels to draw from, so more than ten different first letters cannot come
    // from vowels alone.
    EXPECT_GT(firsts.size(), 10u) << "vowels and consonants both start names";

    struct Region {
        int stored;
        char digit;
    } regions[] = {{1, '1'}, {2, '2'}, {4, '4'}};
    for (const Region& r : regions) {
        ann.World().MakeCurrent();
        // Target and flag are set before Disconnect, so the drop counts as a planned switch and
        // the client returns in the named region by itself.
        NetworkManager::tempRegion() = SettingsPanel::RegionIndexToToken(r.stored);
        NetworkManager::isReconnecting() = true;
        NetworkManager::Disconnect();
        // Being connected is not enough to stop on, as it does not tell which region was reached.
        ASSERT_TRUE(FramesUntil([&] {
            ann.World().MakeCurrent();
            return NetworkManager::IsConnected() && NetworkManager::CloudRegion() == SettingsPanel::RegionIndexToToken(r.stored);
        }));
        ann.World().MakeCurrent();
        EXPECT_EQ(NetworkManager::GenerateRoomName(5, false).back(), r.digit);
    }
}

TEST_F(MatchmakingFixture, RoomOptionsKeepWhatTheModeAllows) {
    GamePlayer& ann = Add("ann");
    NetworkManager& net = ann.Net();
    // A map outside the mode's forced list is replaced: mode 8 allows map 3, so C1 2 becomes 3
    // while the given C2 90 stays. A missing C2 is filled from the mode, as 305 for mode 5. An
    // unknown id 42 is written as mode 0, so the room never advertises a mode the game lacks.
    struct Row {
        const char* what;
        Hashtable given;
        Hashtable written;
    } rows[] = {
        {"a forced mode moves the map", {{"C0", 8}, {"C1", 2}, {"C2", 90}}, {{"C0", 8}, {"C1", 3}, {"C2", 90}}},
        {"a forced mode keeps its own map", {{"C0", 8}, {"C1", 3}, {"C2", 90}}, {{"C0", 8}, {"C1", 3}, {"C2", 90}}},
        {"any map for a free mode", {{"C0", 5}, {"C1", 6}}, {{"C0", 5}, {"C1", 6}, {"C2", 305}}},
        {"no map: the first", {{"C0", 3}}, {{"C0", 3}, {"C1", 1}, {"C2", 303}}},
        {"a text map stays", {{"C0", 3}, {"C1", "x"}, {"C2", 1}}, {{"C0", 3}, {"C1", "x"}, {"C2", 1}}},
        {"an unknown mode falls back to the first", {{"C0", 42}, {"C1", 2}}, {{"C0", 0}, {"C1", 2}, {"C2", 300}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RoomOptions options = net.GetRoomOptions(false, &row.given, 0);
        EXPECT_EQ(options.customRoomProperties, row.written);
        EXPECT_EQ(options.customRoomPropertiesForLobby, (std::vector<std::string>{"C0", "C1"}));
        // GetRoomOptions also makes the mode it settled on the current one, which must agree with
        // the C0 it wrote.
        ann.World().MakeCurrent();
        ASSERT_TRUE(NetworkManager::currentGameMode());
        EXPECT_EQ(NetworkManager::currentGameMode()->id, *RoomProperties::GetInt(row.written, "C0"));
    }

    // Without a table: a random mode, with its forced map, or any map.
    for (int i = 0; i < 50; ++i) {
        // Cleared in each round because the previous GetRoomOptions call left its own mode as the
        // current one.
        net.SetCurrentGameMode(GameModePtr());
        RoomOptions options = net.GetRoomOptions(true, nullptr, 12);
        EXPECT_FALSE(options.isVisible);
        EXPECT_EQ(options.maxPlayers, 12);
        int mode = *RoomProperties::GetInt(options.customRoomProperties, "C0");
        int map = *RoomProperties::GetInt(options.customRoomProperties, "C1");
        // The excluded mode 9 has a branch because this draw, unlike quick play's, is not held to
        // the public modes. A free mode may land on maps 1 to 6.
        if (mode == 9) EXPECT_EQ(map, 10);
        else if (mode == 8) EXPECT_EQ(map, 3);
        else EXPECT_TRUE(map >= 1 && map <= 6) << map;
        EXPECT_EQ(RoomProperties::GetInt(options.customRoomProperties, "C2"), 300 + mode);
    }
    Hashtable noMode{{"C1", 4}};
    RoomOptions options = net.GetRoomOptions(false, &noMode, 0);
    EXPECT_TRUE(RoomProperties::GetInt(options.customRoomProperties, "C0").has_value()) << "a random mode is written";
}

TEST_F(MatchmakingFixture, AHostedRoomIsCreatedInLowerCaseInTheSqlLobby) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Hashtable hosted{{"C0", 3}, {"C1", 4}, {"C2", 120}};
    // The true asks for a hidden room, which can still be joined by anyone who gives its name.
    ASSERT_TRUE(ann.Net().CreateCustom("MyRoom", 4, true, &hosted));
    ASSERT_TRUE(InMatch(ann));
    EXPECT_EQ(ann.Room().Name(), "myroom");
    EXPECT_EQ(ann.Room().MaxPlayers(), 4);
    EXPECT_FALSE(ann.Room().IsVisible());
    EXPECT_EQ(ann.Room().Lobby(), NetworkManager::staticSqlLobby());
    EXPECT_EQ(ann.Scene(), "Zarn House");

    bool canPlay = false;
    // Upper case finds the room as well. Ben chose no mode, so the id 3 checked below comes from
    // the room's properties.
    ben.Net().PlayCustomJoin("MYROOM", canPlay);
    EXPECT_TRUE(canPlay);
    ASSERT_TRUE(InMatch(ben));
    EXPECT_EQ(ben.Room().Name(), "myroom");
    ben.World().MakeCurrent();
    EXPECT_EQ(NetworkManager::currentGameMode()->id, 3);
}

TEST_F(MatchmakingFixture, AFailedJoinTellsThePlayerWhy) {
    GamePlayer& ann = Add("ann");
    bool canPlay = false;
    ann.Net().PlayCustomJoin("nosuch", canPlay);
    // Already true before a frame has run, so it tells that the attempt was started and not that
    // the room exists.
    EXPECT_TRUE(canPlay);
    ASSERT_TRUE(FramesUntil([&] { return !ann.ShownErrors().empty(); }));
    EXPECT_EQ(ann.ShownErrors(), std::vector<std::string>{"Game does not exist"});
    // The request is dropped but the connection is kept, so the player can try another name at
    // once.
    EXPECT_TRUE(ann.Net().joinRoomNameOnConnect.empty());
    EXPECT_EQ(ann.Rooms().State(), ClientState::ConnectedToMasterServer);
}

// ---- In the room ----

TEST_F(MatchmakingFixture, ARoomOfAnUnknownModePlaysTheFirstMode) {
    // Joined by name, so no mode filter stands between Ann and a room whose mode 77 is not in her
    // list.
    FillRoom("strange", 1, {{"C0", 77}, {"C1", 2}});
    GamePlayer& ann = Add("ann");
    bool canPlay = false;
    ann.Net().PlayCustomJoin("strange", canPlay);
    ASSERT_TRUE(InMatch(ann));
    ann.World().MakeCurrent();
    ASSERT_TRUE(NetworkManager::currentGameMode());
    EXPECT_EQ(NetworkManager::currentGameMode()->id, 0);
}

TEST_F(MatchmakingFixture, AMapChangeInTheRoomLoadsTheNewMapOnEveryClient) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Hashtable hosted{{"C0", 0}, {"C1", 1}, {"C2", 300}};
    ASSERT_TRUE(ann.Net().CreateCustom("room", 8, false, &hosted));
    ASSERT_TRUE(InMatch(ann));
    bool canPlay = false;
    ben.Net().PlayCustomJoin("room", canPlay);
    ASSERT_TRUE(InMatch(ben));
    EXPECT_EQ(ben.Scene(), "Havana");

    RoomProperties::NextMaps next{{2, 3, 4}, {0, 3, 5}};
    // A new match's first full write names the start too: nothing reloads.
    ann.World().MakeCurrent();
    ann.Rooms().CurrentRoom()->SetCustomProperties(
        {{"C1", 1}, {"C0", 0}, {"startTime", 12.5}, {"nextMaps", RoomProperties::NextMapsValue(next)}});
    // Half a second of frames gives a mistaken reload the time to show.
    Frames(30);
    EXPECT_EQ(ben.Scene(), "Havana");

    ann.World().MakeCurrent();
    // This write has no startTime and moves the room from mode 0 on map 1 to mode 3 on map 2,
    // which both clients, the writer included, must follow.
    ann.Rooms().CurrentRoom()->SetCustomProperties(
        {{"C1", 2}, {"C0", 3}, {"nextMaps", RoomProperties::NextMapsValue(next)}});
    for (GamePlayer* p : {&ann, &ben}) {
        ASSERT_TRUE(FramesUntil([&] { return p->Scene() == "Snowstorm"; }));
        ASSERT_TRUE(InMatch(*p)) << "the map's start lets the room's messages flow again";
        p->World().MakeCurrent();
        EXPECT_EQ(NetworkManager::currentGameMode()->id, 3);
        EXPECT_GT(NetworkManager::lastMapChangeTime(), 0);
    }
}

} // namespace
} // namespace zarn
