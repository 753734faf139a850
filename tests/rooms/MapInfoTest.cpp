/*
 * Checks the match clock, the next-map choice, the scene check and the helper functions of
 * MapInfo. Most tests write odd values into the shared room properties, run the clients for a
 * while and then compare what each of them made of the room. "startTime" and "C2" together define
 * the clock: remaining time is the length in C2 minus the seconds since the start. Several
 * outcomes depend on whether a client is already playing or just starting up, so the order of
 * joining, writing and reloading matters.
 */
#include "rooms/MapInfo.h"

#include "app/Client.h"
#include "catalogue/RoomProperties.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "rooms/NetworkManager.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "services/realtime/Backend.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::Backend;
using services::realtime::ClientState;
using services::realtime::Hashtable;
using services::realtime::RealtimeClient;
using services::realtime::Value;

using test::GamePlayer;

// A non-empty forcesMap limits the mode to those maps; left empty, the mode doesn't bind the
// choice.
GameModePtr Mode(int id, const std::string& name, int seconds, std::vector<int> forcesMap = {}) {
    return test::TestMode(id, name, seconds, std::move(forcesMap));
}

// Every room change set a client receives, in order.
struct ChangeLog : services::realtime::RealtimeCallbacks {
    std::vector<Hashtable> changes;
    void OnRoomPropertiesUpdate(const Hashtable& changed) override { changes.push_back(changed); }
};

// Game clients in debug builds, so the developer log writes.
struct MapInfoFixture : test::GameClientsFixture {
    // The longest default mode lasts 900 s, and the room length test relies on that when it writes
    // 901. The modes' ids, 0 and 3, are also the only ones the next-map check accepts.
    GamePlayer& Add(const std::string& name,
                    std::vector<GameModePtr> modes = {Mode(0, "Free For All", 600), Mode(3, "Gun Game", 900)}) {
        return GameClientsFixture::Add(name, std::move(modes), true);
    }
};

// ---- The match clock, shared through the room ----

TEST_F(MapInfoFixture, AJoinerRestartsAClockStaleByMoreThanTheTimeoutAndTheNextMapsStay) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayInto(ann, 0);
    EXPECT_NEAR(ann.StartTime(), ann.Now(), 0.5) << "the first client starts the clock";
    EXPECT_EQ(RoomProperties::GetInt(ann.RoomTable(), "C2"), 600);
    std::optional<RoomProperties::NextMaps> next = RoomProperties::GetNextMaps(ann.RoomTable());
    ASSERT_TRUE(next);
    // The set drops duplicates, so a size of 3 means three different maps. Modes may repeat, which
    // is why only their ids are checked.
    EXPECT_EQ(std::set<int>(next->maps.begin(), next->maps.end()).size(), 3u);
    for (int map : next->maps) EXPECT_TRUE(map >= 1 && map <= 6) << map;
    for (int mode : next->modes) EXPECT_TRUE(mode == 0 || mode == 3) << mode;
    // The value is copied, not pointed to, so it still holds the first choice when the table is
    // compared with it later.
    const Value nextMaps = *ann.RoomTable().Find(std::string("nextMaps"));

    // 750 s after the start of a 600 s match: the room's own clients only wait.
    ann.SetRoom({{"startTime", ann.Now() - 750}});
    // The remaining time is now 600 - 750 = -150 s. That is beyond the timeout, so a client
    // already in the match neither ends it nor repairs the clock.
    Seconds(2.5);
    EXPECT_FALSE(ann.Match().matchEnded);
    EXPECT_GE(ann.LogCount("waiting for timer update: timerInSeconds"), 2);
    EXPECT_EQ(ann.Match().timerTxt->text, "");

    PlayInto(ben, 0);
    // Shows that ben entered ann's room; in a room of his own he would have a fresh clock and the
    // checks below would prove nothing.
    EXPECT_EQ(ben.Rooms().CurrentRoom()->Name(), ann.Rooms().CurrentRoom()->Name());
    EXPECT_EQ(ben.LogCount("Yo, something is broken. START_TIME_KEY exists but doesn't make sense. "
                           "secondsSinceGameStarted - maxSecondsForThisGame > TIMER_TIMEOUT: "),
              100);
    Seconds(1.5);
    for (GamePlayer* p : {&ann, &ben}) {
        EXPECT_NEAR(p->StartTime(), p->Now(), 3) << "the whole room follows the new start";
        EXPECT_NEAR(p->Match().matchStartServerTime, p->StartTime(), 1e-9);
        EXPECT_FALSE(p->Match().matchEnded);
        // About 1.5 s after the restart some 598.5 s remain, which is cut down to 09:58. A
        // slightly later start shows 09:59, so both are accepted.
        EXPECT_TRUE(p->Match().timerTxt->text == "09:58" || p->Match().timerTxt->text == "09:59")
            << p->Match().timerTxt->text;
        EXPECT_EQ(*p->RoomTable().Find(std::string("nextMaps")), nextMaps) << "written once";
    }
    // Ben found the next maps already in the room and so must not choose again.
    EXPECT_EQ(ben.LogCount("setting next map options as["), 0);
}

// The counterpart to the stale clock: 50 s past the end is still within the timeout, so the match
// ends normally and a joiner leaves the start time alone.
TEST_F(MapInfoFixture, AClockFiftySecondsPastItsEndEndsTheMatchOnceOnEveryClient) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayInto(ann, 0);
    // 600 - 650 puts the remaining time at -50 s, and the moments until the next tick take it just
    // below that.
    const double start = ann.Now() - 650;
    ann.SetRoom({{"startTime", start}});
    Seconds(1.5);
    EXPECT_TRUE(ann.Match().matchEnded);
    EXPECT_LT(ann.Match().lastKnownTimerInSeconds, -50);
    // The results close the room; reopened, as for a next match, it takes a late joiner again.
    ann.World().MakeCurrent();
    ASSERT_TRUE(ann.Rooms().CurrentRoom()->SetIsOpen(true));
    Frames(2);

    PlayInto(ben, 0);
    EXPECT_DOUBLE_EQ(ben.StartTime(), start) << "50 s late is not stale";
    EXPECT_EQ(ben.LogCount("START_TIME_KEY exists but doesn't make sense"), 0);
    Frames(10);
    EXPECT_TRUE(ben.Match().matchEnded) << "the first tick ends it at once";
    // Measured at the end: the results panel then restarts the local clock for the next match.
    EXPECT_LT(ben.Match().lastKnownTimerInSeconds, -50);
    // Leaves room for several more ticks, which would show up as further log lines if ending the
    // match weren't remembered.
    Seconds(4);
    for (GamePlayer* p : {&ann, &ben}) {
        EXPECT_EQ(p->LogCount("OnGameEnded!!!! timerInSeconds was: -"), 1);
        EXPECT_EQ(p->LogCount("Game Ended Already!"), 0) << "the tick does not ask twice";
        EXPECT_EQ(p->Match().timerTxt->text, "");
    }
}

TEST_F(MapInfoFixture, AStartFarInTheFutureIsResetToNowWithTheModesLengthInOneUpdate) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayInto(ann, 0);
    PlayInto(ben, 0);
    ChangeLog seen;
    // The log listens on ben's client, so it records how the changes are grouped when they reach
    // someone other than the writer.
    ben.Rooms().AddCallbackTarget(seen);
    // Remaining time 450 + 4551 = 5001 s.
    ann.SetRoom({{"C2", 450}, {"startTime", ann.Now() + 4551}});
    Seconds(2.5);
    // The log is a local object registered by reference, so it is taken off before it goes out of
    // scope.
    ben.Rooms().RemoveCallbackTarget(seen);

    bool resetTogether = std::any_of(seen.changes.begin(), seen.changes.end(), [](const Hashtable& c) {
        // The values written by the test also arrive with these keys, but with C2 at 450, so they
        // can't be mistaken for the reset. The size of 2 rules out an update that carries anything
        // else.
        return RoomProperties::GetInt(c, "C2") == 600 && RoomProperties::GetDouble(c, "startTime").has_value() &&
               c.size() == 2;
    });
    EXPECT_TRUE(resetTogether) << "length and start arrive in one update";
    for (GamePlayer* p : {&ann, &ben}) {
        EXPECT_EQ(RoomProperties::GetInt(p->RoomTable(), "C2"), 600);
        EXPECT_NEAR(p->StartTime(), p->Now(), 3);
        EXPECT_EQ(p->Match().matchTimeInSeconds, 600);
        EXPECT_GT(p->Match().lastKnownTimerInSeconds, 590);
        EXPECT_LT(p->Match().lastKnownTimerInSeconds, 5000);
        EXPECT_FALSE(p->Match().matchEnded);
    }
}

TEST_F(MapInfoFixture, ARoomLengthLongerThanEveryModeIsReplacedUnlessGunGame) {
    GamePlayer& ann = Add("ann");
    PlayInto(ann, 0);
    // One second more than the longest mode on offer, so the smallest excess is tried.
    ann.SetRoom({{"C2", 901}});
    Frames(3);
    EXPECT_EQ(ann.Match().matchTimeInSeconds, 901) << "a running match follows the room";
    ann.World().scenes().ReloadActiveScene();
    // The reload leaves a stretch with no MapInfo, so the instance is checked before the match is
    // read. The world is made current on each pass because the lookup depends on it.
    ASSERT_TRUE(FramesUntil([&] {
        ann.World().MakeCurrent();
        return MapInfo::instance() && ann.Match().matchTimeInSeconds == 600;
    }))
        << "a start-up writes the mode's length back over one longer than every mode";
    Frames(3);
    EXPECT_EQ(RoomProperties::GetInt(ann.RoomTable(), "C2"), 600);

    // Ben hosts gun game, mode 3, where a length far above the mode's own 900 s must survive the
    // same reload.
    GamePlayer& ben = Add("ben");
    PlayInto(ben, 3);
    ben.SetRoom({{"C2", 5000}});
    Frames(3);
    ben.World().scenes().ReloadActiveScene();
    Frames(5);
    EXPECT_EQ(ben.Match().matchTimeInSeconds, 5000) << "gun game keeps any positive length";
    EXPECT_EQ(RoomProperties::GetInt(ben.RoomTable(), "C2"), 5000);
}

TEST_F(MapInfoFixture, AForcedNextModeOffersOnlyItsMapsInStoredOrder) {
    GamePlayer& ann = Add("ann", {Mode(0, "Free For All", 600), Mode(10, "Trickshot", 300, {12, 13})});
    PlayInto(ann, 10);
    const Value* next = ann.RoomTable().Find(std::string("nextMaps"));
    ASSERT_NE(next, nullptr);
    // Only two maps are forced, so the map list stays at two and isn't padded, while the mode list
    // still has three entries. Their order is 12 then 13, as given, with no shuffling.
    EXPECT_EQ(*next, Value(Value::Array{Value(Value::IntArray{12, 13}), Value(Value::IntArray{10, 10, 10})}));
}

// ---- Scene check ----

// ---- Parkour checkpoints ----

TEST_F(MapInfoFixture, ACheckpointStartsTheParkourPlayerAgainOnItsSpawnPoint) {
    GamePlayer& ann = Add("ann", {Mode(7, "Parkour", 600)});
    HostAndJoin({&ann}, 7);
    Seconds(4);
    const int before = ann.MyViewId();
    ASSERT_NE(before, -1);
    MapInfo& match = ann.Match();
    ASSERT_GE(match.spawnPoints.size(), 3u);
    const engine::Vector3 checkpoint = match.spawnPoints[2]->position();

    // The argument counts from one and the stored index from zero: 3 becomes 2, which selects
    // spawnPoints[2], the checkpoint read above.
    match.SetCustomSpawnIndex(3);
    EXPECT_EQ(match.customSpawnIndex, 2);
    EXPECT_EQ(ann.CopyOf<services::realtime::NetworkView>(before), nullptr) << "the old player is gone at once";
    // -1 means that there is no player yet, so the wait needs an id that is neither -1 nor the old
    // one. Only then has a new player been spawned.
    ASSERT_TRUE(FramesUntil([&] { return ann.MyViewId() != -1 && ann.MyViewId() != before; }, 600));
    ann.World().MakeCurrent();
    const engine::Vector3 at = ann.MyPlayer()->transform().position();
    // A spawn is scattered by up to SpawnJitter along x and z, so the position can't be compared
    // exactly. The height is left out.
    EXPECT_LE(std::abs(at.x - checkpoint.x), NetworkManager::SpawnJitter);
    EXPECT_LE(std::abs(at.z - checkpoint.z), NetworkManager::SpawnJitter);
}

// Letter case, spaces and line breaks don't count, so "MAP\r\n 12" gives 12, and a repeated "map"
// is accepted too. Any other text spoils the name: "map2mobile" gives no number. The optional
// keeps map 0 apart from a name without a number.
TEST(MapInfoSceneName, ReadsTheMapNumberIgnoringCaseSpacesAndLineBreaks) {
    struct Row {
        const char* name;
        std::optional<int> number;
    } rows[] = {
        {"map0", 0},      {"Map 3", 3},         {"MAP\r\n 12", 12}, {"mapmap7", 7},
        {"Havana", {}},   {"map2mobile", {}},   {"", {}},           {"map", {}},
        {"Custom Map", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(MapInfo::MapNumberFromSceneName(row.name), row.number) << row.name;
}

// Ann is sent to a scene that the room doesn't play, and she must leave before start-up code
// writes to the room or spawns a player. Ben stays behind as the witness whose copy of the room
// shows whether she changed anything.
TEST_F(MapInfoFixture, TheRightSceneIsReportedToThePageAndAWrongOneLeavesBeforeTouchingTheRoom) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    auto page = std::make_shared<services::host::ScriptedPage>();
    // The page is attached before the match starts, or the start report would be missed. The test
    // keeps its own pointer to read the calls afterwards.
    services::host::HostPage::Of(ann.World()).Attach(page);
    PlayInto(ann, 0);
    PlayInto(ben, 0);
    const int map = RoomProperties::GetInt(ann.RoomTable(), "C1").value();
    ASSERT_EQ(page->CallsTo("mapPlayStart").size(), 1u);
    EXPECT_EQ(std::get<std::string>(page->CallsTo("mapPlayStart")[0].args.at(0)),
              AlltimeUIManager::SceneNameFromBuildIndex(map));

    // A stale clock that any finished start-up would rewrite.
    const double stale = ann.Now() - 750;
    ann.SetRoom({{"startTime", stale}});
    Frames(3);
    int sceneLoads = 0;
    ann.World().MakeCurrent();
    // Subscribed only after the proper scene has loaded, so the counter sees nothing but the wrong
    // one. The event is static, hence the switch to ann's world first.
    MapInfo::OnGameSceneLoad().Add([&](bool) { ++sceneLoads; });
    // Picks a map that is surely not the room's: 2 if the room plays 1, otherwise 1.
    const int wrong = map == 1 ? 2 : 1;
    ann.World().scenes().LoadScene(wrong);
    ASSERT_TRUE(FramesUntil([&] { return ann.Scene() == "Lobby" && !ann.Rooms().InRoom(); }));
    Frames(5);

    EXPECT_EQ(ann.LogCount("EXPECTED MAP:" + std::to_string(map) + ", BUT LOADED MAP: " + std::to_string(wrong) +
                           ". LEAVING GAME."),
              1);
    EXPECT_EQ(sceneLoads, 0) << "no spawn hand-over in a scene the room does not play";
    EXPECT_EQ(ben.Rooms().CurrentRoom()->PlayerCount(), 1);
    EXPECT_DOUBLE_EQ(ben.StartTime(), stale) << "the leaving client wrote nothing";
    // The count stays at the one from the proper scene, so the wrong scene was never reported as a
    // start, and that single start is matched by a single end.
    EXPECT_EQ(page->CallsTo("mapPlayStart").size(), 1u);
    EXPECT_EQ(page->CallsTo("mapPlayEnd").size(), 1u);
}

// ---- Losing the room ----

TEST_F(MapInfoFixture, ALostRoomIsReportedOnceAndTheMenuLoaded) {
    GamePlayer& ann = Add("ann");
    PlayInto(ann, 0);
    MapInfo& match = ann.Match();
    ASSERT_TRUE(ann.Rooms().LeaveRoom());
    ASSERT_TRUE(FramesUntil([&] { return !ann.Rooms().InRoom(); }));
    // Leaving the room doesn't remove the match at once. This makes sure that `match` still refers
    // to the live object before it is called.
    ASSERT_EQ(MapInfo::instance(), &match);
    // The check is called by hand, twice in a row, so the second call would log again if the first
    // had not been remembered.
    match.VerySlowUpdate();
    match.VerySlowUpdate();
    EXPECT_EQ(ann.LogCount("NOT IN ROOM! DISCONNECTING!"), 1);
    EXPECT_EQ(ann.LogCount("OnDisconnectedSimulate! forceShowReconnectDialog: True"), 1);
    ASSERT_TRUE(FramesUntil([&] { return ann.Scene() == "Lobby"; }));
    EXPECT_EQ(ann.LogCount("NOT IN ROOM! DISCONNECTING!"), 1);
}

TEST_F(MapInfoFixture, ADisconnectShowsTheScenesOwnCameraWhileTheMatchIsStillLoaded) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    ASSERT_TRUE(Resume(ann));
    // The menu may replace the scene at any time after the disconnect, so the camera is held
    // through a Ref, which can be tested for a destroyed object before use.
    engine::Ref<engine::GameObject> sceneCamera(&ann.Match().defaultCamera->gameObject());
    ASSERT_FALSE(sceneCamera->activeSelf()) << "the player's own camera shows";
    backend.InjectDisconnect(ann.Rooms(), services::realtime::DisconnectCause::ServerTimeout);
    // Stops at the first frame without a connection, which is when the match scene should still be
    // loaded.
    ASSERT_TRUE(FramesUntil([&] { return !ann.Rooms().IsConnected(); }));
    ASSERT_TRUE(sceneCamera);
    EXPECT_TRUE(sceneCamera->activeSelf());
}

TEST_F(MapInfoFixture, APhoneInTheBackgroundForAMinuteAndAHalfIsStillInTheMatchOnReturn) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    HostAndJoin({&ann, &ben});
    // The test stands for a phone only if the platform counts as mobile, so that is checked before
    // the focus is taken away.
    ASSERT_TRUE(ben.World().application().isMobilePlatform());
    ben.World().application().isFocused = false;
    Seconds(90);
    ben.World().application().isFocused = true;
    Frames(3);
    EXPECT_TRUE(ben.Rooms().IsConnected());
    EXPECT_TRUE(ben.Rooms().InRoom());
    ann.World().MakeCurrent();
    EXPECT_EQ(ann.Room().PlayerCount(), 2) << "the others never saw the player go";
}

// ---- Helpers ----

TEST(MapInfoHelpers, ToTimerTruncatesToMinutesSecondsAndMilliseconds) {
    // Fractions are cut off, never rounded: 59.999 stays 00:59. For 125.678 the 125 whole seconds
    // give 2 minutes and 5 seconds, and the rest gives 678 ms. Minutes don't roll over into hours,
    // so 6000 s reads 100:00.
    struct Row {
        double time;
        bool ms;
        const char* text;
    } rows[] = {
        {125.678, false, "02:05"}, {125.678, true, "02:05:678"}, {0, false, "00:00"},   {59.999, false, "00:59"},
        {600, false, "10:00"},     {3599.5, true, "59:59:500"},  {6000, false, "100:00"}, {7.25, true, "00:07:250"},
    };
    for (const Row& row : rows) EXPECT_EQ(MapInfo::ToTimer(row.time, row.ms), row.text) << row.time;
}

TEST(MapInfoHelpers, UniqueRandomIntsAreDistinctPositionsAndNeverAliasTheInput) {
    engine::Random random(7);
    const std::vector<int> few{1, 2};
    // Three are wanted from a list of two, so the whole list comes back in its own order instead
    // of failing or repeating an entry.
    std::vector<int> all = MapInfo::GetUniqueRandomInts(few, 3, random);
    EXPECT_EQ(all, few);
    all[0] = 99;
    EXPECT_EQ(few, (std::vector<int>{1, 2})) << "the caller's list is its own";

    const std::vector<int> maps{1, 2, 3, 4, 5, 6};
    // In 200 draws the chance that a given map never comes first is (5/6)^200, practically zero,
    // so all six must turn up.
    std::set<int> everSeenFirst;
    for (int draw = 0; draw < 200; ++draw) {
        std::vector<int> picked = MapInfo::GetUniqueRandomInts(maps, 3, random);
        ASSERT_EQ(picked.size(), 3u);
        EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 3u);
        for (int m : picked) EXPECT_TRUE(std::count(maps.begin(), maps.end(), m) == 1);
        everSeenFirst.insert(picked[0]);
    }
    EXPECT_EQ(everSeenFirst.size(), 6u) << "every map can come first";
    EXPECT_EQ(maps, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    engine::Random a(11), b(11);
    // Two generators with equal seeds must give equal picks, so the result depends on nothing but
    // the input and the generator passed in.
    EXPECT_EQ(MapInfo::GetUniqueRandomInts(maps, 3, a), MapInfo::GetUniqueRandomInts(maps, 3, b));
    EXPECT_EQ(MapInfo::GetUniqueRandomInts(maps, 6, a).size(), 6u);
}

TEST(MapInfoHelpers, ShuffleArrayIsAPermutedCopy) {
    engine::Random random(3);
    // Lists of none and of one are the edge cases, where there is nothing to swap.
    EXPECT_EQ(MapInfo::ShuffleArray(std::vector<std::string>{}, random), std::vector<std::string>{});
    EXPECT_EQ(MapInfo::ShuffleArray(std::vector<std::string>{"only"}, random), std::vector<std::string>{"only"});
    const std::vector<int> items{1, 2, 3, 4, 5};
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 100; ++i) {
        std::vector<int> shuffled = MapInfo::ShuffleArray(items, random);
        std::vector<int> sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, items);
        orders.insert(shuffled);
    }
    // Five items have 120 orders, and 100 fair shuffles reach about 68 different ones on average.
    // More than 20 is therefore an easy bar for a real shuffle, while one that barely moves
    // anything fails it.
    EXPECT_GT(orders.size(), 20u);
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5}));
}

} // namespace
} // namespace zarn
