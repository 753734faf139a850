#pragma once

#include "catalogue/CaseItemData.h"
#include "catalogue/Item.h"

#include <string>
#include <vector>

namespace zarn {

// A crate: opening it draws one of its entries by weight, in this order.
class CaseData : public Item {
public:
    static constexpr const char* DRAW_FAILED = "Failed to generate a random item from the case.";

    std::string prefabName;      // the crate's model template
    std::string caseTexturePath; // remote texture put on the model
    float openAgainChance = 0;   // chance that a prize offers to open the crate again
    std::vector<CaseItemData> items;

    const char* TypeName() const override { return "CaseData"; }

    // The sum of the weights that count, in array order.
    float TotalWeight() const { return TotalWeight(items); }
    // One entry by weight; null (logged) when none can be drawn.
    const CaseItemData* GenerateRandomItem() const { return GenerateRandomItem(items); }

    // The same over any list of entries, such as a sorted copy of a crate's.
    static float TotalWeight(const std::vector<CaseItemData>& entries);
    static const CaseItemData* GenerateRandomItem(const std::vector<CaseItemData>& entries);
    // A negative or non-finite weight, or an entry that grants nothing, counts as 0.
    static float CountedWeight(const CaseItemData& entry);
};

} // namespace zarn
