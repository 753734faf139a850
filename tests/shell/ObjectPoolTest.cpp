/*
 * Drives PoolManager through a stepped world: spawn copies of a registered template, give them
 * back after a delay, and see which copy the next spawn hands out. The fixture registers "Tracer"
 * and gives one manager a frame before a test body runs. Returns take effect as frames pass, so a
 * test steps the harness between a return and its check, then reads active flags, object identity
 * and logged warnings.
 */
#include "shell/ObjectPool.h"

#include "engine/GameObject.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "shell/DebugNew.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zarn {
namespace {

using engine::Quaternion;
using engine::Vector3;

struct PoolScene : ::testing::Test {
    engine::World world;
    test::Harness harness;

    void SetUp() override {
        world.MakeCurrent();
        harness.Add(world);
        // The world has default options, a release build, in which DebugNew drops messages unless
        // it is switched on.
        DebugNew::debugOverrideEnable() = true;
        engine::TemplateRegistry::Current().Register("Tracer", [](engine::GameObject&) {});
        world.CreateGameObject("PoolManager").AddComponent<PoolManager>();
        harness.StepFrames(1);
    }

    // Matches a part of the message, so a tag in front of the warning text does not matter.
    bool Logged(const std::string& part) {
        const auto& entries = world.log().Entries();
        return std::any_of(entries.begin(), entries.end(),
                           [&](const engine::LogEntry& e) { return e.message.find(part) != std::string::npos; });
    }
};

TEST_F(PoolScene, AReturnedCopyIsReusedAtTheNewPlaceAndActive) {
    engine::GameObject* first = PoolManager::SpawnObject("Tracer", {1, 2, 3}, Quaternion::identity());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Tracer(Clone)");
    EXPECT_EQ(first->transform().position(), Vector3(1, 2, 3));

    PoolManager::ReturnObjectToPool(*first, 0.5f);
    // 0.4 s stays short of the 0.5 s delay, and the further 0.2 s makes 0.6 s, past it, with room
    // for frame rounding on both sides.
    harness.RunFor(0.4f);
    EXPECT_TRUE(first->activeSelf()) << "returned before its delay";
    harness.RunFor(0.2f);
    EXPECT_FALSE(first->activeSelf());

    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    engine::GameObject* second = PoolManager::SpawnObject("Tracer", {5, 0, 0}, turned);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(second->transform().position(), Vector3(5, 0, 0));
    EXPECT_LT(Quaternion::Angle(second->transform().rotation(), turned), 0.01f);
}

TEST_F(PoolScene, CopiesInUseAreNeverHandedOutTwice) {
    engine::GameObject* a = PoolManager::SpawnObject("Tracer", {}, Quaternion::identity());
    engine::GameObject* b = PoolManager::SpawnObject("Tracer", {}, Quaternion::identity());
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
}

TEST_F(PoolScene, ADestroyedIdleCopyDoesNotBlockReuseOfTheNext) {
    engine::GameObject* a = PoolManager::SpawnObject("Tracer", {}, Quaternion::identity());
    engine::GameObject* b = PoolManager::SpawnObject("Tracer", {}, Quaternion::identity());
    PoolManager::ReturnObjectToPool(*a, 0);
    PoolManager::ReturnObjectToPool(*b, 0);
    harness.StepFrames(1);
    // a was returned before b and is now gone, so the next spawn has to pass over its entry and
    // still find b instead of building a new copy.
    world.Destroy(*a);
    harness.StepFrames(1);

    EXPECT_EQ(PoolManager::SpawnObject("Tracer", {}, Quaternion::identity()), b);
}

TEST_F(PoolScene, ASecondReturnIsIgnoredWithAWarning) {
    struct Case {
        const char* what;
        const char* templateName;
        float first, second;
        int framesBetween;
    };
    engine::TemplateRegistry::Current().Register("Spark", [](engine::GameObject&) {});
    // Each case has its own template, so copies left over from the first cannot be handed out in
    // the second.
    for (const Case& c : {Case{"both on their way", "Tracer", 0.1f, 0.3f, 0},
                          Case{"the second once idle", "Spark", 0, 0, 1}}) {
        SCOPED_TRACE(c.what);
        // Without the clear, the warning from the first case would satisfy the check in the
        // second.
        world.log().Clear();
        engine::GameObject* a = PoolManager::SpawnObject(c.templateName, {}, Quaternion::identity());
        PoolManager::ReturnObjectToPool(*a, c.first);
        // Zero frames leave the first return pending, while one frame lets a return without delay
        // finish, so that the second one meets an idle copy.
        harness.StepFrames(c.framesBetween);
        PoolManager::ReturnObjectToPool(*a, c.second);
        harness.RunFor(0.5f);
        EXPECT_TRUE(Logged(PoolManager::kAlreadyReturnedWarning));

        // Two spawns are needed: a copy stored twice would pass the first check and only come out
        // again in the second.
        engine::GameObject* first = PoolManager::SpawnObject(c.templateName, {}, Quaternion::identity());
        engine::GameObject* second = PoolManager::SpawnObject(c.templateName, {}, Quaternion::identity());
        EXPECT_EQ(first, a);
        EXPECT_NE(second, a) << "one copy handed out twice";
    }
}

TEST_F(PoolScene, ASecondReturnNeverTakesTheCopyBackFromItsNextOwner) {
    engine::GameObject* a = PoolManager::SpawnObject("Tracer", {}, Quaternion::identity());
    PoolManager::ReturnObjectToPool(*a, 0.1f);
    PoolManager::ReturnObjectToPool(*a, 0.5f);
    harness.RunFor(0.2f);
    ASSERT_EQ(PoolManager::SpawnObject("Tracer", {}, Quaternion::identity()), a);
    // The copy has its new owner from 0.2 s on. The second return would fall due at 0.5 s, inside
    // this run, which ends at 0.7 s.
    harness.RunFor(0.5f);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(PoolManager::objectPools().front().inactiveObjects.empty());
}

TEST_F(PoolScene, ReturningWhatThePoolNeverMadeOnlyWarns) {
    // The name ends like that of a spawned copy, so the name alone must not make an object count
    // as pooled.
    engine::GameObject& stranger = world.CreateGameObject("Stranger(Clone)");
    PoolManager::ReturnObjectToPool(stranger, 0);
    harness.StepFrames(1);
    EXPECT_TRUE(Logged(PoolManager::kNotPooledWarning));
    EXPECT_TRUE(stranger.activeSelf());
}

TEST_F(PoolScene, ACopyDestroyedBeforeItsReturnIsLeftAlone) {
    engine::GameObject* a = PoolManager::SpawnObject("Tracer", {}, Quaternion::identity());
    PoolManager::ReturnObjectToPool(*a, 0.2f);
    world.Destroy(*a);
    harness.RunFor(0.5f);
    EXPECT_FALSE(Logged(PoolManager::kNotPooledWarning));
    EXPECT_TRUE(PoolManager::objectPools().front().inactiveObjects.empty());
}

TEST_F(PoolScene, OnlyTheFirstManagerStaysAndOutlivesSceneLoads) {
    PoolManager* first = PoolManager::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().keptAcrossLoads());
    // The second manager gets a frame to remove itself; the count below shows that it is gone and
    // not merely ignored by instance().
    world.CreateGameObject("PoolManager").AddComponent<PoolManager>();
    harness.StepFrames(1);
    EXPECT_EQ(PoolManager::instance(), first);
    EXPECT_EQ(world.FindObjectsOfType<PoolManager>().size(), 1u);
}

} // namespace
} // namespace zarn
