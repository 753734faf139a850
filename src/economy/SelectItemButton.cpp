/*
 * Fills one row of the picker and wires its buttons to report the chosen index. Init colours the
 * row by rarity, requests the picture, binds the buttons and lastly overrides the colours for the
 * plain entries. A press goes through OnButtonPressed, which closes the picker and then calls the
 * handler given to Init.
 */
#include "economy/SelectItemButton.h"

#include "economy/ItemSelectPanel.h"
#include "economy/ShopItemSlot.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/Texture2DExtensions.h"
#include "shell/TextureLoader.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zarn {

namespace {

// The colour as 8 bits a channel would hold it.
engine::Color As8Bit(engine::Color c) {
    // The value is clamped first, then rounded to the nearest of 256 steps: 0.5 becomes 127.5,
    // rounds to 128 and returns as 128/255.
    auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255) / 255; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

constexpr engine::Color kDefaultGrey{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};

} // namespace

void SelectItemButton::Init(bool exists, ItemSelectPanel* from, const std::string& itemName, ItemRarity itemRarity,
                            const std::string& itemPath, int index, std::function<void(int)> onSelected) {
    if (itemRarityTxt) itemRarityTxt->text = ItemSelectPanel::RarityName(itemRarity);
    const engine::Color rarity = RarityColor(itemRarity);
    if (selectButtonBackgroundRegular) {
        // The background stays hidden while its colour may still change; the last line of Init
        // shows it again.
        selectButtonBackgroundRegular->gameObject().SetActive(false);
        selectButtonBackgroundRegular->color = rarity;
    }
    const engine::Color rarity8 = As8Bit(rarity);
    if (itemRarityTxt) itemRarityTxt->color = rarity8;
    if (itemBackgroundImage) itemBackgroundImage->color = rarity8;
    if (selectButtonBackgroundBright) selectButtonBackgroundBright->color = ShopItemSlot::GetAdjustedColor(rarity, BRIGHT_FACTOR);

    gameObject().SetActive(exists);

    if (!itemPath.empty()) {
        // The callback holds the image by a Ref rather than the row itself, and tests it, because
        // the picture may arrive after the image is gone.
        engine::Ref<engine::Image> target = itemImage;
        TextureLoader::GetTexture2DOf(
            true, itemPath,
            [target](std::shared_ptr<engine::Texture2D> texture) {
                if (target && texture) target->sprite = Texture2DExtensions::ToSprite(std::move(texture));
            },
            engine::FilterMode::Point);
    }

    if (itemNameTxt) itemNameTxt->text = itemName;
    engine::Ref<SelectItemButton> self(this);
    engine::Ref<ItemSelectPanel> picker(from);
    for (auto& button : buttons) {
        if (!button) continue;
        // A row can be filled again, so the old handler goes first; otherwise one press would
        // report the earlier index too.
        button->onClick.Clear();
        button->onClick.Add([self, picker, index, onSelected] {
            if (self) self->OnButtonPressed(index, picker.get(), onSelected);
        });
    }

    // The class's own skin (0) and hat (-1) are shown plain.
    if (index == -1 || (exists && index == 0)) {
        // This must follow the rarity colouring above, since it overwrites the same label and
        // images.
        if (itemRarityTxt) itemRarityTxt->text = "";
        if (selectButtonBackgroundRegular) selectButtonBackgroundRegular->color = kDefaultGrey;
        if (itemBackgroundImage) itemBackgroundImage->color = kDefaultGrey;
        if (selectButtonBackgroundBright) selectButtonBackgroundBright->color = ShopItemSlot::GetAdjustedColor(kDefaultGrey, BRIGHT_FACTOR);
    }
    if (selectButtonBackgroundRegular) selectButtonBackgroundRegular->gameObject().SetActive(true);
}

void SelectItemButton::OnButtonPressed(int index, ItemSelectPanel* from, const std::function<void(int)>& onSelected) {
    if (from) from->Close();
    if (onSelected) onSelected(index);
}

} // namespace zarn
