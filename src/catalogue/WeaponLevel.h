#pragma once

#include <array>

namespace zarn {

// A weapon that a player level makes available: {loadout slot, weapon index}.
// In the class chooser's list, entry i opens its weapon from player level i + 1.
struct WeaponLevel {
    std::array<int, 2> unlockWeaponPair{-1, -1};
};

} // namespace zarn
