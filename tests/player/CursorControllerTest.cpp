/*
 * Tests the static cursor API together with the events that pause and resume play. The fixture
 * attaches a scripted page that records the calls made to it and can send messages back, and it
 * counts the lock and lost-lock events. Tests lock or show the pointer, step the world so that
 * input and messages are handled, then compare the cursor state, the page calls and the two
 * counters. A soft show arms a flag that swallows one pause report, so several tests check when
 * that flag is set and when it is cleared. The last test covers touch, where the events run but no
 * pointer is locked.
 */
#include "player/CursorController.h"

#include "engine/Cursor.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zarn;
using engine::Cursor;
using engine::CursorLockMode;
using services::host::HostArg;

namespace {

constexpr float kFrame = 1.0f / 60;
// These texts must match the logged messages letter for letter, spelling included, because
// CountLog compares whole strings.
constexpr const char* kEarlyLock = "Warning: Requested pointer lock without lock timer allowence";
constexpr const char* kSuppressed = "StaticOnEscape is aborted: surpressNextEvent=true;Reset to false";

// A free function because the touch test does not use the fixture. It returns 0 when the message
// was never logged.
int CountLog(engine::World& world, const std::string& message) {
    const auto& entries = world.log().Entries();
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) { return e.message == message; }));
}

// A computer in a browser page, with the controller started and the events counted.
struct CursorFixture : ::testing::Test {
    engine::World world;
    std::shared_ptr<services::host::ScriptedPage> page = std::make_shared<services::host::ScriptedPage>();
    int locks = 0;
    int pauses = 0;

    // isMobile is switched off so that locking acts on a real pointer. The page is attached before
    // the controller is created, and one frame then runs with the counters connected.
    void SetUp() override {
        world.MakeCurrent();
        PlatformDetector::flags().isMobile = false;
        services::host::HostPage::Of(world).Attach(page);
        world.CreateGameObject("CursorController").AddComponent<CursorController>();
        CursorController::OnLock().Add([this] { ++locks; });
        CursorController::OnLostLock().Add([this] { ++pauses; });
        world.Step(kFrame);
    }
    // Runs whole frames until their sum reaches the given time, so it can overshoot by up to about
    // one frame. The waits in the tests keep clear of the 1.5 second limit for that reason.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.Step(kFrame);
    }
    int LogCount(const std::string& message) { return CountLog(world, message); }
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : page->Calls()) names.push_back(call.function);
        return names;
    }
    // Both parts must hold. A locked pointer that is still visible does not count.
    bool Locked() const { return Cursor::lockState() == CursorLockMode::Locked && !Cursor::visible(); }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(CursorFixture, LockingTooEarlyWarnsButLocksAndEachLockRestartsTheAllowance) {
    // The controller has been running for one frame, so the 1.5 seconds have not passed.
    EXPECT_FALSE(CursorController::canLock());
    CursorController::LockCursor(true);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(CursorController::isCursorLocked());
    EXPECT_EQ(LogCount(kEarlyLock), 1);
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(pauses, 0);
    // Kept in a variable because the two iterators below must come from the same vector, and
    // CallNames() returns a new one per call.
    Names names = CallNames();
    ASSERT_GE(names.size(), 2u);
    // Compares the first two calls and their order, and leaves room for others after them.
    EXPECT_EQ(Names(names.begin(), names.begin() + 2), (Names{"LockCursor", "PreventCtrlW"}));
    // The argument follows the mouseAcceleration preference. It is "0" while the preference is
    // unset and "1" after it is set further down.
    EXPECT_EQ(page->CallsTo("LockCursor")[0].args, (std::vector<HostArg>{std::string("0")}));
    EXPECT_EQ(SdkManager::currentBannerState1(), BannerState::Hidden);
    EXPECT_EQ(SdkManager::currentBannerState2(), BannerState::Hidden);

    Run(1.0f);
    CursorController::LockCursor(true); // within 1.5 s of the last lock
    EXPECT_EQ(LogCount(kEarlyLock), 2);
    // 2.2 seconds after the first lock but 1.2 after the second, so the allowance is still
    // missing. The next 0.4 make it 1.6, past the limit of 1.5.
    Run(1.2f);
    EXPECT_FALSE(CursorController::canLock()) << "the second lock restarted the timer";
    Run(0.4f);
    EXPECT_TRUE(CursorController::canLock());

    world.prefs().SetInt("mouseAcceleration", 1);
    CursorController::LockCursor(true);
    EXPECT_EQ(LogCount(kEarlyLock), 2);
    EXPECT_EQ(page->CallsTo("LockCursor").back().args, (std::vector<HostArg>{std::string("1")}));

    CursorController::LockCursor(false);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_FALSE(CursorController::isCursorLocked());
    EXPECT_EQ(CallNames().back(), "AllowCtrlW");
    // Three calls with true were made, two of them too early, and an early lock raises the event
    // as well.
    EXPECT_EQ(locks, 3);
    EXPECT_EQ(pauses, 0) << "unlocking raises nothing";
}

// The static API has to work with no instance. With a live controller canLock would turn false for
// 1.5 seconds after the lock, so its staying true shows that no timer was started.
TEST_F(CursorFixture, ALockAfterTheControllerIsGoneStillLocksAndRestartsNoTimer) {
    Run(1.6f);
    ASSERT_TRUE(CursorController::canLock());
    world.DestroyImmediate(*world.Find("CursorController"));
    ASSERT_EQ(CursorController::instance(), nullptr);

    CursorController::LockCursor(true);
    EXPECT_TRUE(Locked());
    EXPECT_EQ(locks, 1);
    Run(0.1f);
    EXPECT_TRUE(CursorController::canLock()) << "no allowance timer outlives its controller";
}

TEST_F(CursorFixture, EveryPauseRequestRaisesLostLockAndFreesThePointer) {
    struct Case {
        const char* name;
        std::function<void(CursorFixture&)> request;
    };
    const Case cases[] = {
        {"the Pause button", [](CursorFixture& f) { f.world.input().PressButton("Pause"); }},
        {"the page lost the lock", [](CursorFixture& f) { f.page->SendMessage("CursorController", "OnEscapeJS"); }},
        {"the engine lost the lock", [](CursorFixture&) { Cursor::SimulateLockLost(); }},
        {"a direct call", [](CursorFixture&) { CursorController::StaticOnEscape(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a held lock to lose, because the case before it freed the pointer. The
        // pause count is reset so that it covers this case alone.
        CursorController::LockCursor(true);
        pauses = 0;
        c.request(*this);
        world.Step(kFrame);
        // Released for every case, which keeps a pressed button from leaking into the next one.
        // The extra frame would also reveal a second pause raised by the same request.
        world.input().ReleaseButton("Pause");
        world.Step(kFrame);
        EXPECT_EQ(pauses, 1);
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
        EXPECT_TRUE(Cursor::visible());
    }

    pauses = 0;
    world.input().TapKey(engine::KeyCode::P);
    world.Step(kFrame);
    EXPECT_EQ(pauses, 0) << "P pauses only on the CrazyGames channel";
}

TEST_F(CursorFixture, SoftShowSwallowsOnlyTheNextPauseRequest) {
    CursorController::LockCursor(true);
    // Taken after the lock, so the calls that locking makes are not counted against the soft show.
    // The lock counter is reset for the same reason.
    size_t callsBefore = page->Calls().size();
    locks = 0;

    EXPECT_TRUE(CursorController::SoftShowCurosr(true));
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(page->Calls().size(), callsBefore) << "showing asks the page for nothing";

    // The report of the lock lost by showing the pointer. It uses up the flag, is logged and
    // raises no pause.
    page->SendMessage("CursorController", "OnEscapeJS");
    world.Step(kFrame);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(LogCount(kSuppressed), 1);
    EXPECT_FALSE(CursorController::surpressNextEvent());

    page->SendMessage("CursorController", "OnEscapeJS");
    world.Step(kFrame);
    EXPECT_EQ(pauses, 1) << "the next real request pauses again";

    EXPECT_TRUE(CursorController::SoftShowCurosr(false));
    EXPECT_TRUE(Locked());
    // The last two calls show that a soft hide goes through the page like a full lock, while the
    // lock counter stays at 0.
    Names names = CallNames();
    EXPECT_EQ(Names(names.end() - 2, names.end()), (Names{"LockCursor", "PreventCtrlW"}));
    EXPECT_EQ(locks, 0) << "a soft hide resumes nothing";
    EXPECT_FALSE(CursorController::surpressNextEvent()) << "locking again loses no lock to report";
}

// The flag must not swallow a pause the player asked for. Either the page's own report uses it up,
// or a Pause press gets through although no report came.
TEST_F(CursorFixture, AfterASoftCursorTheNextRealPausePauses) {
    struct Case {
        const char* name;
        std::function<void(CursorFixture&)> softCursor;
        std::function<void(CursorFixture&)> press;
    };
    // The page reports the lock it loses when the pointer is shown; that report is swallowed.
    auto showAndHide = [](CursorFixture& f) {
        CursorController::SoftShowCurosr(true);
        f.page->SendMessage("CursorController", "OnEscapeJS");
        f.world.Step(kFrame);
        EXPECT_EQ(f.pauses, 0);
        CursorController::SoftShowCurosr(false);
    };
    // Leaves the flag armed, since no report follows. The Pause button must still pause on the
    // first press and clear it.
    auto showUnreported = [](CursorFixture&) { CursorController::SoftShowCurosr(true); };
    auto pauseButton = [](CursorFixture& f) { f.world.input().PressButton("Pause"); };
    auto pageEscape = [](CursorFixture& f) { f.page->SendMessage("CursorController", "OnEscapeJS"); };
    const Case cases[] = {
        {"inventory shown and hidden, then the Pause button", showAndHide, pauseButton},
        {"inventory shown and hidden, then Escape in the page", showAndHide, pageEscape},
        {"shown with no report of the lost lock, then the Pause button", showUnreported, pauseButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CursorController::LockCursor(true);
        // Reset before the soft cursor runs, because showAndHide itself checks that the count is
        // still 0.
        pauses = 0;
        c.softCursor(*this);
        world.Step(kFrame);
        c.press(*this);
        world.Step(kFrame);
        world.input().ReleaseButton("Pause");
        world.Step(kFrame);
        EXPECT_EQ(pauses, 1);
        // A flag left set here would swallow a report in a later case.
        EXPECT_FALSE(CursorController::surpressNextEvent());
    }
}

// isMobile is not set here, unlike in the fixture, so the expectations rest on the default being
// touch. isCursorLocked then tracks the game's wish to lock while the engine's lock state stays
// None.
TEST(CursorOnTouch, LockEventsRunWithoutAPointer) {
    engine::World world;
    world.MakeCurrent();
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Of(world).Attach(page);
    world.CreateGameObject("CursorController").AddComponent<CursorController>();
    int locks = 0;
    CursorController::OnLock().Add([&] { ++locks; });
    world.Step(kFrame);

    CursorController::LockCursor(true);
    EXPECT_EQ(locks, 1);
    EXPECT_TRUE(CursorController::isCursorLocked());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(page->Calls().empty());
    EXPECT_EQ(CountLog(world, kEarlyLock), 0) << "touch has no pointer to lock early";

    CursorController::LockCursor(false);
    EXPECT_FALSE(CursorController::isCursorLocked());
    EXPECT_EQ(locks, 1);
    EXPECT_TRUE(page->Calls().empty());

    // No pointer loses a lock here, so the touch pause button after a soft show pauses.
    int pauses = 0;
    CursorController::OnLostLock().Add([&] { ++pauses; });
    CursorController::SoftShowCurosr(true);
    // Called directly on the instance, with no page message in between. Even straight after a soft
    // show the pause must come through on the first call.
    CursorController::instance()->OnEscapeJS();
    EXPECT_EQ(pauses, 1);
}
