#pragma once

#include "catalogue/Item.h"

namespace zarn {

// Stands for an amount of the points currency where an item is expected
// (crate prizes, rewards).
class ZP : public Item {
public:
    const char* TypeName() const override { return "ZP"; }
};

} // namespace zarn
