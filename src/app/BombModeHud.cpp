/*
 * Builds the bomb mode's whole display in code and hands the widgets to the round manager through
 * its fields. One canvas carries the timer, money, notification, alive icons, defuse bar and buy
 * phase window, and two helpers add the buy menu and the round end banner to it. Pop-up panels
 * start at zero scale, inactive or both, waiting to be shown. Outside the canvas stand a
 * post-processing volume and an object that waits for the map's spawn points to mark the buy
 * areas.
 */
#include "app/BombModeHud.h"

#include "app/AuthoredContent.h"
#include "catalogue/WeaponCarrierData.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayerMask.h"
#include "engine/MonoBehaviour.h"
#include "engine/PostProcessVolume.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "modes/BuyMenuCanvas.h"
#include "modes/BuyPhaseMenu.h"
#include "modes/RoundEndNotification.h"
#include "modes/SearchAndDestroyManager.h"
#include "rooms/MapInfo.h"
#include "shell/UiTemplate.h"

#include <memory>
#include <string>

namespace zarn {

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr int ICONS_PER_SIDE = 5;
const engine::Vector3 BUY_AREA_SIZE{12, 6, 12};

engine::Text& Line(GameObject& parent, const std::string& name, Vector2 position, float fontSize) {
    auto& label = ui::Label(parent, name, {}, position, {600, 60});
    label.fontSize = fontSize;
    return label;
}

// Sets only the name, and makes a new object on each call, so two sprites of the same name are
// still different pointers.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

// Puts a buy area around every spawn point of the map once the match has them.
class BuyAreas : public engine::MonoBehaviour {
public:
    // Polls each frame because the match, or its spawn points, may not exist yet when the HUD is
    // built. The first frame that finds points places the areas for good; points added later get
    // none.
    void Update() override {
        MapInfo* match = MapInfo::instance();
        if (placed || !match || match->spawnPoints.empty()) return;
        placed = true;
        const int layer = engine::LayerMask::NameToLayer(SearchAndDestroyManager::BUY_AREA_LAYER);
        for (const auto& point : match->spawnPoints) {
            // An empty entry is skipped, yet placed is already set, so it is not looked at again.
            if (!point) continue;
            GameObject& area = world().CreateGameObject("BuyArea");
            area.SetLayer(layer);
            area.transform().SetPosition(point->position());
            auto& box = area.AddComponent<engine::BoxCollider>();
            // A trigger marks the area without blocking anyone who walks through it.
            box.isTrigger = true;
            box.size = BUY_AREA_SIZE;
        }
    }

private:
    bool placed = false;
};

void BuildBuyMenu(GameObject& canvas, SearchAndDestroyManager& manager, engine::World& world) {
    GameObject& root = ui::Child(canvas, "BuyMenuCanvas", {}, {1200, 800});
    auto& menu = root.AddComponent<BuyMenuCanvas>();
    // Without a catalogue the menu is still built, just without these lists.
    if (auto catalogue = AuthoredContent::Catalogue(world)) menu.SetLists(catalogue->buyMenu);
    menu.titleTxt = Line(root, "TitleTxt", {0, 360}, 36);
    menu.moneyTxt = Line(root, "MoneyTxt", {400, 360}, 32);
    ui::Child(menu.moneyTxt->gameObject(), "Coin", {-120, 0}, {40, 40}).AddComponent<engine::Image>();
    menu.teamColorImage = ui::Child(root, "TeamColorImage", {0, 300}, {1200, 20}).AddComponent<engine::Image>();
    menu.teamImage = ui::Child(root, "TeamImage", {-540, 360}, {60, 60}).AddComponent<engine::Image>();
    menu.tSprite = Sprite("buymenu/t");
    menu.ctSprite = Sprite("buymenu/ct");
    // The button's callback captures this handle instead of the local reference, so it can check
    // that the menu still exists before using it.
    engine::Ref<BuyMenuCanvas> self = menu;
    menu.goBackButton = ui::ImageButton(root, "GoBackButton", {-500, -340}, {160, 60}, [self] {
                            if (self) self->GoBack();
                        }).gameObject();
    for (int i = 0; i < BuyMenuLists::BUTTONS; ++i) {
        // Three columns at -380, 0 and 380, in two rows: button 0 lands at (-380, 120), button 4
        // at (0, -160). There is room for six; index 6 would cover index 3.
        const float x = static_cast<float>((i % 3) - 1) * 380;
        const float y = i < 3 ? 120.0f : -160.0f;
        engine::Button& button = ui::ImageButton(root, "Button" + std::to_string(i + 1), {x, y}, {360, 240}, [] {});
        // Leaves the button without listeners, not even the empty one passed above.
        button.onClick.Clear();
        engine::Text& caption = Line(button.gameObject(), "Caption", {0, -80}, 28);
        // The icon is a child of the caption, not of the button: 120 above a caption at -80 puts
        // it 40 above the button's middle.
        ui::Child(caption.gameObject(), "Icon", {0, 120}, {200, 120}).AddComponent<engine::Image>();
        menu.buttons.emplace_back(button);
    }
    root.SetActive(false);
    manager.buyMenuCanvas = root;
}

void BuildRoundEndBanner(GameObject& canvas, SearchAndDestroyManager& manager) {
    GameObject& root = ui::Child(canvas, "RoundEndNotification", {0, 200}, {900, 220});
    auto& banner = root.AddComponent<RoundEndNotification>();
    banner.winningTeamBackgroundImage = root.AddComponent<engine::Image>();
    banner.winningTeamImage = ui::Child(root, "WinningTeamImage", {-380, 0}, {120, 120}).AddComponent<engine::Image>();
    banner.tSprite = Sprite("vozadaruzi/t");
    banner.ctSprite = Sprite("vozadaruzi/ct");
    banner.titleTxt = Line(root, "TitleTxt", {0, 60}, 48);
    banner.title2Txt = Line(root, "Title2Txt", {0, 0}, 28);
    banner.randomMatchFactTxt = Line(root, "RandomMatchFactTxt", {0, -60}, 22);
    // Hidden twice over: activating the object shows nothing until its scale is raised too.
    root.transform().SetLocalScale(engine::Vector3::zero());
    root.SetActive(false);
    manager.roundEndNotification = banner;
}

} // namespace

// Meant to run once for a manager: a second call would add another canvas, replace the single
// widgets and append to the alive icon lists, leaving ten a side instead of five.
void BuildBombModeHud(engine::World& world, SearchAndDestroyManager& manager) {
    GameObject& canvas = world.CreateGameObject("BombModeCanvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();

    manager.timerTxt = Line(canvas, "TimerTxt", {0, 440}, 36);
    manager.currentRoundTxt = Line(canvas, "CurrentRoundTxt", {0, 400}, 24);
    manager.moneyTxt = Line(canvas, "MoneyTxt", {-780, -360}, 36);
    // Has to come after moneyTxt is assigned, as that is the label to refresh.
    manager.RefreshMoneyText();

    // The banner: its text, then the background as the parent's second child.
    GameObject& banner = ui::Child(canvas, "Notification", {0, 260}, {800, 90});
    manager.notificationTxt = Line(banner, "NotificationTxt", {}, 32);
    ui::Child(banner, "NotificationBackground", {}, {800, 90}).AddComponent<engine::Image>();
    manager.notificationRectTransform = banner.transform();
    banner.transform().SetLocalScale(engine::Vector3::zero());

    manager.audioSource = manager.gameObject().AddComponent<engine::AudioSource>();
    // Keeps the new source silent until something plays it.
    manager.audioSource->playOnAwake = false;

    GameObject& alive = ui::Child(canvas, "AliveIcons", {0, 480}, {800, 40});
    for (int i = 0; i < ICONS_PER_SIDE; ++i) {
        // Offsets run from 60 to 220 in steps of 40, terrorists to the left and counter-terrorists
        // to the right, so index 0 is nearest the middle on both sides.
        const float offset = 60.0f + 40.0f * static_cast<float>(i);
        manager.aliveTerrorImages.emplace_back(
            ui::Child(alive, "T" + std::to_string(i), {-offset, 0}, {32, 32}).AddComponent<engine::Image>());
        manager.aliveCounterTerrorImages.emplace_back(
            ui::Child(alive, "CT" + std::to_string(i), {offset, 0}, {32, 32}).AddComponent<engine::Image>());
    }

    GameObject& defusing = ui::Child(canvas, "DefusingImage", {0, -200}, {400, 30});
    manager.defusingImage = defusing.AddComponent<engine::Image>();
    // The text hangs from the canvas, beside the bar and not under it, so hiding the bar's object
    // alone would leave the text showing. Both are assigned before the bar is hidden.
    manager.defusingTxt = Line(canvas, "DefusingTxt", {0, -240}, 24);
    manager.HideDefuseBar();

    GameObject& window = ui::Child(canvas, "BuyPhaseWindow", {0, 120}, {500, 160});
    auto& round = window.AddComponent<BuyPhaseMenu>();
    round.teamTxt = Line(window, "TeamTxt", {0, 30}, 36);
    round.roundTxt = Line(window, "RoundTxt", {0, -30}, 28);
    // Scaled to nothing but left active, so the component on it can still run while the window is
    // out of sight.
    window.transform().SetLocalScale(engine::Vector3::zero());
    manager.buyPhaseWindow = round;

    BuildBuyMenu(canvas, manager, world);
    BuildRoundEndBanner(canvas, manager);

    GameObject& ppv = world.CreateGameObject("PPV");
    auto& volume = ppv.AddComponent<engine::PostProcessVolume>();
    // The profile and its colour grading are made here for this volume alone, so changing them
    // affects no other volume.
    volume.profile = std::make_shared<engine::PostProcessProfile>();
    volume.profile->colorGrading = std::make_shared<engine::ColorGrading>();

    // Stands outside the canvas, so hiding the HUD does not stop it from waiting for the spawn
    // points.
    world.CreateGameObject("BuyAreas").AddComponent<BuyAreas>();
}

} // namespace zarn
