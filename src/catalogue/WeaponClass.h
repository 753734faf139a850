#pragma once

#include "catalogue/ClassLevel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zarn {

/*
  A class the player plays: a five-slot loadout of catalogue weapon indexes, a
  maximum health, a look and a ladder of levels climbed by kills with the class.
  The player's own weapon choices live only in overrideWeaponIndexesNew and win
  over the class's slots in finalWeaponIndexes, the loadout every system uses;
  they are rebuilt from the player's stored choices whenever the menu refreshes,
  and only slots 0, 1 and 2 are read back.
*/
class WeaponClass {
public:
    static constexpr int SLOTS = 5;
    static constexpr int NONE = -1;
    // The one weapon whose choice always stays with the class it was made for.
    static constexpr int CLASS_BOUND_WEAPON = 6;

    using Classes = std::vector<std::shared_ptr<WeaponClass>>;

    // What a class button shows: the level, "{0}/{1} Kills" or "MAX", and the bar's fill.
    struct LevelProgress {
        int level = 0;
        std::string progressText;
        float fill = 0;
    };

    std::string name;
    bool canGetChosenRandomly = true;
    int overrideCharacterSkinIndex = NONE; // NONE: the skin whose index is the class's
    std::string description;
    std::string iconName;
    std::vector<int> weaponIndexes = std::vector<int>(SLOTS, NONE);
    std::array<int, SLOTS> overrideWeaponIndexesNew{NONE, NONE, NONE, NONE, NONE};
    int health = 100;
    std::vector<ClassLevel> classLevels = DefaultClassLevels();
    bool firstLevelIsUnlock = false;

    // The ladder a new class starts with: 28 rungs from 2 to 100000 kills.
    static std::vector<ClassLevel> DefaultClassLevels();

    // A fresh array as long as weaponIndexes.
    std::vector<int> finalWeaponIndexes() const;
    std::string iconPath() const { return "characters/icons/" + iconName; }

    // The class level from the stored kills with this class and in total.
    LevelProgress GetLevelProgress(int classIndex) const;
    int GetLevel(int classIndex) const { return GetLevelProgress(classIndex).level; }
    // Locked classes cannot be chosen until their first rung is reached in
    // total kills or an ad unlocked them.
    bool IsLocked(int classIndex) const;

    // Rebuilds the choices from the store: slot 0 is the class's own; slots 1
    // and 2 are the class's own when it has one, else the choice all classes
    // share; slots 3 and 4 are never kept.
    void LoadOverrideWeaponIndexes(int classIndex);
    static void LoadAllOverrideWeaponIndexes(const Classes& classes);

    // The slot chooser's choice for a slot of the current class. A weapon resets
    // its skin to the default look; a skin is worn by its weapon. Slots 1 to 4
    // are shared by every class unless the class-bound weapon is involved.
    static void ChooseWeapon(const Classes& classes, int classIndex, int slot, int weapon);
    static void ChooseWeaponSkin(const Classes& classes, int classIndex, int slot, int weapon, int skin);
    // Keeps the weapon for this class alone (the unlock toast's way).
    void KeepWeaponForClass(int classIndex, int slot, int weapon);
};

} // namespace zarn
