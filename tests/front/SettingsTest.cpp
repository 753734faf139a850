/*
 * Drives the settings panel and its console commands in a stepped World and checks the places a
 * change can reach: labels, stored preferences, live scene components and the host page. The
 * fixtures build on each other: SettingsFixture loads a scene with a canvas, RenderWeaponFixture
 * adds cameras to it, OverlayFixture adds dialogs, and ShadowsFixture adds lights to the overlay.
 * Starting preferences and platform flags are set before OpenPanel, because the panel reads them
 * when it is shown. Tests then click controls, run commands or call handlers, and step frames for
 * work that is put off.
 */
#include "front/SettingsPanel.h"

#include "engine/AudioSource.h"
#include "engine/PlayerPrefs.h"
#include "menus/UIManager.h"

#include "combat/Shooter.h"
#include "combat/WeaponSway.h"
#include "data/PlayerDataStore.h"
#include "engine/AudioListener.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CavityEffect.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/PostProcessLayer.h"
#include "engine/PostProcessVolume.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "front/SettingsPanelTemplate.h"
#include "player/CrosshairReticle.h"
#include "player/KeybindManager.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/QualityManager.h"
#include "player/Setup.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "services/realtime/Backend.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/AlltimeUIManager.h"
#include "shell/NotificationContainer.h"
#include "shell/PlatformDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

using namespace zarn;

namespace {

constexpr float kFrame = 1.0f / 60;

// A client in its match scene (build index 1) with a canvas; the settings panel
// is made from its template when a test opens it.
struct SettingsFixture : ::testing::Test {
    // Declared before world, so it is destroyed after it and stays alive for as long as the world
    // attached to it.
    services::realtime::Backend backend;
    engine::World world;
    engine::GameObject* canvas = nullptr;
    // Set by OpenPanel and not cleared when the panel is destroyed. Control and Click dereference
    // it, so a panel must be open before they are used.
    SettingsPanel* panel = nullptr;

    void SetUp() override {
        // Comes first, because the template registry below is looked up through the current world.
        world.MakeCurrent();
        // Order matters: Reset All returns to index 0, and the tests run in index 1. The editor is
        // checked by its name.
        world.scenes().SetBuildSettings({{"Lobby", [](engine::World&) {}},
                                         {"Match", [](engine::World&) {}},
                                         {"ZarnEditor", [](engine::World&) {}}});
        world.scenes().LoadScene(1);
        Frames(1);
        // Made after the load has been stepped, since a scene load drops objects that are not
        // marked to be kept.
        canvas = &world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        RegisterSettingsPanelTemplate(engine::TemplateRegistry::Current());
        SettingsPanel::RegisterConsoleCommands(console());
    }

    // The console is one of the world's statics, so a new fixture starts with a new console and
    // must register its commands again.
    services::console::Console& console() { return world.Statics<services::console::Console>(); }

    void ConnectTo(const std::string& region) {
        backend.Attach(world).ConnectUsingSettings(region, "1.0");
        Frames(5);
        // A failed assertion here leaves only this helper. The calling test runs on, but is marked
        // as failed.
        ASSERT_TRUE(NetworkManager::IsConnected());
    }
    engine::PlayerPrefs& prefs() { return world.prefs(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    SettingsPanel& OpenPanel() {
        // The template is placed under the canvas, and the panel component is expected on the
        // template's root object.
        engine::GameObject* root =
            engine::TemplateRegistry::Current().Instantiate("SettingsPanel", &canvas->transform());
        panel = root->GetComponent<SettingsPanel>();
        panel->Show();
        // One frame lets the new panel run its first update before a test looks at it.
        Frames(1);
        return *panel;
    }

    // A control of the panel by its path below the panel's root ("Graphics/Shadows").
    engine::GameObject& Control(const std::string& path) {
        engine::Transform* t = &panel->transform();
        std::stringstream parts(path);
        // Goes down one name at a time: "Graphics/Shadows" finds Graphics below the root, then
        // Shadows below that. A missing name throws with the full path, so a misspelt path is
        // reported instead of being followed as a null pointer.
        for (std::string part; std::getline(parts, part, '/');) {
            t = t->Find(part);
            if (!t) throw std::runtime_error("no control " + path);
        }
        return t->gameObject();
    }
    // Goes through the event system like a player's click, so a hidden control does not react.
    // Calling a handler directly would skip that check.
    void Click(const std::string& path) { engine::EventSystem::Current().Click(Control(path)); }

    // Checks only that the console accepted the line. A command may succeed here and still log an
    // error, so tests of refusals also look at the log.
    void Run(const std::string& line) {
        auto result = console().Execute(line);
        ASSERT_TRUE(result.success) << line << ": " << result.output;
    }

    // Compares the whole message, not a part of it, and the level has to match too.
    bool Logged(engine::LogLevel level, const std::string& message) {
        for (const auto& e : world.log().Entries())
            if (e.level == level && e.message == message) return true;
        return false;
    }
};

// ---- Region table and preset names ----

TEST(SettingsRegionTable, IndexToToken) {
    // Only 1, 2 and 4 have tokens of their own. Automatic (0), the United States entry (3) and
    // numbers outside the list, negative ones too, give "us".
    const std::vector<std::pair<int, std::string>> cases{{0, "us"}, {1, "eu"}, {2, "asia"}, {3, "us"},
                                                         {4, "sa"}, {5, "us"}, {7, "us"}, {-1, "us"}};
    for (const auto& [index, token] : cases) EXPECT_EQ(SettingsPanel::RegionIndexToToken(index), token) << index;
}

TEST(SettingsRegionTable, TokenToIndexReadableAndBack) {
    struct Case {
        std::string token;
        int index;
        std::string readable;
    };
    // Tokens are case-sensitive: "EU" is as unknown as "jp" or an empty token. Unknown ones take
    // index 3, like "us", but read "Connecting...".
    const std::vector<Case> cases{{"eu", 1, "Europe"},
                                  {"asia", 2, "Asia"},
                                  {"us", 3, "United States"},
                                  {"sa", 4, "South America"},
                                  {"jp", 3, "Connecting..."},
                                  {"", 3, "Connecting..."},
                                  {"EU", 3, "Connecting..."}};
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsPanel::RegionTokenToIndex(c.token), c.index) << c.token;
        EXPECT_EQ(SettingsPanel::RegionTokenToReadable(c.token), c.readable) << c.token;
    }
    for (const auto& c : cases) {
        // An unknown token cannot be recovered: "jp" reads as "Connecting...", which turns back
        // into an empty token. Known regions come back as they went in, for example "eu" to
        // "Europe" to "eu".
        std::string back = c.index == 3 && c.token != "us" ? "" : c.token;
        EXPECT_EQ(SettingsPanel::RegionReadableToToken(c.readable), back) << c.readable;
    }
    EXPECT_EQ(SettingsPanel::RegionReadableToToken("us"), "") << "a token is not a readable name";
}

TEST(SettingsRegionTable, QualityPresetNames) {
    // Numbers on both sides of the range give "Error" instead of the nearest preset.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "Performance"}, {1, "Medium"}, {2, "High"}, {3, "Ultra"}, {4, "Error"}, {-1, "Error"}};
    for (const auto& [index, name] : cases) EXPECT_EQ(SettingsPanel::QualityPresetName(index), name) << index;
}

// ---- Fresh device ----

TEST_F(SettingsFixture, FreshDeviceShowsTheDefaults) {
    // Both rounds share one world and one set of preferences, so a default stored by mistake in
    // the first would show up in the second.
    for (bool phone : {true, false}) {
        SCOPED_TRACE(phone ? "phone" : "computer");
        // Set before the panel opens, because the platform decides the default volume (1.00 or
        // 0.30) and which rows are visible.
        PlatformDetector::flags().isMobile = phone;
        // Must exist before the panel, which fills its key labels from it.
        auto& keys = world.CreateGameObject("Keys").AddComponent<KeybindManager>();
        SettingsPanel& p = OpenPanel();

        EXPECT_EQ(p.volSliderTxt->text, phone ? "1.00" : "0.30");
        EXPECT_FLOAT_EQ(p.volSlider->value(), phone ? 1.0f : 0.3f);
        EXPECT_EQ(p.musicVolSliderTxt->text, "0.10");
        EXPECT_EQ(p.mouseSenseTxt->text, "1.00");
        EXPECT_EQ(p.mouseFlickTxt->text, "2.00");
        // The labels differ in precision: field of view is a whole number, render distance has one
        // decimal and the sliders around them have two.
        EXPECT_EQ(p.fovValueTxt->text, "95");
        EXPECT_FLOAT_EQ(p.fovSlider->value(), 95);
        EXPECT_EQ(p.renderDistanceTxt->text, "270.0");
        EXPECT_EQ(p.resolutionValueTxt->text, "0.90");
        EXPECT_EQ(p.vignetteTxt->text, "0.60");
        EXPECT_EQ(p.hudScaleSliderTxt->text, "1.00");
        EXPECT_EQ(p.sniperScopeSizeTxt->text, "1.00");
        EXPECT_EQ(p.crosshairValueTxt->text, "1.00");

        EXPECT_TRUE(p.shadowsToggle->isOn());
        EXPECT_TRUE(p.muzzleFlashToggle->isOn());
        EXPECT_TRUE(p.renderWeaponToggle->isOn());
        EXPECT_FALSE(p.ssccToggle->isOn());
        EXPECT_FALSE(p.motionBlurToggle->isOn());
        EXPECT_FALSE(p.disableTexturesToggle->isOn());
        EXPECT_EQ(p.regionDropdown->value(), 0);
        EXPECT_EQ(p.regionDropdown->captionText->text, "Automatic");

        EXPECT_EQ(p.versionTxt->text, "v" + world.application().version);
        EXPECT_EQ(p.devTxt->text, "Release");
        EXPECT_EQ(p.networkVersionTxt->text, "<color=red>Not Connected");
        EXPECT_EQ(p.sdkTxt->text, "Android");

        EXPECT_EQ(p.keyTexts[0]->text, "Mouse0");
        EXPECT_EQ(p.keyTexts[8]->text, "LeftShift");
        EXPECT_EQ(p.keyTexts[11]->text, "BackQuote");
        EXPECT_EQ(Control("Controls/MouseFlick").activeSelf(), !phone) << "mouse rows are hidden on phones";
        for (const char* key : {"volume", "shadows", "fov", "renderScaleWeb", "region", "disableTextures"})
            EXPECT_FALSE(prefs().HasKey(key)) << "showing stores nothing: " << key;

        // Destroyed at once and not at the end of a frame, so the next round does not meet this
        // panel or its key bindings.
        world.DestroyImmediate(p.gameObject());
        world.DestroyImmediate(keys.gameObject());
    }
}

TEST_F(SettingsFixture, InstanceIsOnlyOfferedWhileThePanelIsActive) {
    SettingsPanel* found = nullptr;
    // Before a panel is opened, the lookup reports failure through its return value.
    EXPECT_FALSE(SettingsPanel::TryGetInstance(found));
    SettingsPanel& p = OpenPanel();
    EXPECT_TRUE(SettingsPanel::TryGetInstance(found));
    EXPECT_EQ(found, &p);
    p.gameObject().SetActive(false);
    EXPECT_FALSE(SettingsPanel::TryGetInstance(found));
    // The plain accessor still returns the inactive panel. Callers that need a visible one have to
    // use TryGetInstance.
    EXPECT_EQ(SettingsPanel::instance(), &p);
}

TEST_F(SettingsFixture, IdentityShowsTheSignedInUid) {
    SettingsPanel& p = OpenPanel();
    // A marker text: if it is still there after Show, the blank uid was skipped and not written as
    // an empty label.
    p.uidTxt->text = "guest";
    PlayerDataStore::MYUID() = "  ";
    p.Show();
    EXPECT_EQ(p.uidTxt->text, "guest") << "a blank uid is not shown";
    PlayerDataStore::MYUID() = "uid-42";
    p.Show();
    EXPECT_EQ(p.uidTxt->text, "uid-42");
}

TEST_F(SettingsFixture, KeyRowsStartACaptureAndResetRestoresTheDefaults) {
    PlatformDetector::flags().isMobile = false;
    // Stored before the panel opens, to show that a saved code wins over the default: 99 is shown
    // as "C" where the default is "Mouse0".
    prefs().SetInt("Keybinding0", 99);
    auto& keys = world.CreateGameObject("Keys").AddComponent<KeybindManager>();
    SettingsPanel& p = OpenPanel();
    EXPECT_EQ(p.keyTexts[0]->text, "C");

    // The click only starts waiting for a key. Index 3 tells the manager which binding the next
    // key will replace.
    Click("Controls/KeyBindings/Key3");
    EXPECT_TRUE(keys.waitingForKey);
    EXPECT_EQ(keys.waitingForKeyIndex, 3);
    EXPECT_TRUE(p.waitingForKeyPanel->activeSelf());

    Click("Controls/KeyBindings/ResetKeybinds");
    EXPECT_EQ(p.keyTexts[0]->text, "Mouse0");
    // Reset writes the default codes into the store. Had it only deleted the keys, these reads
    // would give the fallback 0.
    EXPECT_EQ(prefs().GetInt("Keybinding0", 0), 323);
    EXPECT_EQ(prefs().GetInt("Keybinding12", 0), 52);
}

// ---- Region ----

TEST_F(SettingsFixture, AutomaticCaptionNamesTheConnectedRegionAndSurvivesARefresh) {
    ConnectTo("us");
    SettingsPanel& p = OpenPanel();
    EXPECT_EQ(p.regionDropdown->captionText->text, "Automatic (United States)");

    // Refreshing replaces the caption with the plain option text. The panel does not hear of it at
    // once, but puts the region back within the next quarter second.
    p.regionDropdown->RefreshShownValue(); // the drop-down shows its own option text again
    EXPECT_EQ(p.regionDropdown->captionText->text, "Automatic");
    Frames(15); // 0.25 s
    EXPECT_EQ(p.regionDropdown->captionText->text, "Automatic (United States)");

    // A static call reaches the open panel. A region missing from the table still gets a caption,
    // with "Connecting..." in the brackets.
    SettingsPanel::OnConnected("jp");
    EXPECT_EQ(p.regionDropdown->captionText->text, "Automatic (Connecting...)");
}

TEST_F(SettingsFixture, AChosenRegionKeepsItsOwnCaption) {
    // With a region chosen, the caption is the option's own text. The brackets with the connected
    // region belong to Automatic alone.
    prefs().SetInt("region", 2);
    ConnectTo("asia");
    SettingsPanel& p = OpenPanel();
    EXPECT_EQ(p.regionDropdown->value(), 2);
    EXPECT_EQ(p.regionDropdown->captionText->text, "Asia");
}

TEST_F(SettingsFixture, ChangingRegionWithoutOverlayDisconnectsAtOnce) {
    ConnectTo("us");
    SettingsPanel& p = OpenPanel();
    // There is no overlay in this fixture, so there is no transition to wait for and the
    // disconnect happens inside the call. With an overlay it waits, as the last test shows.
    p.regionDropdown->SetValue(4);
    EXPECT_EQ(prefs().GetInt("region", 0), 4);
    EXPECT_TRUE(NetworkManager::isReconnecting());
    EXPECT_FALSE(NetworkManager::IsConnected());
}

// ---- Weapon rendering ----

struct RenderWeaponFixture : SettingsFixture {
    engine::Camera* weaponCamera = nullptr;
    engine::PostProcessLayer* postProcessing = nullptr;

    void SetUp() override {
        // The base set-up must run first: it makes the world current and loads the scene, and
        // objects made before that load would be dropped.
        SettingsFixture::SetUp();
        weaponCamera = &world.CreateGameObject("WeaponCamera").AddComponent<engine::Camera>();
        auto& main = world.CreateGameObject("MainCamera");
        main.SetTag("MainCamera");
        main.AddComponent<engine::Camera>();
        postProcessing = &main.AddComponent<engine::PostProcessLayer>();
        // The code is taken only by debug builds and with developer options on.
        world.application().isDebugBuild = true;
    }
};

TEST_F(RenderWeaponFixture, AReleaseClientTakesTheCodeOnlyWithDeveloperOptions) {
    struct Case {
        bool debugBuild;
        int developerOptions; // -1: never stored
        bool weaponHidden;
    };
    // A release build needs the stored option to be 1; both 0 and a key never stored refuse. A
    // debug build accepts the code with the key never stored.
    for (const Case& c : {Case{false, -1, false}, Case{false, 0, false}, Case{false, 1, true}, Case{true, -1, true}}) {
        SCOPED_TRACE(testing::Message() << "debug " << c.debugBuild << ", developerOptions " << c.developerOptions);
        world.application().isDebugBuild = c.debugBuild;
        // Deleting the key, not storing 0, is what makes the never-stored case different from the
        // second one.
        if (c.developerOptions < 0) prefs().DeleteKey("developerOptions");
        else prefs().SetInt("developerOptions", c.developerOptions);
        // Opened in the first case and kept for the rest, so later cases see the build flag and
        // the option change under an open panel.
        if (!panel) OpenPanel();
        // Turned on first in each case, so what is read below comes from this case and not from
        // the one before. Where the code is refused the camera stays on and 1 is stored.
        Run(std::string("render-wep true ") + SettingsPanel::kRenderWeaponDebugCode);
        Run(std::string("render-wep false ") + SettingsPanel::kRenderWeaponDebugCode);
        EXPECT_EQ(weaponCamera->enabled(), !c.weaponHidden);
        EXPECT_EQ(prefs().GetInt("renderWeapon", -1), c.weaponHidden ? 0 : 1);
    }
}

TEST_F(RenderWeaponFixture, RightCodeTurnsTheWeaponOff) {
    OpenPanel();
    Run(std::string("render-wep false ") + SettingsPanel::kRenderWeaponDebugCode);
    EXPECT_FALSE(weaponCamera->enabled());
    // The post-processing layer goes the opposite way to the weapon camera: on when the weapon is
    // hidden, off when it is drawn.
    EXPECT_TRUE(postProcessing->enabled());
    EXPECT_EQ(prefs().GetInt("renderWeapon", -1), 0);

    Run(std::string("render-wep true ") + SettingsPanel::kRenderWeaponDebugCode);
    EXPECT_TRUE(weaponCamera->enabled());
    EXPECT_FALSE(postProcessing->enabled());
    EXPECT_EQ(prefs().GetInt("renderWeapon", -1), 1);
}

TEST_F(RenderWeaponFixture, WrongCodeKeepsTheWeaponRenderedAndNeverLogsTheCode) {
    OpenPanel();
    Run(std::string("render-wep true ") + SettingsPanel::kRenderWeaponDebugCode);
    // The weapon is hidden before the wrong code is tried. A wrong code is therefore seen to do
    // more than get ignored: it turns the camera back on and stores 1, although the line asked for
    // false.
    Run(std::string("render-wep false ") + SettingsPanel::kRenderWeaponDebugCode);
    Run("render-wep false nope");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "invalid p value"));
    EXPECT_TRUE(weaponCamera->enabled());
    EXPECT_FALSE(postProcessing->enabled());
    EXPECT_EQ(prefs().GetInt("renderWeapon", -1), 1);
    // Looks through the whole log, so the lines written for the two accepted commands are covered
    // as well as the refusal.
    for (const auto& e : world.log().Entries())
        EXPECT_EQ(e.message.find(SettingsPanel::kRenderWeaponDebugCode), std::string::npos) << e.message;
}

TEST_F(RenderWeaponFixture, InactivePanelStoresNothing) {
    SettingsPanel& p = OpenPanel();
    p.gameObject().SetActive(false);
    // The code is right, but the panel is inactive, so nothing is stored or switched. The command
    // still returns success, and the reason is found only in the log.
    Run(std::string("render-wep false ") + SettingsPanel::kRenderWeaponDebugCode);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "settingspanel is not active"));
    EXPECT_FALSE(prefs().HasKey("renderWeapon"));
    EXPECT_TRUE(weaponCamera->enabled());
}

TEST_F(RenderWeaponFixture, ToggleClickSwitchesTheWeaponCamera) {
    OpenPanel();
    // The toggle takes the weapon from shown to hidden with no code passed, and ends in the same
    // state as the command does.
    Click("Graphics/RenderWeapon");
    EXPECT_FALSE(weaponCamera->enabled());
    EXPECT_TRUE(postProcessing->enabled());
    EXPECT_EQ(prefs().GetInt("renderWeapon", -1), 0);
}

// ---- Console setters ----

TEST_F(SettingsFixture, ConsoleCommandsStoreTheirKeysWithoutAPanel) {
    using Value = std::variant<int, float, std::string>;
    struct Case {
        std::string line;
        std::string key;
        Value stored;
    };
    // The type of the third value is part of the check. Switches are stored as the ints 0 and 1,
    // amounts as floats and links as strings, and the store keeps these kinds apart.
    const std::vector<Case> cases{
        {"hud-scale 1.25", "hudScale", 1.25f},
        {"vignette 0.3", "vignette", 0.3f},
        {"master-volume 0.5", "volume", 0.5f},
        {"render-distance 500", "renderDistance", 500.0f},
        {"music-volume 0.2", "musicvolume", 0.2f},
        {"mouse-flick 3", "mouseFlick", 3.0f},
        {"scope-scale 1.5", "sniperScopeScale", 1.5f},
        {"mouse-sens 2.5", "sense", 2.5f},
        {"crosshair-link https://x.io/c.png", "crosshairLink", std::string("https://x.io/c.png")},
        {"scope-link https://x.io/s.png", "sniperScope", std::string("https://x.io/s.png")},
        {"mouseaccel true", "mouseAcceleration", 1},
        {"muzzleflash false", "muzzleFlash", 0},
        {"bullet-holes false", "bulletHoles", 0},
        {"ragdolls false", "ragdolls", 0},
        {"ingame-leaderboard false", "inGameLeaderboard", 0},
        {"ui-anims false", "uiAnimations", 0},
        {"fast-rank true", "showProgressRightAfterGame", 1},
        {"shadows false", "shadows", 0},
        {"sscc true", "sscc", 1},
        {"motion-blur true", "motionBlur", 1},
    };
    for (const auto& c : cases) {
        Run(c.line);
        // Picks the getter for the expected kind. The fallbacks -1 and "?" match none of the
        // expected values, so a missing key or one stored as another kind fails the case.
        if (auto* f = std::get_if<float>(&c.stored))
            EXPECT_FLOAT_EQ(prefs().GetFloat(c.key, -1), *f) << c.line;
        else if (auto* i = std::get_if<int>(&c.stored))
            EXPECT_EQ(prefs().GetInt(c.key, -1), *i) << c.line;
        else
            EXPECT_EQ(prefs().GetString(c.key, "?"), std::get<std::string>(c.stored)) << c.line;
    }
}

TEST_F(SettingsFixture, ConsoleCommandsReachTheLocalPlayerAndTheScene) {
    auto& mine = world.CreateGameObject("Me");
    auto& mySetup = mine.AddComponent<zarn::Setup>();
    mySetup.isMine = true;
    auto& myShooter = mine.AddComponent<Shooter>();
    myShooter.isMine = true;
    auto& controller = mine.AddComponent<PlayerController>();
    // Commands find the local player through this network state. The second Setup is not
    // registered there, so it must keep its defaults.
    NetworkManager::state().myPlayer = mine;
    auto& other = world.CreateGameObject("Other").AddComponent<zarn::Setup>();
    auto& crosshair = world.CreateGameObject("Crosshair").AddComponent<CrosshairReticle>();
    auto& light = world.CreateGameObject("Sun").AddComponent<engine::Light>();
    auto& volume = world.CreateGameObject("Volume").AddComponent<engine::PostProcessVolume>();
    auto& cavity = world.CreateGameObject("Cavity").AddComponent<engine::CavityEffect>();
    // Disabled first, so that finding it enabled later can be put down to the command.
    cavity.SetEnabled(false);
    SettingsPanel& p = OpenPanel();

    Run("hud-scale 1.25");
    Run("scope-scale 1.5");
    Run("scope-link https://x.io/s.png");
    // A fractional distance shows that the clip plane gets the exact value, while the label
    // further down has one decimal.
    Run("render-distance 512.3");
    EXPECT_FLOAT_EQ(mySetup.hudScale, 1.25f);
    EXPECT_FLOAT_EQ(mySetup.sniperScopeScale, 1.5f);
    EXPECT_EQ(mySetup.sniperScopeLink, "https://x.io/s.png");
    EXPECT_FLOAT_EQ(myShooter.farClipPlane, 512.3f);
    EXPECT_FLOAT_EQ(other.hudScale, 1) << "only this client's player";
    EXPECT_EQ(other.sniperScopeLink, "");

    // Made after the panel was opened and shown, so the music's new volume must come from the
    // command itself.
    auto& menu = world.CreateGameObject("Menu");
    menu.AddComponent<UIManager>();
    auto& music = menu.AddComponent<engine::AudioSource>();
    Run("music-volume 0.35");
    EXPECT_FLOAT_EQ(music.volume, 0.35f) << "the menu's music follows at once";

    Run("mouse-flick 3.5");
    Run("master-volume 0.25");
    Run("crosshair-link https://x.io/c.png");
    Run("motion-blur true");
    Run("sscc true");
    Run("shadows false");
    EXPECT_FLOAT_EQ(PlayerInput::mouseFlick(), 3.5f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    EXPECT_EQ(crosshair.crosshairLink, "https://x.io/c.png");
    EXPECT_TRUE(volume.motionBlur);
    EXPECT_TRUE(cavity.enabled());
    EXPECT_EQ(light.shadows, engine::LightShadows::None);

    // Earlier commands may have refreshed the controller already, so the count is taken here. The
    // next two commands must add one refresh each.
    int before = controller.settingsRefreshes;
    Run("mouse-sens 2.5");
    Run("ragdolls false");
    EXPECT_EQ(controller.settingsRefreshes, before + 2);

    // The commands were typed, not set with sliders, yet the open panel's labels have to follow
    // them.
    EXPECT_EQ(p.hudScaleSliderTxt->text, "1.25");
    EXPECT_EQ(p.sniperScopeSizeTxt->text, "1.50");
    EXPECT_EQ(p.renderDistanceTxt->text, "512.3");
    EXPECT_EQ(p.mouseFlickTxt->text, "3.50");
    EXPECT_EQ(p.volSliderTxt->text, "0.25");
    EXPECT_EQ(p.mouseSenseTxt->text, "2.50");

    // The list is kept in a variable because the iterator found below points into it.
    auto commands = console().List();
    auto editor = std::find_if(commands.begin(), commands.end(), [](auto& c) { return c.name == "zarn-editor"; });
    ASSERT_NE(editor, commands.end());
    EXPECT_EQ(editor->description, "Enters zarn editor (testing only)");
}

TEST_F(SettingsFixture, PanelHandlersLabelStoreAndApply) {
    auto& sway = world.CreateGameObject("Sway").AddComponent<WeaponSway>();
    auto& crosshair = world.CreateGameObject("Crosshair").AddComponent<CrosshairReticle>();
    SettingsPanel& p = OpenPanel();

    // The fraction is cut off, not rounded: 87.9 becomes 87. The label, the stored value and the
    // weapon sway all have to use that whole number.
    p.OnFOVChanged(87.9f);
    EXPECT_EQ(p.fovValueTxt->text, "87");
    EXPECT_EQ(prefs().GetInt("fov", 0), 87);
    EXPECT_FLOAT_EQ(sway.initialFOV, 87 * WeaponSway::FIELD_OF_VIEW_MULTI);

    // Setting the slider runs its change handler, so this also covers the link between slider and
    // handler.
    p.crosshairSlider->SetValue(1.5f);
    EXPECT_EQ(p.crosshairValueTxt->text, "1.50");
    EXPECT_FLOAT_EQ(prefs().GetFloat("crosshairScale", 0), 1.5f);
    EXPECT_EQ(crosshair.transform().localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));

    // Calls only the handler that updates the label, which must store nothing. Setting the slider
    // itself, two steps below, is what saves the value.
    p.OnHUDChanged(0.75f);
    EXPECT_EQ(p.hudScaleSliderTxt->text, "0.75");
    EXPECT_FALSE(prefs().HasKey("hudScale")) << "the live label alone stores nothing";
    p.hudScaleSlider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("hudScale", 0), 0.75f);

    // The field has to be active before it takes text, and the link is checked after Submit, not
    // after typing alone.
    p.crosshairLinkIF->ActivateInputField();
    p.crosshairLinkIF->Type("https://x.io/c.png");
    p.crosshairLinkIF->Submit();
    EXPECT_EQ(prefs().GetString("crosshairLink"), "https://x.io/c.png");
    EXPECT_EQ(crosshair.crosshairLink, "https://x.io/c.png");

    // The option starts off, so one click stores 1.
    Click("Interface/DeveloperOptions");
    EXPECT_EQ(prefs().GetInt("developerOptions", -1), 1);
    Click("Controls/MouseAcceleration");
    EXPECT_FALSE(prefs().HasKey("mouseAcceleration")) << "hidden on phones, so it takes no click";
}

TEST_F(SettingsFixture, ShowPutsTheStoredTextureChoiceAndLinksOnWithoutAsking) {
    // All three are stored before the panel is opened, so what it shows can only come from the
    // preferences.
    prefs().SetInt("disableTextures", 1);
    prefs().SetString("crosshairLink", "https://x.io/c.png");
    prefs().SetString("sniperScope", "https://x.io/s.png");
    SettingsPanel& p = OpenPanel();
    EXPECT_TRUE(p.disableTexturesToggle->isOn());
    EXPECT_EQ(p.crosshairLinkIF->text(), "https://x.io/c.png");
    EXPECT_EQ(p.sniperScopeLinkIF->text(), "https://x.io/s.png");
    // Turning the toggle on during Show must not act like a player's click. The count also shows
    // that opening the panel did not leave a second listener behind.
    EXPECT_EQ(p.disableTexturesToggle->onValueChanged.Count(), 1u) << "only the texture handler listens";
    EXPECT_EQ(prefs().GetInt("disableTextures", -1), 1);
}

// ---- Resolution ----

TEST_F(SettingsFixture, ResolutionWritesThePageTwiceAndRelaysOutOnce) {
    auto page = std::make_shared<services::host::ScriptedPage>();
    // Attached before the slider moves, so the first write is caught. The scripted page records
    // its calls for the checks below.
    services::host::HostPage::Current().Attach(page);
    SettingsPanel& p = OpenPanel();
    auto& rowLayout = *p.resolutionSliderLayoutGroups[1];
    // The page gets the number as text with two decimals, "0.70", while the log line below writes
    // the same value as 0.7.
    const services::host::HostCall expected{"prefsSetFloat", {std::string("renderScaleWeb"), std::string("0.70")}};

    p.resolutionSlider->SetValue(0.7f);
    EXPECT_EQ(p.resolutionValueTxt->text, "0.70");
    EXPECT_FLOAT_EQ(prefs().GetFloat("renderScaleWeb", 0), 0.7f);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "renderScaleWeb is 0.7"));
    EXPECT_TRUE(p.resolutionMustRefreshAlerts[0]->activeSelf());
    ASSERT_EQ(page->CallsTo("prefsSetFloat").size(), 1u);
    EXPECT_EQ(page->CallsTo("prefsSetFloat")[0], expected);

    // Frames are counted from the slider change. The page is written at once and again on frame 5;
    // frame 6 brings no layout rebuild, and frame 7 does.
    Frames(4);
    EXPECT_EQ(page->CallsTo("prefsSetFloat").size(), 1u);
    Frames(1);
    ASSERT_EQ(page->CallsTo("prefsSetFloat").size(), 2u);
    EXPECT_EQ(page->CallsTo("prefsSetFloat")[1], expected);
    Frames(1);
    EXPECT_EQ(rowLayout.rebuildCount(), 0);
    Frames(1);
    int rebuilt = rowLayout.rebuildCount();
    EXPECT_GT(rebuilt, 0) << "the alert that appeared changes the layout";
    EXPECT_TRUE(rowLayout.enabled());

    // Ten frames are more than the seven the first change needed, so a second rebuild would have
    // had time to show. The page count grows by two again, from 2 to 4.
    p.resolutionSlider->SetValue(0.8f);
    Frames(10);
    EXPECT_EQ(rowLayout.rebuildCount(), rebuilt) << "the alert was already shown";
    EXPECT_EQ(page->CallsTo("prefsSetFloat").size(), 4u);
}

// ---- Map editor ----

TEST_F(SettingsFixture, ZarnEditorCommandLoadsTheEditorWithDialogsOff) {
    Run("zarn-editor");
    // Dialogs are off as soon as the command returns, while the scene changes only with the next
    // step.
    EXPECT_FALSE(AlltimeUIManager::dialogsEnabled());
    Frames(1);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "ZarnEditor");
}

// ---- With the overlay: dialogs, notifications and the loading transition ----

// The settings client with the scene's overlay: dialog texts, one notification
// slot and the loading panel. Dialogs are answered with the overlay's buttons.
struct OverlayFixture : SettingsFixture {
    // The fixture keeps its own pointers to the overlay's texts, so tests can read what the player
    // would see without searching the hierarchy.
    AlltimeUIManager* overlay = nullptr;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
    engine::Text* notice = nullptr;
    engine::Text* loadingTask = nullptr;

    void SetUp() override {
        SettingsFixture::SetUp();
        // Batching holds back waking until EndBatch, so the manager finds its text, slot and panel
        // fields already filled in.
        world.BeginBatch();
        auto& root = world.CreateGameObject("AlltimeUI");
        overlay = &root.AddComponent<AlltimeUIManager>();
        // The chained assignment gives the overlay and the fixture the same text object.
        overlay->dialogTitleTxt = title = &Child(root, "DialogTitle").AddComponent<engine::Text>();
        overlay->dialogTxt = message = &Child(root, "Dialog").AddComponent<engine::Text>();
        auto& slotObject = Child(root, "Notification");
        auto& slot = slotObject.AddComponent<NotificationContainer>();
        slot.messageTxt = notice = &Child(slotObject, "Text").AddComponent<engine::Text>();
        // The slot starts hidden, ready for use. It is the only one, so a second notice has to
        // reuse it, as the mobile web test shows.
        slotObject.SetActive(false);
        overlay->errorNotifications.push_back(&slot);
        auto& loading = Child(root, "Loading");
        overlay->loadingPanel = &loading.AddComponent<engine::CanvasGroup>();
        overlay->loadingTransitionTxt = loadingTask = &Child(loading, "Text").AddComponent<engine::Text>();
        world.EndBatch();
    }

    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        auto& go = world.CreateGameObject(name);
        go.transform().SetParent(&parent.transform());
        return go;
    }

    // The overlay holds the calls for yes and no while a question is open, so an empty value means
    // nothing is being asked.
    bool DialogOpen() const { return overlay->currentDialogCalls.has_value(); }
    void Answer(bool yes) {
        // Answering with no dialog open fails here instead of reaching the overlay with nothing to
        // call.
        ASSERT_TRUE(DialogOpen());
        overlay->DialogButtonClicked(yes);
    }

    void AtPreset(int preset) {
        // Stored before the manager is created, because the manager takes its starting preset from
        // the store.
        prefs().SetInt("quality", preset);
        world.CreateGameObject("Quality").AddComponent<QualityManager>();
    }
};

struct ShadowsFixture : OverlayFixture {
    engine::Light* sun = nullptr;
    engine::Light* lamp = nullptr;

    void SetUp() override {
        OverlayFixture::SetUp();
        sun = &world.CreateGameObject("Sun").AddComponent<engine::Light>();
        lamp = &world.CreateGameObject("Lamp").AddComponent<engine::Light>();
        // Shadows are stored as off before a panel opens, so the first click on the toggle turns
        // them on.
        prefs().SetInt("shadows", 0);
    }
    // Checks the stored value and both lights together. Two lights are used so that a change
    // reaching only the first one found would fail.
    void ExpectShadows(bool on) {
        EXPECT_EQ(prefs().GetInt("shadows", -1), on ? 1 : 0);
        auto expected = on ? engine::LightShadows::Hard : engine::LightShadows::None;
        for (auto* light : {sun, lamp}) EXPECT_EQ(light->shadows, expected);
    }
};

TEST_F(ShadowsFixture, BelowHighTheyTurnOnAtOnceAndNoTurnsThemOff) {
    AtPreset(1);
    SettingsPanel& p = OpenPanel();
    ASSERT_FALSE(p.shadowsToggle->isOn());

    // The change is applied before the question is answered: the toggle, the store and the lights
    // are already on while the dialog is open.
    Click("Graphics/Shadows");
    EXPECT_TRUE(p.shadowsToggle->isOn());
    ExpectShadows(true);
    EXPECT_EQ(title->text, "Change Quality Preset");
    EXPECT_EQ(message->text,
              "Shadows require a quality preset of `High` or higher.\nSwitch to `High` and enable shadows?");

    Answer(false);
    // No has to undo all of it, the toggle as well as the lights, and leave the preset where it
    // was.
    EXPECT_FALSE(p.shadowsToggle->isOn());
    ExpectShadows(false);
    EXPECT_EQ(QualityManager::CurrentQualityIndex(), 1);
    EXPECT_FALSE(DialogOpen());

    // From the console the toggle already reads off; no still means off.
    Run("shadows true");
    ExpectShadows(true);
    Answer(false);
    ExpectShadows(false);
}

TEST_F(ShadowsFixture, BelowHighYesSwitchesToHighAndKeepsThemOn) {
    AtPreset(1);
    SettingsPanel& p = OpenPanel();
    Click("Graphics/Shadows");
    Answer(true);
    // Yes raises the preset from 1 to 2, the lowest that allows shadows, and must not lose them
    // during the switch.
    EXPECT_EQ(QualityManager::CurrentQualityIndex(), 2);
    EXPECT_EQ(prefs().GetInt("quality", -1), 2);
    EXPECT_EQ(prefs().GetInt("qualityTest", -1), 1);
    EXPECT_TRUE(p.shadowsToggle->isOn());
    ExpectShadows(true);
    // One border is lit at a time: with preset 2, borders 0, 1 and 3 must be off.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.qualityButtonBorders[i]->activeSelf(), i == 2) << i;
}

TEST_F(ShadowsFixture, AtHighNothingIsAsked) {
    // High itself is enough. The question is for presets 0 and 1 only.
    AtPreset(2);
    OpenPanel();
    Click("Graphics/Shadows");
    EXPECT_FALSE(DialogOpen());
    ExpectShadows(true);
}

TEST_F(ShadowsFixture, MobileWebRefusesShadowsAndPresets) {
    // Set before the panel opens, because the panel makes the shadows toggle inactive for this
    // platform when it is shown.
    PlatformDetector::flags().isMobileWeb = true;
    AtPreset(1);
    SettingsPanel& p = OpenPanel();
    Click("Graphics/Shadows");
    EXPECT_FALSE(DialogOpen()) << "a yes must not switch them on after all";
    ExpectShadows(false);
    // The refusal is a notice and not a dialog, so there is nothing to answer and the stored 0
    // stays.
    EXPECT_EQ(notice->text, "Can't enable Shadows on mobile web!");
    EXPECT_FALSE(p.shadowsToggle->interactable);

    // Changing the preset is refused as well, which closes the way to shadows through a higher
    // one.
    Click("Graphics/QualityPresets/Quality3");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(notice->text, "Cannot change quality prests on the Mobile Web platform!");
    EXPECT_EQ(QualityManager::CurrentQualityIndex(), 1);
}

TEST_F(OverlayFixture, PresetButtonAsksFirst) {
    AtPreset(0);
    SettingsPanel& p = OpenPanel();
    EXPECT_TRUE(p.qualityButtonBorders[0]->activeSelf());
    Click("Graphics/QualityPresets/Quality3");
    EXPECT_EQ(title->text, "Confirmation Message");
    EXPECT_EQ(message->text, "Change to Ultra?");
    // Unlike shadows, a preset is applied only after yes, so no leaves the stored 0 as it was.
    Answer(false);
    EXPECT_EQ(prefs().GetInt("quality", -1), 0);

    Click("Graphics/QualityPresets/Quality3");
    Answer(true);
    EXPECT_EQ(prefs().GetInt("quality", -1), 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.qualityButtonBorders[i]->activeSelf(), i == 3) << i;
}

TEST_F(OverlayFixture, ResetClearsThePanelsSettingsOnlyAndReturnsToTheMenu) {
    const std::vector<std::string> settings{
        "volume", "musicvolume", "sense", "mouseFlick", "mouseAcceleration", "fov", "crosshairScale",
        "crosshairLink", "sniperScope", "sniperScopeScale", "hudScale", "vignette", "renderDistance",
        "renderScaleWeb", "region", "developerOptions", "muzzleFlash", "bulletHoles", "motionBlur",
        "renderWeapon", "ragdolls", "uiAnimations", "showProgressRightAfterGame", "shadows", "sscc",
        "inGameLeaderboard", "disableTextures"};
    // Kept by other features in the same store.
    const std::vector<std::string> others{"editor-map-cache", "message0",  "lastMessageIndex", "coins",
                                          "guestName",        "Keybinding3", "button_fire",     "quality"};
    // Everything is stored as the int 1, whatever kind the panel uses for it. The reset goes by
    // key, so the kind does not matter here.
    for (const auto& key : settings) prefs().SetInt(key, 1);
    for (const auto& key : others) prefs().SetInt(key, 1);
    OpenPanel();

    Click("Buttons/ResetAll");
    EXPECT_EQ(title->text, "Reset Player Settings");
    EXPECT_EQ(message->text, "Are you sure?");
    Answer(false);
    // No must leave the settings in place. The reset is then asked for again, as the first dialog
    // is closed.
    for (const auto& key : settings) EXPECT_TRUE(prefs().HasKey(key)) << key;

    Click("Buttons/ResetAll");
    Answer(true);
    for (const auto& key : settings) EXPECT_FALSE(prefs().HasKey(key)) << key;
    // The other keys must keep their values, not just exist. The quality preset is among them,
    // though its buttons are on this panel.
    for (const auto& key : others) EXPECT_EQ(prefs().GetInt(key, 0), 1) << key;
    // The scene load waits for the next step, so the Lobby is active only after this frame.
    Frames(1);
    EXPECT_EQ(world.scenes().GetActiveScene().buildIndex, 0);
}

TEST_F(OverlayFixture, DisablingTexturesAsksAndEnablingAsksForARestart) {
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Current().Attach(page);
    auto& map = world.CreateGameObject("Map").AddComponent<MapInfo>();
    SettingsPanel& p = OpenPanel();

    Click("Graphics/DisableTextures");
    EXPECT_EQ(title->text, "Message");
    EXPECT_EQ(message->text, "Will Disable Textures. Are you sure?");
    // No turns the toggle back, which runs its handler again. That second change stores 0 and
    // shows the refresh notice, but must not open another dialog.
    Answer(false);
    EXPECT_EQ(prefs().GetInt("disableTextures", -1), 0);
    EXPECT_FALSE(p.disableTexturesToggle->isOn());
    EXPECT_FALSE(DialogOpen()) << "turning the toggle back asks nothing";
    EXPECT_EQ(notice->text, "Please refresh for the changes to take effect!");
    EXPECT_FALSE(map.removingTextures);

    Click("Graphics/DisableTextures");
    // Only yes stores 1 and starts removing the textures from the map. After the first answer the
    // map was still untouched.
    Answer(true);
    EXPECT_EQ(prefs().GetInt("disableTextures", -1), 1);
    EXPECT_TRUE(map.removingTextures);

    Click("Graphics/DisableTextures");
    // The two directions differ: turning textures off waits for a yes, while turning them on again
    // is stored at once and the dialog only asks about the restart.
    EXPECT_EQ(prefs().GetInt("disableTextures", -1), 0) << "stored before the question";
    EXPECT_EQ(message->text, "Zarn.io needs a restart to apply. Restart now?");
    Answer(true);
    EXPECT_EQ(page->CallsTo("reload").size(), 1u);
}

TEST_F(OverlayFixture, VeryLowGraphicsConfiguresThenReloads) {
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Current().Attach(page);
    // Starts at the highest preset, so the drop to 0 can be seen.
    AtPreset(3);
    OpenPanel();
    Click("Graphics/VeryLowGraphics");
    EXPECT_EQ(message->text, "This will disable textures, change your Render Resolution and Quality Preset, and "
                             "refresh the page automatically. Continue?");
    Answer(true);
    // The settings are stored as soon as yes is given. They have to be in place before the page
    // reloads, which comes later.
    EXPECT_EQ(prefs().GetInt("quality", -1), 0);
    EXPECT_FLOAT_EQ(prefs().GetFloat("renderScaleWeb", 0), 0.4f);
    EXPECT_EQ(prefs().GetInt("disableTextures", -1), 1);
    EXPECT_EQ(loadingTask->text, "Configuring Settings...");
    EXPECT_EQ(page->CallsTo("prefsSetFloat").front().args[1], services::host::HostArg(std::string("0.40")));

    // 18 frames are 0.3 s, past the fade but short of the 0.6 s that the fade and the wait need
    // together. The 30 frames below bring the total to 0.8 s, and the reload must have been called
    // once by then.
    Frames(18); // the fade in, 0.2 s
    EXPECT_TRUE(page->CallsTo("reload").empty());
    Frames(30); // 0.4 s more
    EXPECT_EQ(page->CallsTo("reload").size(), 1u);
}

TEST_F(OverlayFixture, RegionChangeDisconnectsOnceTheTransitionIsIn) {
    ConnectTo("us");
    SettingsPanel& p = OpenPanel();
    p.regionDropdown->SetValue(1);
    EXPECT_EQ(loadingTask->text, "Changing region to Europe...");
    // Reconnecting is flagged at once, while the connection itself stays up until the loading
    // panel covers the screen.
    EXPECT_TRUE(NetworkManager::isReconnecting());
    EXPECT_TRUE(NetworkManager::IsConnected());
    // 15 frames are 0.25 s, a little more than the 0.2 s fade.
    Frames(15);
    EXPECT_FALSE(NetworkManager::IsConnected());
    EXPECT_EQ(prefs().GetInt("region", -1), 1);
}

} // namespace
