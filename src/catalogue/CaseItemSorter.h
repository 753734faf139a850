#pragma once

#include "catalogue/CaseItemData.h"

#include <vector>

namespace zarn {

// Orders a crate's contents for showing: by the rarity of each entry's item,
// Uncommon first. Entries of one rarity keep their order.
struct CaseItemSorter {
    static std::vector<CaseItemData>& SortByRarity(std::vector<CaseItemData>& entries);
};

} // namespace zarn
