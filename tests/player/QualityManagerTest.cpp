/*
 * Runs the quality manager in a small world and checks what reaches the stored prefs, the engine's
 * quality level and the cavity effects. The manager is mostly driven through static calls that
 * take no world, so the world is made current before anything else. StartScene builds the objects
 * and steps one frame, so prefs that start-up should see have to be stored before it. Pressing a
 * preset must write its derived settings, while start-up must apply the stored level and leave the
 * player's other choices alone.
 */
#include "player/QualityManager.h"

#include "engine/CavityEffect.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/QualitySettings.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>

using namespace zarn;

namespace {

constexpr float kFrame = 1.0f / 60;

// A scene with one camera effect on an active object and one listed on an
// inactive object, which a scene search cannot find.
struct QualityFixture : ::testing::Test {
    engine::World world;
    engine::CavityEffect* sceneEffect = nullptr;
    engine::CavityEffect* listedEffect = nullptr;

    void SetUp() override { world.MakeCurrent(); }
    engine::PlayerPrefs& prefs() { return world.prefs(); }

    void StartScene() {
        sceneEffect = &world.CreateGameObject("MainCamera").AddComponent<engine::CavityEffect>();
        auto& scope = world.CreateGameObject("ScopeCamera");
        listedEffect = &scope.AddComponent<engine::CavityEffect>();
        // The effect is added before the object goes inactive. From here on only the manager's own
        // list can reach it.
        scope.SetActive(false);
        auto& quality = world.CreateGameObject("Quality").AddComponent<QualityManager>();
        quality.cavityEffects.emplace_back(listedEffect);
        // One frame lets the manager's start-up run. Without it the tests would look at an
        // untouched scene.
        world.Step(kFrame);
    }
    void ExpectCavity(bool on) {
        EXPECT_EQ(sceneEffect->enabled(), on);
        EXPECT_EQ(listedEffect->enabled(), on);
    }
};

} // namespace

TEST_F(QualityFixture, ChoosingAPresetWritesItsDerivedSettings) {
    struct Row {
        int preset;
        int tier;
        float renderScale;
        int shadows;
        int sscc;
    };
    const Row rows[] = {
        {0, 0, 0.9f, 0, 0}, {1, 0, 0.9f, 0, 0}, {2, 1, 0.83f, 1, 0}, {3, 2, 1.0f, 1, 1}, {5, 0, 0.9f, 1, 0}};
    StartScene();
    // All rows share one scene, so each press also has to undo the previous one: the effects go on
    // for preset 3 and off again for preset 5.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.preset);
        // Clears what the previous row left behind, so a 1 found afterwards was written by this
        // press.
        for (const char* key : {"muzzleFlash", "bulletHoles", "ragdolls"}) prefs().SetInt(key, 0);
        prefs().DeleteKey("qualityTest");

        QualityManager::QualityButtonPressed(r.preset);
        EXPECT_EQ(QualityManager::CurrentQualityIndex(), r.preset);
        EXPECT_EQ(prefs().GetInt("quality", -1), r.preset);
        EXPECT_EQ(prefs().GetInt("qualityTest", 0), 1);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), r.preset);
        EXPECT_EQ(engine::QualitySettings::activeTier(), r.tier);
        EXPECT_FLOAT_EQ(prefs().GetFloat("renderScaleWeb", -1), r.renderScale);
        EXPECT_EQ(prefs().GetInt("shadows", -1), r.shadows);
        EXPECT_EQ(prefs().GetInt("sscc", -1), r.sscc);
        for (const char* key : {"muzzleFlash", "bulletHoles", "ragdolls"}) EXPECT_EQ(prefs().GetInt(key, 0), 1) << key;
        ExpectCavity(r.sscc == 1);
    }
}

TEST_F(QualityFixture, StartAppliesTheStoredLevelAndKeepsThePlayersOwnSettings) {
    prefs().SetInt("quality", 2);
    // Preset 2 would write sscc 0 and shadows 1, as in the table above, so storing the opposite of
    // both shows that start-up overwrites neither.
    prefs().SetInt("sscc", 1); // the player's own choice, against the preset's
    prefs().SetInt("shadows", 0);
    StartScene();
    EXPECT_EQ(QualityManager::CurrentQualityIndex(), 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(prefs().GetInt("shadows", -1), 0);
    EXPECT_FALSE(prefs().HasKey("renderScaleWeb"));
    EXPECT_FALSE(prefs().HasKey("qualityTest"));
    ExpectCavity(true);

    QualityManager::SetQuality(false, 0);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0) << "a custom index overrides the current one";
    EXPECT_EQ(QualityManager::CurrentQualityIndex(), 2);
}

TEST(QualityFreshDevice, StartsAtPerformanceWithTheCavityEffectOff) {
    engine::World world;
    world.MakeCurrent();
    auto& effect = world.CreateGameObject("MainCamera").AddComponent<engine::CavityEffect>();
    world.CreateGameObject("Quality").AddComponent<QualityManager>();
    world.Step(kFrame);
    EXPECT_EQ(QualityManager::CurrentQualityIndex(), QualityManager::defaultQuality);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(effect.enabled());
}
