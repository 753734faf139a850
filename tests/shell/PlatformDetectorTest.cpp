/*
 * Follows one device question from start to answer. Adding the detector makes it ask the page, the
 * reply comes back as a message addressed by object name, and the answer "Laptop" changes key
 * bindings and is stored in the preferences. A later detector finds the stored answer and does not
 * ask, so the steps build on each other and their order matters.
 */
#include "shell/PlatformDetector.h"

#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "shell/KeyBindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace zarn;
using engine::KeyCode;

namespace {

constexpr float kFrame = 1.0f / 60;

TEST(PlatformDetectorFlags, PhoneBuildAsksThePageOnceAndTakesTheLaptopLayout) {
    engine::World world;
    world.MakeCurrent();
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Of(world).Attach(page);
    // The flags are set before the component is added, because the checks below follow without a
    // frame in between.
    PlatformDetector::flags() = {false, false, false, true};
    auto& detector = world.CreateGameObject("PlatformDetector").AddComponent<PlatformDetector>();
    EXPECT_TRUE(PlatformDetector::isMobile());
    EXPECT_TRUE(PlatformDetector::isPureMobile());
    EXPECT_FALSE(PlatformDetector::isMobileWeb());
    EXPECT_FALSE(PlatformDetector::possiblyLaptop());
    EXPECT_EQ(page->CallsTo("testDevice").size(), 1u);

    page->SendMessage("PlatformDetector", "OnGotDevice", "Laptop");
    world.Step(kFrame);
    EXPECT_TRUE(PlatformDetector::possiblyLaptop());
    EXPECT_EQ(world.prefs().GetString("testedDevice"), "Laptop");
    // A binding lives in two places, the live table and its Keybinding preference, and both must
    // hold the new key.
    EXPECT_EQ(KeyBindings::currentKeys()[8], KeyCode::C);
    EXPECT_EQ(KeyBindings::currentKeys()[1], KeyCode::LeftShift);
    EXPECT_EQ(world.prefs().GetInt("Keybinding8"), static_cast<int>(KeyCode::C));
    EXPECT_EQ(world.prefs().GetInt("Keybinding1"), static_cast<int>(KeyCode::LeftShift));
    const auto& log = world.log().Entries();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& e) { return e.message == "OnGotDevice: Laptop"; }));

    // A later start knows the device: no question, and the flag starts false again.
    world.DestroyImmediate(detector.gameObject());
    world.CreateGameObject("PlatformDetector").AddComponent<PlatformDetector>();
    EXPECT_EQ(page->CallsTo("testDevice").size(), 1u);
    EXPECT_FALSE(PlatformDetector::possiblyLaptop());

    // Another answer is stored but rebinds nothing.
    KeyBindings::currentKeys() = KeyBindings::defaultKeys;
    world.FindObjectOfType<PlatformDetector>()->OnGotDevice("Desktop");
    EXPECT_FALSE(PlatformDetector::possiblyLaptop());
    EXPECT_EQ(world.prefs().GetString("testedDevice"), "Desktop");
    // Slot 8 is LeftShift by default and C after a laptop answer, so this value shows that the
    // table was left as it was reset.
    EXPECT_EQ(KeyBindings::currentKeys()[8], KeyCode::LeftShift);
}

} // namespace
