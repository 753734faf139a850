/*
 * Checks the shipped catalogue, the loader's answers to damaged files, and the WeaponCarrier that
 * serves the catalogue to a running scene. The content tests load the data directly and test the
 * positions and limits other code counts on. The broken-file tests copy the catalogue to a
 * temporary folder, damage one file and read the error from CatalogueLoader. The scene tests go
 * through a started carrier, whose class, skin and loadout choices pass through static state and
 * the world's prefs, so each test sets the values it depends on.
 */
#include "catalogue/WeaponCarrier.h"

#include "catalogue/CatalogueLoader.h"
#include "data/PlayerDataStore.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "services/content/ContentHost.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zarn {
namespace {

namespace fs = std::filesystem;
using Family = WeaponRecord::Family;
using Type = WeaponRecord::WeaponType;

// Uses EXPECT because gtest's fatal assertions need a function returning void. After a failed load
// the caller gets an empty catalogue and not a null pointer, so it must check list sizes before
// indexing.
std::shared_ptr<WeaponCarrierData> ShippedCatalogue() {
    auto result = CatalogueLoader::LoadDefault();
    EXPECT_TRUE(result) << result.error;
    return result ? *result.value : std::make_shared<WeaponCarrierData>();
}

bool HasError(engine::World& world, const std::string& message) {
    const auto& entries = world.log().Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
        return e.level == engine::LogLevel::Error && e.message == message;
    });
}

// One client whose scene holds the catalogue.
struct CatalogueScene : ::testing::Test {
    engine::World world;
    test::Harness harness;
    WeaponCarrier* carrier = nullptr;

    // The frame is stepped after the data is set, because starting is what makes a carrier the
    // instance that the static lookups use.
    void SetUp() override {
        world.MakeCurrent();
        harness.Add(world);
        carrier = &world.CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>();
        carrier->data = ShippedCatalogue();
        harness.StepFrames(1);
    }
    WeaponCarrierData& data() { return *carrier->data; }
    int WeaponIndex(const std::string& name) {
        return WeaponCarrier::FindIndexByName(data().allWeapons, name);
    }
};

// --- the shipped content

TEST(ShippedCatalogue, LoadsWithTheIndexesTheGameReliesOn) {
    engine::World world;
    world.MakeCurrent();
    auto data = ShippedCatalogue();
    const auto& w = data->allWeapons;
    // The highest fixed weapon index used below is 37, so 38 entries are the least that make the
    // indexing valid.
    ASSERT_GE(w.size(), 38u);
    auto is = [&](int i, Type type) { return w[i]->weaponType == type; };
    // fixed loadouts of the modes: [4,1,2] first spawn, [30,2,10] trick mode, [-1,11,3] and 0/8 bomb mode,
    // [9,6,37] and [37] battle royale; 31 the bomb; 33 and 34 the grenade kill icons
    EXPECT_TRUE(is(4, Type::Rifle) && is(9, Type::Rifle));
    for (int pistol : {0, 1, 6, 8, 11}) EXPECT_TRUE(is(pistol, Type::Pistol)) << pistol;
    // Checked by family, which separates melee weapons from the firearms regardless of what they
    // are called.
    for (int melee : {2, 3, 10, 37}) EXPECT_EQ(w[melee]->family, Family::Knife) << melee;
    EXPECT_EQ(w[30]->family, Family::Sniper);
    EXPECT_EQ(w[31]->family, Family::Bomb);
    EXPECT_EQ(w[33]->grenadeType, WeaponRecord::GrenadeType::Molotov);
    EXPECT_EQ(w[34]->grenadeType, WeaponRecord::GrenadeType::Normal);

    // The initial classes are 0, 5 and 7, so eight entries are needed before they can be indexed.
    ASSERT_GE(data->classes.size(), 8u);
    for (int first : WeaponCarrier::initialClasses) EXPECT_FALSE(data->classes[first]->firstLevelIsUnlock);
    // The bound is strict, so that index 53 itself exists.
    EXPECT_GT(data->characterSkinDatas.size(), 53u) << "mode and edition skins go up to 53";
    EXPECT_GE(data->vozadaruziSounds.size(), 7u);
    EXPECT_GE(data->caseDatas.size(), 9u) << "crate 8 is the free-crate prize";
    EXPECT_GE(data->teamSelectDesigns.size(), 3u);
    EXPECT_FALSE(data->emotes.empty());
    ASSERT_TRUE(data->dailyCaseData && data->zp && data->xp);

    // The buy menu's pages sell into fixed slots: pistols into 1, grenades into 3 and 4.
    const BuyMenuLists& buy = data->buyMenu;
    // Tests a whole page against one condition. Empty places are skipped before the weapon is
    // dereferenced, as such an item need not have one.
    auto sells = [](const std::vector<BuyMenuItem>& page, auto ok) {
        for (const BuyMenuItem& item : page)
            if (item.price != BuyMenuItem::EMPTY && !ok(*item.weapon)) return false;
        return true;
    };
    EXPECT_TRUE(sells(buy.pistolBuys, [](const WeaponRecord& r) { return r.weaponType == Type::Pistol; }));
    EXPECT_TRUE(sells(buy.grenadeBuys, [](const WeaponRecord& r) { return r.family == Family::Grenade; }));
    for (const auto* page : {&buy.rifleBuys, &buy.smgBuys, &buy.heavyBuys})
        EXPECT_TRUE(sells(*page, [](const WeaponRecord& r) { return r.weaponType == Type::Rifle; }));
    // The first two places on this page sell no weapon, so code that walks it must test the
    // pointer before using it.
    ASSERT_GE(buy.extraBuys.size(), 3u);
    EXPECT_TRUE(!buy.extraBuys[0].weapon && !buy.extraBuys[1].weapon && buy.extraBuys[2].weapon) << "armour, armour, a weapon";
}

TEST(ShippedCatalogue, EveryGunKillsInAFewSecondsAndEveryClassCarriesRealWeapons) {
    engine::World world;
    world.MakeCurrent();
    auto data = ShippedCatalogue();
    for (const auto& w : data->allWeapons) {
        // Bombs and grenades are left out, since the shot-by-shot sum below does not apply to
        // them.
        if (w->family == Family::Bomb || w->family == Family::Grenade) continue;
        // A shotgun's damage is per pellet, so one shot is worth damage times bulletsPerShot. The
        // assertion that follows keeps the division from meeting a zero.
        int perShot = w->damage * (w->family == Family::Shotgun ? w->bulletsPerShot : 1);
        ASSERT_GT(perShot, 0) << w->name;
        // Rounds up, as a part of a shot cannot be fired: 30 damage against 100 health gives 3.33,
        // so 4 shots.
        int shots = static_cast<int>(std::ceil(100.0 / perShot));
        // The first shot costs no waiting, so 4 shots have 3 gaps. At a fireRate of 10 that is 0.3
        // seconds, well under the limit of 2.
        float timeToKill = (shots - 1) / w->fireRate;
        EXPECT_LE(timeToKill, 2.0f) << w->name << " needs " << shots << " body shots";
        EXPECT_TRUE(w->HasUnlimitedAmmo() || shots <= w->maxAmmo) << w->name << " cannot kill with one magazine";
    }
    for (const auto& c : data->classes) {
        // A loadout has five slots with -1 for an empty one. Slot 0 must hold a primary and slot 2
        // a knife, whichever class is chosen.
        auto loadout = c->finalWeaponIndexes();
        ASSERT_EQ(loadout.size(), 5u);
        EXPECT_NE(loadout[0], -1) << c->name << " has no primary";
        EXPECT_EQ(data->allWeapons[loadout[2]]->weaponType, Type::Knife) << c->name;
    }
}

// --- broken files

struct Breakage {
    // Names a file inside the copied catalogue folder. The error is expected to begin with its
    // full path.
    const char* file;
    std::function<void(nlohmann::json&)> change; // empty: the file is written as `text`
    // Counts when change is empty. If both are empty the file is deleted, which is how the
    // missing-file case is written.
    const char* text;
    std::vector<std::string> expected; // parts of the error
};

struct BrokenCatalogue : ::testing::TestWithParam<Breakage> {
    // The process id keeps test processes running side by side out of each other's folder. Cases
    // within one process share the name, so each has to begin and end with a removal.
    fs::path folder = fs::temp_directory_path() / ("zarn-catalogue-" + std::to_string(::getpid()));

    void SetUp() override {
        // A copy without overwrite options fails on files that already exist, so leftovers from an
        // aborted run have to go first.
        fs::remove_all(folder);
        fs::copy(services::content::ContentHost::DefaultFolder() / CatalogueLoader::FOLDER, folder);
    }
    void TearDown() override { fs::remove_all(folder); }
};

// Applies the one damage of the case, loads the folder and checks that the error starts with the
// file's path and contains the expected parts.
TEST_P(BrokenCatalogue, NamesTheFileAndTheField) {
    const Breakage& b = GetParam();
    fs::path file = folder / b.file;
    if (b.change) {
        nlohmann::json value = nlohmann::json::parse(std::ifstream(file));
        b.change(value);
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the loader reads a complete file.
        std::ofstream(file) << value.dump(1);
    } else if (b.text) {
        std::ofstream(file) << b.text;
    } else {
        fs::remove(file);
    }
    auto result = CatalogueLoader::Load(folder);
    ASSERT_FALSE(result);
    RecordProperty("error", result.error);
    // Searching backwards from position 0 can match nowhere but at the start, so this is a
    // starts-with test.
    EXPECT_EQ(result.error.rfind(file.string() + ": ", 0), 0u) << result.error;
    for (const std::string& part : b.expected) EXPECT_NE(result.error.find(part), std::string::npos) << result.error;
}

// Each case damages one place, and the expected text is the path to it, such as weapons[4].damage.
// Some cases depend on which entry they touch: weapon 2 is a knife, so aimDuration is unknown
// there and the type Rifle is refused. Others break a count, like classes[0] with 3 slots where 5
// are needed, or smgBuys with its entry 5 erased, which falls below the minimum of 6.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, BrokenCatalogue,
    ::testing::Values(
        Breakage{"weapons.json", [](auto& j) { j["weapons"][4]["damage"] = "lots"; }, nullptr,
                 {"weapons[4].damage: expected"}},
        Breakage{"weapons.json", [](auto& j) { j["weapons"][0].erase("fireRate"); }, nullptr,
                 {"weapons[0].fireRate: missing"}},
        Breakage{"weapons.json", [](auto& j) { j["weapons"][0]["fireRate"] = 0; }, nullptr,
                 {"weapons[0].fireRate: expected a number"}},
        Breakage{"weapons.json", [](auto& j) { j["weapons"][1]["damgae"] = 3; }, nullptr,
                 {"weapons[1].damgae: unknown field"}},
        Breakage{"weapons.json", [](auto& j) { j["weapons"][2]["aimDuration"] = 0.2; }, nullptr,
                 {"weapons[2].aimDuration: unknown field"}},
        Breakage{"weapons.json", [](auto& j) { j["weapons"][2]["weaponType"] = "Rifle"; }, nullptr,
                 {"weapons[2].weaponType"}},
        Breakage{"weapons.json", [](auto& j) { j["weapons"][14].erase("bulletBurstFireRate"); }, nullptr,
                 {"weapons[14].bulletBurstFireRate: missing"}},
        Breakage{"weapons.json", [](auto& j) { j["weapons"][3]["family"] = "Sword"; }, nullptr,
                 {"weapons[3].family: expected one of"}},
        Breakage{"weaponSkins.json", [](auto& j) { j["weaponSkins"][0]["forWeapon"] = "Banana"; }, nullptr,
                 {"weaponSkins[0].forWeapon: no weapon"}},
        Breakage{"characterSkins.json", [](auto& j) { j["characterCustomSkins"][0]["skinIndex"] = 999; }, nullptr,
                 {"characterCustomSkins[0].skinIndex"}},
        Breakage{"hats.json", [](auto& j) { j["hats"][1]["showOffset"] = "high"; }, nullptr,
                 {"hats[1].showOffset"}},
        Breakage{"hats.json", [](auto& j) { j["hats"][1]["rarity"] = "Mythic"; }, nullptr,
                 {"hats[1].rarity: expected one of Uncommon"}},
        Breakage{"emotes.json", [](auto& j) { j["emotes"][0]["clip"].erase("length"); }, nullptr,
                 {"emotes[0].clip.length: missing"}},
        Breakage{"classes.json", [](auto& j) { j["classes"][0]["weaponIndexes"] = {4, 1, 2}; }, nullptr,
                 {"classes[0].weaponIndexes: expected 5 slots"}},
        Breakage{"classes.json", [](auto& j) { j["classes"][1]["weaponIndexes"][0] = 400; }, nullptr,
                 {"classes[1].weaponIndexes"}},
        Breakage{"classes.json", [](auto& j) { j["classes"][0]["classLevels"][3]["unlocksWeaponPair"] = {0, -1}; },
                 nullptr, {"classes[0].classLevels[3].unlocksWeaponPair"}},
        Breakage{"shared.json", [](auto& j) { j.erase("zp"); }, nullptr, {"zp: missing"}},
        Breakage{"shared.json", [](auto& j) { j["teamSelectDesigns"][0]["team1color"] = {1, 0, 0}; }, nullptr,
                 {"teamSelectDesigns[0].team1color"}},
        Breakage{"crates.json", [](auto& j) { j["cases"][2]["items"][0]["item"]["name"] = "Nope"; }, nullptr,
                 {"cases[2].items[0].item.name: no item"}},
        Breakage{"crates.json", [](auto& j) { j["dailyCase"]["items"][0]["amountMax"] = 1; }, nullptr,
                 {"dailyCase.items[0].amountMax"}},
        Breakage{"crates.json", {}, "{\"cases\": [", {"not valid JSON"}},
        Breakage{"buymenu.json", [](auto& j) { j["rifleBuys"][2]["weapon"] = "Banana"; }, nullptr,
                 {"rifleBuys[2].weapon: no weapon"}},
        Breakage{"buymenu.json", [](auto& j) { j["pistolBuys"][0]["weapon"] = ""; }, nullptr,
                 {"pistolBuys[0].weapon"}},
        Breakage{"buymenu.json", [](auto& j) { j["smgBuys"].erase(5); }, nullptr, {"smgBuys", "at least 6"}},
        Breakage{"buymenu.json", [](auto& j) { j["extraBuys"][0]["price"] = -2; }, nullptr, {"extraBuys[0].price"}},
        Breakage{"emotes.json", {}, "[1, 2]", {"expected an object"}},
        Breakage{"hats.json", {}, nullptr, {"missing file"}}));

// --- lookups

TEST_F(CatalogueScene, WeaponNamesIgnoreCloneSpacesAndCase) {
    // Names are compared through a reduced key without blanks, case or the (Clone) suffix, so "Ak
    // 47(Clone)" and "AK47" meet. The suffix may be repeated, as the Desert Eagle lookup shows.
    int ak = WeaponIndex("AK47");
    ASSERT_GE(ak, 0);
    EXPECT_EQ(carrier->InstanceRealIndexOfWeaponByName("Ak 47(Clone)"), ak);
    EXPECT_EQ(carrier->InstanceRealIndexOfWeaponByName("desert eagle(Clone)(Clone)"), WeaponIndex("Desert Eagle"));
    EXPECT_EQ(WeaponCarrier::RealIndexOfWeapon(data().allWeapons[ak].get()), ak);
    EXPECT_EQ(WeaponCarrier::RealIndexOfWeapon(nullptr), -1);
    EXPECT_TRUE(world.log().Entries().empty()) << "a null weapon is not logged";

    // A name that matches nothing is logged as an error, unlike the null weapon above, though both
    // return -1.
    EXPECT_EQ(carrier->InstanceRealIndexOfWeaponByName("Banana"), -1);
    EXPECT_TRUE(HasError(world, "InstanceRealIndexOfWeaponByName: weapon Banana NOT FOUND!!"));

    // of two templates whose keys are equal the first wins
    auto twin = std::make_shared<WeaponRecord>();
    // Reduces to the same key as AK47. The twin is appended at the end, so even looking up the
    // twin itself gives the earlier index.
    twin->name = "AK 47";
    data().allWeapons.push_back(twin);
    EXPECT_EQ(carrier->InstanceRealIndexOfWeaponByName(twin.get()), ak);
}

// The kind of the item picks the list and the name picks the entry. A name from another list finds
// nothing, so equal names in two lists do not collide.
TEST_F(CatalogueScene, ItemsAreFoundOnlyInTheListOfTheirKind) {
    struct GoldenHat : Hat {};
    const auto& hat = data().allHats[3];
    const auto& skin = data().allWeaponSkins[2];
    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(hat.get()), 3);
    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(skin.get()), 2);
    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(data().caseDatas[8].get()), 8);
    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(data().characterCustomSkins[1].get()), 1);
    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(data().emotes[4].get()), 4);

    GoldenHat subclass;
    subclass.name = hat->name;
    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(&subclass), 3) << "a subclass counts as its base";
    Emote namedLikeAHat;
    namedLikeAHat.name = hat->name;
    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(&namedLikeAHat), -1);
    Hat otherCase;
    otherCase.name = "crown";
    // Confirms the exact spelling, so that the -1 below comes from the letter case and not from a
    // renamed hat.
    ASSERT_EQ(hat->name, "Crown");
    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(&otherCase), -1) << "item names compare exactly";
    // Not finding an item in its list is silent. The errors that follow are for a kind without a
    // list and for a null item.
    EXPECT_TRUE(world.log().Entries().empty());

    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(data().zp.get()), -1);
    EXPECT_TRUE(HasError(world, "Unsupported type: ZP"));
    EXPECT_EQ(WeaponCarrier::RealIndexOfItem(nullptr), -1);
    EXPECT_TRUE(HasError(world, "Item is null"));

    // The empty entry still takes up a position, so Crown is at 1. An index that skipped gaps
    // would not fit the list.
    std::vector<std::shared_ptr<const Hat>> withGap = {nullptr, hat};
    EXPECT_EQ(WeaponCarrier::FindIndexByName(withGap, "Crown"), 1) << "empty entries are skipped";
}

// Hats clamp to the range from -1, which means no hat, to the last index; emotes start at 0. With
// ten hats and three emotes, 99 becomes 9 and 2.
TEST_F(CatalogueScene, StoredHatAndEmoteIndexesAreClampedLowerBoundFirst) {
    data().allHats.resize(10);
    data().emotes.resize(3);
    struct Case {
        int hat, safeHat, emote, safeEmote;
    };
    for (Case c : {Case{-5, -1, -1, 0}, Case{99, 9, 99, 2}, Case{4, 4, 1, 1}, Case{-1, -1, 0, 0}}) {
        EXPECT_EQ(WeaponCarrier::SafeHatIndex(c.hat), c.safeHat) << c.hat;
        EXPECT_EQ(WeaponCarrier::SafeEmoteIndex(c.emote), c.safeEmote) << c.emote;
    }
    // With no emotes the upper bound is -1, below the lower bound of 0, so the order of the checks
    // shows. 0 passes the lower check and is cut to -1, while -3 is caught by the lower check and
    // returned as 0.
    data().emotes.clear();
    EXPECT_EQ(WeaponCarrier::SafeEmoteIndex(0), -1);
    EXPECT_EQ(WeaponCarrier::SafeEmoteIndex(-3), 0);

    // between scenes the clamps keep the sizes of the last holder
    data().emotes.resize(3);
    // After this the carrier pointer is dangling and data() must not be called. The emote list was
    // resized after the last clamp call, so the 2 expected below cannot come from a size
    // remembered by that call.
    world.DestroyImmediate(carrier->gameObject());
    ASSERT_EQ(WeaponCarrier::instance(), nullptr);
    EXPECT_EQ(WeaponCarrier::SafeHatIndex(99), 9);
    EXPECT_EQ(WeaponCarrier::SafeEmoteIndex(99), 2);
}

// Adding the second carrier does not replace the running one; its start in the next frame does.
// Code that runs between the two still sees the old catalogue holder.
TEST_F(CatalogueScene, TheLastHolderToStartIsTheInstance) {
    auto& second = world.CreateGameObject("Second").AddComponent<WeaponCarrier>();
    EXPECT_EQ(WeaponCarrier::instance(), carrier) << "waking keeps a live instance";
    harness.StepFrames(1);
    EXPECT_EQ(WeaponCarrier::instance(), &second);
}

// --- class and skin

TEST_F(CatalogueScene, FirstClassIsDrawnFromTheInitialClassesAndStored) {
    std::set<int> drawn;
    // The key is deleted in each round, because a stored class would be returned without a draw.
    // Forty seeds give each of the three initial classes a chance to appear.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        world.prefs().DeleteKey("class");
        world.random().InitState(seed);
        int index = -1;
        WeaponClass* chosen = carrier->GetCurrentClass(index);
        ASSERT_EQ(chosen, data().classes[index].get());
        EXPECT_EQ(world.prefs().GetInt("class", -1), index);
        EXPECT_EQ(WeaponCarrier::currentClassIndex(), index);
        drawn.insert(index);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 5, 7}));

    // Class 3 is not among the initial ones, so getting it back shows that a stored choice is used
    // and not drawn again.
    world.prefs().SetInt("class", 3);
    int index = -1;
    EXPECT_EQ(carrier->GetCurrentClass(index), data().classes[3].get());
    EXPECT_EQ(index, 3);

    // signed in, the account only marks that a class was drawn: a device without
    // a class draws one and keeps it
    PlayerDataStore::MYUID() = "uid-A";
    // The 9 is never expected as the class: the account's value does not decide which class this
    // device uses.
    PlayerDataStore::localUserData()["class"] = "9";
    world.prefs().DeleteKey("class");
    // Looks for a seed whose first draw is not class 0, so that a result of 0 cannot pass for a
    // real draw. Range(0, 3) gives 0 to 2, the positions in initialClasses.
    uint32_t seed = 1;
    while (WeaponCarrier::initialClasses[engine::Random(seed).Range(0, 3)] == 0) ++seed;
    // Restarts the world's generator with the seed just tried, so GetCurrentClass repeats the same
    // first draw.
    world.random().InitState(seed);
    carrier->GetCurrentClass(index);
    EXPECT_NE(index, 0);
    EXPECT_TRUE(drawn.count(index)) << index;
    EXPECT_EQ(world.prefs().GetInt("class", -1), index);
    int again = -1;
    EXPECT_EQ(carrier->GetCurrentClass(again), data().classes[index].get());
    EXPECT_EQ(again, index);
    // This fixture has no TearDown, so the account id has to be cleared here or later tests would
    // run signed in.
    PlayerDataStore::MYUID().clear();
}

// GetCurrentClass still writes the stored 99 to its output argument when it returns null, so
// callers must test the pointer before using the index.
TEST_F(CatalogueScene, AStoredClassOutsideTheCatalogueGivesNoClass) {
    world.prefs().SetInt("class", 99);
    int index = -1;
    EXPECT_EQ(carrier->GetCurrentClass(index), nullptr);
    EXPECT_EQ(index, 99);
    EXPECT_TRUE(HasError(world, "GetCurrentClass: class 99 is not in the catalogue"));
    // A known loadout is set first, so that a SetClass with an invalid index can be seen to leave
    // it alone.
    WeaponCarrier::selectedWeaponIndexes() = {4, 1, 2, -1, -1};
    carrier->SetClass(-2);
    EXPECT_EQ(WeaponCarrier::selectedWeaponIndexes(), (std::array<int, 5>{4, 1, 2, -1, -1}));
}

TEST_F(CatalogueScene, SkinFollowsTheClassUntilABoughtSkinIsWorn) {
    // With no skin stored, the skin index follows the class index, so class 5 wears skin 5.
    WeaponCarrier::currentClassIndex() = 5;
    EXPECT_EQ(WeaponCarrier::currentSkinIndex(), 5) << "a stored skin of 0 is the class's own";

    // An override in slot 0 replaces just that slot. The expected loadout is the class's own
    // weaponIndexes with the P90 put in first place.
    data().classes[7]->overrideWeaponIndexesNew[0] = WeaponIndex("P90");
    carrier->SetClass(7);
    EXPECT_EQ(WeaponCarrier::currentSkinIndex(), 7);
    EXPECT_EQ(world.prefs().GetInt("skin", -1), 7);
    EXPECT_EQ(world.prefs().GetInt("class", -1), 7);
    auto loadout = data().classes[7]->weaponIndexes;
    loadout[0] = WeaponIndex("P90");
    const auto& selected = WeaponCarrier::selectedWeaponIndexes();
    EXPECT_EQ(std::vector<int>(selected.begin(), selected.end()), loadout);

    // The last class overrides its skin with 31, so the skin number need not equal the class
    // number.
    int ghost = static_cast<int>(data().classes.size()) - 1;
    ASSERT_EQ(data().classes[ghost]->overrideCharacterSkinIndex, 31);
    carrier->SetClass(ghost);
    EXPECT_EQ(WeaponCarrier::currentSkinIndex(), 31) << "a class may dress in another skin";

    int bought = data().characterCustomSkins[0]->skinIndex;
    ASSERT_TRUE(carrier->IsCustomSkin(bought));
    EXPECT_FALSE(carrier->IsCustomSkin(5));
    // Once a custom skin is worn, SetClass changes the class and the loadout but leaves the skin,
    // both in memory and in prefs.
    WeaponCarrier::SetCurrentSkinIndex(bought);
    carrier->SetClass(1);
    EXPECT_EQ(WeaponCarrier::currentSkinIndex(), bought);
    EXPECT_EQ(world.prefs().GetInt("skin", -1), bought);
    EXPECT_EQ(world.prefs().GetInt("class", -1), 1);
    EXPECT_EQ(WeaponCarrier::currentClassIndex(), 1);
    EXPECT_EQ(WeaponCarrier::selectedWeaponIndexes()[0], data().classes[1]->weaponIndexes[0]);
}

// The draw leaves out the current class and those with canGetChosenRandomly off, here class 2 and
// the last one. The set must therefore reach the class count minus 2, and 200 draws leave ample
// room for each remaining class to turn up.
TEST_F(CatalogueScene, RandomClassIsAnotherDrawableClass) {
    int ghost = static_cast<int>(data().classes.size()) - 1;
    ASSERT_FALSE(data().classes[ghost]->canGetChosenRandomly);
    WeaponCarrier::currentClassIndex() = 2;
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        int index = -1;
        WeaponClass* c = carrier->GetRandomClass(index);
        ASSERT_EQ(c, data().classes[index].get());
        drawn.insert(index);
    }
    EXPECT_FALSE(drawn.count(2));
    EXPECT_FALSE(drawn.count(ghost));
    EXPECT_EQ(drawn.size(), data().classes.size() - 2);

    // With a single class left there is no other to draw, so the current one comes back instead of
    // a null pointer or an endless search.
    data().classes.resize(1);
    WeaponCarrier::currentClassIndex() = 0;
    int index = -1;
    EXPECT_EQ(carrier->GetRandomClass(index), data().classes[0].get()) << "with no other class, the current one";
    EXPECT_EQ(index, 0);
}

} // namespace
} // namespace zarn
