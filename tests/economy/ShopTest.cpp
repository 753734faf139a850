/*
 * Drives the shop the way a player does, by clicking tabs, tiles, dialogs and ads in one running
 * client, and then checks texts, stored values and reported events. The fixture starts the client
 * on an in-memory account database and a fresh data folder, and its helpers wait the frames that
 * listings, writes and ads need. Tests usually change the catalogue or the stored values first and
 * open the shop afterwards, since tiles are made from what is there when a tab is listed. Later
 * tests follow purchases into crates, through failed writes and over a change of day.
 */
#include "economy/ShopPanel.h"

#include "app/Client.h"
#include "catalogue/CaseData.h"
#include "catalogue/CharacterSkin.h"
#include "catalogue/Emote.h"
#include "catalogue/Hat.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponSkin.h"
#include "catalogue/XP.h"
#include "catalogue/ZP.h"
#include "data/AnalyticsManager.h"
#include "data/PlayerDataStore.h"
#include "economy/CaseGallery.h"
#include "economy/CasePanel.h"
#include "economy/ItemInspectPanel.h"
#include "economy/ShopItemSlot.h"
#include "engine/Application.h"
#include "engine/EventSystem.h"
#include "engine/PlayerPrefs.h"
#include "engine/TemplateRegistry.h"
#include "engine/Transform.h"
#include "menus/UIManager.h"
#include "player/KeybindManager.h"
#include "rooms/LobbyPlayer.h"
#include "services/cloud/Backend.h"
#include "services/realtime/Backend.h"
#include "shell/AlltimeUIManager.h"
#include "support/GameClients.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zarn {
namespace {

using namespace std::chrono_literals;
using services::cloud::Backend;

// One game client in its menu, on an account database it may sign in to;
// the shop is opened and used through its buttons.
struct Shop : ::testing::Test {
    // The client gets pointers to both backends. They are declared before the player, so they are
    // destroyed after it.
    Backend cloud{{":memory:", 1000}};
    services::realtime::Backend rooms;
    test::Harness harness;
    test::GamePlayer player;
    // The day the shop believes it is. The tests set it themselves, so results do not depend on
    // the real clock.
    std::chrono::year_month_day today = 2026y / std::chrono::December / 18;

    std::filesystem::path folder;

    void TearDown() override { std::filesystem::remove_all(folder); }
    void SetUp() override {
        Client::Options options;
        options.rooms = &rooms;
        options.cloud = &cloud;
        options.isDebugBuild = true; // the developer log is kept
        // The process id and the test's name keep runs in parallel out of each other's stored
        // data.
        folder = std::filesystem::temp_directory_path() /
                 ("zarn-shop-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run would bring its balances and owned items along.
        std::filesystem::remove_all(folder);
        options.dataFolder = folder.string();
        player.game = std::make_unique<Client>(options);
        harness.Add(player.World());
        harness.StepFrames(3);
        W().MakeCurrent();
        // The lambda reads the member at every call, so a test can move to the next day by
        // assigning today.
        ShopPanel::utcToday() = [this] { return today; };
    }
    // The panel may not exist yet, which counts as not inspecting.
    bool Inspecting() {
        auto* panel = W().FindObjectOfType<ItemInspectPanel>();
        return panel && panel->gameObject().activeSelf();
    }
    bool Reported(const std::string& event) {
        W();
        const auto& reported = AnalyticsManager::reported();
        return std::find(reported.begin(), reported.end(), event) != reported.end();
    }

    // Static accessors such as PlayerDataStore work on the current world. That is why some helpers
    // call W() and drop the result: they need only the switch.
    engine::World& W() {
        player.World().MakeCurrent();
        return player.World();
    }
    WeaponCarrierData& Data() {
        W();
        return *WeaponCarrier::instance()->data;
    }
    void Frames(int n) { harness.StepFrames(n); }
    void Seconds(float s) { harness.RunFor(s); }
    void Click(engine::GameObject& target) {
        W();
        engine::EventSystem::Current().Click(target);
    }
    // A failed ASSERT leaves just this helper, and the calling test goes on.
    void Click(const std::string& name) {
        engine::GameObject* target = W().Find(name);
        ASSERT_NE(target, nullptr) << name;
        Click(*target);
    }
    // The shop has to be fetched before it can show, so this waits up to 120 frames for it and
    // then half a second more for it to settle.
    ShopPanel& OpenShop() {
        Click("ShopButton");
        for (int i = 0; i < 120 && !Open(); ++i) Frames(1);
        Seconds(0.5f);
        EXPECT_TRUE(Open());
        W();
        return *UIManager::TryGetInstance()->shopPanel;
    }
    bool Open() {
        W();
        UIManager* menu = UIManager::TryGetInstance();
        return menu && menu->shopPanel && menu->shopPanel->gameObject().activeInHierarchy();
    }
    // Clicks a tab and lets its listing finish.
    void Tab(const std::string& name, float seconds = 3) {
        Click(name + "Tab");
        Seconds(seconds);
    }
    // Children come in display order, which the sorting tests rely on. Discarded tiles are left
    // out even while they are still children of the container, and shownOnly also drops those that
    // a search has hidden.
    std::vector<ShopItemSlot*> Tiles(const engine::Ref<engine::GameObject>& container, bool shownOnly = true) {
        W();
        std::vector<ShopItemSlot*> tiles;
        for (engine::Transform* child : container->transform().Children())
            if (auto* slot = child->gameObject().GetComponent<ShopItemSlot>())
                if (!slot->discarded && (!shownOnly || slot->gameObject().activeSelf())) tiles.push_back(slot);
        return tiles;
    }
    std::vector<std::string> Names(const engine::Ref<engine::GameObject>& container) {
        std::vector<std::string> names;
        for (ShopItemSlot* slot : Tiles(container)) names.push_back(slot->myItem->name);
        return names;
    }
    // Hidden tiles are searched too. On a miss the failure is recorded and an empty static tile is
    // returned, because the caller needs a reference to something that outlives the call.
    ShopItemSlot& TileOf(const engine::Ref<engine::GameObject>& container, const std::string& name) {
        for (ShopItemSlot* slot : Tiles(container, false))
            if (slot->myItem && slot->myItem->name == name) return *slot;
        ADD_FAILURE() << "no tile " << name;
        static ShopItemSlot none;
        return none;
    }
    std::string Caption(const engine::Ref<engine::GameObject>& container, const std::string& name) {
        return TileOf(container, name).purchaseButtonTxt->text;
    }
    // An ad shown by the press answers on the next frame: pass 0 frames to watch it (WatchAd).
    void Press(const engine::Ref<engine::GameObject>& container, const std::string& name, int frames = 2) {
        Click(TileOf(container, name).purchaseButton->gameObject());
        Frames(frames);
    }
    // An empty string means that no dialog is showing, so one comparison covers both the text and
    // the absence of a dialog.
    std::string DialogText() {
        AlltimeUIManager* overlay = AlltimeUIManager::instance();
        if (!overlay->dialogPopup->gameObject().activeInHierarchy()) return "";
        return overlay->dialogTitleTxt->text + " / " + overlay->dialogTxt->text;
    }
    // The second after the click leaves time for the purchase to be written and answered.
    void Confirm() {
        Click("PositiveButton");
        Seconds(1);
    }
    bool Shown(const std::string& error) {
        auto errors = player.ShownErrors();
        return std::find(errors.begin(), errors.end(), error) != errors.end();
    }
    int Coins() {
        W();
        return PlayerDataStore::GetInt("coins", 0);
    }
    void SetCoins(int coins) {
        W();
        PlayerDataStore::SetInt("coins", coins);
        Frames(2);
    }
    // Registering answers through a callback, awaited for at most 300 frames. The 30 frames after
    // it let the work that follows a sign-in finish before the test goes on.
    void SignIn() {
        W();
        bool answered = false;
        PlayerDataStore::UsernameRegister("Ann", "secret1", [&](const std::string&) { answered = true; });
        for (int i = 0; i < 300 && !answered; ++i) Frames(1);
        Frames(30);
        ASSERT_TRUE(PlayerDataStore::IsLoggedIn());
    }
    // The menu built again, as after a match.
    void ReloadMenu() {
        W().scenes().LoadScene(0);
        Frames(3);
    }
    // A copy of a catalogue entry, changed, in its place.
    template <class T, class Change> void Edit(std::vector<std::shared_ptr<const T>>& list, int index, Change change) {
        // The lists hold pointers to const entries, so an entry cannot be changed in place.
        // Whoever already holds the old pointer keeps the old values, which is why edits belong
        // before the listing that should show them.
        auto copy = std::make_shared<T>(*list.at(index));
        change(*copy);
        list[index] = copy;
    }
    void WatchAd() { harness.StepFrames(1, 6.0f); }
    int Score() {
        W();
        return PlayerDataStore::GetInt("totalScore", 0);
    }
    // The crate screen's prize is stored: its ZP or XP on top of what was there, or the item owned.
    void ExpectPrizeStored(const CasePanel& crate, int coinsBefore, int scoreBefore) {
        // The prize is drawn at random, so the check adapts to its kind. For ZP or XP the amount
        // is read from the crate's title: with 50 coins before and a title of 200, 250 coins are
        // expected and the score stays. For other items neither number may move.
        W();
        ASSERT_TRUE(crate.landedOnItem && crate.landedOnItem->item);
        const Item& prize = *crate.landedOnItem->item;
        const bool zp = dynamic_cast<const ZP*>(&prize) != nullptr;
        const bool xp = dynamic_cast<const XP*>(&prize) != nullptr;
        const int amount = zp || xp ? std::stoi(crate.customTitle) : 0;
        EXPECT_EQ(Coins(), coinsBefore + (zp ? amount : 0)) << prize.name;
        EXPECT_EQ(Score(), scoreBefore + (xp ? amount : 0)) << prize.name;
        if (!zp && !xp) {
            EXPECT_TRUE(prize.HasIt()) << prize.name;
        }
    }
    // The crate screen that the last opening made.
    CasePanel* OpenCrate() {
        // Crate screens that are closed but still present are inactive and do not count. The
        // result is null when none is open.
        CasePanel* found = nullptr;
        for (CasePanel* crate : W().FindObjectsOfType<CasePanel>())
            if (crate->gameObject().activeSelf()) found = crate;
        return found;
    }
};

// A small catalogue of character skins whose order tells the sorts apart.
void SmallSkinCatalogue(WeaponCarrierData& data) {
    // Bravo and Delta share a rarity, as do Alpha and Charlie, while Alpha and Delta share a
    // price. Such ties show whether a sort keeps catalogue order.
    struct Skin {
        const char* name;
        ItemRarity rarity;
        int price;
        const char* description;
    };
    data.characterCustomSkins.clear();
    // The stored skin index runs from 12 to 16 here, while the ownership keys count list positions
    // from 0: Alpha is skin 12 and ownedCustomSkin0.
    int model = 12;
    for (Skin s : {Skin{"Alpha", ItemRarity::Rare, 600, "A skin."}, Skin{"Bravo", ItemRarity::Uncommon, 1200, "A skin."},
                   Skin{"Charlie", ItemRarity::Rare, -1, "Only from crates!"}, Skin{"Delta", ItemRarity::Uncommon, 600, "A skin."},
                   Skin{"Echo", ItemRarity::Epic, 0, "Shiny / new."}}) {
        auto skin = std::make_shared<CharacterSkin>();
        skin->name = s.name;
        skin->rarity = s.rarity;
        skin->price = s.price;
        skin->description = s.description;
        skin->skinIndex = model++;
        data.characterCustomSkins.push_back(skin);
    }
}

// ---- Listing ----

TEST_F(Shop, TabsListByTheirSortOwnedFirstKeepingCatalogueOrderForEqualKeys) {
    SmallSkinCatalogue(Data());
    struct Case {
        const char* tab;
        int sort; // the chooser's index: 0 rarity, 1 price
        std::vector<std::string> ownedKeys;
        std::vector<std::string> expected;
    };
    // By rarity the order is Uncommon, Rare, Epic. By price it is -1, 0, 600, 600, 1200, so
    // Charlie, which is not for sale, comes first. Owned skins precede the rest and are sorted
    // among themselves by the same key, as Delta and Echo show.
    const std::vector<Case> cases{
        {"Characters", 0, {}, {"Bravo", "Delta", "Alpha", "Charlie", "Echo"}},
        {"Characters", 1, {}, {"Charlie", "Echo", "Alpha", "Delta", "Bravo"}},
        {"Characters", 0, {"ownedCustomSkin3", "ownedCustomSkin4"}, {"Delta", "Echo", "Bravo", "Alpha", "Charlie"}},
        {"Characters", 1, {"ownedCustomSkin1"}, {"Bravo", "Charlie", "Echo", "Alpha", "Delta"}},
        // The first dance is everyone's but lists with the ones to buy.
        {"Emotes", 0, {"emote3"}, {"Robot", "Wave", "Dab", "Salute", "Floss", "Disco", "Victory", "ChickenDance"}},
        {"Emotes", 1, {}, {"ChickenDance", "Wave", "Dab", "Salute", "Floss", "Robot", "Disco", "Victory"}},
    };
    ShopPanel& shop = OpenShop();
    for (const Case& c : cases) {
        // Ownership from the row before would otherwise move tiles to the front.
        W().prefs().DeleteAll();
        for (const std::string& key : c.ownedKeys) W().prefs().SetInt(key, 1);
        Tab(c.tab);
        auto* sort = W().Find(std::string(c.tab) + "Sort")->GetComponent<engine::Dropdown>();
        sort->SetValue(c.sort);
        Seconds(3);
        const auto& container = std::string(c.tab) == "Emotes" ? shop.emoteSlotParent : shop.characterSlotParent;
        EXPECT_EQ(Names(container), c.expected) << c.tab << " sort " << c.sort;
    }
}

TEST_F(Shop, LoadingOneTabLeavesTheListingOfAnotherRunning) {
    ShopPanel& shop = OpenShop();
    const size_t skins = Data().characterCustomSkins.size();
    // With a short catalogue the first listing could be finished before the next tab is clicked,
    // and the test would prove nothing.
    ASSERT_GT(skins, 10u) << "a listing that takes a while";
    Click("CharactersTab");
    Frames(3);
    // The hats are asked for while the skins are still being listed, and the crates right behind
    // them. The three listings then have to finish side by side.
    Click("HatsTab");
    Click("CratesTab");
    Seconds(4);
    EXPECT_EQ(Names(shop.characterSlotParent).size(), skins);
    EXPECT_EQ(Names(shop.hatSlotParent).size(), Data().allHats.size());
    EXPECT_EQ(Names(shop.caseSlotParent).size(), Data().caseDatas.size());
}

TEST_F(Shop, ASecureSkinOwnedWhileSignedInListsWithTheOwnedOnes) {
    SignIn();
    SmallSkinCatalogue(Data());
    // Entry 4 is Echo, last by rarity among these five, so finding it first can only come from its
    // ownership.
    Edit(Data().characterCustomSkins, 4, [](CharacterSkin& s) { s.secure = true; });
    Data().characterCustomSkins[4]->HaveOneMore();
    // These frames let the account's write finish before the shop reads who owns what.
    Frames(30);
    ShopPanel& shop = OpenShop();
    Tab("Characters");
    EXPECT_EQ(Names(shop.characterSlotParent), (std::vector<std::string>{"Echo", "Bravo", "Delta", "Alpha", "Charlie"}));
    EXPECT_EQ(Caption(shop.characterSlotParent, "Echo"), " Owned");
}

TEST_F(Shop, HomeShowsFourSkinsNotOwnedFirstFilledUpWithOwnedOnes) {
    SmallSkinCatalogue(Data());
    W().prefs().SetInt("ownedCustomSkin0", 1);
    W().prefs().SetInt("ownedCustomSkin2", 1);
    ShopPanel& shop = OpenShop();
    std::vector<std::string> home;
    // A dash stands for a hidden slot, so an unfilled place would show in the comparison.
    for (auto& slot : shop.skinSlots) home.push_back(slot->gameObject().activeSelf() ? slot->myItem->name : "-");
    // Bravo, Delta and Echo are not owned, which leaves one of four places. Alpha, the first owned
    // skin, takes it and Charlie is left out. The slots then read in catalogue order.
    EXPECT_EQ(home, (std::vector<std::string>{"Alpha", "Bravo", "Delta", "Echo"}));
}

// ---- Search ----

TEST_F(Shop, SearchTextsAreCleanedAndMatchNameDescriptionOrRarity) {
    SmallSkinCatalogue(Data());
    struct Case {
        std::string typed;
        std::string searched;
        std::vector<std::string> shown;
    };
    // Dots, semicolons, hyphens, slashes, blanks, equals signs and quotes are dropped, while
    // exclamation marks stay. Matching ignores case and compares cleaned text on both sides:
    // shinynew finds the description "Shiny / new." A search of nothing but exclamation marks
    // lists everything, as an empty one does.
    const std::vector<Case> cases{
        {"a.b", "ab", {}},
        {"Al;ph-a", "Alpha", {"Alpha"}},
        {"UNCOMMON", "UNCOMMON", {"Bravo", "Delta"}},
        {"crates!", "crates!", {"Charlie"}},
        {"shiny/new", "shinynew", {"Echo"}},
        {"!! /", "!!", {"Bravo", "Delta", "Alpha", "Charlie", "Echo"}},
        {"=\"`", "", {"Bravo", "Delta", "Alpha", "Charlie", "Echo"}},
    };
    ShopPanel& shop = OpenShop();
    Tab("Characters");
    auto* field = shop.characterSearchBar.get();
    for (const Case& c : cases) {
        field->SetText(c.typed);
        // The cleaned text is set at once. The tiles follow only after the search's short wait,
        // hence the pause before the names are read.
        EXPECT_EQ(shop.currentCharacterSearch, c.searched) << c.typed;
        Seconds(1.5f);
        EXPECT_EQ(Names(shop.characterSlotParent), c.shown) << c.typed;
    }
}

TEST_F(Shop, TypingWithinAFifthOfASecondRunsOnePassForTheLastText) {
    SmallSkinCatalogue(Data());
    ShopPanel& shop = OpenShop();
    Tab("Characters");
    const std::vector<std::string> all{"Bravo", "Delta", "Alpha", "Charlie", "Echo"};
    // Timeline: "Ep" at 0 s would run at 0.2 s, but "Epic" at 0.1 s moves the pass to 0.3 s. The
    // first check comes at 0.27 s and still sees the full list, the second at 0.37 s sees the
    // result.
    shop.characterSearchBar->SetText("Ep");
    Seconds(0.1f);
    shop.characterSearchBar->SetText("Epic");
    Seconds(0.17f); // past the first text's wait
    EXPECT_EQ(Names(shop.characterSlotParent), all) << "no pass for \"Ep\"";
    Seconds(0.1f);
    EXPECT_EQ(Names(shop.characterSlotParent), std::vector<std::string>{"Echo"}) << "the rarity's name matches";

    // A tab button clears its search; a pass still waiting is dropped with it.
    shop.characterSearchBar->SetText("Delta");
    // The click comes before Delta's 0.2 seconds are over. Without dropping the waiting pass, the
    // list would shrink to Delta later on.
    Click("CharactersTab");
    Seconds(2);
    EXPECT_EQ(Names(shop.characterSlotParent), all);
    EXPECT_EQ(shop.characterSearchBar->text(), "");
    EXPECT_EQ(shop.currentCharacterSearch, "");
}

TEST_F(Shop, ASortChangeDuringASearchPassListsAgainWithTheSearchKept) {
    ShopPanel& shop = OpenShop();
    Tab("Weapons");
    shop.weaponSearchBar->SetText("e"); // most skins: every tile of the pass takes time
    // The pass began at 0.2 s and is still going through the tiles when the sort changes.
    Seconds(0.3f);
    W().Find("WeaponsSort")->GetComponent<engine::Dropdown>()->SetValue(1);
    Seconds(4);
    std::vector<std::string> shown = Names(shop.weaponsSlotParent);
    std::vector<std::string> expected;
    // The expected names come from the tiles themselves, hidden ones included, in their present
    // order. The check is thus that showing and matching agree, whatever the catalogue holds.
    for (ShopItemSlot* slot : Tiles(shop.weaponsSlotParent, false))
        if (slot->MatchSearch("e")) expected.push_back(slot->myItem->name);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Tiles(shop.weaponsSlotParent, false).size(), Data().allWeaponSkins.size()) << "only the new listing's tiles";
    EXPECT_EQ(shop.currentWeaponSearch, "e");
}

// ---- Tiles ----

TEST_F(Shop, TilesTellWhatEachItemCostsOrWhetherItIsOwnedOrWorn) {
    WeaponCarrierData& data = Data();
    Edit(data.characterCustomSkins, 5, [](CharacterSkin& s) { s.watchAdToUnlock = true; }); // Jungle Ghost
    Edit(data.emotes, 1, [](Emote& e) { e.watchAdToUnlock = true; });                     // Dab
    auto& prefs = W().prefs();
    prefs.SetInt("ownedCustomSkin2", 1); // Neon Runner
    prefs.SetInt("ownedCustomSkin3", 3); // Street Queen
    prefs.SetInt("ownedCustomSkin0", 1); // Desert Ops, worn
    // Skin 12 is Desert Ops: worn wins over owned, so its caption is Selected and not a count.
    prefs.SetInt("skin", 12);
    ShopPanel& shop = OpenShop();
    // The tabs are listed up front so that one table can look into all five containers.
    Tab("Characters");
    Tab("Weapons");
    Tab("Hats");
    Tab("Emotes");
    Tab("Crates");
    struct Case {
        // A pointer to member names the container, and shop.*c.tab below turns it into the one of
        // the open shop.
        engine::Ref<engine::GameObject> ShopPanel::*tab;
        std::string item;
        std::string caption;
        bool adIcon;
    };
    // One owned copy shows no number but keeps the blank before the word, and three copies show 3.
    // "View " marks what cannot be bought, and prices get a thousands separator. The glow goes
    // with the ad icon in every row.
    const std::vector<Case> cases{
        {&ShopPanel::characterSlotParent, "Neon Runner", " Owned", false},
        {&ShopPanel::characterSlotParent, "Street Queen", "3 Owned", false},
        {&ShopPanel::characterSlotParent, "Desert Ops", "Selected", false},
        {&ShopPanel::characterSlotParent, "Chef", "View ", false},
        {&ShopPanel::characterSlotParent, "Jungle Ghost", "FREE ", true},
        {&ShopPanel::characterSlotParent, "Samurai", "5,000 ZP", false},
        {&ShopPanel::characterSlotParent, "ZarnTuber", "Subscribe", false},
        {&ShopPanel::weaponsSlotParent, "Glock Fade", "1,500 ZP", false},
        {&ShopPanel::weaponsSlotParent, "M4A4 Howl", "View ", false},
        {&ShopPanel::hatSlotParent, "Party Hat", "GET HAT", true},
        {&ShopPanel::hatSlotParent, "Beanie", "300 ZP", false},
        {&ShopPanel::emoteSlotParent, "Dab", "FREE", true},
        {&ShopPanel::emoteSlotParent, "Wave", " Owned", false},
        {&ShopPanel::caseSlotParent, "Blade Crate", "1,500 ZP", false},
        {&ShopPanel::caseSlotParent, "Heavy Metal Crate", "2,500 ZP", false},
        {&ShopPanel::caseSlotParent, "Ad Crate", "FREE", true},
    };
    for (const Case& c : cases) {
        ShopItemSlot& tile = TileOf(shop.*c.tab, c.item);
        EXPECT_EQ(tile.purchaseButtonTxt->text, c.caption) << c.item;
        EXPECT_EQ(tile.adIcon->activeSelf(), c.adIcon) << c.item;
        EXPECT_EQ(tile.glow->activeSelf(), c.adIcon) << c.item;
    }
    const ShopItemSlot& worn = TileOf(shop.characterSlotParent, "Desert Ops");
    EXPECT_FLOAT_EQ(worn.purchaseButtonImg->color.r, ShopItemSlot::SELECTED_COLOR);
    // The colour moves a fifth of the way to full: 0.5 + 0.2 * (1 - 0.5) = 0.6. Alpha is not
    // touched.
    const engine::Color grey = ShopItemSlot::GetAdjustedColor({0.5f, 0.5f, 0.5f, 1}, 0.2f);
    EXPECT_FLOAT_EQ(grey.r, 0.6f);
    EXPECT_FLOAT_EQ(grey.a, 1);
}

TEST_F(Shop, TheVideoChannelSkinOpensTheChannelAndIsWornOnceStored) {
    ShopPanel& shop = OpenShop();
    Tab("Characters");
    Press(shop.characterSlotParent, "ZarnTuber");
    // The skin is granted and stored after the channel was opened, without a purchase to confirm.
    Seconds(3);
    W();
    EXPECT_EQ(engine::Application::Current().openedURLs, std::vector<std::string>{ShopItemSlot::DEFAULT_VIDEO_CHANNEL_URL});
    auto& skins = Data().characterCustomSkins;
    // The entry is found by name, so its place in the catalogue may change.
    auto it = std::find_if(skins.begin(), skins.end(), [](const auto& s) { return s->name == "ZarnTuber"; });
    ASSERT_NE(it, skins.end());
    EXPECT_TRUE((*it)->HasIt());
    EXPECT_EQ(PlayerDataStore::GetInt("skin", 0), (*it)->skinIndex);
    EXPECT_EQ(Caption(shop.characterSlotParent, "ZarnTuber"), "Selected") << "shown like any owned skin";
}

// ---- Purchases ----

TEST_F(Shop, AHatPricedAtTheWholeBalanceIsBoughtWornAndLeavesNothing) {
    // Price and balance are equal, the boundary where a purchase must still go through: 500 - 500
    // = 0.
    Edit(Data().allHats, 0, [](Hat& h) { h.price = 500; }); // Cowboy Hat
    SetCoins(500);
    ShopPanel& shop = OpenShop();
    Tab("Hats");
    Press(shop.hatSlotParent, "Cowboy Hat");
    EXPECT_EQ(DialogText(), "Purchase Cowboy Hat / Are you sure you want to purchase this Hat?");
    Confirm();
    Seconds(2);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Data().allHats[0]->HasIt());
    EXPECT_TRUE(Data().allHats[0]->IsCurrent());
    EXPECT_EQ(Caption(shop.hatSlotParent, "Cowboy Hat"), "Selected");
    // The menu and the shop have coin texts of their own, and both must follow the new balance.
    EXPECT_EQ(UIManager::TryGetInstance()->coinTexts[0]->text, "0");
    EXPECT_EQ(shop.coinTxts[0]->text, "0");

    Press(shop.hatSlotParent, "Beanie");
    EXPECT_TRUE(Shown("Not Enough ZP"));
    EXPECT_EQ(DialogText(), "") << "no dialog without the ZP";
    EXPECT_FALSE(Data().allHats[1]->HasIt());
}

TEST_F(Shop, TooLittleZPOrABrokenPriceBuysNothing) {
    Edit(Data().allHats, 1, [](Hat& h) { h.price = -5; }); // Beanie
    // One coin short of the Cowboy Hat's 400.
    SetCoins(399);
    ShopPanel& shop = OpenShop();
    Tab("Hats");
    Press(shop.hatSlotParent, "Cowboy Hat"); // 400
    EXPECT_TRUE(Shown("Not Enough ZP"));
    Press(shop.hatSlotParent, "Beanie");
    Press(shop.hatSlotParent, "Crown"); // not for sale: shown, never paid for
    // None of the three presses may get as far as a dialog, each for its own reason: too few
    // coins, a negative price and an item not for sale.
    EXPECT_EQ(DialogText(), "");
    Seconds(1);
    EXPECT_EQ(Coins(), 399);
    for (int hat : {0, 1, 3}) EXPECT_FALSE(Data().allHats[hat]->HasIt()) << hat;
    EXPECT_EQ(player.LogCount("Beanie has the price -5, refused"), 1);
}

TEST_F(Shop, ABalanceSpentAfterTheDialogOpenedIsReadAgainOnConfirm) {
    SetCoins(400);
    ShopPanel& shop = OpenShop();
    Tab("Hats");
    Press(shop.hatSlotParent, "Cowboy Hat");
    // The dialog was opened with enough coins. Only a second look at the balance on confirming can
    // refuse now, and it must leave the 100 coins alone.
    SetCoins(100); // spent elsewhere meanwhile
    Confirm();
    EXPECT_TRUE(Shown("Not Enough ZP"));
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(Data().allHats[0]->HasIt());
}

TEST_F(Shop, AWeaponSkinBoughtUnlocksItsWeaponAndIsWornOnIt) {
    SetCoins(2000);
    ShopPanel& shop = OpenShop();
    Tab("Weapons");
    Press(shop.weaponsSlotParent, "Glock Fade"); // 1,500 ZP, for weapon 0
    EXPECT_EQ(DialogText(), "Purchase Glock Fade / Are you sure you want to purchase this item?");
    Confirm();
    W();
    EXPECT_EQ(Coins(), 500);
    // Buying the skin also stores an unlock for weapon 0, so the skin can be used without earning
    // the weapon first.
    EXPECT_EQ(PlayerDataStore::GetInt("overrideWeaponUnlock0", 0), 1);
    // The value stored is the skin's position in the weapon skin list, the same 10 that is read
    // below.
    EXPECT_EQ(PlayerDataStore::GetInt("weapon0skin", -1), 10);
    EXPECT_TRUE(Data().allWeaponSkins[10]->HasIt());
}

// Says where the purchase is stored: with the account when signed in, in the local preferences
// otherwise.
struct FailedWrite {
    const char* name;
    bool signedIn;
};

// Adds the parameter to the whole shop fixture, so SetUp and the helpers work here unchanged.
class ShopFailedWrite : public Shop, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(ShopFailedWrite, APurchaseWhoseWriteFailsKeepsTheBalanceAndGrantsNothing) {
    if (GetParam().signedIn) SignIn();
    SetCoins(1000);
    Frames(30);
    ShopPanel& shop = OpenShop();
    Tab("Hats");
    Press(shop.hatSlotParent, "Cowboy Hat");
    // The failure is armed only once the dialog is open. Any earlier and it could hit the write of
    // the starting balance instead of the purchase.
    if (GetParam().signedIn)
        cloud.FailNext(Backend::Operation::Write, "disk full");
    else
        W().prefs().SetWriter([](const std::filesystem::path&, const std::string&) { return std::string("No space left on device"); });
    Confirm();
    Seconds(2);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(Data().allHats[0]->HasIt());
    EXPECT_EQ(PlayerDataStore::GetInt("hat", WeaponCarrier::NO_HAT), WeaponCarrier::NO_HAT);
    // The tile returns to its price, so the hat can be bought again.
    EXPECT_EQ(Caption(shop.hatSlotParent, "Cowboy Hat"), "400 ZP");
}

// The generator turns the name field into the test's suffix, so a failing run tells which store it
// used.
INSTANTIATE_TEST_SUITE_P(SignedInOrOut, ShopFailedWrite,
                         ::testing::Values(FailedWrite{"SignedIn", true}, FailedWrite{"SignedOut", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shop, APaidCrateOpensWithItsPaymentAndAnAdCrateAfterTheAd) {
    SetCoins(300);
    ShopPanel& shop = OpenShop();
    Tab("Crates");
    Press(shop.caseSlotParent, "Starter Crate"); // 250
    EXPECT_EQ(DialogText(), "Purchase Starter Crate / Are you sure you want to purchase this Crate?");
    // The score has to be read before confirming, since the prize may be XP and is stored together
    // with the payment.
    const int score = Score();
    Confirm();
    CasePanel* crate = OpenCrate();
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->isPrePaid);
    // 300 - 250 leaves 50 coins before the prize is added.
    ExpectPrizeStored(*crate, 50, score); // the payment and the prize in one write
    const int coins = Coins();

    Press(shop.caseSlotParent, "Rifle Crate");
    EXPECT_TRUE(Shown("Not Enough ZP")) << "a prize of 250 ZP at most";
    crate->Close();
    // The closed screen needs time to go. Otherwise OpenCrate could return it in place of the one
    // the ad opens.
    Seconds(1);
    ASSERT_EQ(OpenCrate(), nullptr) << "closed";
    // Taken anew, because the first crate's prize may have raised the score.
    const int scoreBeforeAd = Score();
    Press(shop.caseSlotParent, "Ad Crate", 0);
    WatchAd();
    Frames(2);
    crate = OpenCrate();
    ASSERT_NE(crate, nullptr) << "opened after the ad";
    EXPECT_TRUE(crate->isPrePaid);
    W();
    const auto& reported = AnalyticsManager::reported();
    EXPECT_NE(std::find(reported.begin(), reported.end(), "reward_OpenCrate_Ad Crate_Free"), reported.end());
    ExpectPrizeStored(*crate, coins, scoreBeforeAd); // nothing paid
}

TEST_F(Shop, TheCrateGalleryBuysTheCrateWhosePriceItShows) {
    SetCoins(5000);
    ShopPanel& shop = OpenShop();
    Tab("Crates");
    auto* gallery = W().FindObjectOfType<CaseGallery>();
    ASSERT_NE(gallery, nullptr) << "the shop carries the gallery";
    EXPECT_EQ(gallery->shopPanel.get(), &shop);
    std::vector<std::string> bought;
    // Stops after two purchases. The bound of 40 steps ends the search when the gallery never
    // shows a second paid crate.
    for (int next = 0; next < 40 && bought.size() < 2; ++next) {
        Click(gallery->transform().Find("NextButton")->gameObject());
        Seconds(1);
        // Holding the shared pointer keeps name and price at hand for the checks, even if the
        // gallery moves on meanwhile.
        const std::shared_ptr<const CaseData> shown = gallery->current;
        // Free crates and those opened by an ad have no price to compare.
        if (shown->price <= 0 || shown->watchAdToUnlock) continue;
        // Two different crates in a row are wanted, so that a gallery stuck on its first purchase
        // is noticed.
        if (!bought.empty() && bought.back() == shown->name) continue;
        ASSERT_EQ(gallery->purhcaseTxt->text, std::to_string(shown->price) + " ZP");
        const int coins = Coins(), score = Score();
        Click(gallery->purhcaseButton->gameObject());
        Frames(2);
        EXPECT_EQ(DialogText(), "Purchase " + shown->name + " / Are you sure you want to purchase this Crate?");
        Confirm();
        CasePanel* crate = OpenCrate();
        ASSERT_NE(crate, nullptr) << shown->name;
        // The crate opened must be the one on show, not merely one of the same price.
        EXPECT_EQ(crate->caseData->name, shown->name);
        ExpectPrizeStored(*crate, coins - shown->price, score);
        crate->Close();
        Seconds(1);
        bought.push_back(shown->name);
    }
    EXPECT_EQ(bought.size(), 2u) << "two paid crates shown in turn";
}

// A crate bought in the shop: its reel runs to the prize, the prize is shown,
// and equipping it there reaches the open shop's tabs.
TEST_F(Shop, ACrateBoughtSpinsToItsPrizeWhichIsEquippedFromItsInspection) {
    Edit(Data().caseDatas, 0, [](CaseData& crate) {
        // With the Beanie as the crate's only entry, the random draw has one outcome and the rest
        // of the test can name it.
        std::erase_if(crate.items, [](const CaseItemData& entry) { return entry.item->name != "Beanie"; });
    });
    SetCoins(1000);
    ShopPanel& shop = OpenShop();
    Tab("Hats");
    ASSERT_EQ(Caption(shop.hatSlotParent, "Beanie"), "300 ZP");
    Tab("Crates");
    Press(shop.caseSlotParent, "Starter Crate");
    Confirm();
    CasePanel* crate = OpenCrate();
    ASSERT_NE(crate, nullptr);
    // Paid and won before the reel is started: 1000 - 250 = 750, and the hat is owned already. The
    // animation only reveals it.
    EXPECT_EQ(Coins(), 750);
    ASSERT_EQ(crate->landedOnItem->item->name, "Beanie");
    const auto& hats = Data().allHats;
    const std::shared_ptr<const Hat> beanie =
        *std::find_if(hats.begin(), hats.end(), [](const auto& hat) { return hat->name == "Beanie"; });
    EXPECT_TRUE(beanie->HasIt());
    EXPECT_FALSE(beanie->IsCurrent()) << "won, not worn";

    // The reel travels towards smaller x, so its start is kept for comparison.
    const float start = crate->movingInAnim->anchoredPosition.x;
    Click(crate->transform().Find("OpenButton")->gameObject());
    Seconds(2);
    EXPECT_LT(crate->movingInAnim->anchoredPosition.x, start) << "the reel runs";
    EXPECT_FALSE(Inspecting());
    // The full opening time is added to the two seconds already run, so the end is surely passed.
    Seconds(CasePanel::OPEN_SECONDS);
    ASSERT_TRUE(Inspecting()) << "the prize is shown when the opening ends";
    EXPECT_EQ(OpenCrate(), nullptr) << "the crate screen is gone";
    auto* inspect = W().FindObjectOfType<ItemInspectPanel>();
    ASSERT_EQ(inspect->myItem->name, "Beanie");

    Click(inspect->transform().Find("EquipButton")->gameObject());
    Seconds(3);
    EXPECT_TRUE(beanie->IsCurrent());
    EXPECT_EQ(Caption(shop.hatSlotParent, "Beanie"), "Selected") << "the hats listed again";
    EXPECT_EQ(Caption(shop.yourItemsSlotParent, "Beanie"), "Selected") << "among your items";
    EXPECT_EQ(Coins(), 750);
}

// Each kind's flow in its order: owned or not for sale is only shown, an ad
// item is granted after the ad, the rest asks to be bought.
TEST_F(Shop, EachKindsPressTakesItsOwnOrderOfInspectionAdAndPurchase) {
    WeaponCarrierData& data = Data();
    // Jungle Ghost: not for sale, yet free with an ad; AK47 Redline the same.
    Edit(data.characterCustomSkins, 5, [](CharacterSkin& s) {
        s.price = Item::NOT_FOR_SALE;
        s.watchAdToUnlock = true;
    });
    Edit(data.allWeaponSkins, 0, [](WeaponSkin& s) {
        s.price = Item::NOT_FOR_SALE;
        s.watchAdToUnlock = true;
    });
    SetCoins(5000);
    W().prefs().SetInt("hat2", 1); // Top Hat owned
    struct Case {
        const char* tab;
        engine::Ref<engine::GameObject> ShopPanel::*container;
        std::string item;
        bool inspected;
        std::string ad; // the ad's source name, when one is shown
        std::string dialog;
    };
    // Jungle Ghost and AK47 Redline are set up alike, yet a character goes to its ad while a
    // weapon skin is inspected. ChickenDance is inspected like an owned emote with no key stored
    // for it.
    const std::vector<Case> cases{
        {"Characters", &ShopPanel::characterSlotParent, "Jungle Ghost", false, "OnSkinButtonPressed_Jungle Ghost", ""},
        {"Characters", &ShopPanel::characterSlotParent, "Chef", true, "", ""},
        {"Characters", &ShopPanel::characterSlotParent, "Pilot", false, "", "Purchase Pilot / Are you sure you want to purchase this item?"},
        {"Weapons", &ShopPanel::weaponsSlotParent, "AK47 Redline", true, "", ""},
        {"Emotes", &ShopPanel::emoteSlotParent, "Wave", true, "", ""},
        {"Emotes", &ShopPanel::emoteSlotParent, "ChickenDance", true, "", ""},
        {"Emotes", &ShopPanel::emoteSlotParent, "Dab", false, "", "Purchase Dab / Are you sure you want to purchase this item?"},
        {"Hats", &ShopPanel::hatSlotParent, "Top Hat", true, "", ""},
        {"Hats", &ShopPanel::hatSlotParent, "Party Hat", false, "OnHatButtonPressed_Party Hat", ""},
        {"YourItems", &ShopPanel::yourItemsSlotParent, "Top Hat", true, "", ""},
    };
    ShopPanel& shop = OpenShop();
    for (const Case& c : cases) {
        Tab(c.tab);
        // An inspection or dialog left open by the row before would be taken for this row's
        // result.
        if (auto* inspect = W().FindObjectOfType<ItemInspectPanel>()) inspect->gameObject().SetActive(false);
        AlltimeUIManager::instance()->dialogPopup->gameObject().SetActive(false);
        // Ad rows step no frames here, since the next frame already decides the ad and has to be
        // the long one from WatchAd.
        Press(shop.*c.container, c.item, c.ad.empty() ? 2 : 0);
        EXPECT_EQ(Inspecting(), c.inspected) << c.item;
        EXPECT_EQ(DialogText(), c.dialog) << c.item;
        if (c.ad.empty()) continue;
        WatchAd();
        Seconds(2);
        EXPECT_TRUE(Reported("reward_" + c.ad)) << c.item;
        EXPECT_EQ(Caption(shop.*c.container, c.item), "Selected") << "granted and worn: " << c.item;
    }
    EXPECT_EQ(Coins(), 5000) << "nothing was paid";
    EXPECT_EQ(PlayerDataStore::GetInt("skin", 0), data.characterCustomSkins[5]->skinIndex);

    if (auto* inspect = W().FindObjectOfType<ItemInspectPanel>()) inspect->gameObject().SetActive(false);
    Tab("Hats");
    // The Beanie is for sale and not owned, so its button would ask to buy it. The icon inspects
    // it all the same.
    Click(TileOf(shop.hatSlotParent, "Beanie").skinImage->gameObject());
    Frames(2);
    EXPECT_TRUE(Inspecting()) << "the icon shows the item";

    // A null item is logged and ignored, so the press buttons may be called without a tile behind
    // them.
    shop.OnItemButtonPressed(nullptr, 0);
    EXPECT_EQ(player.LogCount("TYPE NOT FOUND on ShopPanel -> HasItem()"), 1);
    shop.OnHatButtonPressed(nullptr, 99);
    shop.OnCrateButtonPressed(-1);
    EXPECT_EQ(player.LogCount("no catalogue entry"), 2) << "indexes outside the lists are ignored";
}

TEST_F(Shop, AfterFortyAnimatedTilesTheRestOfAListingAppearsAtOnce) {
    auto& hats = Data().allHats;
    // Copies of the first hat bring the list to 45, five more than are animated.
    while (hats.size() < 45) {
        auto hat = std::make_shared<Hat>(*hats.front());
        hat->name = "Hat " + std::to_string(hats.size());
        hats.push_back(hat);
    }
    ShopPanel& shop = OpenShop();
    Click("HatsTab");
    for (int i = 0; i < 400 && Tiles(shop.hatSlotParent).size() < 40; ++i) Frames(1);
    EXPECT_EQ(Tiles(shop.hatSlotParent).size(), 40u);
    // Leaves the loop at the first change of the count. If the rest came one by one, the tiles
    // read next would be 41 and not 45.
    for (int i = 0; i < 10 && Tiles(shop.hatSlotParent).size() == 40; ++i) Frames(1);
    std::vector<ShopItemSlot*> tiles = Tiles(shop.hatSlotParent);
    ASSERT_EQ(tiles.size(), 45u) << "in one frame";
    EXPECT_FLOAT_EQ(tiles.back()->transform().localScale().x, 1) << "not animated";
}

// ---- Daily crate ----

TEST_F(Shop, TheDailyCrateIsClaimedOncePerUtcDay) {
    // A pointer and not a reference, because reloading the menu makes a new shop.
    ShopPanel* shop = &OpenShop();
    ASSERT_TRUE(shop->dailyCasePanel);
    EXPECT_TRUE(shop->caseNotificationTxt->transform().parent()->gameObject().activeSelf());
    // Read before the claim, since the prize is stored along with it.
    const int coins = Coins(), score = Score();
    Click("ClaimDailyCaseButton");
    WatchAd();
    Frames(5);
    W();
    // The key carries the day, so a claim blocks that day only and nothing has to be reset.
    EXPECT_EQ(PlayerDataStore::GetInt("dailyCase_20261218", 0), 1);
    EXPECT_FALSE(ShopPanel::IsEligibleForDailyCase());
    EXPECT_FALSE(shop->dailyCasePanel) << "the offer is gone";
    EXPECT_FALSE(shop->caseNotificationTxt->transform().parent()->gameObject().activeSelf());
    CasePanel* crate = OpenCrate();
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->isPrePaid);
    ExpectPrizeStored(*crate, coins, score); // with the claim

    // The button went with the offer, so the method is called directly to show that it checks for
    // itself.
    shop->ClaimDailyCase();
    EXPECT_TRUE(Shown("You are not eligible for this!"));

    ReloadMenu(); // the same day, a new shop
    shop = &OpenShop();
    EXPECT_FALSE(shop->dailyCasePanel) << "gone when shown on a claimed day";

    // Only the shop's idea of the day changes. The claim of the day before stays stored.
    today = 2026y / std::chrono::December / 19;
    ReloadMenu();
    shop = &OpenShop();
    ASSERT_TRUE(shop->dailyCasePanel);
    Click("ClaimDailyCaseButton");
    WatchAd();
    Frames(5);
    W();
    EXPECT_EQ(PlayerDataStore::GetInt("dailyCase_20261219", 0), 1);
    const auto& reported = AnalyticsManager::reported();
    // One ad for each of the two days; the refused claim in between showed none.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "reward_ClaimDailyCase"), 2);
}

TEST_F(Shop, ADailyClaimThatIsNotStoredLeavesTheOfferAndTheDay) {
    ShopPanel& shop = OpenShop();
    const int coins = Coins(), score = Score();
    // From here local writes report an error, so the prize and the mark for the day cannot be
    // stored.
    W().prefs().SetWriter([](const std::filesystem::path&, const std::string&) { return std::string("No space left on device"); });
    Click("ClaimDailyCaseButton");
    WatchAd();
    Frames(5);
    W();
    EXPECT_TRUE(ShopPanel::IsEligibleForDailyCase());
    EXPECT_TRUE(shop.dailyCasePanel);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Score(), score);
    // Which prize was drawn is unknown, so every item the daily crate could give is checked.
    for (const CaseItemData& entry : Data().dailyCaseData->items)
        EXPECT_FALSE(entry.item->HasIt()) << entry.item->name << " granted by a claim that was not stored";

    // Clearing the writer lets writes succeed again.
    W().prefs().SetWriter({});
    Seconds(1); // the failed crate screen closes
    Frames(60); // the ad unit loads again
    Click("ClaimDailyCaseButton");
    WatchAd();
    Frames(5);
    W();
    EXPECT_FALSE(ShopPanel::IsEligibleForDailyCase()) << "claimable still, and claimed now";
}

// ---- Menu ----

TEST_F(Shop, TheMenuFetchesTheShopOnceAndReportsEveryOpening) {
    ShopPanel& first = OpenShop();
    first.Close();
    Seconds(1);
    ShopPanel* shop = nullptr;
    // The call returns false for a closed shop but still hands out the object, so callers must
    // look at the result and not just the pointer.
    EXPECT_FALSE(ShopPanel::TryGetInstance(shop)) << "closed";
    EXPECT_NE(shop, nullptr);
    ShopPanel& second = OpenShop();
    // The same address shows that closing hides the shop and opening it again reuses it.
    EXPECT_EQ(&first, &second);
    const auto& reported = AnalyticsManager::reported();
    EXPECT_EQ(std::count(reported.begin(), reported.end(), "ShopPanelOpened"), 2);
    EXPECT_EQ(player.LogCount("shoppanel"), 1) << "downloaded once";

    Click("MarketplaceButton");
    Frames(2);
    EXPECT_TRUE(Shown("Must be LVL 300+"));
    EXPECT_TRUE(second.tradingLocker->activeSelf()) << "below level 20";
}

TEST_F(Shop, TheMenuCharacterDancesOnlyWhileTheShopIsClosed) {
    ShopPanel& shop = OpenShop();
    // Taps the dance key and gives the menu two frames to react before looking at the character.
    auto dance = [&] {
        W().input().TapKey(KeybindManager::currentKeys()[KeybindManager::kDance]);
        Frames(2);
        W();
        return UIManager::TryGetInstance()->lobbyPlayer->gameObject().GetComponent<LobbyPlayer>()->IsDancing();
    };
    EXPECT_FALSE(dance());
    shop.Close();
    Seconds(1);
    // The same key works once the shop is closed, so the first refusal came from the open shop and
    // not from the key or the character.
    EXPECT_TRUE(dance());
}

} // namespace
} // namespace zarn
