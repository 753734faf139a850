/*
 * Sorts crate entries in place by the numeric value of their item's rarity; the sort is stable,
 * and an entry without an item counts as 0.
 */
#include "catalogue/CaseItemSorter.h"

#include <algorithm>

namespace zarn {

namespace {
int RarityOf(const CaseItemData& entry) { return entry.item ? static_cast<int>(entry.item->rarity) : 0; }
} // namespace

std::vector<CaseItemData>& CaseItemSorter::SortByRarity(std::vector<CaseItemData>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CaseItemData& a, const CaseItemData& b) { return RarityOf(a) < RarityOf(b); });
    return entries;
}

} // namespace zarn
