#pragma once

#include "catalogue/CaseItemData.h"
#include "catalogue/Item.h"

#include <string>
#include <vector>

namespace zarn {

// A crate: opening it draws one of its entries by weight, in this order.
class CaseData : public Item {
public:
    std::string prefabName;      // the crate's model template
    std::string caseTexturePath; // remote texture put on the model
    float openAgainChance = 0;   // chance that a prize offers to open the crate again
    std::vector<CaseItemData> items;

    const char* TypeName() const override { return "CaseData"; }
};

} // namespace zarn
