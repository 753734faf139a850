/*
 * Checks the shipped game modes against the ids, names and weapons that code relies on, and checks
 * the error the loader gives for a damaged modes file. The first tests load the default catalogue
 * and compare its entries with constants and with the weapon catalogue. The parameterized test
 * takes the shipped JSON, makes one change, writes it to a temporary file and expects one exact
 * message, so the shipped file is also the base of the broken ones.
 */
#include "catalogue/GameModeCatalogue.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/WeaponCarrier.h"
#include "engine/World.h"
#include "services/content/ContentHost.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace zarn {
namespace {

namespace fs = std::filesystem;

// A failed load is recorded here and gives an empty list, over which the loops in the tests simply
// do not run.
std::vector<GameModePtr> ShippedModes() {
    auto result = GameModeCatalogue::LoadDefault();
    EXPECT_TRUE(result) << result.error;
    return result ? *result.value : std::vector<GameModePtr>{};
}

TEST(ShippedModes, HaveTheIdsAndNamesTheCodeActsOn) {
    auto modes = ShippedModes();
    std::map<int, GameModePtr> byId;
    for (const auto& m : modes) byId[m->id] = m;
    // The map keeps one entry per id, so equal sizes prove the ids unique: nine modes with one id
    // used twice would leave eight entries.
    ASSERT_EQ(byId.size(), modes.size());
    for (int id : {GameMode::DEFAULT_ID, GameMode::PUBLISHED_MAP_ID, GameMode::GUN_GAME_ID, GameMode::PARKOUR_ID,
                   GameMode::BOMB_DEFUSE_ID, GameMode::BATTLE_ROYALE_ID, GameMode::TRICK_ID, GameMode::OWN_MOVEMENT_ID})
        EXPECT_TRUE(byId.count(id)) << "no mode " << id;
    // at() throws if the id is absent, and the test then ends as failed.
    EXPECT_EQ(byId.at(GameMode::BATTLE_ROYALE_ID)->name, "Battle Royale");
    EXPECT_EQ(byId.at(GameMode::BOMB_DEFUSE_ID)->name, "Search And Destroy");
    EXPECT_TRUE(std::any_of(modes.begin(), modes.end(), [](auto& m) { return m->name == "Hardpoint" && m->IsTeamMode(); }));
    EXPECT_GE(modes.size(), 9u) << "the map editor offers list positions 0, 1, 2, 3, 5 and 8";

    for (const auto& m : modes) {
        // Two full teams must fit in the room: a team size of 5 needs room for at least 10
        // players.
        EXPECT_LE(m->_teamSize * 2, m->_maxPlayers) << m->name;
        EXPECT_GT(m->matchTimeInSeconds, 0) << m->name;
    }
    // the strike edition plays only bomb rounds, the zone edition only battle royale
    for (const auto& m : modes) {
        // Comparing the two conditions checks both directions: the bomb mode must have a weight,
        // and every other mode must have none.
        EXPECT_EQ(m->vozadaruziChanceWeight > 0, m->id == GameMode::BOMB_DEFUSE_ID) << m->name;
        EXPECT_EQ(m->zarnzoneChanceWeight > 0, m->id == GameMode::BATTLE_ROYALE_ID) << m->name;
    }
    EXPECT_FALSE(byId.at(GameMode::BOMB_DEFUSE_ID)->excludeFromPubsVozadaruzi);
    EXPECT_FALSE(byId.at(GameMode::BATTLE_ROYALE_ID)->excludeFromPubsZarnZone);
    EXPECT_TRUE(byId.at(GameMode::PUBLISHED_MAP_ID)->excludeFromPubs) << "published maps are joined by their id only";
    EXPECT_EQ(byId.at(GameMode::PUBLISHED_MAP_ID)->chanceWeight, 0);
}

TEST(ShippedModes, GunGameLadderNamesCatalogueWeapons) {
    engine::World world;
    world.MakeCurrent();
    auto catalogue = CatalogueLoader::LoadDefault();
    ASSERT_TRUE(catalogue) << catalogue.error;
    for (const auto& m : ShippedModes()) {
        // Works both ways too: the gun game must have a ladder and no other mode may have one.
        EXPECT_EQ(m->weaponList.empty(), m->id != GameMode::GUN_GAME_ID) << m->name;
        for (const std::string& weapon : m->weaponList)
            EXPECT_GE(WeaponCarrier::FindIndexByName((*catalogue.value)->allWeapons, weapon), 0) << weapon;
    }
}

// One way to damage the file. With change set, the shipped JSON is edited; otherwise text is
// written as it stands; with neither, no file is written and the loader meets a missing one.
struct Breakage {
    std::function<void(nlohmann::json&)> change; // empty: the file is written as `text`
    const char* text;
    // The message after the file path and the colon, compared in full, so a reworded loader error
    // has to be changed here as well.
    const char* expected;
};

struct BrokenModes : ::testing::TestWithParam<Breakage> {
    fs::path file = fs::temp_directory_path() / ("zarn-modes-" + std::to_string(::getpid()) + ".json");
    void TearDown() override { fs::remove(file); }
};

TEST_P(BrokenModes, NamesTheFileAndTheField) {
    const Breakage& b = GetParam();
    if (b.change) {
        // Starting from the shipped file leaves the one change as the only difference, so the
        // reported error can be put down to it.
        nlohmann::json value =
            nlohmann::json::parse(std::ifstream(services::content::ContentHost::DefaultFolder() / "modes.json"));
        b.change(value);
        std::ofstream(file) << value.dump(1);
    } else if (b.text) {
        std::ofstream(file) << b.text;
    }
    auto result = GameModeCatalogue::Load(file);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error, file.string() + ": " + b.expected);
}

// The indices refer to positions in the shipped file, so reordering its modes can break cases:
// giving modes[4] the id 3 expects modes[2] to own that id. In the invalid JSON the closing brace
// is the twelfth character, counted from 1, hence byte 12.
INSTANTIATE_TEST_SUITE_P(
    Modes, BrokenModes,
    ::testing::Values(
        Breakage{[](auto& j) { j["modes"][2]["_maxPlayers"] = "ten"; }, nullptr,
                 "modes[2]._maxPlayers: expected an integer from 1 to 255"},
        Breakage{[](auto& j) { j["modes"][0].erase("matchTimeInSeconds"); }, nullptr,
                 "modes[0].matchTimeInSeconds: missing"},
        Breakage{[](auto& j) { j["modes"][1]["excludeFromPubs"] = 1; }, nullptr,
                 "modes[1].excludeFromPubs: expected true or false"},
        Breakage{[](auto& j) { j["modes"][1]["teamSize"] = 5; }, nullptr, "modes[1].teamSize: unknown field"},
        Breakage{[](auto& j) { j["modes"][3]["forcesMap"] = {7, 0}; }, nullptr,
                 "modes[3].forcesMap: expected whole numbers from 1 to 1000"},
        Breakage{[](auto& j) { j["modes"][0]["_teamSize"] = 40; }, nullptr,
                 "modes[0]._teamSize: expected an integer from 0 to 10"},
        Breakage{[](auto& j) { j["modes"][4]["id"] = 3; }, nullptr, "modes[4].id: already the id of modes[2]"},
        Breakage{[](auto& j) { j["modes"][5]["name"] = ""; }, nullptr, "modes[5].name: expected a non-empty string"},
        Breakage{[](auto& j) { j["modes"] = nlohmann::json::array(); }, nullptr, "modes: expected at least one mode"},
        Breakage{{}, "{\"modes\": [}", "not valid JSON (at byte 12)"},
        Breakage{{}, nullptr, "missing file"}));

} // namespace
} // namespace zarn
