#pragma once

#include "catalogue/Item.h"

#include <string>

namespace zarn {

// A bought character skin: it dresses the character model `skinIndex`. The
// equipped skin is stored as that model index, not as the catalogue index, so
// with nothing stored the model 0 counts as worn.
class CharacterSkin : public Item {
public:
    int skinIndex = 0;

    const char* TypeName() const override { return "CharacterSkin"; }

    std::string HasItKey() const override { return KeyWithIndex("ownedCustomSkin", CatalogueIndex()); }
    std::string IsCurrentKey() const override { return "skin"; }
    int CurrentValue() const override { return skinIndex; }
    bool IsCurrent() const override;
};

} // namespace zarn
