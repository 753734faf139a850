#pragma once

#include "combat/ClassLevel.h"

#include <array>
#include <string>
#include <vector>

namespace zarn {

/*
  A class the player plays: a five-slot loadout of catalogue weapon indexes, a
  maximum health, a look and a ladder of levels. The player's own weapon
  choices live only in overrideWeaponIndexesNew and win over the class's slots
  in finalWeaponIndexes, the loadout every system uses.
*/
class WeaponClass {
public:
    static constexpr int SLOTS = 5;
    static constexpr int NONE = -1;

    std::string name;
    bool canGetChosenRandomly = true;
    int overrideCharacterSkinIndex = NONE; // NONE: the skin whose index is the class's
    std::string description;
    std::string iconName;
    std::vector<int> weaponIndexes = std::vector<int>(SLOTS, NONE);
    std::array<int, SLOTS> overrideWeaponIndexesNew{NONE, NONE, NONE, NONE, NONE};
    int health = 100;
    std::vector<ClassLevel> classLevels;
    bool firstLevelIsUnlock = false;

    // A fresh array as long as weaponIndexes.
    std::vector<int> finalWeaponIndexes() const;
    std::string iconPath() const { return "characters/icons/" + iconName; }
};

} // namespace zarn
