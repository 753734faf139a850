/*
 * Checks which lobby characters are dressed when WeaponCarrier's current skin index is set. The
 * fixture puts a menu character and an unlinked party card into one world, so a test can tell the
 * two apart. The menu's character follows while its menu object exists; the party card follows
 * only while a MapInfo exists.
 */
#include "rooms/LobbyPlayer.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/WeaponCarrier.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "menus/UIManager.h"
#include "rooms/MapInfo.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

// One client whose scene holds the catalogue, a menu screen with its
// character and a party card.
struct SkinWearers : ::testing::Test {
    engine::World world;
    test::Harness harness;
    engine::GameObject* menuObject = nullptr;
    LobbyPlayer* menuCharacter = nullptr;
    LobbyPlayer* partyCard = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        harness.Add(world);
        auto& carrier = world.CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>();
        auto catalogue = CatalogueLoader::LoadDefault();
        ASSERT_TRUE(catalogue) << catalogue.error;
        // The catalogue is handed over before the first frame is stepped, so start-up code run in
        // that frame finds it.
        carrier.data = *catalogue.value;
        harness.StepFrames(1);

        menuObject = &world.CreateGameObject("Menu");
        auto& menu = menuObject->AddComponent<UIManager>();
        menuCharacter = &world.CreateGameObject("MenuCharacter").AddComponent<LobbyPlayer>();
        menu.lobbyPlayer = &menuCharacter->transform();
        partyCard = &world.CreateGameObject("PartyCard").AddComponent<LobbyPlayer>();
        // SetCurrentSkinIndex carries no hat, so a hatIndex of 4 on a dressed character must come
        // from this stored value.
        world.prefs().SetInt("hat", 4);
    }
};

TEST_F(SkinWearers, ASkinChangeDressesTheLobbyCharacters) {
    WeaponCarrier::SetCurrentSkinIndex(20);
    EXPECT_EQ(menuCharacter->skinIndex, 20);
    EXPECT_EQ(menuCharacter->hatIndex, 4);
    EXPECT_EQ(partyCard->skinIndex, 0) << "outside a match only the menu's character is dressed";

    world.CreateGameObject("Match").AddComponent<MapInfo>();
    WeaponCarrier::SetCurrentSkinIndex(21);
    EXPECT_EQ(partyCard->skinIndex, 21);
    EXPECT_EQ(menuCharacter->skinIndex, 21);
}

TEST_F(SkinWearers, OnlyALiveMenuAndALiveMatchDressTheirCharacters) {
    auto& match = world.CreateGameObject("Match");
    match.AddComponent<MapInfo>();
    // Immediate destruction matters: no frame runs before the next skin change.
    world.DestroyImmediate(match);
    WeaponCarrier::SetCurrentSkinIndex(22);
    EXPECT_EQ(menuCharacter->skinIndex, 22);
    EXPECT_EQ(partyCard->skinIndex, 0) << "the match is over";

    world.DestroyImmediate(*menuObject);
    WeaponCarrier::SetCurrentSkinIndex(23);
    // 22 is left over from the previous change. The index itself still moves to 23, so storing it
    // doesn't depend on someone being dressed.
    EXPECT_EQ(menuCharacter->skinIndex, 22) << "a destroyed menu dresses no one";
    EXPECT_EQ(WeaponCarrier::currentSkinIndex(), 23);
}

} // namespace
} // namespace zarn
