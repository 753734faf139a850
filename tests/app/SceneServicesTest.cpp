/*
 * Plays through menu and match scenes to check the services they carry: ads, sound, screen wipe,
 * player level and the map vote; a second group loads level curve files. The scene tests add
 * clients, host a match, then step frames until a condition holds, because scene loads, ads and
 * callbacks finish some frames after the call that starts them. Services are reached through
 * static accessors that answer for the current world, so MakeCurrent precedes them after a switch
 * of client. The curve tests need no clients: they write a temporary file and read the loader's
 * error, or walk the shipped curve.
 */
#include "app/AuthoredContent.h"

#include "catalogue/RoomProperties.h"
#include "data/PlayerDataStore.h"
#include "economy/LevelManager.h"
#include "engine/AudioListener.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "front/ScreenTransition.h"
#include "menus/UIManager.h"
#include "modes/GameEndedPanel.h"
#include "modes/LeaderboardManager.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/ads/AdsSdk.h"
#include "services/content/ContentHost.h"
#include "services/realtime/Player.h"
#include "shell/AudioManager.h"
#include "shell/MobileAds.h"
#include "shell/SdkManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace zarn {
namespace {

using test::GamePlayer;

constexpr int kBombDefuse = 8;
// Keep these in ascending order: the offered maps are sorted before they are compared with this
// array.
constexpr std::array<int, 3> kBombMaps{9, 10, 12};

struct SceneServicesFixture : test::GameClientsFixture {
    // Offers two modes, the second with a forced map list, so that a test can host either by its
    // id.
    GamePlayer& Add(const std::string& name) {
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600),
                                              test::TestMode(kBombDefuse, "Search And Destroy", 600, {kBombMaps.begin(), kBombMaps.end()})});
    }
    static int Coins(GamePlayer& p) {
        p.World().MakeCurrent();
        return PlayerDataStore::GetInt("coins", 0);
    }
    // The ads service answers in the next frame; a rewarded ad counts only when it ran 5 s.
    void WatchAd() { harness.StepFrames(1, 6.0f); }
    // Counts whole log entries since the client started, so a second rewarded ad is expected as 2,
    // not as 1 more. The entry must equal the text exactly, as in "Show Rewarded
    // Rewarded_Android".
    static int AdShows(GamePlayer& p, const std::string& what) {
        const auto& calls = services::ads::AdsSdk::Of(p.World()).CallLog();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "Show " + what));
    }
    void BackToMenu(GamePlayer& p) {
        p.World().MakeCurrent();
        p.Match().LeaveGameBtnPressed();
        // The scene name alone is not enough, because the tests go on to use the menu's UIManager.
        // A timeout ends only this helper; the calling test continues with the failure recorded.
        ASSERT_TRUE(FramesUntil([&] {
            p.World().MakeCurrent();
            return p.Scene() == "Lobby" && UIManager::TryGetInstance();
        }));
        Frames(5);
    }
};

// How many objects of each service the active scene holds, and that none is left over from an earlier scene.
template <class T> int CountIn(GamePlayer& p) {
    p.World().MakeCurrent();
    int n = 0;
    for (T* found : p.World().FindObjectsOfType<T>(true)) {
        // An object that outlived a scene change would carry another build index or the
        // kept-across-loads mark, so a stale service is reported even when the count is right.
        EXPECT_EQ(found->gameObject().scene(), p.World().scenes().GetActiveScene().buildIndex) << p.Scene();
        EXPECT_FALSE(found->gameObject().keptAcrossLoads());
        ++n;
    }
    return n;
}

TEST_F(SceneServicesFixture, TheMenuAndEveryMatchCarryOneOfEachServiceAndAReturnMakesNoSecond) {
    GamePlayer& ann = Add("ann");
    // Run in the first menu, in the match and in the menu again, with SCOPED_TRACE adding the
    // place to a failure message.
    auto expectOneOfEach = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(CountIn<SdkManager>(ann), 1);
        EXPECT_EQ(CountIn<MobileAds>(ann), 1);
        EXPECT_EQ(CountIn<AudioManager>(ann), 1);
        EXPECT_EQ(CountIn<ScreenTransition>(ann), 1);
        EXPECT_EQ(CountIn<LevelManager>(ann), 1);
        ann.World().MakeCurrent();
        // The count shows that one object exists; this shows that the static accessor points at
        // that object and not at one from the previous scene.
        EXPECT_EQ(SdkManager::Instance(), ann.World().FindObjectOfType<SdkManager>());
        EXPECT_EQ(MobileAds::_instance(), ann.World().FindObjectOfType<MobileAds>());
        EXPECT_EQ(LevelManager::instance(), ann.World().FindObjectOfType<LevelManager>());
        ASSERT_NE(AudioManager::instance(), nullptr);
        for (auto& sound : AudioManager::instance()->sounds) EXPECT_TRUE(sound.source) << sound.name;
    };
    Frames(30);
    expectOneOfEach("first menu");
    HostAndJoin({&ann});
    Frames(30);
    expectOneOfEach("match");
    BackToMenu(ann);
    Frames(30);
    expectOneOfEach("menu again");
}

TEST_F(SceneServicesFixture, AMatchAsksTheAdsForFreeZPTheDoubleZPAndAMidrollOnTheNextMap) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    Frames(5);
    const int before = Coins(ann);
    ASSERT_TRUE(ann.game->RunConsoleLine("FreeZP", 1.0f / 60).success);
    // The command only asks for the ad. The coins are paid after this long frame, which carries
    // the ad past its five seconds.
    WatchAd();
    Frames(2);
    EXPECT_EQ(AdShows(ann, "Rewarded Rewarded_Android"), 1);
    const int afterFree = Coins(ann);
    // The gift is not one fixed amount, so anything from 20 to 34 passes, both ends included.
    EXPECT_GE(afterFree - before, 20) << "the free ZP of a watched ad";
    EXPECT_LE(afterFree - before, 34);

    MapInfo& match = ann.Match();
    match.OnGameEnded(0);
    Frames(2);
    ASSERT_TRUE(match.currentGameEndedPanel);
    GameEndedPanel& panel = *match.currentGameEndedPanel->GetComponent<GameEndedPanel>();
    // The ten ZP expected below are the gift for a match that earned nothing, so this has to hold
    // before the button is pressed.
    ASSERT_EQ(panel.zpEarnedThisMatch, 0);
    // The button is pressed once the slow motion of the end is over.
    ASSERT_TRUE(FramesUntil([&] { return ann.World().time().timeScale == 1; }, 600));
    ann.World().MakeCurrent();
    panel.GetDoubleZP();
    WatchAd();
    Frames(2);
    EXPECT_EQ(AdShows(ann, "Rewarded Rewarded_Android"), 2);
    EXPECT_EQ(Coins(ann), afterFree + 10) << "ten free ZP when none was earned";

    // The next map of the vote: the room's map change asks for a midroll, and the sound comes back after it.
    ann.World().MakeCurrent();
    panel.StartNewGame();
    ASSERT_TRUE(FramesUntil([&] { return AdShows(ann, "Interstitial Interstitial_Android") == 1; }, 3000));
    // The old panel must be gone as well as the client being in a match, since the client also
    // counts as in a match before the map changes.
    ASSERT_TRUE(FramesUntil([&] { return !GameEndedPanel::Instance() && InMatch(ann); }, 3000));
    Frames(5);
    ann.World().MakeCurrent();
    EXPECT_GT(engine::AudioListener::volume(), 0) << "muted for the ad, and back once it ended";
}

TEST_F(SceneServicesFixture, TheScreenWipeCoversAndUncoversAndTheRankReminderShowsAtTheFirstSpawn) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    // The reminder belongs to the spawn, so the player has to exist before it can be checked.
    ASSERT_TRUE(FramesUntil([&] { return ann.MyPlayer() != nullptr; }));
    Frames(5);
    ann.World().MakeCurrent();
    ScreenTransition* wipe = ScreenTransition::instance();
    ASSERT_NE(wipe, nullptr);
    EXPECT_TRUE(ScreenTransition::remindedThisSession()) << "the spawn showed the reminder";
    ASSERT_TRUE(wipe->reminder);
    EXPECT_TRUE(wipe->reminder->activeSelf());

    // Set returns before the wipe has finished and reports the end through its callback, so the
    // flag proves that the slide was completed.
    bool covered = false;
    ScreenTransition::Set(true, [&] { covered = true; });
    Frames(30);
    EXPECT_TRUE(covered);
    // Both halves at x = 0 mean the screen is fully covered; after uncovering, the second half
    // rests at -2000.
    EXPECT_FLOAT_EQ(wipe->trasitionPart1->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(wipe->trasitionPart2->anchoredPosition.x, 0);
    EXPECT_EQ(wipe->audioSource->playCount(), 1);
    bool uncovered = false;
    ScreenTransition::Set(false, [&] { uncovered = true; });
    Frames(30);
    EXPECT_TRUE(uncovered);
    EXPECT_FLOAT_EQ(wipe->trasitionPart2->anchoredPosition.x, -2000);
    Seconds(6);
    // The reference turns false once its object is destroyed, so this checks removal and not just
    // hiding.
    EXPECT_FALSE(wipe->reminder) << "the reminder went after its slide";
}

TEST_F(SceneServicesFixture, ThePlayersLevelRisesWithExperienceInTheMenuAndInTheMatch) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    ann.World().MakeCurrent();
    ASSERT_NE(LevelManager::instance(), nullptr) << "the menu's level curve";
    // Counted from the level at zero experience, so a curve that starts at 1 gives 3 here.
    const int level3 = LevelManager::instance()->GetLevelFromXP(0) + 2;
    // Just into level 3 of the shipped curve.
    int total = 0;
    while (LevelManager::instance()->GetLevelFromXP(total) < level3) total += 50;
    // Stored before the match is joined, so that the level Ann publishes to the room is already
    // the new one. Steps of 50 overshoot by less than 50: a threshold of 1230 would give a total
    // of 1250.
    PlayerDataStore::SetInt("totalScore", total);
    HostAndJoin({&ann, &ben});
    ASSERT_TRUE(FramesUntil([&] { return ann.MyPlayer() != nullptr; }));
    Frames(10);
    const int annActor = ann.Rooms().LocalPlayer()->ActorNumber();
    // Read from Ben's side, because the point is what arrived in his copy of Ann's properties.
    ben.World().MakeCurrent();
    EXPECT_EQ(RoomProperties::GetInt(ben.Room().GetPlayer(annActor)->CustomProperties(), RoomProperties::LEVEL_KEY),
              level3)
        << "the level the others see";

    ann.World().MakeCurrent();
    ASSERT_NE(LevelManager::instance(), nullptr) << "the match's level curve";
    int next = total;
    while (LevelManager::instance()->GetLevelFromXP(next) == level3) next += 50;
    // Adds just enough to enter the next level. If total is 1250 and level 4 begins at 2410, next
    // stops at 2450 and 1200 is added.
    LeaderboardManager::AddScoreAndKill(next - total, true);
    EXPECT_EQ(ann.World().prefs().GetInt("lastKnownLevel", 0), level3 + 1);
    // The level text is checked only after the pause menu has been opened.
    ann.Match().ShowGamePausedUI();
    EXPECT_EQ(ann.Match().lvlTxt->text, std::to_string(level3 + 1)) << "the pause menu's level";

    BackToMenu(ann);
    ann.World().MakeCurrent();
    ASSERT_TRUE(UIManager::TryGetInstance()->levelTxt);
    EXPECT_EQ(UIManager::TryGetInstance()->levelTxt->text, std::to_string(level3 + 1)) << "the menu's level";
}

TEST_F(SceneServicesFixture, ABombDefuseMatchRunsWithoutAClockAndOffersOnlyItsOwnMaps) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann}, kBombDefuse);
    Frames(5);
    ann.World().MakeCurrent();
    EXPECT_TRUE(MapInfo::isVozaDaruzi());
    const auto next = RoomProperties::GetNextMaps(ann.RoomTable());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->modes, (std::array<int, 3>{kBombDefuse, kBombDefuse, kBombDefuse}));
    // The vote may list the maps in any order, so a sorted copy is compared. Equality also means
    // that each forced map is offered exactly once.
    std::array<int, 3> maps = next->maps;
    std::sort(maps.begin(), maps.end());
    EXPECT_EQ(maps, kBombMaps) << "the mode's forced maps";

    // Past the room's match length: a clocked match would end now.
    ann.SetRoom({{"startTime", ann.Now() - 650}});
    // The start now lies 650 seconds back in a 600 second match, and these three seconds give an
    // end by the clock time to happen.
    Seconds(3);
    EXPECT_FALSE(ann.Match().matchEnded);
    EXPECT_EQ(ann.Match().timerTxt->text, "") << "no clock shows";
}

// ---- The level curve file ----

struct CurveFile : ::testing::Test {
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zarn-levels-" + std::to_string(::getpid()) + ".json");
    // Removing a file that is already gone is no error, so a test may delete it earlier itself.
    void TearDown() override { std::filesystem::remove(file); }
    std::string Load(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(file) << text;
        auto result = AuthoredContent::LoadLevelCurve(file);
        return result ? "" : result.error;
    }
};

TEST_F(CurveFile, ABadFileIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Thresholds must be whole numbers above zero and strictly rising. In 100, 250, 250 the
    // repeated value is the one at index 2, so the error has to name levelCurve[2].
    const std::vector<Case> cases{
        {R"({"levelCurve": []})", "levelCurve"},
        {R"({"levelCurve": [100, 250, 250]})", "levelCurve[2]"},
        {R"({"levelCurve": [100, 90]})", "levelCurve[1]"},
        {R"({"levelCurve": [100, 2.5]})", "levelCurve"},
        {R"({"levelCurve": [0, 100]})", "levelCurve"},
        {R"({"levelCurve": [100], "levels": 3})", "levels"},
        {R"({"curve": [100]})", "curve"},
        {R"({"levelCurve": [100, )", ""},
    };
    for (const Case& c : cases) {
        const std::string error = Load(c.text);
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.text << ": " << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.text << ": " << error;
    }
    std::filesystem::remove(file);
    EXPECT_NE(AuthoredContent::LoadLevelCurve(file).error.find(file.string()), std::string::npos) << "a missing file";
}

TEST_F(CurveFile, TheShippedCurveTakesAMatchForTheFirstLevelAndEachLevelAfterTakesLonger) {
    auto shipped = AuthoredContent::LoadLevelCurve(services::content::ContentHost::DefaultFolder() /
                                                   AuthoredContent::LEVELS_FILE);
    ASSERT_TRUE(shipped) << shipped.error;
    // LevelManager is a component, so it needs a world and an object to live on, but no scene or
    // client.
    engine::World world;
    world.MakeCurrent();
    auto& levels = world.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    levels.levelCurve = *shipped.value;
    int previousSpan = 0, top = 1;
    // Samples 12000 totals. A level narrower than the step of 500 could be jumped over, which the
    // check for skipped levels would report.
    for (int total = 0; total < 6000000; total += 500) {
        int level = 0, span = 0, gained = 0;
        levels.GetLevelAndRemainingXP(total, level, span, gained);
        // Only the first sample inside a new level is examined; the others repeat the same span.
        if (level == top) continue;
        EXPECT_EQ(level, top + 1) << "no level is skipped at " << total;
        top = level;
        // A span of 0 is left out of the comparison, as it gives no length to the next level.
        if (span > 0) {
            EXPECT_GE(span, previousSpan) << "level " << level;
        }
        previousSpan = span;
    }
    EXPECT_GE(top, 100);
    // Holds only while the first threshold is within reach of 1500 and the second is still above
    // it.
    EXPECT_EQ(levels.GetLevelFromXP(1500), 2) << "one match of a dozen kills";
}

} // namespace
} // namespace zarn
