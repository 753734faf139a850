#pragma once

#include "catalogue/Item.h"

#include <memory>

namespace zarn {

// One entry of a crate: what it grants and how likely it is.
struct CaseItemData {
    static constexpr int OWN_RARITY = -1;

    float weight = 10;
    std::shared_ptr<const Item> item;
    int amountMin = 1; // amounts count only for ZP and XP entries
    int amountMax = 1;
    int overrideRarity = OWN_RARITY; // the rarity whose colour the entry shows
};

} // namespace zarn
