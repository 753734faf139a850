/*
 * Checks that DestoryAfterTime removes its object once afterTime seconds of stepped time have
 * passed.
 */
#include "front/DestoryAfterTime.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

using engine::GameObject;
using engine::Ref;

class DestroyTest : public ::testing::Test {
protected:
    DestroyTest() {
        world.MakeCurrent();
        harness.Add(world);
    }

    engine::World world;
    test::Harness harness;
};

TEST_F(DestroyTest, DestoryAfterTimeWaitsItsTime) {
    // Its fields are set before it wakes, as a scene's author sets them.
    world.BeginBatch();
    auto& fire = world.CreateGameObject("Molotov").AddComponent<DestoryAfterTime>();
    fire.afterTime = 2;
    fire.isMolotov = true;
    world.EndBatch();
    // The component goes away with its object, so the handle is taken now.
    Ref<GameObject> molotov = fire.gameObject();
    harness.RunFor(1.9f);
    EXPECT_TRUE(molotov);
    // 1.9 s plus 0.2 s makes 2.1 s, just past afterTime.
    harness.RunFor(0.2f);
    EXPECT_FALSE(molotov);
}

} // namespace
} // namespace zarn
