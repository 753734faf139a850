/*
 * Turns experience totals into levels against a curve whose keys hold the thresholds, and checks
 * the results at the edges. The fixture builds one world with a started LevelManager and a
 * straight curve of 100 experience per level. The member calls are tested on totals passed in, the
 * static ones on the total stored for the player. The last test settles which of two managers the
 * static calls find.
 */
#include "economy/LevelManager.h"

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

// Thresholds at integral levels: key n holds total(n).
engine::AnimationCurve CurveThrough(int lastLevel, int (*total)(int)) {
    std::vector<engine::Keyframe> keys;
    for (int n = 0; n <= lastLevel; ++n) keys.push_back({static_cast<float>(n), static_cast<float>(total(n))});
    return engine::AnimationCurve(keys);
}

struct LevelScene : ::testing::Test {
    engine::World world;
    test::Harness harness;
    LevelManager* levels = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        harness.Add(world);
        levels = &world.CreateGameObject("LevelManager").AddComponent<LevelManager>();
        // level n is left at 100 n experience, up to level 100
        levels->levelCurve = CurveThrough(100, [](int n) { return 100 * n; });
        harness.StepFrames(1);
    }
};

// The span is the distance from the level's own threshold to the next one, and xpSoFar is what the
// total has beyond that threshold. A span of 0 means the climb has ended.
struct Climb {
    int total, level, span, xpSoFar;
};

void ExpectClimbs(const LevelManager& m, const std::vector<Climb>& cases) {
    for (const Climb& c : cases) {
        // No row expects -1, so an output that the call leaves unwritten fails the comparison.
        int level = -1, span = -1, xpSoFar = -1;
        m.GetLevelAndRemainingXP(c.total, level, span, xpSoFar);
        EXPECT_EQ(level, c.level) << c.total;
        EXPECT_EQ(span, c.span) << c.total;
        EXPECT_EQ(xpSoFar, c.xpSoFar) << c.total;
        EXPECT_EQ(m.GetLevelFromXP(c.total), c.level) << c.total;
    }
}

TEST_F(LevelScene, LevelsClimbTheCurveAndStopAtItsLastKey) {
    // For 250, keys 1 and 2 (100 and 200) are passed, giving level 3 with 50 of 100. From 10000 on
    // the level stays 100 and the surplus keeps counting: 123456 - 10000 = 113456.
    ExpectClimbs(*levels, {
                              {0, 1, 100, 0},
                              {-40, 1, 100, -40},
                              {99, 1, 100, 99},
                              {100, 2, 100, 0},
                              {250, 3, 100, 50},
                              {9999, 100, 100, 99},
                              {10000, 100, 0, 0},
                              {123456, 100, 0, 113456},
                          });
}

TEST_F(LevelScene, AFlatStepStopsTheClimbEvenWhenLaterKeysRise) {
    // Keys 5 and 6 both hold 500, so level 5 is never left: 5000 gives 5000 - 500 = 4500 beyond
    // it.
    levels->levelCurve = CurveThrough(20, [](int n) { return n == 6 ? 500 : 100 * n; });
    ExpectClimbs(*levels, {
                              {450, 5, 100, 50},
                              {500, 5, 0, 0},
                              {5000, 5, 0, 4500},
                          });
}

TEST_F(LevelScene, TheStoredExperienceGivesThePlayersLevel) {
    EXPECT_EQ(LevelManager::GetLevel(), 1);
    world.prefs().SetInt("totalScore", 250);
    EXPECT_EQ(LevelManager::GetLevel(), 3);
    int remaining = -1;
    EXPECT_EQ(LevelManager::GetLevelAndRemainingXP(250, remaining), 3);
    EXPECT_EQ(remaining, 50);
    // Past the last key this form reports 0, where the member call reports the surplus.
    EXPECT_EQ(LevelManager::GetLevelAndRemainingXP(20000, remaining), 100);
    EXPECT_EQ(remaining, 0);

    PlayerDataStore::MYUID() = "uid-A";
    PlayerDataStore::localUserData()["totalScore"] = "1000";
    EXPECT_EQ(LevelManager::GetLevel(), 11) << "signed in, the account's total counts";
    PlayerDataStore::MYUID().clear();

    world.DestroyImmediate(levels->gameObject());
    EXPECT_EQ(LevelManager::GetLevel(), 1) << "a scene without a level curve";
}

TEST_F(LevelScene, TheLastManagerToStartIsTheInstance) {
    EXPECT_EQ(LevelManager::instance(), levels);
    // The instance changes hands in the frame that starts the component, not when it is added.
    auto& second = world.CreateGameObject("Second").AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::instance(), levels) << "waking keeps a live instance";
    harness.StepFrames(1);
    EXPECT_EQ(LevelManager::instance(), &second);
}

} // namespace
} // namespace zarn
