#pragma once

#include <array>

namespace zarn {

// One rung of a class's level ladder: the kills it takes, and the weapon it
// makes available for a loadout slot ({slot, weapon index}; {-1, -1}: none).
struct ClassLevel {
    int KillsForLevel = 0;
    std::array<int, 2> unlocksWeaponPair{-1, -1};
};

} // namespace zarn
