/*
 * Builds and fills a popup list that works with a fixed set of rows. Build makes the rows once and
 * leaves the popup hidden; Load shows it and rewrites the rows in place, so no objects are created
 * per list. The caller's callback is handed to each filled row, which reports the choice through
 * it.
 */
#include "economy/ItemSelectPanel.h"

#include "economy/ItemInspectPanel.h"
#include "economy/SelectItemButton.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "shell/UiTemplate.h"

namespace zarn {

std::string ItemSelectPanel::RarityName(ItemRarity rarity) { return ItemInspectPanel::RarityName(rarity); }

void ItemSelectPanel::Load(const std::vector<ItemData>& itemDatas, std::function<void(int)> onSelected) {
    Show();
    // Runs over the rows, not the entries, so the row count is the limit: with 5 rows, 7 entries
    // show the first 5, and 3 entries turn the last two rows off.
    for (size_t i = 0; i < selectItemButtons.size(); ++i) {
        SelectItemButton* row = selectItemButtons[i].get();
        if (!row) continue;
        if (i < itemDatas.size()) {
            const ItemData& entry = itemDatas[i];
            row->Init(true, this, entry.itemName, entry.itemRarity, entry.itemSpritePath, entry.itemId, onSelected);
        } else {
            // An unused row also gets an empty callback and no panel, so nothing from an earlier,
            // longer list is passed on to it.
            row->Init(false, nullptr, "", ItemRarity::Uncommon, "", 0, nullptr);
        }
    }
}

ItemSelectPanel& ItemSelectPanel::Build(engine::GameObject& parent, int rows) {
    engine::GameObject& root = ui::Child(parent, "ItemSelectPanel", {}, {700, 900});
    auto& panel = root.AddComponent<ItemSelectPanel>();
    panel.canvasGroup = &root.AddComponent<engine::CanvasGroup>();
    panel.rectTransform = root.GetComponent<engine::RectTransform>();
    for (int i = 0; i < rows; ++i) {
        // Rows are 100 high and 110 apart, which leaves a gap of 10: row 0 sits at y 350, row 3 at
        // 20.
        engine::GameObject& go = ui::Child(root, "SelectItemButton" + std::to_string(i), {0, 350.0f - 110 * i}, {650, 100});
        auto& row = go.AddComponent<SelectItemButton>();
        row.selectButtonBackgroundRegular = ui::Child(go, "BackgroundRegular", {}, {650, 100}).AddComponent<engine::Image>();
        row.selectButtonBackgroundBright = ui::Child(go, "BackgroundBright", {}, {650, 100}).AddComponent<engine::Image>();
        row.itemBackgroundImage = ui::Child(go, "ItemBackground", {-250, 0}, {90, 90}).AddComponent<engine::Image>();
        row.itemImage = ui::Child(go, "ItemImage", {-250, 0}, {80, 80}).AddComponent<engine::Image>();
        row.itemNameTxt = ui::Label(go, "ItemNameTxt", "", {0, 15}, {400, 50});
        row.itemRarityTxt = ui::Label(go, "ItemRarityTxt", "", {0, -25}, {400, 40});
        row.buttons.emplace_back(go.AddComponent<engine::Button>());
        panel.selectItemButtons.emplace_back(row);
    }
    root.SetActive(false);
    return panel;
}

} // namespace zarn
