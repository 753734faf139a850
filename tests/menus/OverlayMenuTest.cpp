/*
 * Checks the overlay that lies above the main menu: paying out coins with flying icons, opening
 * the mode and class pickers, muting on focus loss and choosing the canvas for a crate panel. The
 * fixtures build a world, register the overlay's template, instantiate it and step one frame, so
 * the tests begin with an overlay that has started. Stored values are read from the world's
 * preferences and visible ones from components, because the two may differ while icons fly. Time
 * moves just when a test steps the world, so results can be checked before a frame has passed.
 */
#include "shell/AlltimeUIManager.h"

#include "catalogue/CaseData.h"
#include "economy/CasePanel.h"
#include "economy/ClassSelectPanel.h"
#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "menus/UIManager.h"
#include "rooms/GameModeSelectPanel.h"
#include "shell/AttractedMovement.h"
#include "shell/OverlayTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

// The overlay with the main menu and the pickers above it.

using namespace zarn;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct AlltimeOverlay : ::testing::Test {
    engine::World world;
    AlltimeUIManager* overlay = nullptr;

    // The world becomes current before the registry is asked for, because the registry is reached
    // through Current(). The template must be registered before Instantiate can build the overlay
    // from it.
    void SetUp() override {
        world.MakeCurrent();
        RegisterOverlayTemplate(engine::TemplateRegistry::Current());
        auto* root = engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager");
        world.Step(kFrame); // wakes and starts
        overlay = root->GetComponent<AlltimeUIManager>();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count instead of cutting off: 0.2 s gives 12
        // steps even if the float division comes out slightly under 12.
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
};

struct AlltimeOverlayCoins : AlltimeOverlay {
    engine::Text* coinText = nullptr;

    void SetUp() override {
        AlltimeOverlay::SetUp();
        world.prefs().SetInt("coins", 10);
        engine::GameObject& menu = world.CreateGameObject("Menu");
        auto& ui = menu.AddComponent<UIManager>();
        coinText = &world.CreateGameObject("CoinText").AddComponent<engine::Text>();
        ui.coinTexts.emplace_back(coinText);
        // Comes after the balance is stored and the text is attached, so the text can show 10, the
        // starting value the coin tests rely on.
        ui.UpdateCoins(-1);
        world.Step(kFrame); // the menu starts, showing the balance, before coins are given
    }
};

} // namespace

TEST_F(AlltimeOverlayCoins, GiveCoinsWritesOnceAndTheDisplayCountsUpByArrivingIcons) {
    std::vector<std::string> results;
    overlay->GiveCoins(3, [&](const std::string& r) { results.push_back(r); });
    // No frame has run since GiveCoins, so the callback must have been called inside it, and
    // exactly once.
    EXPECT_EQ(results, std::vector<std::string>{"Success"});
    EXPECT_EQ(world.prefs().GetInt("coins", 0), 13) << "the stored balance is final at once";
    EXPECT_EQ(coinText->text, "10");

    std::set<int> seen;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step(kFrame);
        auto icons = world.FindObjectsOfType<AttractedMovement>(true);
        for (auto* icon : icons) seen.insert(icon->GetInstanceID());
        // An icon disappears on arrival, so ids seen so far minus icons still present gives the
        // arrivals: with 3 seen and 2 left, 1 has landed and the text must read 11. Before an icon
        // appears this is 0 - 0 and the text stays at 10.
        int arrived = static_cast<int>(seen.size() - icons.size());
        EXPECT_EQ(coinText->text, std::to_string(10 + arrived)) << "frame " << frame;
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(world.FindObjectsOfType<AttractedMovement>(true).empty());
    EXPECT_EQ(coinText->text, "13");
    EXPECT_EQ(world.prefs().GetInt("coins", 0), 13);
}

// A gift of zero still answers its caller once, while balance, text and icon count stay as they
// were.
TEST_F(AlltimeOverlayCoins, GiveZeroCoinsFliesNothing) {
    int calls = 0;
    overlay->GiveCoins(0, [&](const std::string&) { ++calls; });
    Run(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(world.prefs().GetInt("coins", 0), 10);
    EXPECT_EQ(coinText->text, "10");
    EXPECT_TRUE(world.FindObjectsOfType<AttractedMovement>(true).empty());
}


TEST_F(AlltimeOverlay, PickersAreFetchedOnFirstUseAndKept) {
    std::vector<std::string> chosen;
    overlay->ChangeGameMode([&](const std::string& m) { chosen.push_back(m); });
    EXPECT_FALSE(overlay->gameModeSelectPanel) << "no template: no picker";

    // The builder fills the panel's references by hand and leaves the root inactive, so finding it
    // active later shows that the overlay opened it.
    engine::TemplateRegistry::Current().Register(GameModeSelectPanel::kTemplateName, [](engine::GameObject& root) {
        auto& panel = root.AddComponent<GameModeSelectPanel>();
        panel.canvasGroup = &root.AddComponent<engine::CanvasGroup>();
        panel.rectTransform = &root.AddComponent<engine::RectTransform>();
        root.SetActive(false);
    });
    overlay->ChangeGameMode([&](const std::string& m) { chosen.push_back(m); });
    ASSERT_TRUE(overlay->gameModeSelectPanel) << "the next call fetches again";
    EXPECT_EQ(overlay->gameModeSelectPanel->transform().parent(), &overlay->alltimeCanvas->transform());
    Run(0.2f);
    EXPECT_TRUE(overlay->gameModeSelectPanel->gameObject().activeSelf());
    overlay->SetGameMode("Battle Royale");
    // Two callbacks push into this list, yet one entry is expected: the request made while no
    // template existed must not be answered along with the second.
    EXPECT_EQ(chosen, std::vector<std::string>{"Battle Royale"});
    Run(0.3f);
    EXPECT_FALSE(overlay->gameModeSelectPanel->gameObject().activeSelf());
    overlay->ChangeGameMode([](const std::string&) {});
    // The third call reuses the hidden picker; a second instance would make this count 2.
    EXPECT_EQ(world.FindObjectsOfType<GameModeSelectPanel>(true).size(), 1u);

    engine::TemplateRegistry::Current().Register(ClassSelectPanel::kTemplateName, [](engine::GameObject& root) {
        auto& panel = root.AddComponent<ClassSelectPanel>();
        panel.canvasGroup = &root.AddComponent<engine::CanvasGroup>();
        panel.rectTransform = &root.AddComponent<engine::RectTransform>();
        root.SetActive(false);
    });
    // The class picker's character to rotate is the menu's lobbyPlayer, so the menu has to exist
    // before ChangeClass is called.
    auto& menu = world.CreateGameObject("Menu").AddComponent<UIManager>();
    menu.lobbyPlayer = &world.CreateGameObject("LobbyPlayer").transform();
    auto preview = std::make_shared<engine::Texture2D>(256, 256);
    overlay->ChangeClass(preview, [](int, const WeaponClass&) {});
    ASSERT_TRUE(overlay->classSelectPanel);
    EXPECT_EQ(world.prefs().GetInt("pressedLoadoutButton", 0), 1);
    auto* picker = dynamic_cast<ClassSelectPanel*>(overlay->classSelectPanel.get());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->customizeRenderTexture, preview);
    EXPECT_EQ(picker->rotateCharacter.characterTransform.get(), menu.lobbyPlayer.get());
    EXPECT_TRUE(picker->onChosenClass);
    EXPECT_TRUE(picker->gameObject().activeSelf());
}

// The overlay is handed neither source, so it has to find both in the world: the one on
// NatureSound and the one sharing an object with UIManager.
TEST_F(AlltimeOverlay, FocusMutesNatureSoundAndMenuMusic) {
    auto& nature = world.CreateGameObject("NatureSound").AddComponent<engine::AudioSource>();
    engine::GameObject& menuObject = world.CreateGameObject("Menu");
    menuObject.AddComponent<UIManager>();
    auto& music = menuObject.AddComponent<engine::AudioSource>();
    overlay->OnApplicationFocus(false);
    EXPECT_TRUE(nature.mute);
    EXPECT_TRUE(music.mute);
    overlay->OnApplicationFocus(true);
    EXPECT_FALSE(nature.mute);
    EXPECT_FALSE(music.mute);
}

// Runs without the fixture because each menu variant needs a world of its own, free of the menu
// from an earlier pass.
TEST(OverlayCratePanel, GoesOnTheMenuCanvasOrElseOnTheOverlay) {
    enum class Menu { None, WithoutCanvas, WithCanvas };
    for (Menu menu : {Menu::None, Menu::WithoutCanvas, Menu::WithCanvas}) {
        SCOPED_TRACE(static_cast<int>(menu));
        engine::World world;
        world.MakeCurrent();
        RegisterOverlayTemplate(engine::TemplateRegistry::Current());
        engine::TemplateRegistry::Current().Register(CasePanel::kTemplateName,
                                                     [](engine::GameObject& root) { root.AddComponent<CasePanel>(); });
        auto* root = engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager");
        auto* overlay = root->GetComponent<AlltimeUIManager>();
        engine::Canvas* menuCanvas = nullptr;
        if (menu != Menu::None) {
            auto& screen = world.CreateGameObject("Menu").AddComponent<UIManager>();
            if (menu == Menu::WithCanvas)
                screen.canvas = menuCanvas = &world.CreateGameObject("MenuCanvas").AddComponent<engine::Canvas>();
        }
        world.Step(kFrame);

        overlay->OpenCase(CaseData{});
        auto* panel = world.FindObjectOfType<CasePanel>(true);
        ASSERT_NE(panel, nullptr);
        // menuCanvas stays null both with no menu and with a menu lacking a canvas, so these two
        // cases expect the overlay's own canvas.
        engine::Transform& expected = menuCanvas ? menuCanvas->transform() : overlay->alltimeCanvas->transform();
        EXPECT_EQ(panel->transform().parent(), &expected);
        EXPECT_TRUE(panel->isPrePaid);
    }
}
