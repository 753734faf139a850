/*
 * Checks the scripted ad SDK that belongs to a World: calls are made on it at once, and their
 * answers come through callbacks when that world is next stepped. The tests therefore script the
 * outcomes, make the calls, assert that nothing was answered yet, step a frame and compare what
 * the callbacks collected. Scripts are consumed in order and fall back to success when used up.
 * Loaded units, banners and the call log belong to one SDK, so a second world shares none of them.
 */
#include "services/ads/AdsSdk.h"

#include "engine/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services::ads {
namespace {

using zarn::test::Harness;

class AdsTest : public ::testing::Test {
protected:
    // The harness steps the worlds added to it, so without Add a StepFrames call would leave the
    // answers of sdk undelivered.
    AdsTest() {
        world.MakeCurrent();
        harness.Add(world);
    }

    engine::World world;
    Harness harness;
    AdsSdk& sdk = AdsSdk::Of(world);
};

TEST_F(AdsTest, InitialisationAnswersOnTheNextFrameUnlessScriptedToFail) {
    int done = 0;
    sdk.Initialize([&] { ++done; });
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(sdk.IsInitialized());
    harness.StepFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(sdk.IsInitialized());

    // This world is not in the harness and is stepped by hand. It gets two frames where a success
    // needs one, so done staying at 1 means the callback is withheld, not merely late.
    engine::World other;
    auto& failing = AdsSdk::Of(other);
    failing.ScriptInitialize(false);
    failing.Initialize([&] { ++done; });
    other.Step(Harness::kFrame);
    other.Step(Harness::kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(failing.IsInitialized());
}

TEST_F(AdsTest, LoadAndShowFollowTheScriptOnTheNextFrame) {
    std::vector<bool> loads;
    std::vector<AdOutcome> shows;
    auto onLoaded = [&](bool loaded) { loads.push_back(loaded); };
    auto onClosed = [&](AdOutcome outcome) { shows.push_back(outcome); };

    // The first load fails and the second succeeds; the third and fourth run past the script and
    // succeed by default. The shows work the same way, so the third round ends in Completed.
    sdk.ScriptLoads(false, true);
    sdk.ScriptShows(AdOutcome::Skipped, AdOutcome::TooShort);

    sdk.Load(AdKind::Rewarded, "rw-1", onLoaded);
    EXPECT_TRUE(loads.empty()) << "never answered inside the call";
    harness.StepFrames(1);
    EXPECT_EQ(loads, (std::vector<bool>{false}));
    EXPECT_FALSE(sdk.IsLoaded(AdKind::Rewarded, "rw-1"));

    // The script is used up in order, then every load succeeds and every show completes.
    const AdOutcome expected[] = {AdOutcome::Skipped, AdOutcome::TooShort, AdOutcome::Completed};
    for (AdOutcome outcome : expected) {
        sdk.Load(AdKind::Rewarded, "rw-1", onLoaded);
        EXPECT_FALSE(sdk.IsLoaded(AdKind::Rewarded, "rw-1")) << "loaded only once the answer comes";
        harness.StepFrames(1);
        EXPECT_TRUE(loads.back());
        ASSERT_TRUE(sdk.IsLoaded(AdKind::Rewarded, "rw-1"));

        shows.clear();
        sdk.Show(AdKind::Rewarded, "rw-1", onClosed);
        EXPECT_TRUE(shows.empty());
        harness.StepFrames(1);
        EXPECT_EQ(shows, (std::vector<AdOutcome>{outcome}));
    }
}

TEST_F(AdsTest, ShownUnitMustBeLoadedAgain) {
    std::vector<AdOutcome> shows;
    auto onClosed = [&](AdOutcome outcome) { shows.push_back(outcome); };
    sdk.Load(AdKind::Interstitial, "int-1", nullptr);
    harness.StepFrames(1);
    // Units are told apart by kind as well as by id.
    EXPECT_TRUE(sdk.IsLoaded(AdKind::Interstitial, "int-1"));
    EXPECT_FALSE(sdk.IsLoaded(AdKind::Rewarded, "int-1"));
    EXPECT_FALSE(sdk.IsLoaded(AdKind::Interstitial, "int-2"));

    sdk.ScriptShows(AdOutcome::Skipped);
    sdk.Show(AdKind::Interstitial, "int-1", onClosed);
    // The unit is spent at the call to Show, before its answer. The second Show thus finds nothing
    // loaded and answers Failed, on the same frame as the first and after it.
    EXPECT_FALSE(sdk.IsLoaded(AdKind::Interstitial, "int-1"));
    sdk.Show(AdKind::Interstitial, "int-1", onClosed);
    harness.StepFrames(1);
    EXPECT_EQ(shows, (std::vector<AdOutcome>{AdOutcome::Skipped, AdOutcome::Failed}));

    sdk.Load(AdKind::Interstitial, "int-1", nullptr);
    harness.StepFrames(1);
    sdk.Show(AdKind::Interstitial, "int-1", onClosed);
    harness.StepFrames(1);
    EXPECT_EQ(shows.back(), AdOutcome::Completed);
}

TEST_F(AdsTest, AnswerToACallMadeInAnAnswerWaitsAFrame) {
    // The game reloads a unit from inside the show's answer, as it does after every ad.
    std::optional<bool> reloaded;
    sdk.Load(AdKind::Rewarded, "rw", nullptr);
    harness.StepFrames(1);
    // The inner Load is made while the frame is handing out answers. Its own answer must wait for
    // the next one, so reloaded is still empty after one step and true after two.
    sdk.Show(AdKind::Rewarded, "rw", [&](AdOutcome) {
        sdk.Load(AdKind::Rewarded, "rw", [&](bool loaded) { reloaded = loaded; });
    });
    harness.StepFrames(1);
    EXPECT_FALSE(reloaded.has_value());
    harness.StepFrames(1);
    EXPECT_EQ(reloaded, true);
    EXPECT_TRUE(sdk.IsLoaded(AdKind::Rewarded, "rw"));
}

TEST_F(AdsTest, BannersAreKeptPerSlot) {
    sdk.ShowBanner(BannerSlot::Top, "menu");
    sdk.ShowBanner(BannerSlot::Right, "menu-side");
    // A second banner in the same slot replaces the first, so Top ends up with shop and Right is
    // untouched.
    sdk.ShowBanner(BannerSlot::Top, "shop");
    EXPECT_TRUE(sdk.BannerVisible(BannerSlot::Top));
    EXPECT_EQ(sdk.BannerPlacement(BannerSlot::Top), "shop");
    EXPECT_FALSE(sdk.BannerVisible(BannerSlot::Bottom));
    EXPECT_TRUE(sdk.BannerVisible(BannerSlot::Right));

    sdk.HideBanner(BannerSlot::Top);
    sdk.HideBanner(BannerSlot::Bottom);
    EXPECT_FALSE(sdk.BannerVisible(BannerSlot::Top));
    EXPECT_EQ(sdk.BannerPlacement(BannerSlot::Top), "");
    EXPECT_TRUE(sdk.BannerVisible(BannerSlot::Right));
    EXPECT_EQ(sdk.BannerPlacement(BannerSlot::Right), "menu-side");
}

TEST_F(AdsTest, PortalBreaksAnswerLaterAndEveryCallIsLogged) {
    std::vector<AdOutcome> midrolls;
    std::vector<bool> rewards;
    // Midroll and RewardedBreak draw from the same script as Show. Midroll takes the first
    // Skipped, the first RewardedBreak takes the second and reports false, and the next one finds
    // the script empty, completes and reports true.
    sdk.ScriptShows(AdOutcome::Skipped, AdOutcome::Skipped);

    sdk.GameplayStart();
    sdk.Midroll([&](AdOutcome o) { midrolls.push_back(o); });
    sdk.RewardedBreak([&](bool r) { rewards.push_back(r); });
    sdk.RewardedBreak([&](bool r) { rewards.push_back(r); });
    sdk.GameplayStop();
    sdk.ShowBanner(BannerSlot::Bottom, "results");
    sdk.Load(AdKind::Rewarded, "rw", nullptr);
    // No int unit was loaded and there is no callback, yet the call still gets its line in the
    // log.
    sdk.Show(AdKind::Interstitial, "int", nullptr);
    sdk.HideBanner(BannerSlot::Bottom);
    EXPECT_TRUE(midrolls.empty());
    EXPECT_TRUE(rewards.empty());

    harness.StepFrames(1);
    EXPECT_EQ(midrolls, (std::vector<AdOutcome>{AdOutcome::Skipped}));
    EXPECT_EQ(rewards, (std::vector<bool>{false, true}));
    const std::vector<std::string> log = {
        "GameplayStart", "Midroll", "RewardedBreak", "RewardedBreak", "GameplayStop",
        "ShowBanner Bottom results", "Load Rewarded rw", "Show Interstitial int", "HideBanner Bottom",
    };
    EXPECT_EQ(sdk.CallLog(), log);
}

TEST_F(AdsTest, TwoWorldsKeepSeparateSdks) {
    auto other = std::make_unique<engine::World>();
    AdsSdk& otherSdk = AdsSdk::Of(*other);
    ASSERT_NE(&otherSdk, &sdk);
    // The fixture's harness steps only world, so a second one is needed to step both worlds
    // together.
    Harness both;
    both.Add(world);
    both.Add(*other);

    otherSdk.ScriptLoads(false);
    std::vector<bool> here;
    std::vector<bool> there;
    sdk.Load(AdKind::Rewarded, "rw", [&](bool loaded) { here.push_back(loaded); });
    otherSdk.Load(AdKind::Rewarded, "rw", [&](bool loaded) { there.push_back(loaded); });
    otherSdk.ShowBanner(BannerSlot::Top, "menu");
    both.StepFrames(1);
    EXPECT_EQ(here, (std::vector<bool>{true}));
    EXPECT_EQ(there, (std::vector<bool>{false}));
    EXPECT_TRUE(sdk.IsLoaded(AdKind::Rewarded, "rw"));
    EXPECT_FALSE(otherSdk.IsLoaded(AdKind::Rewarded, "rw"));
    EXPECT_FALSE(sdk.BannerVisible(BannerSlot::Top));
    EXPECT_EQ(sdk.CallLog(), (std::vector<std::string>{"Load Rewarded rw"}));

    // The other client goes before its answer comes: the answer goes with it.
    otherSdk.Load(AdKind::Rewarded, "rw", [&](bool loaded) { there.push_back(loaded); });
    other.reset();
    // Stepping goes through the fixture's harness because both was also given the world that has
    // just been destroyed. The count stays at 1, the answer from the earlier frame.
    harness.StepFrames(2);
    EXPECT_EQ(there.size(), 1u);
}

} // namespace
} // namespace services::ads
