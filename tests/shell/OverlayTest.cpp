/*
 * Runs the overlay, built from its registered template, in a stepped world and checks its
 * notifications, loading panel, dialogs, version check, timers, coins and clipboard paste. A call
 * on the overlay or a click sent through the event system starts effects that end only as frames
 * pass, so tests alternate calls with timed runs and then read texts, alphas and active flags. The
 * version tests add a scripted page that answers the overlay's question with a message. A world is
 * made current before its overlay is spawned, because the template registry and the event system
 * are reached through Current().
 */
#include "shell/AlltimeUIManager.h"

#include "data/PlayerDataStore.h"
#include "engine/Clipboard.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/PlayerPrefs.h"
#include "engine/PostProcessVolume.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "shell/AttractedMovement.h"
#include "shell/DebugNew.h"
#include "shell/NotificationContainer.h"
#include "shell/OverlayTemplate.h"
#include "shell/PlatformDetector.h"
#include "shell/PointerLock.h"

#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace zarn;

namespace {

using test::RunFor;
constexpr float kFrame = test::Harness::kFrame;

// The world must be current already, and the reference is good only while that world keeps the
// overlay alive.
AlltimeUIManager& SpawnOverlay(engine::World& w) {
    RegisterOverlayTemplate(engine::TemplateRegistry::Current());
    auto* root = engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager");
    w.Step(kFrame); // wakes and starts
    return *root->GetComponent<AlltimeUIManager>();
}

struct AlltimeOverlay : ::testing::Test {
    engine::World world;
    AlltimeUIManager* overlay = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        overlay = &SpawnOverlay(world);
    }
    void Run(float seconds) { RunFor(world, seconds); }
    engine::GameObject& Obj(const std::string& name) { return *world.Find(name, true); }
    void Click(const std::string& name) { engine::EventSystem::Current().Click(Obj(name)); }
    // The index follows the order of the overlay's list. A free slot is taken from the end, so a
    // lone notification shows in slot 1, not slot 0.
    NotificationContainer& Slot(size_t i) { return *overlay->errorNotifications[i]; }
    bool DialogOpen() { return overlay->dialogPopup->gameObject().activeSelf(); }
};

} // namespace

TEST(OverlaySceneTable, ForwardAndBackward) {
    struct Row {
        int index;
        const char* name;
    };
    // Index 14 is the last with a name of its own; 15 and -1 lie just outside the range on either
    // side and both give "Custom Map".
    const Row rows[] = {{0, "Lobby"},       {1, "Havana"},     {3, "New Town"},   {9, "OldStorm"},
                        {10, "Zarn Royale"}, {14, "ZarnCraft"}, {15, "Custom Map"}, {-1, "Custom Map"}};
    for (const Row& r : rows) EXPECT_EQ(AlltimeUIManager::SceneNameFromBuildIndex(r.index), r.name) << r.index;
    EXPECT_EQ(AlltimeUIManager::SceneNameFromBuildIndex(std::uint8_t{12}), "Skyline") << "a one-byte index";

    // The round trip also proves that no two of the 15 indexes share a name, since a shared name
    // could lead back to only one of them.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(AlltimeUIManager::BuildIndexFromSceneName(AlltimeUIManager::SceneNameFromBuildIndex(i)), i);
    // The match is exact, so a change of case or a trailing space fails. "Custom Map" fails too,
    // because it stands for every index outside the table and has none to give back.
    for (const char* name : {"lobby", "LOBBY", "Custom Map", "", "Zarn Royale "})
        EXPECT_EQ(AlltimeUIManager::BuildIndexFromSceneName(name), -1) << '"' << name << '"';
}

TEST(OverlayText, LimitStringCharacters) {
    const std::string forty(40, 'a');
    struct Row {
        std::string in;
        int limit;
        std::string out;
    };
    // The limit counts the characters kept, and the dots come on top: 40 characters at limit 30
    // become 33, while 40 at limit 40 are left whole.
    const Row rows[] = {
        {forty, 30, std::string(30, 'a') + "..."},
        {forty, 50, forty},
        {forty, 40, forty},
        {"abc", 0, "..."},
        {"h\xC3\xA9llo", 2, "h\xC3\xA9..."}, // cut after whole characters, not bytes
        {"", 5, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(AlltimeUIManager::LimitStringCharacters(r.in, r.limit), r.out) << r.in;
}

TEST_F(AlltimeOverlay, ProfilePictureIndexesAreClampedIntoTheirOwnLists) {
    // The lists differ in length, three pictures and two colors, so clamping against the wrong one
    // would show: index 7 must end at p2, the third picture, and background 5 at green, the second
    // color.
    overlay->profilePictures = {{"p0", "p1", "p2"}, {engine::Color::red(), engine::Color::green()}};
    struct Row {
        int index, background;
        const char* path;
        engine::Color color;
    };
    const Row rows[] = {{1, 1, "p1", engine::Color::green()},
                        {7, 5, "p2", engine::Color::green()},
                        {-3, -1, "p0", engine::Color::red()},
                        {2, 0, "p2", engine::Color::red()}};
    for (const Row& r : rows) {
        // Black is in neither list, so a color that was never written fails the comparison.
        engine::Color c = engine::Color::black();
        EXPECT_EQ(overlay->GetProfilePictureOnIndex(r.index, r.background, c), r.path);
        EXPECT_EQ(c, r.color) << r.index << "," << r.background;
    }
}

TEST_F(AlltimeOverlay, ThreeNotificationsWithTwoSlots) {
    // "one" takes slot 1 at t = 0 and "two" slot 0 at t = 2, so their hides fall at 6 and 8.
    // "three" takes slot 1 over at t = 4 and moves its hide to 10.
    overlay->ShowErrorNotification("one");
    Run(2);
    overlay->ShowErrorNotification("two", false);
    Run(2);
    EXPECT_EQ(Slot(1).messageTxt->text, "one") << "the last free slot wins";
    EXPECT_EQ(Slot(0).messageTxt->text, "two");
    EXPECT_TRUE(Slot(1).errorImage->activeSelf());
    EXPECT_FALSE(Slot(0).errorImage->activeSelf());

    overlay->ShowErrorNotification("three"); // t = 4: both busy, the last slot is reused
    EXPECT_EQ(Slot(1).messageTxt->text, "three");
    EXPECT_EQ(Slot(0).messageTxt->text, "two");
    Run(2.5f); // t = 6.5: "one"'s hide would have run at 6
    EXPECT_TRUE(Slot(1).gameObject().activeSelf()) << "reuse restarts the 6 s hide";
    Run(2); // t = 8.5: "two" hid at 8
    EXPECT_FALSE(Slot(0).gameObject().activeSelf());
    EXPECT_TRUE(Slot(1).gameObject().activeSelf());
    Run(2); // t = 10.5
    EXPECT_FALSE(Slot(1).gameObject().activeSelf());
}

TEST_F(AlltimeOverlay, ASlotShownWhileHidingKeepsTheNewMessage) {
    overlay->ShowErrorNotification("old");
    overlay->ShowErrorNotification("older");
    Run(6.1f); // both hide fades are running
    ASSERT_TRUE(Slot(1).gameObject().activeSelf());
    overlay->ShowErrorNotification("new"); // both slots are still taken: the last one is reused
    // One second outlasts both fades. Slot 0 goes inactive, and slot 1 would follow if the old
    // hide were still running after its reuse.
    Run(1);
    EXPECT_FALSE(Slot(0).gameObject().activeSelf());
    EXPECT_TRUE(Slot(1).gameObject().activeSelf());
    EXPECT_EQ(Slot(1).messageTxt->text, "new");
    EXPECT_FLOAT_EQ(Slot(1).canvasGroup->alpha, 1);
}

// The error flag decides: a message without it leaves both slots untouched, while one with it is
// shown as on other platforms.
TEST_F(AlltimeOverlay, MobileWebDropsNonErrorNotifications) {
    PlatformDetector::flags().isMobileWeb = true;
    overlay->ShowMessageCustom("saved");
    EXPECT_FALSE(Slot(0).gameObject().activeSelf());
    EXPECT_FALSE(Slot(1).gameObject().activeSelf());
    overlay->ShowErrorNotification("failed", true);
    EXPECT_TRUE(Slot(1).gameObject().activeSelf());
    EXPECT_EQ(Slot(1).messageTxt->text, "failed");
}

TEST_F(AlltimeOverlay, LoadingTransitionBarAndCancelHint) {
    // The phone flag decides whether the cancel hint can appear, so it is set here instead of
    // being left at its default.
    PlatformDetector::flags().isMobile = false;
    int shown = 0, hidden = 0;
    overlay->SetLoadingTransition("Joining...", true, [&] { ++shown; });
    engine::GameObject& bar = Obj("LoadingBar");
    Run(0.3f);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(overlay->loadingPanel->alpha, 1);
    EXPECT_EQ(overlay->loadingTransitionTxt->text, "Joining...");

    struct Row {
        float progress;
        bool barShown;
        float fill;
    };
    // Progress is a percentage and the fill is progress / 100 held within 0 and 1, so 50 gives 0.5
    // and 150 gives 1. The bar is hidden at 0.5 and at -20, yet the fill is still written: 0.5
    // leaves 0.005 in a bar that is not shown.
    for (Row r : {Row{0.5f, false, 0.005f}, Row{50, true, 0.5f}, Row{150, true, 1}, Row{-20, false, 0}}) {
        overlay->UpdateLoadingTransitionTxt("Loading map", r.progress);
        EXPECT_EQ(bar.activeSelf(), r.barShown) << r.progress;
        EXPECT_FLOAT_EQ(overlay->loadingTransitionBarFill->transform().localScale().x, r.fill) << r.progress;
        // Progress is carried by the x scale alone; a change in y would make the bar thinner or
        // thicker.
        EXPECT_FLOAT_EQ(overlay->loadingTransitionBarFill->transform().localScale().y, 1);
    }

    EXPECT_FALSE(overlay->CToCancelTextActive());
    // With the 0.3 s run above, 6.3 s have passed since the panel was asked for. The text updates
    // in between must not start the wait again.
    Run(6);
    EXPECT_TRUE(overlay->CToCancelTextActive()) << "the hint shows after 6 s off phones";

    overlay->SetLoadingTransition("", false, [&] { ++hidden; });
    // The hint has to go at once, before a frame is stepped, while the panel gets 0.3 s to fade
    // and turn inactive.
    EXPECT_FALSE(overlay->CToCancelTextActive());
    Run(0.3f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(overlay->loadingPanel->gameObject().activeSelf());
}

TEST_F(AlltimeOverlay, LoadingHintNeverShowsOnPhones) {
    overlay->SetLoadingTransition("Finding match", true);
    // No flag is set in this test, so it rests on the platform flags as the fixture leaves them. 7
    // s is past the 6 s after which the hint shows elsewhere.
    Run(7);
    EXPECT_FALSE(overlay->CToCancelTextActive());
}

namespace {

// A client whose page answers "checkVersion" with `pageVersion`.
struct VersionClient {
    engine::World world;
    std::shared_ptr<services::host::ScriptedPage> page = std::make_shared<services::host::ScriptedPage>();
    AlltimeUIManager* overlay = nullptr;

    // Version, address, preference and page are all in place before the overlay is spawned,
    // because it asks for the version as it starts.
    VersionClient(const std::string& appVersion, const std::string& pageVersion, const std::string& url = "") {
        world.MakeCurrent();
        world.application().version = appVersion;
        world.application().absoluteURL = url;
        // Without animations a popup opens and closes within the call, so DialogOpen can be read
        // without waiting for a fade.
        world.prefs().SetInt("uiAnimations", 0);
        page->On("checkVersion", [pageVersion](const services::host::HostCall&, services::host::ScriptedPage& p) {
            p.SendMessage("AlltimeUIManager", "OnNewVersionDetected", pageVersion);
        });
        services::host::HostPage::Of(world).Attach(page);
        overlay = &SpawnOverlay(world);
        // A further frame after start-up leaves time for the page's answer to arrive, so callers
        // can read the result as soon as the constructor returns.
        world.Step(kFrame);
    }
    bool DialogOpen() const { return overlay->dialogPopup->gameObject().activeSelf(); }
};

} // namespace

TEST(OverlayVersionCheck, ComparesVersionsPartByPartAsNumbers) {
    struct Row {
        const char* app;
        const char* page;
        bool offered;
    };
    // Parts count as numbers: 1.10.0 is newer than 1.9.9 because 10 > 9, though as text it would
    // sort lower. A missing part counts as 0, so 1.2 equals 1.2.0. A leading v in either case and
    // spaces around the version are ignored. The answer 1.2.3-beta brings up the offer as well,
    // although its numbers are not higher.
    const Row rows[] = {
        {"v1.2.3", "1.2.4", true},   {"v1.2.3", "1.2.3", false},  {"1.2.10", "1.3.0", true},
        {"1.3.0", "1.2.10", false},  {"1.2", "1.2.0", false},     {"1.2", "1.2.1", true},
        {"1.10.0", "1.9.9", false},  {"V1.2.3", " 1.2.3 ", false}, {"1.2.3", "1.2.3-beta", true},
        {"1.2.3", "", true},
    };
    for (const Row& r : rows) {
        VersionClient client(r.app, r.page);
        EXPECT_EQ(client.DialogOpen(), r.offered) << r.app << " against " << r.page;
    }
}

TEST(OverlayVersionCheck, UpdateDialogAsksThePageForTheNewVersion) {
    VersionClient client("v1.2.10", "1.3.0");
    auto checks = client.page->CallsTo("checkVersion");
    ASSERT_EQ(checks.size(), 1u);
    // The page is sent the version without its leading v, whereas the dialog text shows both
    // versions with one.
    EXPECT_EQ(checks[0].args, std::vector<services::host::HostArg>{std::string("1.2.10")});

    ASSERT_TRUE(client.DialogOpen());
    EXPECT_EQ(client.overlay->dialogTitleTxt->text, "New Version");
    EXPECT_EQ(client.overlay->dialogTxt->text, "New version is Available!\nCurrent: v1.2.10, New: v1.3.0. Update?");
    engine::EventSystem::Current().Click(*client.world.Find("PositiveButton"));
    EXPECT_EQ(client.page->CallsTo("requestNewVersion").size(), 1u);
    EXPECT_FALSE(client.DialogOpen());

    // The page may report a version unasked. This opens the dialog again after the first was
    // closed, so that the other button can be tried.
    client.page->SendMessage("AlltimeUIManager", "OnNewVersionDetected", "1.3.0");
    client.world.Step(kFrame);
    ASSERT_TRUE(client.DialogOpen());
    engine::EventSystem::Current().Click(*client.world.Find("NegativeButton"));
    EXPECT_EQ(client.page->CallsTo("requestNewVersion").size(), 2u) << "both buttons ask for the update";
}

TEST(OverlayVersionCheck, DevelopmentAddressOnlyNotifies) {
    for (const char* url : {"http://localhost:8080/", "https://dev.zarn.io/play", "https://zarn.io/?skip-version-check"}) {
        VersionClient client("v1.2.3", "1.2.4", url);
        EXPECT_FALSE(client.DialogOpen()) << url;
        // No other notification is showing, so the text lands in the last slot, which back()
        // returns. An empty error image marks it as plain news rather than a failure.
        EXPECT_EQ(client.overlay->errorNotifications.back()->messageTxt->text, "v1.2.4 available (not-forcing [dev])");
        EXPECT_FALSE(client.overlay->errorNotifications.back()->errorImage->activeSelf());
    }
}

TEST_F(AlltimeOverlay, DialogOpenedByADialogButtonShows) {
    // Locked first, so that the check after the call proves that opening a dialog frees the
    // cursor.
    PointerLock::LockCursor(true);
    int secondYes = 0, firstNo = 0;
    // The first dialog's yes action opens the second from inside the click, so the same popup is
    // asked to close and to show in one go. firstNo must stay 0 throughout, which shows that the
    // second dialog did not inherit the first one's no action.
    overlay->Dialog(
        "First", "a", [&] { overlay->Dialog("Second", "b", [&] { ++secondYes; }); }, [&] { ++firstNo; });
    EXPECT_FALSE(PointerLock::state().locked);
    Run(0.2f);
    Click("PositiveButton");
    Run(0.5f);
    ASSERT_TRUE(DialogOpen()) << "the close of the first dialog must not swallow the second";
    EXPECT_EQ(overlay->dialogTitleTxt->text, "Second");
    EXPECT_FLOAT_EQ(overlay->dialogPopup->canvasGroup->alpha, 1);

    // If the first dialog's action were still attached, this click would open "Second" again
    // instead of raising secondYes.
    Click("PositiveButton");
    EXPECT_EQ(secondYes, 1) << "the second dialog kept its own actions";
    Run(0.5f);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(firstNo, 0);
}

TEST_F(AlltimeOverlay, DisabledDialogsShowAndCallNothing) {
    overlay->Dialog("Open", "before the editor");
    Run(0.2f);
    AlltimeUIManager::dialogsEnabled() = false;
    int calls = 0;
    overlay->Dialog("Refused", "x", [&] { ++calls; }, [&] { ++calls; });
    // After the refused call the dialog that was open is no longer shown, yet its title is
    // unchanged, so the call must stop before it writes texts or actions.
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(overlay->dialogTitleTxt->text, "Open");
    // The buttons are clicked although their dialog is hidden, to show that the refused actions
    // were never stored.
    Click("PositiveButton");
    Click("NegativeButton");
    Run(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(DialogOpen());
}

TEST(OverlayStartUp, InstanceKeepsTheFirstOverlayWhileItLives) {
    engine::World w;
    w.MakeCurrent();
    RegisterOverlayTemplate(engine::TemplateRegistry::Current());
    auto build = [](engine::World&) { engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager"); };
    // Both scenes bring an overlay of their own, so loading the second one removes the live
    // instance and offers a successor.
    w.scenes().SetBuildSettings({{"Lobby", build}, {"Havana", build}});
    w.scenes().LoadScene(0);
    w.Step(kFrame);
    AlltimeUIManager* first = AlltimeUIManager::instance();
    ASSERT_NE(first, nullptr);
    engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager");
    w.Step(kFrame);
    EXPECT_EQ(AlltimeUIManager::instance(), first) << "a second overlay never replaces a live one";

    w.scenes().LoadScene(1);
    w.Step(kFrame);
    ASSERT_NE(AlltimeUIManager::instance(), nullptr);
    // The scene index tells the two overlays apart. Comparing with first would prove little,
    // because a new object may get the address of a destroyed one.
    EXPECT_EQ(AlltimeUIManager::instance()->gameObject().scene(), 1) << "the next scene's overlay takes over";
}

TEST_F(AlltimeOverlay, TimersAddPlaytimeAndStripPostProcessingWhenDisallowed) {
    auto& console = world.Statics<services::console::Console>();
    AlltimeUIManager::RegisterConsoleCommands(console);
    world.CreateGameObject("Volume").AddComponent<engine::PostProcessVolume>();
    // Frames of 0.25 s keep the long runs cheap: 180 s take 720 steps.
    RunFor(world, 2, 0.25f);
    EXPECT_EQ(world.FindObjectsOfType<engine::PostProcessVolume>(true).size(), 1u);
    ASSERT_TRUE(console.Execute("postProcessing false").success);
    EXPECT_FALSE(AlltimeUIManager::ppvEnabled());
    // The command only changes the flag and a timer removes the volumes later, so frames have to
    // pass before the check.
    RunFor(world, 1.25f, 0.25f);
    EXPECT_TRUE(world.FindObjectsOfType<engine::PostProcessVolume>(true).empty());

    EXPECT_EQ(world.prefs().GetInt("playtime", 0), 0);
    // Playtime is stored in blocks of 180 s. After 2 + 1.25 = 3.25 s it is still 0, at 180.25 s
    // one block is in, and 180 s later the second makes 360.
    RunFor(world, 177, 0.25f); // 180.25 s since start
    EXPECT_EQ(world.prefs().GetInt("playtime", 0), 180);
    RunFor(world, 180, 0.25f);
    EXPECT_EQ(world.prefs().GetInt("playtime", 0), 360);
}

TEST_F(AlltimeOverlay, DownloadedPictureGoesIntoEveryImageAndAFailureKeepsThem) {
    // The world is a release build, so the error entry checked below needs this switch to reach
    // the log.
    DebugNew::debugOverrideEnable() = true;
    auto avatar = std::make_shared<engine::Texture2D>(64, 64);
    auto old = std::make_shared<engine::Texture2D>(1, 1);
    // Pictures in this table are served from memory. The address tried first is not in it, so that
    // download fails.
    AlltimeUIManager::servedPictures()[AlltimeUIManager::DEFAULT_AVATAR_URL] = avatar;
    auto& a = world.CreateGameObject("A").AddComponent<engine::RawImage>();
    auto& b = world.CreateGameObject("B").AddComponent<engine::RawImage>();
    // Both images start with the same marker texture; finding that pointer again shows that the
    // failure did not clear or replace it.
    a.texture = b.texture = old;

    AlltimeUIManager::DownloadAndSetImage("https://example.invalid/none.png", {&a, &b});
    EXPECT_EQ(a.texture, old);
    EXPECT_EQ(b.texture, old);
    ASSERT_FALSE(world.log().Entries().empty());
    EXPECT_EQ(world.log().Entries().back().level, engine::LogLevel::Error);

    AlltimeUIManager::DownloadAndSetImage("  ", {&a, &b}); // blank: the default avatar
    EXPECT_EQ(a.texture, avatar);
    EXPECT_EQ(b.texture, avatar);
}

TEST_F(AlltimeOverlay, AuthTokenComesFromThePageAddress) {
    EXPECT_EQ(AlltimeUIManager::GetAuthToken(), "");
    struct Row {
        const char* url;
        const char* token;
    };
    // The value ends at the next & or #, wherever the parameter stands in the query, and spaces
    // inside it are dropped, so " ab c12" is read as "abc12".
    for (const Row& row : {Row{"https://zarn.io/admin?authtoken= ab c12", "abc12"},
                           Row{"https://zarn.io/admin?authtoken=abc12&lang=en", "abc12"},
                           Row{"https://zarn.io/admin?authtoken=abc12#top", "abc12"},
                           Row{"https://zarn.io/admin?x=1&authtoken=abc12&y=2#z", "abc12"},
                           Row{"https://zarn.io/admin?authtoken=&lang=en", ""}}) {
        world.application().absoluteURL = row.url;
        EXPECT_EQ(AlltimeUIManager::GetAuthToken(), row.token) << row.url;
    }
}

TEST_F(AlltimeOverlay, CoinsFlyInOnlyAfterTheWriteSucceeded) {
    world.CreateGameObject("coin-attractor");
    auto flying = [&] { return world.FindObjectsOfType<AttractedMovement>(true).size(); };

    // Signed in with the balance locked, the write is refused.
    PlayerDataStore::MYUID() = "uid-1";
    PlayerDataStore::lockCoins() = true;
    std::vector<std::string> results;
    overlay->GiveCoins(3, [&](const std::string& r) { results.push_back(r); });
    Run(5 * kFrame);
    EXPECT_EQ(results, std::vector<std::string>{"Failed"});
    EXPECT_EQ(flying(), 0u) << "no coins fly for a failed write";

    PlayerDataStore::MYUID() = "";
    PlayerDataStore::lockCoins() = false;
    // Answers are added to the same list, so back() belongs to this second call and the earlier
    // "Failed" stays in front of it.
    overlay->GiveCoins(3, [&](const std::string& r) { results.push_back(r); });
    Run(kFrame);
    EXPECT_EQ(results.back(), "Success");
    EXPECT_GT(flying(), 0u);
}

TEST_F(AlltimeOverlay, ControlVPastesTheClipboardShortenedToTheFieldsLimit) {
    const std::string forty(40, 'x');
    engine::Clipboard::Set(forty);
    struct Row {
        int limit;
        std::string expected;
    };
    // A limit of 0 does not empty the paste: 30 characters and three dots arrive. At limit 50 the
    // 40 characters fit and stay whole.
    for (const Row& row : {Row{0, std::string(30, 'x') + "..."}, Row{50, forty}}) {
        auto& go = world.CreateGameObject("Field");
        auto& field = go.AddComponent<engine::InputField>();
        field.characterLimit = row.limit;
        // The paste goes to the selected object, so the field is selected before the frame that
        // sees the keys.
        engine::EventSystem::Current().SetSelectedGameObject(&go);
        auto& input = engine::Input::Current();
        // The modifier is held over the frame while V is only tapped, so one step sees both.
        input.PressKey(engine::KeyCode::LeftControl);
        input.TapKey(engine::KeyCode::V);
        Run(kFrame);
        // Released and stepped before the next row, and before the plain V below, which must not
        // find the modifier still down.
        input.ReleaseKey(engine::KeyCode::LeftControl);
        Run(kFrame);
        EXPECT_EQ(field.text(), row.expected) << "limit " << row.limit;
    }

    // Without the modifier, or with a blank clipboard, nothing is pasted.
    auto& go = world.CreateGameObject("Other");
    auto& field = go.AddComponent<engine::InputField>();
    engine::EventSystem::Current().SetSelectedGameObject(&go);
    engine::Input::Current().TapKey(engine::KeyCode::V);
    Run(kFrame);
    engine::Clipboard::Set("   ");
    engine::Input::Current().PressKey(engine::KeyCode::LeftCommand);
    engine::Input::Current().TapKey(engine::KeyCode::V);
    Run(kFrame);
    // One check covers both attempts, since a paste of either clipboard would leave text in the
    // field, even if only spaces.
    EXPECT_EQ(field.text(), "");
}
