#pragma once

namespace zarn {

// The daily rewards panel. There are no daily rewards: none can be claimed.
class DailyRewardsPanel {
public:
    static bool IsEligibleForAnyReward() { return false; }
};

} // namespace zarn
