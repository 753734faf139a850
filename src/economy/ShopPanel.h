#pragma once

namespace zarn {

// The shop panel. There is no shop: nothing is offered, so the daily crate is
// never due.
class ShopPanel {
public:
    static bool IsEligibleForDailyCase() { return false; }
};

} // namespace zarn
