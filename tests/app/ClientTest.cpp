/*
 * Runs whole clients inside the test process and checks what their overlay, console, preferences
 * and rooms connection show. Most tests build a Client, hand its world to a Harness and step
 * frames, because connecting, key taps and notices take frames to have an effect. Managers are
 * reached through static instance() calls, so with several steps or worlds a test makes the
 * client's world current first. The tests of saved progress work on a real folder in the temporary
 * directory and remove it at their end.
 */
#include "app/Client.h"

#include "data/PlayerDataStore.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "player/KeybindManager.h"
#include "services/console/ConsoleWindow.h"
#include "services/realtime/Backend.h"
#include "shell/AlltimeUIManager.h"
#include "shell/AudioManager.h"
#include "shell/NotificationContainer.h"
#include "shell/SdkManager.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zarn;

namespace {

// Only the name is set here; a test that needs a rooms backend or a data folder adds it to the
// result.
Client::Options Named(const char* name) {
    Client::Options o;
    o.name = name;
    return o;
}

// The texts of the notifications the client's overlay shows now.
std::vector<std::string> Notifications(Client& client) {
    client.world().MakeCurrent();
    std::vector<std::string> shown;
    // Empty slots, hidden slots and slots without a text object are passed over, so the result is
    // empty when no notice is up.
    for (auto& slot : AlltimeUIManager::instance()->errorNotifications)
        if (slot && slot->gameObject().activeSelf() && slot->messageTxt) shown.push_back(slot->messageTxt->text);
    return shown;
}

// The process id keeps test processes that run side by side apart, and the removal clears what an
// earlier process with the same id left. The folder is not created here: a test that puts a file
// in it first has to make it.
std::filesystem::path FreshFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

} // namespace

TEST(Client, MenuSceneStartsTheOverlayChannelAndSounds) {
    Client client(Named("a"));
    test::Harness h;
    h.Add(client.world());
    h.RunFor(1.0f);
    ASSERT_NE(AlltimeUIManager::instance(), nullptr);
    EXPECT_EQ(AlltimeUIManager::instance()->gameObject().name(), "AlltimeUIManager");
    EXPECT_EQ(SdkManager::CurrentSdkType(), SdkType::Android);
    ASSERT_NE(AudioManager::instance(), nullptr);
    for (auto& sound : AudioManager::instance()->sounds) EXPECT_TRUE(sound.source) << sound.name;
}

TEST(Client, TheConsoleOpensWithWhateverKeyTheConsoleBindingHolds) {
    using engine::KeyCode;
    Client client(Named("a"));
    engine::World& w = client.world();
    // The binding is stored before the first frame runs, so the client starts up with F1 already
    // in its preferences.
    w.prefs().SetInt(KeybindManager::PrefsKey(KeybindManager::kConsole), static_cast<int>(KeyCode::F1));
    test::Harness h;
    h.Add(w);
    h.RunFor(0.5f);
    w.MakeCurrent();
    auto* console = services::console::ConsoleWindow::instance();
    ASSERT_NE(console, nullptr);
    auto* keys = w.FindObjectOfType<KeybindManager>();
    ASSERT_NE(keys, nullptr);
    // Whether a tap of `key` opened or closed the console.
    auto toggles = [&](KeyCode key) {
        // Compares the state before and after the tap, so opening and closing both give true: two
        // working taps in a row leave the console as it was.
        const bool before = console->isOpen;
        w.input().TapKey(key);
        h.StepFrames(2);
        return console->isOpen != before;
    };

    EXPECT_FALSE(toggles(KeyCode::BackQuote)) << "the stored binding replaces the default";
    EXPECT_TRUE(toggles(KeyCode::F1));
    EXPECT_TRUE(toggles(KeyCode::F1));

    // The call names no new key: the next key tapped, here F2, becomes the binding. The two frames
    // let that tap be taken up before the keys are tried.
    keys->ChangeKeyBinding(KeybindManager::kConsole);
    w.input().TapKey(KeyCode::F2);
    h.StepFrames(2);
    EXPECT_FALSE(toggles(KeyCode::F1)) << "rebound away";
    EXPECT_TRUE(toggles(KeyCode::F2));

    keys->ResetToDefaults();
    EXPECT_FALSE(toggles(KeyCode::F2));
    EXPECT_TRUE(toggles(KeyCode::BackQuote));
}

TEST(Client, SettingsCommandsStoreTheirKeysInTheClientsOwnPreferences) {
    Client a(Named("a")), b(Named("b"));
    auto result = a.RunConsoleLine("master-volume 0.5", 1.0f / 60);
    EXPECT_TRUE(result.success) << result.output;
    // The default of -1 lies outside what was set, so a key that was never stored cannot pass for
    // 0.5.
    EXPECT_FLOAT_EQ(a.world().prefs().GetFloat("volume", -1), 0.5f);
    EXPECT_FALSE(b.world().prefs().HasKey("volume"));
}

TEST(Client, ConnectsToTheEmbeddedRoomsServiceAndShowsTheBannersAgain) {
    services::realtime::Backend rooms;
    Client::Options options = Named("a");
    options.rooms = &rooms;
    Client client(options);
    // Asked straight after construction, before the harness runs the half second of frames in
    // which the connection comes up.
    EXPECT_EQ(client.RunConsoleLine("getbannerstate", 1.0f / 60).output,
              "728x90: Hidden, 300x250: Hidden, 300x600: Hidden")
        << "banners are hidden while connecting";
    test::Harness h;
    h.Add(client.world());
    h.RunFor(0.5f);
    EXPECT_EQ(client.RunConsoleLine("getRegion", 1.0f / 60).output, "us");
    EXPECT_EQ(client.RunConsoleLine("getbannerstate", 1.0f / 60).output,
              "728x90: Bottom, 300x250: Right, 300x600: Hidden");
}

TEST(Client, NotificationsShowOnTheOverlayAndHideAfterSixSeconds) {
    Client client(Named("a"));
    test::Harness h;
    h.Add(client.world());
    h.RunFor(0.5f);
    client.world().MakeCurrent();
    AlltimeUIManager::instance()->ShowErrorNotification("Room is full!", true);
    auto shown = [] {
        int n = 0;
        for (auto& slot : AlltimeUIManager::instance()->errorNotifications)
            if (slot->gameObject().activeSelf() && slot->messageTxt->text == "Room is full!") ++n;
        return n;
    };
    h.RunFor(1.0f);
    EXPECT_EQ(shown(), 1);
    // Six more seconds make about seven since the notice appeared, which is past its six.
    h.RunFor(6.0f);
    EXPECT_EQ(shown(), 0);
}

// A guest's progress that cannot be written is shown once for each run of failed saves, not once a save or a frame.
TEST(Client, ProgressThatCannotBeSavedIsShownOnceForEachRunOfFailures) {
    const auto folder = FreshFolder("zarn-unsaved");
    Client::Options options = Named("a");
    options.dataFolder = folder.string();
    Client client(options);
    test::Harness h;
    h.Add(client.world());
    h.RunFor(0.5f);
    const std::string notice = "Progress could not be saved: No space left on device";
    // Takes the place of the file writer and fails on each call by returning an error text.
    // Setting an empty writer later brings normal saving back.
    auto full = [](const std::filesystem::path&, const std::string&) { return std::string("No space left on device"); };
    int appeared = 0, showing = 0;
    // Plays `seconds`, the rating changing every second as a run of matches changes it.
    auto play = [&](float seconds, int rating) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            client.world().MakeCurrent();
            // The rating is written on frames 0, 60, 120 and so on, one higher each time: play(8,
            // 3700) stores 3700 up to 3707, the value looked for in the file below.
            if (frame % 60 == 0) PlayerDataStore::SetInt("elo", rating + frame / 60);
            h.StepFrames(1);
            auto shown = Notifications(client);
            const int now = static_cast<int>(std::count(shown.begin(), shown.end(), notice));
            // Only a rise in the number of visible notices counts. One that stays up for many
            // frames adds 1, and one that hides and comes back adds another.
            if (now > showing) appeared += now - showing;
            showing = now;
        }
    };
    client.world().prefs().SetWriter(full);
    play(10, 3600);
    EXPECT_EQ(appeared, 1);

    client.world().prefs().SetWriter({});
    play(8, 3700);
    EXPECT_EQ(appeared, 1) << "saving again is not a failure";
    // A second PlayerPrefs object reads the file from disk, so the value must have been written
    // and not merely held in the client's memory.
    EXPECT_EQ(engine::PlayerPrefs(folder / "prefs.json").GetInt("elo"), 3707);

    // The successful saves in between ended the first run of failures; without them this would be
    // the same run, and no second notice would be due.
    client.world().prefs().SetWriter(full);
    play(3, 3800);
    EXPECT_EQ(appeared, 2) << "a new run of failures is shown again";
    client.world().prefs().SetWriter({});
    std::filesystem::remove_all(folder);
}

// A preference file that cannot be read is told to the player and kept beside, not written over.
TEST(Client, ADamagedPreferenceFileIsShownToThePlayerAndKeptBeside) {
    const auto folder = FreshFolder("zarn-damaged-prefs");
    std::filesystem::create_directories(folder);
    // The JSON stops in the middle of a value with its braces still open, so it cannot be parsed.
    const std::string damaged = "{\"elo\": {\"t\": \"i\", \"v\": 36";
    std::ofstream(folder / "prefs.json") << damaged;
    Client::Options options = Named("a");
    options.dataFolder = folder.string();
    {
        // The client is quit and destroyed within this scope, so its files are in their final
        // state when they are read back below.
        Client client(options);
        test::Harness h;
        h.Add(client.world());
        h.RunFor(3);
        auto shown = Notifications(client);
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [](const std::string& text) {
                                    return text.starts_with(PlayerDataStore::PREFS_DAMAGED_TEXT) &&
                                           text.find("prefs.json.damaged") != std::string::npos;
                                }),
                  1)
            << testing::PrintToString(shown);
        client.world().Quit();
    }
    std::ifstream kept(folder / "prefs.json.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), damaged);
    EXPECT_TRUE(engine::PlayerPrefs(folder / "prefs.json").LoadError().empty()) << "a new, readable file";
    std::filesystem::remove_all(folder);
}
