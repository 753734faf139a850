/*
 * Bundles one picker entry by value; the constructor asks for all four parts, so an entry built
 * through it shows none of the field defaults.
 */
#pragma once

#include "catalogue/Item.h"

#include <string>
#include <utility>

namespace zarn {

// One entry of the item picker.
struct ItemData {
    std::string itemName;
    int itemId = -1;
    std::string itemSpritePath;
    ItemRarity itemRarity = ItemRarity::Uncommon;

    ItemData(std::string name, int id, std::string spritePath, ItemRarity rarity)
        : itemName(std::move(name)), itemId(id), itemSpritePath(std::move(spritePath)), itemRarity(rarity) {}
};

} // namespace zarn
