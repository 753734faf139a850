/*
 * Drives SdkManager and MobileAds in a world stepped frame by frame, and checks the channel
 * choice, banner calls, gameplay marks and ad answers. SdkFixture makes a debug-build world
 * current and attaches a ScriptedPage, which records calls such as SetAds and can send messages
 * back. Ad tests start the components, step two frames so that both units load, show an ad, then
 * step again so that its answer reaches an Answers recorder. MobileAdsFixture keeps that setup but
 * calls MobileAds directly and scripts the service's outcomes through AdsSdk.
 */
#include "shell/SdkManager.h"

#include "data/AnalyticsManager.h"
#include "data/PlayerDataStore.h"
#include "engine/AudioListener.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "services/ads/AdsSdk.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "shell/InboxMessages.h"
#include "shell/MobileAds.h"
#include "shell/PointerLock.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace zarn;
using services::ads::AdOutcome;
using services::ads::AdsSdk;

namespace {

engine::WorldOptions DebugBuild() {
    engine::WorldOptions options;
    options.isDebugBuild = true; // so the developer log writes
    return options;
}

// A phone client with a scripted page attached. The page is hooked into the
// frame before the ads service, so in one frame its message comes first.
struct SdkFixture : ::testing::Test {
    // Declared before the harness, so it is destroyed after the harness it is added to.
    engine::World world{DebugBuild()};
    zarn::test::Harness harness;
    std::shared_ptr<services::host::ScriptedPage> page = std::make_shared<services::host::ScriptedPage>();

    SdkFixture() {
        // Many tests call static SdkManager functions that take no world argument, so this world
        // has to be the current one before a test body runs.
        world.MakeCurrent();
        harness.Add(world);
        services::host::HostPage::Of(world).Attach(page);
    }

    SdkManager& AddSdk() { return world.CreateGameObject("SdkManager").AddComponent<SdkManager>(); }
    MobileAds& AddAds() { return world.CreateGameObject("MobileAds").AddComponent<MobileAds>(); }

    // Both components started, the ads service up and both units loaded.
    SdkManager& AddSdkWithAds() {
        // Two frames cover Initialize and both Load calls; StartAds below counts on the same
        // number.
        SdkManager& sdk = AddSdk();
        AddAds();
        harness.StepFrames(2);
        return sdk;
    }

    std::vector<std::string> LastSetAds() const {
        auto calls = page->CallsTo("SetAds");
        // Without a SetAds call the result is an empty list, which fails a comparison cleanly,
        // whereas back() on an empty vector would be undefined.
        if (calls.empty()) return {};
        std::vector<std::string> texts;
        // std::get throws if the page was sent anything but a string, so a wrongly typed argument
        // fails the test too.
        for (const auto& arg : calls.back().args) texts.push_back(std::get<std::string>(arg));
        return texts;
    }

    // Counts entries containing the text anywhere, each entry once. A short text also counts
    // longer ones: "OnDaReveresedFinishedJS:Failed" would match an entry ending in
    // "FailedTooSoonIntervals".
    int LogCount(const std::string& part) {
        const auto& entries = world.log().Entries();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
            return e.message.find(part) != std::string::npos;
        }));
    }

    // Walks the log from its newest entry backwards and returns the whole message, or an empty
    // string when nothing matches.
    std::string LastLogWith(const std::string& part) {
        const auto& entries = world.log().Entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->message.find(part) != std::string::npos) return it->message;
        return {};
    }
};

// Every answer an ad callback got, in order.
struct Answers {
    // A list rather than one flag, so that a missing answer and a doubled answer both show up in a
    // comparison.
    std::vector<bool> got;
    auto Callback() {
        // The callback holds a pointer to this object, so the Answers must outlive the ad it was
        // passed to.
        return [this](bool watched) { got.push_back(watched); };
    }
};

} // namespace

TEST(SdkChannel, DecidedByTheHostNameOnly) {
    struct Case {
        const char* address;
        SdkType channel;
    };
    // Case, port and a missing scheme make no difference to the host, while the path, query,
    // fragment and the user part before "@" do not count. When two known names share a host, as in
    // poki.zarnzone.io, Poki wins over the sister site.
    const Case cases[] = {
        {"", SdkType::Vanilla},
        {"https://zarn.io/", SdkType::Vanilla},
        {"https://games.poki.com/458768/zarn", SdkType::Poki},
        {"HTTPS://Zarn.Poki.COM/", SdkType::Poki},
        {"poki.com/zarn", SdkType::Poki},
        {"https://zarnzone.io/play", SdkType::SisterSite},
        {"https://www.crazygames.com/game/zarn", SdkType::CrazyGames},
        {"https://crazy games.com:443", SdkType::CrazyGames},
        {"https://poki.zarnzone.io/", SdkType::Poki},
        {"https://example.com/?ref=poki", SdkType::Vanilla},
        {"https://example.com/crazygames/zarn", SdkType::Vanilla},
        {"https://example.com/#zarnzone.io", SdkType::Vanilla},
        {"https://poki@example.com/", SdkType::Vanilla},
        {"https://zarn.io:8080/poki?crazygames", SdkType::Vanilla},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SdkManager::DecideChannelFromAddress(c.address), c.channel) << c.address;

    // The editor is recognised by the same rule: "editor" in the query or in the path is not
    // enough.
    EXPECT_TRUE(SdkManager::OpensEditorFromAddress("https://Editor.zarn.io/"));
    EXPECT_FALSE(SdkManager::OpensEditorFromAddress("https://zarn.io/?next=editor.zarn.io"));
    EXPECT_FALSE(SdkManager::OpensEditorFromAddress("https://zarn.io/editor.html"));
}

TEST_F(SdkFixture, PhoneEndsOnAndroidWhateverThePageAddress) {
    // Each round adds another manager, so three exist after the loop, and the count of 3 for
    // "Zarn_Android" means one report per manager.
    for (const char* address : {"https://games.poki.com/zarn", "https://zarnzone.io/", ""}) {
        world.application().absoluteURL = address;
        AddSdk();
        EXPECT_EQ(SdkManager::CurrentSdkType(), SdkType::Android) << address;
        EXPECT_TRUE(SdkManager::AccountsEnabled()) << address;
        EXPECT_TRUE(SdkManager::WatchAdForDailyReward());
        EXPECT_EQ(SdkManager::MaxEmailFillMessages(), 2);
    }
    SdkManager* first = SdkManager::Instance();
    ASSERT_NE(first, nullptr);
    harness.StepFrames(1);
    EXPECT_EQ(SdkManager::Instance(), first) << "the first manager stays the instance";
    EXPECT_EQ(std::count(AnalyticsManager::reported().begin(), AnalyticsManager::reported().end(), "Zarn_Android"), 3);
}

TEST_F(SdkFixture, FirstRunGiftComesOnceAndOnlyWhileSignedOut) {
    // A non-empty id counts as signed in. Clearing it further down is what lets the next start
    // qualify for the gift.
    PlayerDataStore::MYUID() = "uid-1";
    AddSdk();
    EXPECT_TRUE(InboxMessages::added().empty());
    EXPECT_FALSE(world.prefs().HasKey("didSDKFirstTime")) << "kept for a later signed-out start";

    PlayerDataStore::MYUID().clear();
    // The gift is added while the component is being added, so no frame is stepped before the
    // inbox is read.
    AddSdk();
    ASSERT_EQ(InboxMessages::added().size(), 1u);
    const auto& gift = InboxMessages::added()[0];
    EXPECT_EQ(gift.body,
              "<color=#e6b029>System:</color> Welcome to Zarn.io! Here are some coins to help you get started!");
    EXPECT_EQ(gift.rewardType, InboxMessages::RewardType::ZP);
    EXPECT_EQ(gift.rewardAmount, 20);
    EXPECT_EQ(gift.daysAlive, 10);
    EXPECT_EQ(world.prefs().GetInt("didSDKFirstTime"), 1);

    // The player is still signed out here, so the stored didSDKFirstTime value has to hold the
    // gift back.
    AddSdk();
    EXPECT_EQ(InboxMessages::added().size(), 1u) << "a second start gives nothing";
}

TEST_F(SdkFixture, SetAdsSendsThe728Then300x600Then300x250) {
    services::console::Console console;
    SdkManager::RegisterConsoleCommands(console);
    // Read before any SetBanners call, so this is the starting state. The text lists 300x250
    // before 300x600, unlike the call to the page.
    EXPECT_EQ(console.Execute("getbannerstate").output, "728x90: Bottom, 300x250: Right, 300x600: Hidden");

    // The arguments go 728x90, 300x250, 300x600, but the page gets the last two swapped: Bottom,
    // Right, Hidden arrives as bottom, hidden, right.
    SdkManager::SetBanners(BannerState::Bottom, BannerState::Right, BannerState::Hidden);
    EXPECT_EQ(LastSetAds(), (std::vector<std::string>{"bottom", "hidden", "right"}));

    SdkManager::SetBanners(BannerState::Left, BannerState::TopLeft, BannerState::Right);
    EXPECT_EQ(LastSetAds(), (std::vector<std::string>{"left", "right", "topleft"}));
    EXPECT_EQ(console.Execute("getbannerstate").output, "728x90: Left, 300x250: TopLeft, 300x600: Right");

    // Going back restores all three banners together and tells the page again, which makes this
    // the third SetAds call.
    SdkManager::SetBannersToPreviousState();
    EXPECT_EQ(LastSetAds(), (std::vector<std::string>{"bottom", "hidden", "right"}));
    EXPECT_EQ(page->CallsTo("SetAds").size(), 3u);
}

TEST_F(SdkFixture, VerifiedAccountHidesBannersForTheRestOfTheRun) {
    const std::vector<std::string> hidden{"hidden", "hidden", "hidden"};
    SdkManager::SetBanners(BannerState::Left, BannerState::Right, BannerState::Bottom);
    // Hides the banners at once, without waiting for the next SetBanners call.
    SdkManager::VerifiedDetected();
    EXPECT_EQ(LastSetAds(), hidden);

    SdkManager::SetBanners(BannerState::Left, BannerState::Left, BannerState::Left);
    EXPECT_EQ(LastSetAds(), hidden);
    EXPECT_EQ(SdkManager::currentBannerState1(), BannerState::Hidden);
    EXPECT_EQ(SdkManager::currentBannerState2(), BannerState::Hidden);
    EXPECT_EQ(SdkManager::currentBannerState3(), BannerState::Hidden);

    // Two steps back try to reach the Left, Right, Bottom set from before the verification;
    // neither may bring it back.
    SdkManager::SetBannersToPreviousState();
    SdkManager::SetBannersToPreviousState();
    EXPECT_EQ(LastSetAds(), hidden);
    EXPECT_EQ(SdkManager::GetAllAdsStateString(), "728x90: Hidden, 300x250: Hidden, 300x600: Hidden");
}

TEST_F(SdkFixture, GameplayMarksHideBannersAndWarnOnRepeats) {
    SdkManager& sdk = AddSdk();
    sdk.GameplayStart();
    EXPECT_TRUE(SdkManager::inGameplay());
    EXPECT_TRUE(SdkManager::gotGameplayStartThisSession());
    EXPECT_EQ(LastSetAds(), (std::vector<std::string>{"hidden", "hidden", "hidden"}));

    // Starts are not counted up: after this repeat, a single GameplayEnd is enough to clear
    // inGameplay.
    sdk.GameplayStart(true);
    EXPECT_EQ(LogCount("called GameplayStart, but already inGameplay! you must call GameplayStop before"), 1);
    sdk.GameplayEnd();
    EXPECT_FALSE(SdkManager::inGameplay());
    sdk.GameplayEnd();
    EXPECT_EQ(LogCount("called GameplayEnd, but already inGameplay=false! you must call GameplayStart before"), 1);
    // Unlike inGameplay, this mark stays set once gameplay has ended.
    EXPECT_TRUE(SdkManager::gotGameplayStartThisSession());
}

TEST_F(SdkFixture, PrerollRequestsAreAcceptedTwoMinutesApart) {
    const std::string tooSoon = "[INFO]: Requested a midroll too soon! will be available only in: ";
    // Cuts the prefix off the newest matching message and parses the number behind it. This needs
    // the message to begin with the prefix, and substr throws if no such message was logged.
    auto secondsLeft = [&] { return std::stof(LastLogWith(tooSoon).substr(tooSoon.size())); };

    harness.RunFor(10);
    // The result is 0 for refused and accepted requests alike, so the test tells them apart by the
    // log and by lastMidroll.
    EXPECT_EQ(SdkManager::PrerollShowChance(), 0);
    // At 10 s, 10 - (-80) = 90 s have passed since the assumed last one, which leaves 120 - 90 =
    // 30 s.
    EXPECT_NEAR(secondsLeft(), 30, 0.1) << "the run starts as if one was shown 80 s before";
    EXPECT_FLOAT_EQ(SdkManager::lastMidroll(), -80);

    // At 40 s the full 120 s since -80 have passed, so this request is accepted and lastMidroll
    // moves to the current time.
    harness.RunFor(30);
    float accepted = world.time().time;
    EXPECT_EQ(SdkManager::PrerollShowChance(), 0);
    EXPECT_FLOAT_EQ(SdkManager::lastMidroll(), accepted);
    EXPECT_EQ(LogCount(tooSoon), 1);

    // 30 s after the accepted request 90 s remain. The refusal leaves lastMidroll alone, so asking
    // too early does not extend the wait.
    harness.RunFor(30);
    EXPECT_EQ(SdkManager::PrerollShowChance(), 0);
    EXPECT_NEAR(secondsLeft(), 90, 0.1);
    EXPECT_FLOAT_EQ(SdkManager::lastMidroll(), accepted);
}

TEST_F(SdkFixture, RewardedAdEndingWithinFiveSecondsIsNotWatched) {
    // Differs from the phone default of 1, so the checks below show that the saved volume comes
    // back after an ad and not the default.
    world.prefs().SetFloat("volume", 0.7f);
    SdkManager& sdk = AddSdkWithAds();
    Answers answers;
    int pauses = 0;
    PointerLock::OnLostLock().Add([&] { ++pauses; });

    // Muting and releasing the pointer happen inside ShowAd, which is why they are checked before
    // any frame is stepped.
    sdk.ShowAd("DailyRewardClaim", AdType::Rewarded, answers.Callback());
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
    EXPECT_FALSE(PointerLock::state().locked);
    EXPECT_EQ(pauses, 1);
    // One single long frame: 3 s is under the five-second limit, so the ad counts as not watched
    // even though it ended normally.
    harness.StepFrames(1, 3.0f); // the service answers 3 s later
    EXPECT_EQ(answers.got, (std::vector<bool>{false}));
    EXPECT_EQ(LogCount("OnDaReveresedFinishedJS:FailedTooSoonIntervals"), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);

    harness.StepFrames(1); // the unit loads again
    sdk.ShowAd("DailyRewardClaim", AdType::Rewarded, answers.Callback());
    // 6 s is past the limit, so the same kind of ending now counts.
    harness.StepFrames(1, 6.0f);
    EXPECT_EQ(answers.got, (std::vector<bool>{false, true}));
    EXPECT_EQ(LogCount("OnDaReveresedFinishedJS:Success"), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.7f);
    // Both shows are reported, the unwatched one included.
    EXPECT_EQ(std::count(AnalyticsManager::reported().begin(), AnalyticsManager::reported().end(),
                         "reward_DailyRewardClaim"),
              2);
}

TEST_F(SdkFixture, PageResultTextsCountAsWatchedOnlyWithoutFailOrError) {
    struct Case {
        const char* result;
        bool watched;
    };
    // Case is ignored, and "error" or "fail" outweighs a good word in the same text, as in
    // "SuccessButFailed". "skipped" counts as watched, while "closed" does not although it holds
    // neither bad word.
    const Case cases[] = {
        {"Success", true},           {"skipped", true},          {"Completed", true},
        {"complete error", false},   {"COMPLETE_ERROR", false},  {"SuccessButFailed", false},
        {"Failed", false},           {"closed", false},
    };
    SdkManager& sdk = AddSdkWithAds();
    for (const auto& c : cases) {
        Answers answers;
        // A midroll may end within a frame and still count as watched. A rewarded ad this short
        // would be turned down by the five-second rule, whatever the text.
        sdk.ShowAd("PlayPressedPreroll", AdType::Midroll, answers.Callback());
        // The message names its target by game object, so the first argument has to equal the name
        // AddSdk gives the object.
        page->SendMessage("SdkManager", "OnDaReveresedFinishedJS", c.result);
        // The page's answer comes first; the ads service's own answer then finds no ad showing.
        harness.StepFrames(2);
        EXPECT_EQ(answers.got, (std::vector<bool>{c.watched})) << c.result;
    }
}

TEST_F(SdkFixture, AnAnswerWithNoAdShowingIsIgnored) {
    SdkManager& sdk = AddSdkWithAds();
    Answers answers;
    sdk.ShowAd("FreeZPButtonPressed", AdType::Midroll, answers.Callback());
    harness.StepFrames(1);
    ASSERT_EQ(answers.got, (std::vector<bool>{true}));

    // A marker value: if the stray answer ran the end-of-ad steps, the volume would be restored
    // and 0.25 would be lost.
    engine::AudioListener::SetVolume(0.25f);
    page->SendMessage("SdkManager", "OnDaReveresedFinishedJS", "Success");
    harness.StepFrames(1);
    EXPECT_EQ(answers.got, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    EXPECT_EQ(LogCount("OnDaReveresedFinishedJS:"), 1);
}

TEST_F(SdkFixture, WithoutAnAdsComponentTheAdIsNotWatched) {
    SdkManager& sdk = AddSdk();
    Answers answers;
    // No frame is stepped after this, so the refusal has to arrive before ShowAd returns.
    sdk.ShowAd("ClaimDailyCase", AdType::Rewarded, answers.Callback());
    EXPECT_EQ(answers.got, (std::vector<bool>{false}));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1) << "phones default to full volume";
    EXPECT_EQ(LogCount("OnDaReveresedFinishedJS:Failed"), 1);
}

// The ads component on its own: its callbacks and the service's calls.
struct MobileAdsFixture : SdkFixture {
    // Null until StartAds has run; a test has to call that before using it.
    MobileAds* ads = nullptr;
    // The base part, and with it the world, is built first. Having the service here before
    // StartAds lets a test script how it starts.
    AdsSdk& sdk = AdsSdk::Of(world);

    void StartAds() {
        ads = &AddAds();
        harness.StepFrames(2);
    }
    int Calls(const std::string& call) const {
        // Compares whole entries, unlike LogCount, so the text has to match the logged call
        // exactly.
        return static_cast<int>(std::count(sdk.CallLog().begin(), sdk.CallLog().end(), call));
    }
};

TEST_F(MobileAdsFixture, LoadsBothAndroidUnitsOnceTheServiceIsUp) {
    StartAds();
    EXPECT_EQ(MobileAds::_instance(), ads);
    EXPECT_EQ(ads->gameId, ads->androidGameId);
    // The whole log is compared, so an extra load or a different order fails as well.
    EXPECT_EQ(sdk.CallLog(), (std::vector<std::string>{"Initialize", "Load Interstitial Interstitial_Android",
                                                       "Load Rewarded Rewarded_Android"}));
    EXPECT_EQ(LogCount("Loading Ad: Interstitial_Android"), 1);
    EXPECT_EQ(LogCount("Ad Loaded: Rewarded_Android"), 1);
}

TEST_F(MobileAdsFixture, EveryShowReloadsItsUnitSoTheNextShowHasAnAd) {
    StartAds();
    Answers rewarded, midroll;
    // Two frames per round leave time for the answers and the reloads. The rewarded unit is loaded
    // once at the start and once after each round, 1 + 2 = 3.
    for (int round = 0; round < 2; ++round) {
        ads->ShowRewarded(rewarded.Callback());
        ads->ShowMidroll(midroll.Callback());
        harness.StepFrames(2);
    }
    EXPECT_EQ(rewarded.got, (std::vector<bool>{true, true}));
    EXPECT_EQ(midroll.got, (std::vector<bool>{true, true}));
    EXPECT_EQ(Calls("Load Rewarded Rewarded_Android"), 3);
    EXPECT_EQ(LogCount("Showing Ad: Interstitial_Android"), 2);

    sdk.ScriptShows(AdOutcome::Failed); // a failed show still uses the ad up
    ads->ShowRewarded(rewarded.Callback());
    harness.StepFrames(2);
    // The scripted failure applied to one show only, and the unit was reloaded after it, so this
    // show succeeds.
    ads->ShowRewarded(rewarded.Callback());
    harness.StepFrames(2);
    EXPECT_EQ(rewarded.got, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(LogCount("Error showing Ad Unit Rewarded_Android: "), 1);
}

TEST_F(MobileAdsFixture, AServiceThatFailedToStartKeepsFailingEveryShow) {
    // Has to come before StartAds, because the service is initialised in the frames stepped there.
    sdk.ScriptInitialize(false);
    StartAds();
    Answers rewarded;
    for (int i = 0; i < 2; ++i) {
        ads->ShowRewarded(rewarded.Callback());
        harness.StepFrames(2);
    }
    // Each caller still gets its false; a failed start must not leave a callback waiting.
    EXPECT_EQ(rewarded.got, (std::vector<bool>{false, false}));
    EXPECT_EQ(Calls("Load Rewarded Rewarded_Android"), 0);
}

TEST_F(MobileAdsFixture, EachShowIsAnsweredOnceToItsOwnCaller) {
    StartAds();
    Answers rewarded, midroll;
    ads->ShowRewarded(rewarded.Callback());
    harness.StepFrames(2);
    ASSERT_EQ(rewarded.got, (std::vector<bool>{true}));

    // A failed interstitial is no answer for the rewarded ad that already ended.
    sdk.ScriptShows(AdOutcome::Failed);
    ads->ShowMidroll(midroll.Callback());
    harness.StepFrames(2);
    EXPECT_EQ(midroll.got, (std::vector<bool>{false}));
    EXPECT_EQ(rewarded.got, (std::vector<bool>{true}));

    // A second show replaces the first caller: the first show's answer goes to nobody,
    // and the second, with no ad loaded any more, fails to its own caller.
    Answers first, second;
    ads->ShowRewarded(first.Callback());
    ads->ShowRewarded(second.Callback());
    harness.StepFrames(2);
    EXPECT_TRUE(first.got.empty());
    EXPECT_EQ(second.got, (std::vector<bool>{false}));
}

TEST_F(MobileAdsFixture, SkippedAndTooShortAdsAreNotCompleted) {
    StartAds();
    // The outcomes are used up in order, one per show: the first round is skipped and the second
    // is too short.
    sdk.ScriptShows(AdOutcome::Skipped, AdOutcome::TooShort);
    Answers rewarded;
    for (int i = 0; i < 2; ++i) {
        ads->ShowRewarded(rewarded.Callback());
        harness.StepFrames(2);
    }
    EXPECT_EQ(rewarded.got, (std::vector<bool>{false, false}));
}
