#pragma once

namespace zarn {

// The shop panel. Until the shop is built nothing is offered, so the daily
// crate is never due.
class ShopPanel {
public:
    static bool IsEligibleForDailyCase() { return false; }
};

} // namespace zarn
