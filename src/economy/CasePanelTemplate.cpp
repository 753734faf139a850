/*
 * Builds the crate screen and the crate model in code and registers both by name. The builders
 * create the objects and hand references to CasePanel, which later finds icons, labels and frames
 * by child position, so the order in which children are added is part of the contract. The tile
 * spacing, the first tile's place and the strip's structure must also agree with the reel
 * constants in CasePanel, or the reel stops on a tile other than the prize.
 */
#include "economy/CasePanelTemplate.h"

#include "economy/CaseItemImage.h"
#include "economy/CasePanel.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "engine/Text.h"
#include "shell/UiTemplate.h"

#include <string>

namespace zarn {

namespace {

using engine::GameObject;
using engine::Ref;

// An entry beyond the last row could still be won but would not be listed.
constexpr int CONTENT_ROWS = 12; // above the largest crate's entries
// The prize is tile 68, so tile 69 still fills the space to its right when the reel stops.
constexpr int REEL_TILES = 70;
constexpr float TILE_WIDTH = 400;
// Tile 0's centre in the strip, chosen so that at the reel's end every random
// offset leaves the pointer (x = 0) inside tile 68.
constexpr float FIRST_TILE_X = -1939;
// The opening: the reel runs 10 s, rests, and the prize is shown.
constexpr float OPEN_CLIP_SECONDS = 10.5f;

engine::Image& ImageChild(GameObject& parent, const std::string& name, engine::Vector2 position, engine::Vector2 size) {
    return ui::Child(parent, name, position, size).AddComponent<engine::Image>();
}

engine::AudioSource& Sound(GameObject& parent, const std::string& name) {
    auto& source = ui::Child(parent, name).AddComponent<engine::AudioSource>();
    // The sounds wait for CasePanel to play them, instead of starting when the screen appears.
    source.playOnAwake = false;
    return source;
}

void BuildContentRow(GameObject& list, int i, CasePanel& panel) {
    // Rows step down by 60 from 300, so row 0 sits at 300 and row 11 at -360.
    GameObject& row = ui::Child(list, "Item" + std::to_string(i), {0, 300.0f - 60.0f * i}, {420, 56});
    row.AddComponent<engine::Button>();
    ImageChild(row, "Background", {}, {420, 56});
    ImageChild(row, "Icon", {-180, 0}, {48, 48});
    ui::Label(row, "Text", "", {30, 0}, {340, 56});
    ImageChild(row, "Rarity", {205, 0}, {10, 56});
    // Rows start hidden, and ShowContents switches on as many as the crate has entries.
    row.SetActive(false);
    panel.itemPreviews.emplace_back(&row);
}

void BuildTile(GameObject& strip, int i, CasePanel& panel) {
    // Tile 68 lies at -1939 + 400 * 68 = 25261. The reel ends at -25452, so a random offset of 191
    // puts its centre exactly on the pointer at 0.
    GameObject& tile = ui::Child(strip, "Tile" + std::to_string(i), {FIRST_TILE_X + TILE_WIDTH * i, 0}, {380, 300});
    auto& culling = tile.AddComponent<CaseItemImage>();
    auto& icon = ImageChild(tile, "Icon", {0, 20}, {260, 200});
    auto& frame = ImageChild(tile, "Frame", {0, -130}, {380, 40});
    auto& glow = ImageChild(frame.gameObject(), "Glow", {}, {380, 40});
    // The images are switched off and not the tile itself: a deactivated tile would get no
    // LateUpdate and could not come back into view. The glow is a child of the frame and needs its
    // own entry.
    culling.renderers = {Ref<engine::MonoBehaviour>(icon), Ref<engine::MonoBehaviour>(frame),
                         Ref<engine::MonoBehaviour>(glow)};
    panel.lineItems.emplace_back(&tile);
}

void BuildCasePanel(GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    auto& group = root.AddComponent<engine::CanvasGroup>();
    auto& panel = root.AddComponent<CasePanel>();
    panel.rectTransform = rect;
    // Close fades through this group; without it the screen would vanish at once.
    panel.canvasGroup = group;
    auto& animator = root.AddComponent<engine::Animator>();
    animator.runtimeAnimatorController = "CasePanel";
    // ForceOpen reads this length to time the end of the opening, so it must outlast the reel's 10
    // seconds.
    animator.runtimeClips = {{CasePanel::OPEN_STATE, OPEN_CLIP_SECONDS}};
    panel.animator = animator;
    // The same spacing that places the tiles, so that ticks are counted in step with what passes
    // the pointer.
    panel.tileWidth = TILE_WIDTH;
    // The button callbacks hold this reference and test it, so a click after the panel is gone
    // does nothing.
    Ref<CasePanel> self(panel);

    panel.backgroundImage = ImageChild(root, "Background", {}, {1920, 1080});
    GameObject& backdrop = ui::Child(root, "RenderImg", {0, 150}, {900, 560});
    panel.renderImg = backdrop.AddComponent<engine::RawImage>();
    GameObject& view = ui::Child(root, "CaseRawImage", {0, 150}, {600, 420});
    panel.caseRawImage = view.AddComponent<engine::RawImage>();
    panel.caseParent = &ui::Child(root, "CaseParent", {0, 150}).transform();
    panel.caseNameTxt = ui::Label(root, "CaseName", "", {0, 480}, {1000, 80});
    panel.coinTxt = ui::Label(root, "Coins", "", {820, 480}, {200, 60});

    GameObject& contents = ui::Child(root, "Contents", {-700, 0}, {440, 760});
    for (int i = 0; i < CONTENT_ROWS; ++i) BuildContentRow(contents, i, panel);

    GameObject& reel = ui::Child(root, "Reel", {0, -250}, {0, 300});
    panel.movingInAnim = reel.GetComponent<engine::RectTransform>();
    // The random offset moves this inner strip and the tween moves the outer reel, so neither
    // overwrites the other's position and the tick count is free of the offset.
    GameObject& strip = ui::Child(reel, "SlightMove", {}, {0, 300});
    panel.slightMoveTransform = strip.GetComponent<engine::RectTransform>();
    for (int i = 0; i < REEL_TILES; ++i) BuildTile(strip, i, panel);
    // A child of the root and not of the reel, so it stays still while the tiles move.
    ImageChild(root, "Pointer", {0, -250}, {8, 340});

    auto& open = ui::TextButton(root, "OpenButton", "", [self] {
        if (self) self->Open();
    });
    open.GetComponent<engine::RectTransform>()->anchoredPosition = {0, -470};
    panel.purchaseButtonText = open.transform().Find("Text")->GetComponent<engine::Text>();
    auto& close = ui::TextButton(root, "CloseButton", "Close", [self] {
        if (self) self->Close();
    });
    close.GetComponent<engine::RectTransform>()->anchoredPosition = {880, 480};
    panel.closeButton = &close.gameObject();

    panel.tickAudioSource = Sound(root, "TickSound");
    panel.openInstantAudioSource = Sound(root, "OpenInstantSound");
    panel.openAudioSource = Sound(root, "OpenSound");
    panel.landAudioSource = Sound(root, "LandSound");
}

// A box with a lid: two parts, each drawn with the crate's texture.
void BuildCrateModel(GameObject& root) {
    // The two parts become children 0 and 1 with their renderers directly on them, which is the
    // first layout PlaceModel looks for.
    for (const char* part : {"Body", "Lid"}) {
        GameObject& child = root.world().CreateGameObject(part);
        child.transform().SetParent(&root.transform(), false);
        child.AddComponent<engine::MeshFilter>();
        child.AddComponent<engine::MeshRenderer>();
    }
}

} // namespace

void RegisterCasePanelTemplate(engine::TemplateRegistry& registry) {
    registry.Register(CasePanel::kTemplateName, BuildCasePanel);
    registry.Register("Crate", BuildCrateModel);
}

} // namespace zarn
