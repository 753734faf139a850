/*
 * Turns a class's stored kills and weapon choices into its level, lock state and loadout. Levels
 * are worked out from PlayerDataStore on every call and never cached. Weapon choices exist twice,
 * in the store and in overrideWeaponIndexesNew, and the choosing methods write both, so
 * finalWeaponIndexes is right at once without a reload. The load methods rebuild the in-memory
 * copy from the store, where a class's own choice beats the shared one.
 */
#include "catalogue/WeaponClass.h"

#include "data/PlayerDataStore.h"
#include "engine/Format.h"

namespace zarn {

namespace {

constexpr const char* TOTAL_KILLS_KEY = "totalKills";

std::string ClassKillsKey(int classIndex) { return "class" + std::to_string(classIndex) + "kills"; }

std::string UnlockedByAdKey(int classIndex) { return "overrideUnlockClass" + std::to_string(classIndex); }

std::string ClassChoiceKey(int classIndex, int slot) {
    return "class" + std::to_string(classIndex) + "overrideWeaponIndexes" + std::to_string(slot);
}

std::string SharedChoiceKey(int slot) { return "overrideWeaponIndexes" + std::to_string(slot); }

std::string WeaponSkinKey(int weapon) { return "weapon" + std::to_string(weapon) + "skin"; }

std::string KillsText(int kills, int needed) { return engine::Format("{0}/{1} Kills", {kills, needed}); }

// Unshared choices touch one class, whose entry must exist and be non-null. Shared ones go under
// the slot's common key and into every non-null class, so all loadouts agree before the next load.
void StoreChoice(const WeaponClass::Classes& classes, int classIndex, int slot, int weapon, bool shared) {
    if (!shared) {
        classes[classIndex]->KeepWeaponForClass(classIndex, slot, weapon);
        return;
    }
    PlayerDataStore::SetInt(SharedChoiceKey(slot), weapon);
    for (size_t c = 0; c < classes.size(); ++c) {
        if (!classes[c]) continue;
        classes[c]->overrideWeaponIndexesNew[slot] = weapon;
        // A class's own choice is read back before the shared one, so it
        // must not outlive this newer choice.
        const std::string own = ClassChoiceKey(static_cast<int>(c), slot);
        if (PlayerDataStore::GetInt(own, WeaponClass::NONE) != WeaponClass::NONE)
            PlayerDataStore::SetInt(own, WeaponClass::NONE);
    }
}

} // namespace

// Each rung is the cost of that step alone, not a running total, which is why 2000 can repeat. The
// three parts give 18 + 7 + 3 = 28 rungs.
std::vector<ClassLevel> WeaponClass::DefaultClassLevels() {
    std::vector<ClassLevel> ladder;
    for (int kills : {2, 3, 4, 5, 10, 20, 30, 40, 50, 100, 120, 200, 300, 500, 750, 1000, 1500, 1800})
        ladder.emplace_back(kills);
    for (int i = 0; i < 7; ++i) ladder.emplace_back(2000);
    for (int kills : {10000, 20000, 100000}) ladder.emplace_back(kills);
    return ladder;
}

std::vector<int> WeaponClass::finalWeaponIndexes() const {
    std::vector<int> loadout = weaponIndexes;
    // NONE means "no choice", so an override can replace a weapon but never empty a slot: {4, 1,
    // 2, -1, -1} with only slot 1 overridden by 9 gives {4, 9, 2, -1, -1}.
    for (size_t slot = 0; slot < loadout.size() && slot < overrideWeaponIndexesNew.size(); ++slot)
        if (overrideWeaponIndexesNew[slot] != NONE) loadout[slot] = overrideWeaponIndexesNew[slot];
    return loadout;
}

WeaponClass::LevelProgress WeaponClass::GetLevelProgress(int classIndex) const {
    int classKills = PlayerDataStore::GetInt(ClassKillsKey(classIndex), 0);
    int totalKills = PlayerDataStore::GetInt(TOTAL_KILLS_KEY, 0);
    // The first rung counts twice for a class unlocked by it: once on the
    // total kills to unlock, once on the class kills as the first step.
    int base = firstLevelIsUnlock && totalKills >= classLevels[0].KillsForLevel ? 1 : 0;

    // This result stands only when the kills pay for every rung; otherwise the loop replaces it.
    LevelProgress progress{base + static_cast<int>(classLevels.size()), "MAX", 1};
    int left = classKills;
    for (size_t i = 0; i < classLevels.size(); ++i) {
        int needed = classLevels[i].KillsForLevel;
        // Six class kills on the default ladder pay 2 and 3, leaving 1 of the next 4: level base +
        // 2, "1/4 Kills", fill 0.25.
        if (left < needed) {
            progress = {base + static_cast<int>(i), KillsText(left, needed), static_cast<float>(left) / needed};
            break;
        }
        left -= needed;
    }
    // At level 0 the class is still waiting for its unlock, which total kills decide, so the text
    // counts those.
    if (progress.level <= 0 && firstLevelIsUnlock)
        progress.progressText = KillsText(totalKills, classLevels[0].KillsForLevel);
    return progress;
}

bool WeaponClass::IsLocked(int classIndex) const {
    return firstLevelIsUnlock && GetLevel(classIndex) == 0 &&
           PlayerDataStore::GetInt(UnlockedByAdKey(classIndex), 0) != 1;
}

void WeaponClass::LoadOverrideWeaponIndexes(int classIndex) {
    // Slots 1 and 2: the class's own choice, else the one all classes share.
    auto ownOrShared = [classIndex](int slot) {
        // An absent key and one reset to NONE read alike, so clearing a class's own choice brings
        // the shared one back.
        int own = PlayerDataStore::GetInt(ClassChoiceKey(classIndex, slot), NONE);
        return own != NONE ? own : PlayerDataStore::GetInt(SharedChoiceKey(slot), NONE);
    };
    overrideWeaponIndexesNew = {PlayerDataStore::GetInt(ClassChoiceKey(classIndex, 0), NONE), ownOrShared(1),
                                ownOrShared(2), NONE, NONE};
}

void WeaponClass::LoadAllOverrideWeaponIndexes(const Classes& classes) {
    for (size_t c = 0; c < classes.size(); ++c)
        if (classes[c]) classes[c]->LoadOverrideWeaponIndexes(static_cast<int>(c));
}

void WeaponClass::ChooseWeapon(const Classes& classes, int classIndex, int slot, int weapon) {
    PlayerDataStore::SetInt(WeaponSkinKey(weapon), NONE);
    StoreChoice(classes, classIndex, slot, weapon, weapon != CLASS_BOUND_WEAPON && slot != 0);
}

void WeaponClass::ChooseWeaponSkin(const Classes& classes, int classIndex, int slot, int weapon, int skin) {
    PlayerDataStore::SetInt(WeaponSkinKey(weapon), skin);
    StoreChoice(classes, classIndex, slot, weapon,
                skin != CLASS_BOUND_WEAPON && weapon != CLASS_BOUND_WEAPON && slot != 0);
}

void WeaponClass::KeepWeaponForClass(int classIndex, int slot, int weapon) {
    // The slot is not checked here and must be 0 to 4.
    overrideWeaponIndexesNew[slot] = weapon;
    PlayerDataStore::SetInt(ClassChoiceKey(classIndex, slot), weapon);
}

} // namespace zarn
