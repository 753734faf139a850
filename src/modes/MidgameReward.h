#pragma once

#include "shell/SdkManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zarn {

class Item;

// One mid-match reward offer (a data asset): what decides whether it may be
// offered, what the offer shows and what it grants.
class MidgameReward {
public:
    std::string name; // the asset's name, shown and put in the ad's source name
    // A player value that must hold 0 for the offer to show; blank for none.
    std::string prefsValueMustBeZeroOn;
    // Bounds, both included, on the stored "playtime" and "coins".
    int showIfPlaytimeIsMoreThan = 0;
    int showIfPlaytimeIsLessThan = std::numeric_limits<int>::max();
    int showIfZPIsMoreThan = 0;
    int showIfZPIsLessThan = 0;
    std::vector<SdkType> excludeSdkTypes;

    std::string topText;
    std::string rewardIconAdPath;
    float imageScale = 1;
    bool flipView = false;
    float showtime = 60; // seconds the offer stays
    std::shared_ptr<const Item> itemToGive;
    int amountToGive = 1;
    int forceSetClass = -1; // -1: the class stays

    bool SDKTypeCheck(SdkType channel) const {
        return std::find(excludeSdkTypes.begin(), excludeSdkTypes.end(), channel) == excludeSdkTypes.end();
    }
};

} // namespace zarn
