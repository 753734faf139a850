#pragma once

#include <vector>

namespace zarn {

// The settings a custom map is published with, as the player reads them.
struct MapSettings {
    static constexpr int NO_FORCED_WEAPON = -1;

    float groundLimit = 15;
    float airLimit = 0.9f;
    float gravity = 21;
    bool allowDash = true;
    int forceSkin = -1; // none
    // Catalogue weapons forced into loadout slots 0-2; -1 first: none forced.
    std::vector<int> forceWeapons{NO_FORCED_WEAPON, NO_FORCED_WEAPON, NO_FORCED_WEAPON};
};

} // namespace zarn
