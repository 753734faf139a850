#pragma once

#include <array>

namespace zarn {

// One rung of a class's level ladder: the kills with the class it takes, and
// the weapon it makes available for a loadout slot ({slot, weapon index};
// {-1, -1}: none).
struct ClassLevel {
    static constexpr int NONE = -1;

    int KillsForLevel = 0;
    std::array<int, 2> unlocksWeaponPair{NONE, NONE};

    explicit ClassLevel(int killsForLevel) : KillsForLevel(killsForLevel) {}
    ClassLevel(int killsForLevel, int wepLocalIndex, int unlocksWeapon)
        : KillsForLevel(killsForLevel), unlocksWeaponPair{wepLocalIndex, unlocksWeapon} {}
};

} // namespace zarn
