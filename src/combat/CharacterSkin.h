#pragma once

#include "combat/Item.h"

namespace zarn {

// A bought character skin: it dresses the character model `skinIndex`.
class CharacterSkin : public Item {
public:
    int skinIndex = 0;

    const char* TypeName() const override { return "CharacterSkin"; }
};

} // namespace zarn
