#pragma once

#include "shell/SdkManager.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace zarn {

// One mid-match reward offer (a data asset): what decides whether it may be
// offered. It holds nothing to show or grant.
class MidgameReward {
public:
    // A player value that must hold 0 for the offer to show; blank for none.
    std::string prefsValueMustBeZeroOn;
    // Bounds, both included, on the stored "playtime" and "coins".
    int showIfPlaytimeIsMoreThan = 0;
    int showIfPlaytimeIsLessThan = std::numeric_limits<int>::max();
    int showIfZPIsMoreThan = 0;
    int showIfZPIsLessThan = 0;
    std::vector<SdkType> excludeSdkTypes;

    bool SDKTypeCheck(SdkType channel) const {
        return std::find(excludeSdkTypes.begin(), excludeSdkTypes.end(), channel) == excludeSdkTypes.end();
    }
};

} // namespace zarn
