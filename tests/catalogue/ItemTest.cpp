/*
 * Runs the shop items against a real catalogue inside a one-client world, checking which storage
 * key each kind gets, what equipping writes and how ownership is counted. The fixture puts a
 * WeaponCarrier in the scene, fills it from CatalogueLoader and steps one frame before a test body
 * runs. Equipped items and signed-out counts go through the world's prefs, while signed-in counts
 * go through PlayerDataStore's user data, enciphered when the item is secure. The later tests
 * follow item pictures and meshes from their names to the content host, and one icon all the way
 * into an Image.
 */
#include "catalogue/Item.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/WeaponCarrier.h"
#include "data/NewEncryptor.h"
#include "data/PlayerDataStore.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequestMessage.h"
#include "engine/WebRequestRouter.h"
#include "engine/World.h"
#include "services/content/ContentHost.h"
#include "shell/PlatformDetector.h"
#include "shell/TextureLoader.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

struct ItemScene : ::testing::Test {
    engine::World world;
    test::Harness harness;
    WeaponCarrier* carrier = nullptr;

    // The world becomes current before anything is created in it, and the data is in place before
    // the single frame that lets the carrier start. A failed load ends the setup at the assertion,
    // before loaded.value is dereferenced, and gtest then skips the test body.
    void SetUp() override {
        world.MakeCurrent();
        harness.Add(world);
        carrier = &world.CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>();
        auto loaded = CatalogueLoader::LoadDefault();
        ASSERT_TRUE(loaded) << loaded.error;
        carrier->data = *loaded.value;
        harness.StepFrames(1);
    }
    // The account id lives behind a static accessor and not in the fixture, so an id left set
    // would leave the next test in the process signed in.
    void TearDown() override { PlayerDataStore::MYUID().clear(); }

    WeaponCarrierData& data() { return *carrier->data; }
    // Looking the weapon up by name keeps the expected keys right when the order of the weapon
    // list changes.
    int WeaponIndex(const std::string& name) { return WeaponCarrier::FindIndexByName(data().allWeapons, name); }
    // Matches the whole message text at Error level, so a changed wording or a lower level counts
    // as not logged.
    bool Logged(const std::string& message) {
        const auto& entries = world.log().Entries();
        return std::any_of(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
            return e.level == engine::LogLevel::Error && e.message == message;
        });
    }
    void SignIn() { PlayerDataStore::MYUID() = "uid-A"; }
    // Hands out a reference, so a test can read what a grant stored and can also plant a value of
    // its own.
    std::string& Cached(const std::string& key) { return PlayerDataStore::localUserData()[key]; }
};

// The channels are 0 to 255 values divided by 255, so the 30 of rarity 0 is expected as about
// 0.118. Ratings 0 to 4 have their own colour; 5 and -1, just outside both ends, share the grey of
// 50.
TEST(RarityColor, IsTheShopPaletteAndGreyForAnyOtherValue) {
    struct Case {
        int rarity, r, g, b;
    };
    for (Case c : {Case{0, 30, 194, 39}, Case{1, 0, 112, 221}, Case{2, 161, 47, 239}, Case{3, 255, 210, 0},
                   Case{4, 245, 19, 0}, Case{5, 50, 50, 50}, Case{-1, 50, 50, 50}}) {
        engine::Color color = RarityColor(static_cast<ItemRarity>(c.rarity));
        EXPECT_FLOAT_EQ(color.r, c.r / 255.0f) << c.rarity;
        EXPECT_FLOAT_EQ(color.g, c.g / 255.0f) << c.rarity;
        EXPECT_FLOAT_EQ(color.b, c.b / 255.0f) << c.rarity;
        EXPECT_EQ(color.a, 1.0f) << c.rarity;
    }
}

// The ownership key ends in the item's own index, while the equip key names the slot it is worn
// in. For a weapon skin that slot carries the index of the weapon, not of the skin.
TEST_F(ItemScene, KeysCarryTheCatalogueIndexInTheListOfTheirKind) {
    Hat unlisted;
    unlisted.name = "Nope";
    // This skin borrows the name of entry 4 and leaves forWeapon unset. The index is found by
    // name, so the ownership key is still weaponSkin4, but the weapon part falls to -1.
    WeaponSkin noWeapon;
    noWeapon.name = data().allWeaponSkins[4]->name;
    struct Case {
        const Item* item;
        std::string hasKey, equipKey;
    };
    for (const Case& c : {
             Case{data().characterCustomSkins[1].get(), "ownedCustomSkin1", "skin"},
             Case{data().allWeaponSkins[4].get(), "weaponSkin4", "weapon" + std::to_string(WeaponIndex("M4A4")) + "skin"},
             Case{data().allHats[3].get(), "hat3", "hat"},
             Case{data().emotes[2].get(), "emote2", "emote"},
             Case{data().caseDatas[8].get(), "ERROR", "ERROR"},
             Case{data().dailyCaseData.get(), "ERROR", "ERROR"},
             Case{data().zp.get(), "ERROR", "ERROR"},
             Case{data().xp.get(), "ERROR", "ERROR"},
             Case{&unlisted, "hat-1", "hat"},
             Case{&noWeapon, "weaponSkin4", "weapon-1skin"},
         }) {
        EXPECT_EQ(c.item->HasItKey(), c.hasKey) << c.item->name;
        EXPECT_EQ(c.item->IsCurrentKey(), c.equipKey) << c.item->name;
    }
}

TEST_F(ItemScene, WithNothingStoredModelZeroIsWornAndNoHat) {
    // This skin is not taken from the catalogue. It counts as worn because its skinIndex of 0
    // equals what an absent skin setting reads as.
    CharacterSkin modelZero;
    modelZero.skinIndex = 0;
    EXPECT_TRUE(modelZero.IsCurrent());
    EXPECT_FALSE(data().characterCustomSkins[0]->IsCurrent());
    for (const auto& hat : data().allHats) EXPECT_FALSE(hat->IsCurrent()) << hat->name;
    Hat unlisted;
    unlisted.name = "Nope";
    // The unlisted hat has index -1, so a stored 2 does not match it, while the stored -1 further
    // down does.
    world.prefs().SetInt("hat", 2);
    EXPECT_FALSE(unlisted.IsCurrent());
    world.prefs().SetInt("hat", -1);
    EXPECT_TRUE(unlisted.IsCurrent()) << "an unlisted hat carries -1";
}

// Hats, emotes and weapon skins store their place in the catalogue list, but a character skin
// stores its skinIndex. Mixing the two up would dress the player in another model.
TEST_F(ItemScene, EquippingStoresWhatEachKindIsWornBy) {
    const CharacterSkin& skin = *data().characterCustomSkins[2];
    skin.SetAsCurrent();
    EXPECT_EQ(world.prefs().GetInt("skin", -1), skin.skinIndex) << "the model index, not the catalogue index";
    EXPECT_TRUE(skin.IsCurrent());
    EXPECT_FALSE(data().characterCustomSkins[1]->IsCurrent());

    data().allHats[3]->SetAsCurrent();
    // The fallback of -9 is neither a list index nor the -1 of an unlisted item, so getting it
    // back would show that nothing was written.
    EXPECT_EQ(world.prefs().GetInt("hat", -9), 3);
    EXPECT_TRUE(data().allHats[3]->IsCurrent());
    EXPECT_FALSE(data().allHats[2]->IsCurrent());

    data().emotes[2]->SetAsCurrent();
    EXPECT_EQ(world.prefs().GetInt("emote", -9), 2);
    EXPECT_TRUE(data().emotes[2]->IsCurrent());

    // two skins of one weapon share its key: equipping one takes the other off
    const WeaponSkin& dragonLore = *data().allWeaponSkins[5];
    const WeaponSkin& asiimov = *data().allWeaponSkins[6];
    // The exchange below proves something only if both skins belong to one weapon, so a reordered
    // skin list stops the test here.
    ASSERT_EQ(dragonLore.forWeapon, asiimov.forWeapon);
    std::string key = "weapon" + std::to_string(WeaponIndex("AWP")) + "skin";
    dragonLore.SetAsCurrent();
    EXPECT_EQ(world.prefs().GetInt(key, -9), 5);
    asiimov.SetAsCurrent();
    EXPECT_EQ(world.prefs().GetInt(key, -9), 6);
    EXPECT_TRUE(asiimov.IsCurrent());
    EXPECT_FALSE(dragonLore.IsCurrent());
    // Skin 0 has index 0 and nothing was stored for its weapon, so this also shows that an absent
    // weapon key does not read as 0.
    EXPECT_FALSE(data().allWeaponSkins[0]->IsCurrent()) << "another weapon's skin is not touched";
}

// Without an account, secure and plain items are counted alike, as a bare integer in prefs. Two
// grants take the count from 0 to 2, and DBValueIfHasItOnce is the unenciphered "1".
TEST_F(ItemScene, SignedOutCountsAreIntegersThatGrowByOne) {
    const WeaponSkin& vulcan = *data().allWeaponSkins[1];
    // The secure flag has to be set here, or the loop would not cover a secure item being stored
    // in the clear while signed out.
    ASSERT_TRUE(vulcan.secure);
    const Hat& crown = *data().allHats[3];
    for (const Item* item : std::vector<const Item*>{&vulcan, &crown}) {
        EXPECT_FALSE(item->HasIt());
        EXPECT_EQ(item->DBValueIfHasItOnce(), "1");
        item->HaveOneMore();
        item->HaveOneMore();
        EXPECT_EQ(world.prefs().GetInt(item->HasItKey(), 0), 2) << item->name;
        EXPECT_EQ(item->AmountHave(), 2);
        EXPECT_TRUE(item->HasIt());
        EXPECT_FALSE(item->IsCurrent()) << "a grant does not equip";
    }
}

// Index 0 is owned with nothing stored, and so is index -1, which an unlisted emote gets. Index 1
// is the first that needs a grant.
TEST_F(ItemScene, TheFirstEmoteIsEveryonesAndAnUnlistedOneCountsAsOwned) {
    EXPECT_TRUE(data().emotes[0]->HasIt());
    EXPECT_FALSE(data().emotes[1]->HasIt());
    Emote unlisted;
    unlisted.name = "Moonwalk";
    EXPECT_TRUE(unlisted.HasIt());
    data().emotes[1]->HaveOneMore();
    EXPECT_EQ(data().emotes[1]->AmountHave(), 1);
}

// These kinds have no ownership key of their own and fall back to "ERROR". One grant of points
// therefore makes experience and crate 0 look owned too, so HasIt says nothing useful about them
// after any such grant.
TEST_F(ItemScene, CurrencyExperienceAndCratesOnlyCountUpTheErrorKey) {
    EXPECT_FALSE(data().zp->HasIt());
    data().zp->HaveOneMore();
    EXPECT_EQ(world.prefs().GetInt("ERROR", 0), 1);
    EXPECT_TRUE(data().xp->HasIt()) << "they share the one key";
    EXPECT_TRUE(data().caseDatas[0]->HasIt());
}

TEST_F(ItemScene, SignedInSecureCountsAreEncipheredWithTheAccountAndTheKey) {
    SignIn();
    const WeaponSkin& vulcan = *data().allWeaponSkins[1];
    // The password is the account id followed by the ownership key in lower case: the entry is
    // stored under weaponSkin1 but enciphered with weaponskin1. Changing the case on one side
    // would make stored counts unreadable.
    const std::string password = "uid-A" + std::string("weaponskin1");
    // Comparing ciphertexts works because the same text and password give the same result each
    // time. With a random part in the cipher these checks would have to decrypt instead.
    EXPECT_EQ(vulcan.DBValueIfHasItOnce(), NewEncryptor::Encrypt("1", password));

    // The first grant finds no count and writes 1; the second deciphers that 1 and writes 2. The
    // log messages tell the two branches apart.
    vulcan.HaveOneMore();
    EXPECT_TRUE(Logged("You don't have this item, setting as '1'. (you own it now)"));
    vulcan.HaveOneMore();
    EXPECT_TRUE(Logged("You have this item, setting as '2'."));
    const std::string stored = Cached("weaponSkin1");
    EXPECT_EQ(stored, NewEncryptor::Encrypt("2", password));
    EXPECT_EQ(vulcan.AmountHave(), 2);
    EXPECT_EQ(world.prefs().GetInt("weaponSkin1", 0), 0) << "nothing reaches the device store";

    // another account cannot read it
    PlayerDataStore::MYUID() = "uid-B";
    // The same ciphertext is put back after the switch, so the entry is surely present and the 0
    // comes from the password now starting with uid-B.
    Cached("weaponSkin1") = stored;
    EXPECT_EQ(vulcan.AmountHave(), 0);

    // a plain item stays a plain number while signed in
    const Hat& crown = *data().allHats[3];
    crown.HaveOneMore();
    EXPECT_EQ(Cached("hat3"), "1");
    EXPECT_EQ(crown.DBValueIfHasItOnce(), "1");
}

// A count that cannot be deciphered to a number is treated as none, and the next grant overwrites
// it instead of adding to it. The value enciphered as 5 for uid-B becomes 1, not 6.
TEST_F(ItemScene, AnUnreadableSecureCountReadsAsZeroAndTheNextGrantMakesItOne) {
    SignIn();
    const WeaponSkin& vulcan = *data().allWeaponSkins[1];
    const std::string password = "uid-Aweaponskin1";
    // The values fail at different stages: a bare number that was never enciphered, text that is
    // not base64, a count under another account's password, and a proper decryption that yields a
    // word.
    for (const std::string& unreadable :
         {std::string("2"), std::string("not base64!"), NewEncryptor::Encrypt("5", "uid-Bweaponskin1"),
          NewEncryptor::Encrypt("many", password), std::string()}) {
        // Overwrites the readable 1 left by the previous round, so each round begins with an
        // unreadable entry.
        Cached("weaponSkin1") = unreadable;
        EXPECT_EQ(vulcan.AmountHave(), 0) << unreadable;
        EXPECT_FALSE(vulcan.HasIt());
        vulcan.HaveOneMore();
        EXPECT_EQ(Cached("weaponSkin1"), NewEncryptor::Encrypt("1", password)) << unreadable;
        EXPECT_EQ(vulcan.AmountHave(), 1);
    }
}

// GetIndex differs from WeaponCarrier::RealIndexOfItem, which gives a crate its real place and
// answers -1 with an error for points. Here both give a quiet 0, so that 0 must not be taken for a
// list position.
TEST_F(ItemScene, GetIndexFindsItemsByKindAndGivesZeroForCurrencyAndCrates) {
    EXPECT_EQ(ItemExtension::GetIndex(data().allHats[3].get()), 3);
    EXPECT_EQ(ItemExtension::GetIndex(data().characterCustomSkins[1].get()), 1);
    EXPECT_EQ(ItemExtension::GetIndex(data().emotes[2].get()), 2);
    EXPECT_EQ(ItemExtension::GetIndex(data().allWeaponSkins[4].get()), 4);
    EXPECT_EQ(ItemExtension::GetIndex(data().caseDatas[5].get()), 0) << "whatever the crate's place";
    EXPECT_EQ(ItemExtension::GetIndex(data().zp.get()), 0);
    EXPECT_EQ(ItemExtension::GetIndex(data().xp.get()), 0);
    // Checked before the unlisted hat is looked up, because that lookup does log an error.
    EXPECT_TRUE(world.log().Entries().empty());

    Hat unlisted;
    unlisted.name = "Nope";
    EXPECT_EQ(ItemExtension::GetIndex(&unlisted), -1);
    EXPECT_TRUE(Logged("Probably missing a type on ItemExtension.GetIndex. item name: Nope"));
}

// A crate's prize of points or experience is inspected like any other prize.
TEST_F(ItemScene, CurrencyAndExperienceAreTheOneEntryOfTheirKindAndNeverWorn) {
    // The casts give the braced list one element type, which the range loop needs in order to
    // deduce it.
    for (const Item* item : {static_cast<const Item*>(data().zp.get()), static_cast<const Item*>(data().xp.get())}) {
        EXPECT_FALSE(item->IsCurrent()) << item->name;
        EXPECT_FALSE(item->HasIt()) << item->name;
    }
    // Although the key of both kinds is "ERROR", asking whether they are worn or owned must not
    // write to the log.
    EXPECT_TRUE(world.log().Entries().empty());
}

// Every picture and mesh the catalogue names, at the address the client asks
// for, is a file the content host serves.
TEST_F(ItemScene, EveryPictureAndMeshTheCatalogueNamesIsServed) {
    const services::content::ContentHost host;
    struct Asset {
        std::string owner, address;
    };
    std::vector<Asset> assets;
    // Each address is built by TextureLoader itself, so the test asks for what the client would
    // ask for and not for a path spelled out by hand.
    auto picture = [&](const Item& item, const std::string& name) {
        assets.push_back({item.name, TextureLoader::PictureAddress(name, 256)});
    };
    const WeaponCarrierData& d = data();
    for (const auto& skin : d.characterCustomSkins) picture(*skin, skin->iconPath);
    for (const auto& emote : d.emotes) picture(*emote, emote->iconPath);
    for (const auto& skin : d.allWeaponSkins) {
        picture(*skin, skin->iconPath);
        // This second picture is addressed by the skin's name and not by a path field, so renaming
        // a skin also means renaming its file.
        picture(*skin, "weapon-skins/icons/" + skin->name);
    }
    for (const auto& hat : d.allHats) {
        picture(*hat, hat->iconPath);
        picture(*hat, hat->texturePath);
        assets.push_back({hat->name, TextureLoader::MeshBundleAddress(hat->meshPath)});
    }
    // A copy of the list, so that adding the daily crate does not change the catalogue under test.
    auto crates = d.caseDatas;
    crates.push_back(d.dailyCaseData);
    for (const auto& crate : crates) {
        picture(*crate, crate->iconPath);
        picture(*crate, crate->caseTexturePath);
    }
    picture(*d.zp, d.zp->iconPath);
    picture(*d.xp, d.xp->iconPath);
    // Keeps the loop below from passing on a nearly empty catalogue.
    ASSERT_GT(assets.size(), 100u);
    for (const Asset& asset : assets) {
        engine::WebRequestMessage request;
        request.url = asset.address;
        const engine::WebResponse response = host.Serve(request);
        EXPECT_EQ(response.status, 200) << asset.owner << ": " << asset.address << ": " << response.body;
    }
}

// The blank in the name has to survive the whole trip: address, request, host lookup and decoded
// texture.
TEST_F(ItemScene, AWeaponSkinIconWhoseNameHasABlankIsFetchedAndShown) {
    PlatformDetector::flags() = {false, false, false, false};
    // The host is attached to the current router before the icon is requested, so the request has
    // something to answer it.
    services::content::ContentHost().Attach(engine::WebRequestRouter::Current());
    world.CreateGameObject("Loader").AddComponent<TextureLoader>();
    const auto& skins = data().allWeaponSkins;
    const WeaponSkin& orion = *skins[WeaponCarrier::FindIndexByName(skins, "USP Orion")];
    auto& image = world.CreateGameObject("Icon").AddComponent<engine::Image>();
    orion.SetImageToMySprite(&image, 256);
    // The sprite is not expected right after the call; the frames give the request and the texture
    // time to arrive.
    harness.StepFrames(5);
    // Stops before the sprite is dereferenced and shows the last log message as the likely cause.
    ASSERT_TRUE(image.sprite) << (world.log().Entries().empty() ? "" : world.log().Entries().back().message);
    EXPECT_EQ(image.sprite->texture->width, 16);
    EXPECT_TRUE(world.log().Entries().empty());
}

} // namespace
} // namespace zarn
