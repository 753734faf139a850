#pragma once

#include "catalogue/Item.h"

namespace zarn {

// Stands for an amount of experience where an item is expected (crate prizes).
class XP : public Item {
public:
    const char* TypeName() const override { return "XP"; }
};

} // namespace zarn
