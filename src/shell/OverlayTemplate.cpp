/*
 * Builds two object trees in code, the overlay and its flying coin, and hands their builders to a
 * registry under fixed names. BuildOverlay adds the manager to the root first, then passes it by
 * reference to the panel builders, which create the objects and store references to them in its
 * fields. The loading panel, notification slots and dialog end up inactive, so each is fully wired
 * before anything shows it.
 */
#include "shell/OverlayTemplate.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/AlltimeUIManager.h"
#include "shell/AttractedMovement.h"
#include "shell/NotificationContainer.h"
#include "shell/Popup.h"
#include "shell/UiTemplate.h"

#include <memory>
#include <string>

namespace zarn {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// The overlay's objects also carry their place on the Transform.
GameObject& UiChild(GameObject& parent, const std::string& name, Vector2 position = {}, Vector2 size = {100, 100}) {
    GameObject& child = ui::Child(parent, name, position, size);
    // Depth is fixed at 0, which keeps the child level with its parent.
    child.transform().SetLocalPosition({position.x, position.y, 0});
    return child;
}

// With the anchors on opposite corners, sizeDelta is added to the parent's size. It must be
// zeroed, because UiChild's default of 100 by 100 would make the rect 100 units larger than its
// parent each way.
void Stretch(RectTransform& rt) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
}

// Returns the component itself so that a caller can store its address in the manager or a slot;
// texts filled in at run time start empty.
engine::Text& Label(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                    Vector2 position = {}, Vector2 size = {600, 60}) {
    auto& label = UiChild(parent, name, position, size).AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

void DialogButton(GameObject& panel, const std::string& name, const std::string& text, Vector2 position,
                  engine::Ref<AlltimeUIManager> overlay, bool isPositive) {
    GameObject& go = UiChild(panel, name, position, {240, 80});
    go.AddComponent<engine::Image>();
    auto& button = go.AddComponent<engine::Button>();
    // The handler holds its own copy of the Ref and tests it on each press, so a press with no
    // manager behind it does nothing.
    button.onClick.Add([overlay, isPositive] {
        if (overlay) overlay->DialogButtonClicked(isPositive);
    });
    // The label has the button's own size, 240 by 80, and sits at its centre.
    Label(go, "Text", text, 32, {}, {240, 80});
}

void BuildDialog(GameObject& canvas, AlltimeUIManager& overlay) {
    GameObject& panel = UiChild(canvas, "DialogPanel", {}, {760, 420});
    panel.AddComponent<engine::Image>().color = {0.08f, 0.08f, 0.1f, 0.96f};
    auto& popup = panel.AddComponent<Popup>();
    // Popup skips the fade when it has no canvas group and the slide when it has no rect, so both
    // are set here before the first Show.
    popup.canvasGroup = &panel.AddComponent<engine::CanvasGroup>();
    popup.rectTransform = panel.GetComponent<RectTransform>();
    overlay.dialogPopup = &popup;
    overlay.dialogTitleTxt = &Label(panel, "TitleText", "", 44, {0, 150});
    overlay.dialogTxt = &Label(panel, "MessageText", "", 30, {0, 30}, {680, 180});
    engine::Ref<AlltimeUIManager> self(overlay);
    DialogButton(panel, "PositiveButton", "Yes", {-150, -140}, self, true);
    DialogButton(panel, "NegativeButton", "No", {150, -140}, self, false);
    // Switched off last, once all is wired; Popup::Show turns the object on.
    panel.SetActive(false);
}

void BuildNotifications(GameObject& canvas, AlltimeUIManager& overlay) {
    GameObject& column = UiChild(canvas, "Notifications", {0, 440}, {800, 300});
    for (int i = 0; i < 2; ++i) {
        // Slots are 90 units apart and 80 high, which leaves a gap of 10: slot 0 sits at y 0 and
        // slot 1 at y -90.
        GameObject& slotObject = UiChild(column, "Notification" + std::to_string(i), {0, -90.0f * i}, {760, 80});
        slotObject.AddComponent<engine::Image>().color = {0, 0, 0, 0.8f};
        auto& slot = slotObject.AddComponent<NotificationContainer>();
        slot.canvasGroup = &slotObject.AddComponent<engine::CanvasGroup>();
        slot.messageTxt = &Label(slotObject, "MessageText", "", 28, {30, 0}, {680, 70});
        GameObject& icon = UiChild(slotObject, "ErrorIcon", {-350, 0}, {48, 48});
        icon.AddComponent<engine::Image>().color = {0.9f, 0.2f, 0.2f, 1};
        // The slot keeps the icon's object rather than its image, so the icon can be switched on
        // and off as a whole.
        slot.errorImage = &icon;
        // Slots are appended from the top down, so index 0 is the upper one.
        overlay.errorNotifications.emplace_back(&slot);
        slotObject.SetActive(false);
    }
}

void BuildLoadingPanel(GameObject& canvas, AlltimeUIManager& overlay) {
    GameObject& panel = UiChild(canvas, "LoadingPanel");
    Stretch(*panel.GetComponent<RectTransform>());
    panel.AddComponent<engine::Image>().color = {0.04f, 0.04f, 0.06f, 1};
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    // Starts fully transparent as well as inactive, so turning the object on does not by itself
    // make the panel visible.
    group.alpha = 0;
    overlay.loadingPanel = &group;
    overlay.loadingTransitionTxt = &Label(panel, "LoadingText", "", 36, {0, -60}, {1200, 60});

    GameObject& bar = UiChild(panel, "LoadingBar", {0, -130}, {600, 16});
    bar.AddComponent<engine::Image>().color = {1, 1, 1, 0.2f};
    GameObject& fill = UiChild(bar, "Fill", {-300, 0}, {600, 16});
    // The pivot is the middle of the left edge, and x -300 is the left end of the 600 wide bar.
    // Scaling x therefore grows the fill to the right: 0 is empty, 0.5 reaches from -300 to 0, and
    // 1 fills the bar.
    fill.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    fill.transform().SetLocalScale({0, 1, 1});
    fill.AddComponent<engine::Image>();
    overlay.loadingTransitionBarFill = fill.GetComponent<RectTransform>();
    // The bar and the cancel hint are switched off on their own, so that activating the panel does
    // not bring them up with it.
    bar.SetActive(false);

    GameObject& hint = UiChild(panel, "BreathingCircleCToCancel", {0, -220}, {400, 50});
    Label(hint, "Text", "Press C to cancel", 26, {}, {400, 50});
    overlay.breathingCircleCToCancel = &hint;
    hint.SetActive(false);
    panel.SetActive(false);
}

void BuildOverlay(GameObject& root) {
    // Named as the scene object the hosting page sends its messages to.
    root.SetName("AlltimeUIManager");
    // Must exist before the builders below run, since they write into its fields.
    auto& overlay = root.AddComponent<AlltimeUIManager>();

    GameObject& canvasObject = UiChild(root, "AlltimeCanvas");
    Stretch(*canvasObject.GetComponent<RectTransform>());
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    // Draws above canvases with a lower sorting order.
    canvas.sortingOrder = 100;
    overlay.alltimeCanvas = &canvas;

    BuildLoadingPanel(canvasObject, overlay);
    BuildNotifications(canvasObject, overlay);
    BuildDialog(canvasObject, overlay);
    // Where the coin icons fly: the menu's coin counter, top left.
    UiChild(canvasObject, "coin-attractor", {-860, 480}, {60, 60});

    // Element i carries the scene name of build index i, so the order of this list must follow the
    // build indices. Each sprite covers its whole 512 by 288 texture and has its pivot in the
    // centre.
    for (size_t i = 0; i < 15; ++i) {
        auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(512, 288), {0, 0, 512, 288}, {0.5f, 0.5f});
        sprite->name = AlltimeUIManager::SceneNameFromBuildIndex(static_cast<int>(i));
        overlay.mapSprites.push_back(std::move(sprite));
    }
    for (int i = 0; i < 8; ++i)
        overlay.profilePictures.picturePaths.push_back("pfp/" + std::to_string(i));
    // Colour components run from 0 to 1. The six colours are a separate list from the eight
    // pictures, so an index into one is not always valid in the other.
    overlay.profilePictures.backgroundColors = {
        {0.20f, 0.22f, 0.28f}, {0.85f, 0.33f, 0.31f}, {0.30f, 0.69f, 0.31f},
        {0.13f, 0.59f, 0.95f}, {1.00f, 0.76f, 0.03f}, {0.61f, 0.15f, 0.69f},
    };
}

// The root does not come from UiChild, so its rect is added here and sized directly.
void BuildCoin(GameObject& root) {
    auto& rt = root.AddComponent<RectTransform>();
    rt.sizeDelta = {48, 48};
    root.AddComponent<engine::Image>().color = {1, 0.84f, 0.2f, 1};
    auto& movement = root.AddComponent<AttractedMovement>();
    movement.startSoundName = "coin-attract-start";
    movement.endSoundName = "coin-attract-end";
    // Canvas units are pixels: about half a second to the counter.
    movement.speed = 1000;
    movement.curveHeight = 150;
}

} // namespace

void RegisterOverlayTemplate(engine::TemplateRegistry& registry) {
    registry.Register("AlltimeUIManager", BuildOverlay);
    registry.Register("AttractedCoin", BuildCoin);
}

} // namespace zarn
