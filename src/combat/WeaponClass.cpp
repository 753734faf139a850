/*
 * Lays the player's own slot choices over the class's weapons: {3, 7} with choices {NONE, 9} gives
 * {3, 9}.
 */
#include "combat/WeaponClass.h"

namespace zarn {

std::vector<int> WeaponClass::finalWeaponIndexes() const {
    std::vector<int> loadout = weaponIndexes;
    for (size_t slot = 0; slot < loadout.size() && slot < overrideWeaponIndexesNew.size(); ++slot)
        if (overrideWeaponIndexesNew[slot] != NONE) loadout[slot] = overrideWeaponIndexesNew[slot];
    return loadout;
}

} // namespace zarn
