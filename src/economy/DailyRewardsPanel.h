#pragma once

namespace zarn {

// The daily rewards panel. Until daily rewards are built none can be claimed.
class DailyRewardsPanel {
public:
    static bool IsEligibleForAnyReward() { return false; }
};

} // namespace zarn
