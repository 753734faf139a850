/*
 * Checks weapon classes: the fixed loadout, the player's replacements for single slots, and the
 * level derived from a ladder of kill counts. The tests write kills or choices into the
 * preferences of a fixture world and read them back through the class, or choose through the class
 * and look at the stored keys. A choice lives both in the class objects and in the preferences,
 * and a menu refresh rebuilds the first from the second, so several tests look at the loadout
 * before and after one.
 */
#include "catalogue/WeaponClass.h"

#include "catalogue/WeaponLevel.h"
#include "data/PlayerDataStore.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace zarn {
namespace {

int LadderTotal(const WeaponClass& c) {
    return std::accumulate(c.classLevels.begin(), c.classLevels.end(), 0,
                           [](int sum, const ClassLevel& l) { return sum + l.KillsForLevel; });
}

struct ClassFixture : ::testing::Test {
    engine::World world;
    WeaponClass::Classes classes;

    void SetUp() override {
        // The static calls of WeaponClass are given no world, yet the tests look for their writes
        // in this one, so it has to be current first.
        world.MakeCurrent();
        for (int i = 0; i < 3; ++i) {
            auto c = std::make_shared<WeaponClass>();
            // Slot 0 differs per class, 4, 5 and 6, while the other slots are alike, so a loadout
            // shows whose slot 0 it holds. The -1 leaves slot 4 without a weapon.
            c->weaponIndexes = {4 + i, 1, 2, 34, -1};
            classes.push_back(c);
        }
    }
    // The fallback of -99 separates a key that was not written from one holding -1, which is
    // stored for a cleared choice or the default skin.
    int Stored(const std::string& key) { return world.prefs().GetInt(key, -99); }
    std::vector<int> Loadout(int c) { return classes[c]->finalWeaponIndexes(); }
    void MenuRefresh() { WeaponClass::LoadAllOverrideWeaponIndexes(classes); }
};

TEST(WeaponClassRecord, ANewClassHoldsTheDefaultsAndTheDefaultLadder) {
    WeaponClass blank;
    EXPECT_TRUE(blank.canGetChosenRandomly);
    EXPECT_EQ(blank.overrideCharacterSkinIndex, -1);
    EXPECT_EQ(blank.health, 100);
    EXPECT_FALSE(blank.firstLevelIsUnlock);
    EXPECT_EQ(blank.finalWeaponIndexes(), std::vector<int>(5, -1));
    blank.iconName = "sniper";
    EXPECT_EQ(blank.iconPath(), "characters/icons/sniper");

    std::vector<int> kills;
    for (const ClassLevel& l : blank.classLevels) {
        kills.push_back(l.KillsForLevel);
        EXPECT_EQ(l.unlocksWeaponPair, (std::array<int, 2>{-1, -1}));
    }
    EXPECT_EQ(kills, (std::vector<int>{2,    3,    4,    5,    10,   20,   30,    40,    50,    100,
                                       120,  200,  300,  500,  750,  1000, 1500,  1800,  2000,  2000,
                                       2000, 2000, 2000, 2000, 2000, 10000, 20000, 100000}));

    ClassLevel unlocking(40, 1, 25);
    EXPECT_EQ(unlocking.unlocksWeaponPair, (std::array<int, 2>{1, 25}));
    EXPECT_EQ(WeaponLevel{}.unlockWeaponPair, (std::array<int, 2>{-1, -1}));
}

TEST_F(ClassFixture, ChoicesWinOverTheClassSlotBySlot) {
    EXPECT_EQ(Loadout(0), classes[0]->weaponIndexes) << "no choices: exactly the class's loadout";
    // A -1 lets the class's own weapon through. Over {4, 1, 2, 34, -1} these choices replace slot
    // 1 with 8 and slot 3 with 33; slot 4 stays -1 because neither side fills it.
    classes[0]->overrideWeaponIndexesNew = {-1, 8, -1, 33, -1};
    EXPECT_EQ(Loadout(0), (std::vector<int>{4, 8, 2, 33, -1}));
    auto first = classes[0]->finalWeaponIndexes();
    first[0] = 99;
    EXPECT_EQ(Loadout(0)[0], 4) << "every read is a new array";
}

// --- class level

struct LevelCase {
    bool firstLevelIsUnlock;
    int classKills, totalKills, unlockedByAd;
    int level;
    std::string text;
    // Below the first rung of an unlockable class the text counts total kills, but the fill still
    // follows class kills: 1 class kill and 0 total reads 0/2 with the bar at 0.5.
    float fill;
    bool locked;
};

// Each rung uses up its kills before the next one counts. With 6 class kills, 2 and 3 are spent on
// the first two rungs, which leaves 1 of 4: level 2 and fill 0.25. An unlock by total kills adds
// one level, so a full ladder gives 29 instead of 28. An unlock by ad lifts the lock without
// adding that level.
TEST_F(ClassFixture, ClassLevelWalksTheLadderOnClassKills) {
    WeaponClass& c = *classes[1];
    int top = LadderTotal(c);
    for (const LevelCase& t : {
             LevelCase{false, 0, 0, 0, 0, "0/2 Kills", 0.0f, false},
             LevelCase{false, 1, 50, 0, 0, "1/2 Kills", 0.5f, false},
             LevelCase{false, 2, 0, 0, 1, "0/3 Kills", 0.0f, false},
             LevelCase{false, 6, 0, 0, 2, "1/4 Kills", 0.25f, false},
             LevelCase{false, top - 1, 0, 0, 27, "99999/100000 Kills", 0.99999f, false},
             LevelCase{false, top, 0, 0, 28, "MAX", 1.0f, false},
             LevelCase{false, top + 500, 0, 0, 28, "MAX", 1.0f, false},
             // unlocked by total kills: the first rung also counts as a level
             LevelCase{true, 0, 2, 0, 1, "0/2 Kills", 0.0f, false},
             LevelCase{true, 2, 9, 0, 2, "0/3 Kills", 0.0f, false},
             LevelCase{true, top, 2, 0, 29, "MAX", 1.0f, false},
             LevelCase{true, 0, 1, 0, 0, "1/2 Kills", 0.0f, true},
             LevelCase{true, 1, 0, 0, 0, "0/2 Kills", 0.5f, true},
             LevelCase{true, 0, 1, 1, 0, "1/2 Kills", 0.0f, false},
         }) {
        c.firstLevelIsUnlock = t.firstLevelIsUnlock;
        world.prefs().SetInt("class1kills", t.classKills);
        world.prefs().SetInt("totalKills", t.totalKills);
        world.prefs().SetInt("overrideUnlockClass1", t.unlockedByAd);
        WeaponClass::LevelProgress p = c.GetLevelProgress(1);
        std::string what = std::to_string(t.classKills) + " class / " + std::to_string(t.totalKills) + " total";
        EXPECT_EQ(p.level, t.level) << what;
        EXPECT_EQ(c.GetLevel(1), t.level) << what;
        EXPECT_EQ(p.progressText, t.text) << what;
        EXPECT_NEAR(p.fill, t.fill, 1e-6) << what;
        EXPECT_EQ(c.IsLocked(1), t.locked) << what;
    }
}

TEST_F(ClassFixture, ClassLevelReadsTheSignedInAccount) {
    world.prefs().SetInt("class2kills", 2);
    PlayerDataStore::MYUID() = "uid-A";
    // The account's 9 has to win over the 2 in the preferences: it uses up the rungs 2, 3 and 4
    // exactly, which leaves 0 of 5.
    PlayerDataStore::localUserData()["class2kills"] = "9";
    EXPECT_EQ(classes[2]->GetLevelProgress(2).progressText, "0/5 Kills");
    EXPECT_EQ(classes[2]->GetLevel(0), 0) << "kills are counted per class index";
    PlayerDataStore::MYUID().clear();
}

// --- stored choices

TEST_F(ClassFixture, MenuRefreshReadsBackSlotZeroPerClassAndSlotsOneAndTwoOwnElseShared) {
    // For slots 1 and 2 a class's own key beats the shared one: class 1 takes its 11 over the
    // shared 8, but the shared 10 for lack of its own. Slot 3 is stored under both kinds of key
    // and read from neither, so the loadout falls back to 34.
    world.prefs().SetInt("class1overrideWeaponIndexes0", 15);
    world.prefs().SetInt("overrideWeaponIndexes1", 8);
    world.prefs().SetInt("overrideWeaponIndexes2", 10);
    world.prefs().SetInt("overrideWeaponIndexes3", 33);
    world.prefs().SetInt("class1overrideWeaponIndexes1", 11);
    world.prefs().SetInt("class1overrideWeaponIndexes3", 33);
    classes[0]->overrideWeaponIndexesNew = {20, 20, 20, 20, 20};
    MenuRefresh();
    EXPECT_EQ(classes[1]->overrideWeaponIndexesNew, (std::array<int, 5>{15, 11, 10, -1, -1}));
    EXPECT_EQ(classes[0]->overrideWeaponIndexesNew, (std::array<int, 5>{-1, 8, 10, -1, -1}));
    EXPECT_EQ(Loadout(1), (std::vector<int>{15, 11, 10, 34, -1}));
}

TEST_F(ClassFixture, AWeaponForSlotOneOrTwoGoesToEveryClass) {
    world.prefs().SetInt("weapon8skin", 9);
    // The numbers are class, slot and weapon. Although class 1 chooses, slot 1 is shared, so the
    // weapon goes under the key without a class and into all three objects.
    WeaponClass::ChooseWeapon(classes, 1, 1, 8);
    EXPECT_EQ(Stored("weapon8skin"), -1) << "a new weapon starts with its default look";
    EXPECT_EQ(Stored("overrideWeaponIndexes1"), 8);
    EXPECT_EQ(Stored("class1overrideWeaponIndexes1"), -99);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Loadout(c)[1], 8) << c;
    MenuRefresh();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Loadout(c)[1], 8) << "kept after a refresh, class " << c;
}

TEST_F(ClassFixture, SlotZeroAndTheClassBoundWeaponStayWithTheClass) {
    WeaponClass::ChooseWeapon(classes, 2, 0, 15);
    EXPECT_EQ(Stored("class2overrideWeaponIndexes0"), 15);
    EXPECT_EQ(Loadout(2)[0], 15);
    EXPECT_EQ(Loadout(0)[0], 4);

    WeaponClass::ChooseWeapon(classes, 2, 1, WeaponClass::CLASS_BOUND_WEAPON);
    EXPECT_EQ(Stored("class2overrideWeaponIndexes1"), 6);
    EXPECT_EQ(Stored("overrideWeaponIndexes1"), -99);
    EXPECT_EQ(Loadout(2)[1], 6);
    EXPECT_EQ(Loadout(1)[1], 1);

    MenuRefresh();
    EXPECT_EQ(Loadout(2)[0], 15) << "slot 0 is read back per class";
    EXPECT_EQ(Loadout(2)[1], 6) << "and so is a per-class choice for slot 1";
    EXPECT_EQ(Loadout(1)[1], 1);
}

TEST_F(ClassFixture, AChoiceSharedLaterReplacesAClassesOwnForThatSlot) {
    // Class 2's own 6 would hide the shared 8 after a refresh, so the shared choice also writes -1
    // over that own key. Class 0 has an own choice for slot 2 alone, and its slot 1 key stays
    // unwritten.
    WeaponClass::ChooseWeapon(classes, 2, 1, WeaponClass::CLASS_BOUND_WEAPON);
    classes[0]->KeepWeaponForClass(0, 2, 25);
    WeaponClass::ChooseWeapon(classes, 1, 1, 8);
    MenuRefresh();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Loadout(c)[1], 8) << "class " << c;
    EXPECT_EQ(Stored("class2overrideWeaponIndexes1"), -1);
    EXPECT_EQ(Stored("class0overrideWeaponIndexes1"), -99) << "only a class's own choice is cleared";
    EXPECT_EQ(Loadout(0)[2], 25) << "another slot keeps its own choice";
}

TEST_F(ClassFixture, ChoicesForSlotsThreeAndFourLastUntilTheNextRefresh) {
    WeaponClass::ChooseWeapon(classes, 0, 3, 33);
    EXPECT_EQ(Loadout(1)[3], 33);
    EXPECT_EQ(Stored("overrideWeaponIndexes3"), 33);
    MenuRefresh();
    EXPECT_EQ(Loadout(1)[3], 34);
}

TEST_F(ClassFixture, ASkinChoiceIsWornByItsWeaponAndStoresTheWeapon) {
    // The look is stored under the weapon's key, and the weapon under the slot's key by the same
    // sharing rules as a plain choice.
    WeaponClass::ChooseWeaponSkin(classes, 0, 2, 10, 12);
    EXPECT_EQ(Stored("weapon10skin"), 12);
    EXPECT_EQ(Stored("overrideWeaponIndexes2"), 10);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Loadout(c)[2], 10);

    // skin 6, like weapon 6, keeps the choice with the class
    WeaponClass::ChooseWeaponSkin(classes, 1, 1, 8, 6);
    EXPECT_EQ(Stored("weapon8skin"), 6);
    EXPECT_EQ(Stored("class1overrideWeaponIndexes1"), 8);
    EXPECT_EQ(Loadout(1)[1], 8);
    EXPECT_EQ(Loadout(0)[1], 1);

    WeaponClass::ChooseWeaponSkin(classes, 1, 0, 5, 3);
    EXPECT_EQ(Stored("class1overrideWeaponIndexes0"), 5);
    EXPECT_EQ(Stored("weapon5skin"), 3);
}

TEST_F(ClassFixture, TheUnlockToastKeepsTheWeaponForTheClassAlone) {
    world.prefs().SetInt("weapon25skin", 4);
    classes[0]->KeepWeaponForClass(0, 1, 25);
    EXPECT_EQ(Stored("class0overrideWeaponIndexes1"), 25);
    EXPECT_EQ(Stored("weapon25skin"), 4) << "the toast leaves the skin alone";
    EXPECT_EQ(Loadout(0)[1], 25);
    EXPECT_EQ(Loadout(1)[1], 1);
}

} // namespace
} // namespace zarn
