/*
 * Drives the item inspection panel through the overlay of a real client and checks its texts,
 * stages, purchases, equipping and the two offers that follow a watched ad. Tests add their own
 * items to the catalogue, set balances and ownership straight in the player's store, inspect an
 * item and then press, confirm and step frames. Preferences live in a folder of the test's own,
 * and saving can be made to fail, which shows that a purchase or grant is stored whole or not at
 * all. The player's world has to be current for each lookup, so it is made current again after
 * stepping.
 */
#include "economy/ItemInspectPanel.h"

#include "catalogue/CaseData.h"
#include "catalogue/CharacterSkin.h"
#include "catalogue/Hat.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponSkin.h"
#include "catalogue/XP.h"
#include "catalogue/ZP.h"
#include "combat/Weapon.h"
#include "data/PlayerDataStore.h"
#include "shell/CaseOpener.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "shell/AlltimeUIManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zarn {
namespace {

using test::GamePlayer;

// Builds its client by hand, because it needs a data folder of its own among the options.
struct InspectFixture : test::GameClientsFixture {
    GamePlayer* p = nullptr;

    std::filesystem::path folder;

    // Its preferences on disk, so that a save can fail.
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time apart. Anything
        // left under that name is removed before the client starts, so no old balance is read.
        folder = std::filesystem::temp_directory_path() /
                 ("zarn-inspect-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        Client::Options options;
        options.name = "ann";
        options.rooms = &backend;
        options.dataFolder = folder.string();
        auto player = std::make_unique<GamePlayer>();
        player->game = std::make_unique<Client>(options);
        harness.Add(player->World());
        players.push_back(std::move(player));
        // The player lives on the heap, owned by the list, so this pointer stays good even if the
        // list grows.
        p = players.back().get();
        Frames(5);
        p->World().MakeCurrent();
    }
    void TearDown() override {
        // The client has to go before its folder does, or it could still write there after the
        // removal.
        players.clear();
        std::filesystem::remove_all(folder);
    }
    WeaponCarrierData& Catalogue() { return *WeaponCarrier::instance()->data; }
    // A hat of our own at the end of the catalogue, so its keys carry a real index.
    const Hat& AddHat(const std::string& name, int price, ItemRarity rarity = ItemRarity::Uncommon) {
        auto hat = std::make_shared<Hat>();
        hat->name = name;
        hat->price = price;
        hat->rarity = rarity;
        // The catalogue shares ownership of the hat, so the returned reference stays valid while
        // more items are added, even if the list moves its elements.
        Catalogue().allHats.push_back(hat);
        return *hat;
    }
    const WeaponSkin& AddWeaponSkin(const std::string& name, int price) {
        auto skin = std::make_shared<WeaponSkin>();
        skin->name = name;
        skin->price = price;
        // The skin needs a weapon from the catalogue. Index 1 is also the number at the end of the
        // unlock key that the skin test reads.
        skin->forWeapon = Catalogue().allWeapons.at(1);
        Catalogue().allWeaponSkins.push_back(skin);
        return *skin;
    }
    // Goes through the overlay as the game does, with no title and no callbacks. The crate is the
    // one the item was won from, and without it there is no crate to spin again. Thirty frames let
    // the panel settle before it is read.
    ItemInspectPanel& Inspect(const Item& item, const CaseData* crate = nullptr) {
        p->World().MakeCurrent();
        AlltimeUIManager::instance()->InspectItem(item, "", {}, {}, crate);
        auto* panel = p->World().FindObjectOfType<ItemInspectPanel>(true);
        EXPECT_NE(panel, nullptr);
        Frames(30);
        p->World().MakeCurrent();
        return *panel;
    }
    // Asks for the whole hierarchy, so a button that is itself active under a hidden parent counts
    // as not shown.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
    static bool OfferShown(ItemInspectPanel& panel) {
        engine::Transform* row = &panel.openCaseImage->transform();
        // The offer is switched on and off as a whole, three levels above the crate's picture. The
        // text that OfferText reads sits on the first level above it.
        for (int i = 0; i < 3; ++i) row = row->parent();
        return row->gameObject().activeSelf();
    }
    static std::string OfferText(ItemInspectPanel& panel) {
        return panel.openCaseImage->transform().parent()->gameObject().GetComponent<engine::Text>()->text;
    }
    // Looks for the exact text. Good news such as "Purchased" arrives in the same list as the
    // errors, so this serves for both.
    bool Notified(const std::string& text) {
        auto shown = p->ShownErrors();
        p->World().MakeCurrent();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    void Confirm() {
        p->World().MakeCurrent();
        AlltimeUIManager::instance()->DialogButtonClicked(true);
        Frames(2);
        p->World().MakeCurrent();
    }
    // The text a writer returns is the error, so each save fails from here on. SetWriter({}) ends
    // this, and has to be called before a test stores anything again.
    void FailSaves() {
        p->World().prefs().SetWriter(
            [](const std::filesystem::path&, const std::string&) { return std::string("No space left on device"); });
    }
};

TEST_F(InspectFixture, TheTextsFollowPriceOwnershipRarityAndKind) {
    struct Case {
        const char* name;
        // A function and not an item, so that each hat or skin joins the catalogue only when its
        // case is reached.
        std::function<const Item&()> make;
        int owned;
        bool purchaseShown;
        std::string purchaseTxt, worthTxt, ownedTxt, rarityTxt, nameTxt;
    };
    // Prices get a thousands separator, so 1200 reads "1,200", and the worth appears with an item
    // that is owned. A weapon skin's name is split at its first space: "Gun Red Line" becomes
    // "Gun", the bar and " Red Line", whose own space makes the gap after the bar a double one.
    const Case cases[] = {
        {"not for sale", [&]() -> const Item& { return AddHat("Free Cap", -1); }, 0, false, "", "", "", "Uncommon Item", "Free Cap"},
        {"owned, priced 250", [&]() -> const Item& { return AddHat("Top Hat", 250); }, 3, false, "250", "250 ZP", "Owned: 3", "Uncommon Item", "Top Hat"},
        {"for sale, thousands", [&]() -> const Item& { return AddHat("Crown", 1200, ItemRarity::Epic); }, 0, true, "1,200", "", "", "Epic Item", "Crown"},
        {"a broken negative price is not for sale", [&]() -> const Item& { return AddHat("Odd Hat", -5); }, 0, false, "", "", "", "Uncommon Item", "Odd Hat"},
        {"one-word weapon skin", [&]() -> const Item& { return AddWeaponSkin("Word", 500); }, 0, true, "500", "", "", "Uncommon Item", "Word | "},
        {"weapon skin", [&]() -> const Item& { return AddWeaponSkin("Gun Red Line", 500); }, 0, true, "500", "", "", "Uncommon Item", "Gun |  Red Line"},
    };
    for (const Case& c : cases) {
        p->World().MakeCurrent();
        const Item& item = c.make();
        // Ownership is stored before the inspection, because the panel's texts are checked as they
        // stand when it opens.
        if (c.owned) PlayerDataStore::SetInt(item.HasItKey(), c.owned);
        ItemInspectPanel& panel = Inspect(item);
        EXPECT_EQ(Shown(panel.purchaseButton), c.purchaseShown) << c.name;
        EXPECT_EQ(panel.purchaseTxt->text, c.purchaseTxt) << c.name;
        EXPECT_EQ(panel.worthTxt->text, c.worthTxt) << c.name;
        EXPECT_EQ(panel.ownedTxt->text, c.ownedTxt) << c.name;
        EXPECT_EQ(panel.rarityTxt->text, c.rarityTxt) << c.name;
        EXPECT_EQ(panel.nameTxt->text, c.nameTxt) << c.name;
        // Presses Purchase directly, past the hidden button. Taking a price of -5 from 100 would
        // leave 105, so the balance shows whether the panel itself refuses.
        if (std::string(c.name) == "a broken negative price is not for sale") {
            PlayerDataStore::SetInt("coins", 100);
            panel.Purchase();
            Confirm();
            EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 100) << c.name << ": nothing paid out";
            EXPECT_EQ(item.AmountHave(), 0) << c.name;
        }
    }
}

// The overlay uses one panel again and again, so the reference from the first inspection still
// serves after the next two, and a stage left on by an earlier item would be seen.
TEST_F(InspectFixture, EachInspectionShowsOnlyItsOwnStage) {
    ItemInspectPanel& panel = Inspect(*Catalogue().xp);
    EXPECT_TRUE(panel.xpInspectParent->activeSelf());
    Inspect(AddHat("Stage Hat", 100));
    EXPECT_FALSE(panel.xpInspectParent->activeSelf());
    EXPECT_TRUE(panel.hatInspectParent->activeSelf());
    EXPECT_EQ(panel.hatTemplate->layer(), ItemInspectPanel::PREVIEW_LAYER);

    const WeaponRecord& record = *Catalogue().allWeapons.at(1);
    engine::GameObject& held = p->World().CreateGameObject(record.name);
    // A weapon is inspected as an object of the world and not as a catalogue item, so myItem is
    // null and nothing can be bought, equipped or offered for it.
    const Weapon& weapon = Weapon::AddFromRecord(held, record);
    AlltimeUIManager::instance()->InspectItem(weapon);
    Frames(30);
    p->World().MakeCurrent();
    EXPECT_FALSE(panel.hatInspectParent->activeSelf());
    EXPECT_TRUE(panel.weaponInspectParent->activeSelf());
    // Exactly one child: the model of this weapon, with nothing doubled on its stage.
    ASSERT_EQ(panel.weaponInspectParent->transform().childCount(), 1);
    EXPECT_EQ(panel.weaponInspectParent->transform().GetChild(0)->gameObject().layer(), ItemInspectPanel::PREVIEW_LAYER);
    EXPECT_EQ(panel.rarityTxt->text, "Zarn Weapon");
    EXPECT_EQ(panel.nameTxt->text, record.name);
    EXPECT_EQ(panel.ownedTxt->text, "");
    EXPECT_EQ(panel.myItem, nullptr);
    EXPECT_FALSE(Shown(panel.purchaseButton));
    EXPECT_FALSE(Shown(panel.equipButton));
    EXPECT_FALSE(OfferShown(panel));
}

TEST_F(InspectFixture, BuyingTakesTheBalanceAtConfirmAndGrantsOnlyWhatWasStored) {
    struct Case {
        const char* name;
        int coins;          // at the press
        int coinsAtConfirm; // -1: unchanged
        bool failWrite;
        bool bought;
    };
    // Each hat costs 300. One coin short is refused; 300 would do at the press but just 100 are
    // left at the confirmation; 1000 with a failing save must stay 1000; and 1000 with a working
    // save becomes 700.
    const Case cases[] = {
        {"too little", 299, -1, false, false},
        {"spent elsewhere before confirming", 300, 100, false, false},
        {"write fails", 1000, -1, true, false},
        {"enough", 1000, -1, false, true},
    };
    for (const Case& c : cases) {
        p->World().MakeCurrent();
        const Hat& hat = AddHat(std::string("Hat ") + c.name, 300);
        PlayerDataStore::SetInt("coins", c.coins);
        // Takes off whatever hat was worn, so that IsCurrent can be true only through this
        // purchase.
        PlayerDataStore::SetInt("hat", -1);
        ItemInspectPanel& panel = Inspect(hat);
        panel.Purchase();
        Frames(1);
        p->World().MakeCurrent();
        if (c.coinsAtConfirm >= 0) PlayerDataStore::SetInt("coins", c.coinsAtConfirm);
        // Read after the balance may have been changed, so a refused purchase is compared with
        // what was really there: 100 in the second case, not 300.
        const int before = PlayerDataStore::GetInt("coins", 0);
        // Saving fails only from here until the confirmation is done. Any earlier and the balance
        // set up above could not be stored.
        if (c.failWrite) FailSaves();
        Confirm();
        p->World().prefs().SetWriter({});
        EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), c.bought ? before - 300 : before) << c.name;
        EXPECT_EQ(hat.AmountHave(), c.bought ? 1 : 0) << c.name;
        EXPECT_EQ(hat.IsCurrent(), c.bought) << c.name;
        EXPECT_EQ(Notified("Purchased " + hat.name), c.bought) << c.name;
        EXPECT_EQ(panel.equipButtonTxt->text, c.bought ? "Equipped!" : "Equip") << c.name;
        // A failed save is not a lack of coins, so the message is expected just from the two cases
        // that were too poor.
        if (!c.bought && !c.failWrite) {
            EXPECT_TRUE(Notified("Not Enough ZP")) << c.name;
        }
        panel.Close();
        Frames(30);
    }
}

TEST_F(InspectFixture, EquippingNeedsTheItemAndTheLabelReturnsAfterFourSeconds) {
    const Hat& hat = AddHat("Equip Hat", 100);
    PlayerDataStore::SetInt("hat", -1);
    ItemInspectPanel& panel = Inspect(hat);
    panel.EquipButtonPressed();
    EXPECT_TRUE(Notified("You don't have this item!"));
    EXPECT_FALSE(hat.IsCurrent());

    // Ownership is set by hand, so the equipping is tested without a purchase, which would put the
    // hat on by itself.
    PlayerDataStore::SetInt(hat.HasItKey(), 1);
    panel.EquipButtonPressed();
    EXPECT_TRUE(hat.IsCurrent());
    EXPECT_TRUE(Notified("Equipped Equip Hat"));
    EXPECT_EQ(panel.equipButtonTxt->text, "Equipped!");
    // The label is looked at on both sides of the four seconds: 3.9 s after the press it still
    // stands, and 0.2 s later, at 4.1 s, it has changed back.
    Seconds(3.9f);
    p->World().MakeCurrent();
    EXPECT_EQ(panel.equipButtonTxt->text, "Equipped!");
    Seconds(0.2f);
    p->World().MakeCurrent();
    EXPECT_EQ(panel.equipButtonTxt->text, "Equip");
}

// Buying the skin for 500 of 800 coins also stores the unlock of the weapon it belongs to. The
// notice names that weapon, and the skin's own name must not appear in a second one.
TEST_F(InspectFixture, AWeaponSkinBoughtUnlocksItsWeaponAndNamesIt) {
    const WeaponSkin& skin = AddWeaponSkin("Gun Night", 500);
    const int weapon = 1;
    PlayerDataStore::SetInt("coins", 800);
    ItemInspectPanel& panel = Inspect(skin);
    panel.Purchase();
    Confirm();
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 300);
    EXPECT_EQ(PlayerDataStore::GetInt("overrideWeaponUnlock" + std::to_string(weapon), 0), 1);
    EXPECT_TRUE(skin.IsCurrent());
    EXPECT_TRUE(Notified("Purchased " + Catalogue().allWeapons[weapon]->name));
    EXPECT_FALSE(Notified("Purchased Gun Night"));
}

TEST_F(InspectFixture, APointsOrExperiencePrizeIsShownWithoutAnError) {
    const CaseData& crate = *Catalogue().dailyCaseData;
    const Item* prizes[] = {Catalogue().zp.get(), Catalogue().xp.get()};
    for (const Item* prize : prizes) {
        ItemInspectPanel& panel = Inspect(*prize, &crate);
        EXPECT_TRUE(panel.itemIconImg->sprite) << prize->name;
    }
    // Goes through the world's whole log and not just the last inspection, so an error from either
    // prize is caught and its message printed.
    for (const engine::LogEntry& entry : p->World().log().Entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
}

TEST_F(InspectFixture, SpinAgainIsOfferedWhenTheDrawIsAtMostTheCratesChance) {
    struct Case {
        float chance;
        bool alwaysOffered;
    };
    // Only the two ends have an answer that does not hang on luck. At chance 0 a draw of exactly 0
    // would still offer the spin, so that limit is checked below with given draws.
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        p->World().MakeCurrent();
        auto crate = std::make_shared<CaseData>();
        crate->name = "Test Crate";
        crate->openAgainChance = c.chance;
        const Hat& prize = AddHat("Prize", 100);
        int offered = 0;
        for (int i = 0; i < 20; ++i) {
            ItemInspectPanel& panel = Inspect(prize, crate.get());
            if (OfferShown(panel)) {
                ++offered;
                EXPECT_EQ(OfferText(panel), "SPIN AGAIN");
            }
        }
        EXPECT_EQ(offered, c.alwaysOffered ? 20 : 0) << c.chance;
    }
    EXPECT_TRUE(ItemInspectPanel::SpinAgainOffered(0.0f, 0.0f)) << "a draw of exactly 0 offers it at chance 0";
    EXPECT_FALSE(ItemInspectPanel::SpinAgainOffered(1e-6f, 0.0f));
    EXPECT_TRUE(ItemInspectPanel::SpinAgainOffered(1.0f, 1.0f));
}

// The crate screen as the overlay opens it: what it was asked to open.
struct CrateScreen : CaseOpener {
    std::vector<std::string> opened; // crate name, then "paid" or "unpaid"
    // Notes the crate and whether it counts as paid; the writes and the answer are dropped, so
    // nothing is granted here.
    void Init(const CaseData& crate, bool purchased, PlayerValueWrites, std::function<void(bool)>) override {
        opened.push_back(crate.name + (purchased ? " paid" : " unpaid"));
        gameObject().SetActive(true);
    }
};

TEST_F(InspectFixture, SpinAgainOpensTheCrateOnceTheAdWasWatchedAndThePanelClosed) {
    engine::TemplateRegistry::Current().Register(CaseOpener::kTemplateName, [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<CrateScreen>();
        // The template starts inactive and Init switches it on, so a screen that is merely built
        // does not count as opened.
        root.SetActive(false);
    });
    auto crate = std::make_shared<CaseData>();
    crate->name = "Spin Crate";
    // A chance of 1 makes the offer certain, since no draw can be above it.
    crate->openAgainChance = 1;
    ItemInspectPanel& panel = Inspect(AddHat("Spun Hat", 100), crate.get());
    ASSERT_TRUE(OfferShown(panel));

    panel.OpenCaseAgainPressed();
    // One long frame stands for the time the ad was open. A second is too short to count, so the
    // panel stays and no crate opens; the 6 s further down are enough.
    harness.StepFrames(1, 1.0f); // ended too soon: not watched
    EXPECT_TRUE(Notified("Disable Your AdBlocker!"));
    p->World().MakeCurrent();
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(p->World().FindObjectOfType<CrateScreen>(true), nullptr);

    Frames(2);
    p->World().MakeCurrent();
    panel.OpenCaseAgainPressed();
    harness.StepFrames(1, 6.0f);
    // The crate opens only after the panel has closed, which takes some frames.
    Frames(30);
    p->World().MakeCurrent();
    // The panel is switched off and not destroyed, so the reference can still be read here.
    EXPECT_FALSE(panel.gameObject().activeSelf());
    auto* screen = p->World().FindObjectOfType<CrateScreen>(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->opened, std::vector<std::string>{"Spin Crate paid"});
}

TEST_F(InspectFixture, TheZpOfferPaysItsDrawOnceAndAFailedWriteKeepsIt) {
    const ZP& zp = *Catalogue().zp;
    PlayerDataStore::SetInt("coins", 50);
    ItemInspectPanel& panel = Inspect(zp);
    // The amount is drawn for each inspection, from 20 to 39, so the test reads it and calculates
    // with it.
    const int offer = panel.giveZpOnWatchAd;
    EXPECT_GE(offer, 20);
    EXPECT_LE(offer, 39);
    EXPECT_EQ(OfferText(panel), "Get " + std::to_string(offer) + " More ZP");
    ASSERT_TRUE(OfferShown(panel));

    AlltimeUIManager::instance()->InspectItem(zp);
    Frames(2);
    p->World().MakeCurrent();
    EXPECT_EQ(panel.giveZpOnWatchAd, offer) << "showing it again in the same inspection draws nothing new";

    // The ad is watched to the end but the reward cannot be stored. The player must lose nothing,
    // so balance and offer both stay and the offer can be pressed again.
    FailSaves();
    panel.OpenCaseAgainPressed();
    harness.StepFrames(1, 6.0f);
    p->World().MakeCurrent();
    p->World().prefs().SetWriter({});
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 50);
    EXPECT_EQ(panel.giveZpOnWatchAd, offer) << "the lost write keeps the offer";
    EXPECT_TRUE(OfferShown(panel));

    // The first press pays and sets the amount to -1, which means nothing is left to pay, so the
    // second finds no offer. With an offer of 25 the balance ends at 75 and not at 100.
    for (int press = 0; press < 2; ++press) {
        p->World().MakeCurrent();
        panel.OpenCaseAgainPressed();
        harness.StepFrames(1, 6.0f);
        Frames(2);
    }
    p->World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 50 + offer) << "paid once";
    EXPECT_EQ(panel.giveZpOnWatchAd, -1);
    EXPECT_FALSE(OfferShown(panel));
    EXPECT_TRUE(Notified("Item granted!"));

    // Showing the item again without closing the panel goes on with the same inspection, so a paid
    // offer must not be drawn anew.
    AlltimeUIManager::instance()->InspectItem(zp);
    Frames(2);
    p->World().MakeCurrent();
    EXPECT_EQ(panel.giveZpOnWatchAd, -1) << "reopened in the same inspection: nothing to pay again";
    EXPECT_FALSE(OfferShown(panel));
}

// GiveItem is static and works with no panel open. It answers before it returns, so the answers
// can be compared without stepping a frame.
TEST_F(InspectFixture, GiveItemStoresTheGrantOrNothing) {
    const Hat& hat = AddHat("Gift Hat", 100);
    std::vector<bool> answers;
    FailSaves();
    ItemInspectPanel::GiveItem(hat, 1, [&](bool ok) { answers.push_back(ok); });
    p->World().prefs().SetWriter({});
    EXPECT_EQ(hat.AmountHave(), 0);
    EXPECT_FALSE(Notified("Purchased Gift Hat"));
    // The same grant again, now that saving works: the failed try must have left no trace that
    // would make the hat count as owned.
    ItemInspectPanel::GiveItem(hat, 1, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(hat.AmountHave(), 1);
    EXPECT_TRUE(hat.IsCurrent());
    ItemInspectPanel::GiveItem(hat, 1, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(hat.AmountHave(), 1) << "an owned item gets nothing";
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));

    PlayerDataStore::SetInt("coins", 10);
    // Without the guard, 10 coins and an amount of -20 would leave -10. The call also shows that
    // the callback may be left out.
    ItemInspectPanel::GiveItem(*Catalogue().zp, -20);
    Frames(2);
    p->World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 10) << "a negative amount takes nothing";
}

} // namespace
} // namespace zarn
