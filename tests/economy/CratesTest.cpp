/*
 * Exercises the weighted draw of crate entries, the rarity sort, the crate screen inside a running
 * client, the culling of reel tiles and the gallery. The draw tests need just a current World and
 * count many seeded draws. The CrateScreen tests open a crate through the overlay, step frames,
 * and then read the coins, the owned hats, the panel's fields and what NotingInspector recorded.
 * Singletons and statics are looked up through the current World, so the helpers make the player's
 * world current before they touch anything.
 */
#include "catalogue/CaseData.h"
#include "catalogue/CaseItemSorter.h"
#include "catalogue/Hat.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponCarrierData.h"
#include "catalogue/XP.h"
#include "catalogue/ZP.h"
#include "data/PlayerDataStore.h"
#include "economy/CaseGallery.h"
#include "economy/CaseItemImage.h"
#include "economy/CasePanel.h"
#include "engine/AudioSource.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/World.h"
#include "menus/InboxManager.h"
#include "shell/AlltimeUIManager.h"
#include "shell/ItemInspector.h"
#include "support/GameClients.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

// The hat belongs to no catalogue, which is enough for the draw and the sort: they are checked by
// name and rarity alone.
std::shared_ptr<Hat> NamedHat(const std::string& name, ItemRarity rarity = ItemRarity::Uncommon) {
    auto hat = std::make_shared<Hat>();
    hat->name = name;
    hat->rarity = rarity;
    return hat;
}

// The amounts default to one piece, as suits a hat. ZP and XP entries pass a range, such as 5 and
// 10, which the contents list prints as "5-10 ZP".
CaseItemData Entry(float weight, std::shared_ptr<const Item> item, int low = 1, int high = 1) {
    CaseItemData entry;
    entry.weight = weight;
    entry.item = std::move(item);
    entry.amountMin = low;
    entry.amountMax = high;
    return entry;
}

// ---- The draw ----

struct Draws : ::testing::Test {
    engine::World world;
    void SetUp() override { world.MakeCurrent(); }
    // How often each entry (by its item's name) came out of `n` seeded draws; "" counts no entry.
    std::map<std::string, int> Count(const CaseData& crate, int n, uint32_t seed = 7) {
        // A fixed seed makes the counts the same on each run, so the tolerances below cannot fail
        // by chance now and then.
        engine::Random::Current().InitState(seed);
        std::map<std::string, int> seen;
        for (int i = 0; i < n; ++i) {
            const CaseItemData* drawn = crate.GenerateRandomItem();
            ++seen[drawn ? drawn->item->name : ""];
        }
        return seen;
    }
    // Counts the entries whose message contains the part; an entry that contains it twice still
    // counts once. The log keeps growing during a test, so a loop has to compare with an earlier
    // count.
    int Logged(const std::string& part) {
        int n = 0;
        for (const auto& e : world.log().Entries()) n += e.message.find(part) != std::string::npos;
        return n;
    }
};

// Shares are taken of the sum of the weights that count. In {-5, 10, 30} that sum is 40, which
// gives 10/40 = 0.25 and 30/40 = 0.75; in {nan, 1, inf} just the 1 is left, so entry 1 comes out
// each time.
TEST_F(Draws, EntriesComeOutInTheShareOfTheirWeightsAndWeightsThatDoNotCountNeverDo) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::vector<float> weights;
        std::vector<double> shares; // of entries "0", "1", ...
    };
    const std::vector<Case> cases{
        {{10, 30, 60}, {0.1, 0.3, 0.6}},
        {{0, 10, 0}, {0, 1, 0}},
        {{-5, 10, 30}, {0, 0.25, 0.75}},
        {{nan, 1, inf}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.weights));
        CaseData crate;
        for (size_t i = 0; i < c.weights.size(); ++i) crate.items.push_back(Entry(c.weights[i], NamedHat(std::to_string(i))));
        const int n = 40000;
        auto seen = Count(crate, n);
        EXPECT_EQ(seen[""], 0);
        // With 40000 draws the standard deviation of a share is at most 0.5 / 200 = 0.0025, so
        // 0.01 allows four of them. A smaller n would need a wider tolerance.
        for (size_t i = 0; i < c.shares.size(); ++i)
            EXPECT_NEAR(seen[std::to_string(i)] / double(n), c.shares[i], 0.01) << "entry " << i;
    }
}

// The smallest weight makes the draw land on the total itself about half the time.
TEST_F(Draws, ADrawNeverLandsPastTheLastEntry) {
    CaseData crate;
    // No float lies between 0 and denorm_min, so a random fraction of this total has to round to
    // one or the other. Both ends must therefore still find the entry.
    crate.items = {Entry(std::numeric_limits<float>::denorm_min(), NamedHat("tiny"))};
    EXPECT_EQ(Count(crate, 200)["tiny"], 200);
    EXPECT_EQ(Logged(CaseData::DRAW_FAILED), 0);
}

// Covers three ways to have nothing to draw: no entries, weights that are all zero, and a negative
// weight alone. Callers get a null pointer and must check for it.
TEST_F(Draws, ACrateWithNothingToDrawLogsAndGivesNoEntry) {
    for (const std::vector<float>& weights : std::vector<std::vector<float>>{{}, {0, 0}, {-1}}) {
        SCOPED_TRACE(testing::PrintToString(weights));
        CaseData crate;
        for (float w : weights) crate.items.push_back(Entry(w, NamedHat("h")));
        // The world and its log are shared by the three rounds, so each round checks for one more
        // entry and not for a total of one.
        const int before = Logged(CaseData::DRAW_FAILED);
        EXPECT_EQ(crate.GenerateRandomItem(), nullptr);
        EXPECT_EQ(Logged(CaseData::DRAW_FAILED), before + 1);
    }
}

// Enough entries for an unstable sort to move equals about.
TEST(CaseItemSorterTest, OrdersByRarityAndKeepsTheOrderWithinARarity) {
    const ItemRarity rarities[] = {ItemRarity::Epic, ItemRarity::Rare, ItemRarity::Uncommon, ItemRarity::Rare, ItemRarity::Epic};
    std::vector<CaseItemData> entries;
    std::map<ItemRarity, std::vector<std::string>> expected;
    for (int i = 0; i < 60; ++i) {
        // Since 7 and 5 share no factor, i * 7 % 5 runs through 0, 2, 4, 1, 3 and mixes the
        // rarities: Epic, Uncommon, Epic, Rare, Rare. Sixty entries give 24 Epic, 24 Rare and 12
        // Uncommon, so each rarity has a long run of equals whose order can be checked.
        const ItemRarity r = rarities[(i * 7) % 5];
        entries.push_back(Entry(1, NamedHat(std::to_string(i), r)));
        expected[r].push_back(std::to_string(i));
    }
    std::vector<std::string> names, want;
    for (const auto& e : CaseItemSorter::SortByRarity(entries)) names.push_back(e.item->name);
    // The map walks its keys in ascending order and each vector holds its names in the order of
    // insertion, so joining them gives the result of a stable sort from the lowest rarity up.
    for (const auto& [rarity, inOrder] : expected) want.insert(want.end(), inOrder.begin(), inOrder.end());
    EXPECT_EQ(names, want);
}

// ---- The crate screen in a running client ----

// Stands in for the inspection panel, noting what it was asked to show.
struct SeenInspection {
    std::string item, title;
    const CaseData* suggested = nullptr;
};
class NotingInspector : public ItemInspector {
public:
    // The list is kept per World, so one test's inspections cannot show up in another's. The
    // player's world must be current when this is read.
    static std::vector<SeenInspection>& seen() { return engine::World::CurrentStatics<std::vector<SeenInspection>>(); }
    // The two callbacks are dropped, so nothing that depends on the player's answer to the
    // inspection happens in these tests.
    void Init(const Item& item, const std::string& title, std::function<void()>, std::function<void()>,
              const CaseData* suggest) override {
        seen().push_back({item.name, title, suggest});
    }
    void Init(const Weapon&) override {}
};

// One client with the real overlay and crate panel; the item inspector alone is replaced, so that
// the tests can read which prize was announced.
struct CrateScreen : test::GameClientsFixture {
    test::GamePlayer* p = nullptr;
    // Points into the catalogue of the client's world. Constness is cast away in SetUp because a
    // test swaps one of the catalogue's crates for its own.
    WeaponCarrierData* data = nullptr;

    void SetUp() override {
        p = &Add("a", {test::TestMode(0, "Free For All", 600)});
        p->World().MakeCurrent();
        // Registering under the inspector's own template name makes the overlay build the noting
        // one. It has to happen before a prize is first inspected.
        engine::TemplateRegistry::Current().Register(ItemInspector::kTemplateName, [](engine::GameObject& root) {
            root.AddComponent<NotingInspector>();
        });
        data = const_cast<WeaponCarrierData*>(WeaponCarrier::instance()->data.get());
    }
    AlltimeUIManager& Overlay() {
        p->World().MakeCurrent();
        return *AlltimeUIManager::instance();
    }
    // Looks the panel up anew on each call, because the screen is destroyed once an opening is
    // over. A pointer from before the frames were stepped may be stale, and null means that no
    // screen is left.
    CasePanel* Panel() {
        p->World().MakeCurrent();
        return p->World().FindObjectOfType<CasePanel>(true);
    }
    // A crate of hats only the test names, none of them owned.
    std::shared_ptr<CaseData> HatCrate(int price = 100, int firstHat = 0) {
        auto crate = std::make_shared<CaseData>();
        crate->name = "Test Crate";
        crate->price = price;
        for (int i = firstHat; i < firstHat + 3; ++i) {
            // Equal weights give each of the three hats a chance of one third, so tests must read
            // which one was granted and not expect a certain hat.
            crate->items.push_back(Entry(10, data->allHats[i]));
            crate->items.back().overrideRarity = i - firstHat; // a colour of its own
        }
        return crate;
    }
    // The hats of the crate that the player owns one of.
    std::vector<std::string> OwnedHats(const CaseData& crate) {
        p->World().MakeCurrent();
        std::vector<std::string> owned;
        for (const auto& e : crate.items)
            if (e.item->AmountHave() > 0) owned.push_back(e.item->name);
        return owned;
    }
    // The key is set first and a frame stepped after it, so that the code reading input during a
    // frame gets to see the press.
    void Press(engine::KeyCode key) {
        p->World().MakeCurrent();
        engine::Input::Current().PressKey(key);
        Frames(1);
    }
    void ClickOpen() {
        p->World().MakeCurrent();
        engine::GameObject* open = p->World().Find("OpenButton");
        // ASSERT returns from this helper alone and needs it to return void. The calling test goes
        // on after a failure here.
        ASSERT_NE(open, nullptr);
        engine::EventSystem::Current().Click(*open);
    }
    int Coins() {
        p->World().MakeCurrent();
        return PlayerDataStore::GetInt("coins", 0);
    }
    void SetCoins(int coins) {
        p->World().MakeCurrent();
        PlayerDataStore::SetInt("coins", coins);
    }
};

// The weights add up to 100, so each chance reads the same as its weight. The XP entry has weight
// 0 and is still listed, first, because the order goes by rarity and not by chance.
TEST_F(CrateScreen, TheContentsListShowsEachEntryWithItsChanceInRarityOrder) {
    CaseData crate;
    crate.name = "Listed";
    crate.price = 10;
    auto hat = NamedHat("Rare Hat", ItemRarity::Rare);
    crate.items = {Entry(60, hat), Entry(10, data->zp, 5, 5), Entry(30, data->zp, 5, 10), Entry(0, data->xp, 50, 150)};
    Overlay().InspectItem(crate);
    CasePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> texts;
    // Inactive rows are passed over, so just what the player sees is compared. Child 2 of a row
    // holds its label.
    for (const auto& row : panel->itemPreviews)
        if (row->activeSelf()) texts.push_back(row->transform().GetChild(2)->GetComponent<engine::Text>()->text);
    // The expected order rests on the catalogue's rarities, so a change there stops the test here
    // with a clear cause and not at the text comparison.
    ASSERT_LT(data->xp->rarity, ItemRarity::Rare);
    ASSERT_EQ(data->zp->rarity, ItemRarity::Rare) << "so the hat, listed first, stays first of its rarity";
    EXPECT_EQ(texts, (std::vector<std::string>{"XP <size=80%><alpha=#60>(0.0000%)",
                                               "Rare Hat <size=80%><alpha=#60>(60.0000%)",
                                               "5 ZP <size=80%><alpha=#60>(10.0000%)",
                                               "5-10 ZP <size=80%><alpha=#60>(30.0000%)"}));
    EXPECT_EQ(panel->purchaseButtonText->text, "10 ZP");
    EXPECT_EQ(panel->caseNameTxt->text, "Unlock <b><color=white>Listed");
    EXPECT_TRUE(panel->closeButton->activeSelf()) << "an unpaid crate can be closed";
}

// Prepaid: the prize and what the caller passed are stored before the reel moves;
// Escape during the spin keeps them and shows the prize at once.
TEST_F(CrateScreen, APrepaidCrateGrantsTheTileUnderThePointerBeforeTheSpinAndEscapeShowsItAtOnce) {
    auto crate = HatCrate();
    SetCoins(500);
    PlayerValueWrites with;
    // The writes hold final values and not differences: 400 replaces the 500 stored above. That is
    // how a caller takes its price in the same write that grants the prize.
    with.SetInt("coins", 400);
    with.SetInt("dailyCase_20261230", 1);
    std::vector<bool> done;
    Overlay().OpenCase(*crate, with, [&](bool written) { done.push_back(written); });
    CasePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->landedOnItem);
    const std::string prize = panel->landedOnItem->item->name;
    EXPECT_EQ(OwnedHats(*crate), std::vector<std::string>{prize}) << "granted before any spin";
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(PlayerDataStore::GetInt("dailyCase_20261230", 0), 1);
    // Each hat shows its own rarity colour: tile 68's frame has the granted hat's.
    ASSERT_GT(panel->lineItems.size(), size_t(CasePanel::PRIZE_TILE));
    // Finds the entry the prize came from. The loop ends because the prize was just shown to be
    // one of this crate's hats, and the entry's overrideRarity is what tells its tile from the
    // others.
    int prizeEntry = 0;
    while (crate->items[prizeEntry].item->name != prize) ++prizeEntry;
    const engine::Color expected = RarityColor(static_cast<ItemRarity>(crate->items[prizeEntry].overrideRarity));
    const engine::Color shown = panel->lineItems[CasePanel::PRIZE_TILE]->transform().GetChild(1)->GetComponent<engine::Image>()->color;
    EXPECT_EQ(std::vector<float>({shown.r, shown.g, shown.b}), std::vector<float>({expected.r, expected.g, expected.b}));
    // Kept to compare with later: the reel moves towards smaller x, so any lower value shows that
    // it runs.
    const float reelStart = panel->movingInAnim->anchoredPosition.x;

    ClickOpen();
    // Thirty frames are well inside the spin, so Escape below interrupts it and does not arrive
    // after its end.
    Frames(30);
    panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->canFastLeave);
    EXPECT_LT(panel->movingInAnim->anchoredPosition.x, reelStart) << "the reel runs";
    EXPECT_GT(panel->tickAudioSource->plays().size(), 0u) << "tiles passing the pointer tick";
    EXPECT_TRUE(NotingInspector::seen().empty());

    Press(engine::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(Panel(), nullptr) << "skipping destroys the screen at once";
    ASSERT_EQ(NotingInspector::seen().size(), 1u);
    EXPECT_EQ(NotingInspector::seen()[0].item, prize);
    EXPECT_EQ(NotingInspector::seen()[0].suggested, nullptr) << "a crate outside the catalogue is not offered again";
    EXPECT_EQ(OwnedHats(*crate), std::vector<std::string>{prize}) << "the grant is kept";
    EXPECT_EQ(done.size(), 1u);
}

// Follows one opening by the clock, with no key pressed, and uses a crate that is in the
// catalogue, so that the inspection can suggest it again.
TEST_F(CrateScreen, TheOpeningEndsOnItsOwnWithTheZpPrizeAddedToThePaidBalanceAndAsTitle) {
    const auto& starter = data->caseDatas[0];
    CaseData zpOnly = *starter;
    // The copy above must come first, because starter refers to this very slot. Putting a new
    // object here lets the test change the entries without touching the original crate, while the
    // crate stays part of the catalogue.
    data->caseDatas[0] = std::make_shared<CaseData>(zpOnly);
    auto crate = std::const_pointer_cast<CaseData>(data->caseDatas[0]);
    // With a single entry and equal bounds the prize is certain: 7 ZP, which makes 400 + 7 = 407
    // at the end.
    crate->items = {Entry(1, data->zp, 7, 7)};
    SetCoins(500);
    PlayerValueWrites paid; // the crate's price taken in the same write
    paid.SetInt("coins", 400);
    Overlay().OpenCase(*crate, paid);
    ClickOpen();
    // Stops half a second before the end. The next 0.7 s lead to 0.2 s past it, when the prize is
    // announced but the screen still stands, and the 0.7 s after that to 0.9 s, beyond the 0.6 s
    // it takes to go.
    Seconds(CasePanel::OPEN_SECONDS - 0.5f);
    EXPECT_TRUE(NotingInspector::seen().empty());
    Seconds(0.7f);
    p->World().MakeCurrent();
    ASSERT_EQ(NotingInspector::seen().size(), 1u);
    EXPECT_EQ(NotingInspector::seen()[0].title, "7 ZP");
    EXPECT_EQ(NotingInspector::seen()[0].suggested, crate.get()) << "the catalogue's crate, to open again";
    EXPECT_NE(Panel(), nullptr) << "gone 0.6 s after the end";
    Seconds(0.7f);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(Coins(), 407) << "the prize adds to the lowered balance";
}

// Opening again from the prize's inspection while the old screen is still going away.
TEST_F(CrateScreen, ACrateOpenedWhileTheLastScreenGoesAwayGetsAScreenOfItsOwn) {
    auto crate = HatCrate();
    Overlay().OpenCase(*crate);
    ClickOpen();
    Press(engine::KeyCode::Escape);
    std::vector<bool> done;
    Overlay().OpenCase(*crate, {}, [&](bool written) { done.push_back(written); });
    // Gives the skipped screen time to be gone, so that the panel found next is the one of the
    // second opening.
    Frames(60);
    CasePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isPrePaid);
    EXPECT_FALSE(panel->canFastLeave) << "ready for its own spin";
    EXPECT_EQ(done, std::vector<bool>{true});
    // Both openings may draw the same hat, so the amounts are added up. Counting the different
    // hats owned could give 1.
    int owned = 0;
    for (const auto& e : crate->items) owned += e.item->AmountHave();
    EXPECT_EQ(owned, 2) << "one prize for each opening";
}

// Three rounds of an unpaid look and a prepaid opening must leave a single message, so the note
// that the crate was unlocked has to outlast the first screen.
TEST_F(CrateScreen, TheFirstPrepaidOpeningOfACratePostsOneInboxMessage) {
    const auto& crate = data->caseDatas[1];
    p->World().MakeCurrent();
    // Drops whatever was posted before, so the count below covers these rounds alone.
    InboxManager::added().clear();
    for (int i = 0; i < 3; ++i) {
        Overlay().InspectItem(*crate); // unpaid: never posts
        Panel()->Close();
        Frames(30);
        Overlay().OpenCase(*crate);
        // Open was not clicked, so no spin is running to be skipped. The screen is still there for
        // Close on the next line.
        Press(engine::KeyCode::Escape);
        Panel()->Close();
        Frames(30);
    }
    p->World().MakeCurrent();
    ASSERT_EQ(InboxManager::added().size(), 1u);
    EXPECT_EQ(InboxManager::added()[0].body, "<color=#e6b029>" + crate->name +
                                                 ":</color> Today, was the day that you unlocked this crate for the first time.");
    EXPECT_EQ(InboxManager::added()[0].daysAlive, 1);
    EXPECT_EQ(PlayerDataStore::GetInt("everUnlocked_1", 0), 1);
}

// The balance is read when the player presses Open and again when the dialog is confirmed.
TEST_F(CrateScreen, AnUnpaidCrateCostsItsPriceOnlyWhenTheBalanceCoversItAtBothReads) {
    struct Case {
        int atPress, atYes;
        int coinsAfter;
        bool spins;
    };
    int firstHat = 0;
    // The price is 100. A balance of 100 covers it exactly and ends at 0; 99 is refused at the
    // press; 150 passes the press but has dropped to 90 by the confirmation, so it is refused
    // there and the 90 stay.
    for (const Case c : {Case{100, 100, 0, true}, Case{99, 99, 99, false}, Case{150, 90, 90, false}}) {
        SCOPED_TRACE(testing::Message() << c.atPress << " then " << c.atYes);
        auto crate = HatCrate(100, firstHat);
        // The hat won in the first case stays owned, so each case takes the next three hats of the
        // catalogue to count its own prizes from zero.
        firstHat += 3;
        SetCoins(c.atPress);
        Overlay().InspectItem(*crate);
        ClickOpen();
        SetCoins(c.atYes);
        // A balance below the price is turned away at the press, so there is no purchase to
        // confirm in that case.
        if (c.atPress >= 100) Overlay().DialogButtonClicked(true);
        Frames(3);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(OwnedHats(*crate).size(), c.spins ? 1u : 0u);
        CasePanel* panel = Panel();
        if (c.spins) {
            ASSERT_NE(panel, nullptr);
            EXPECT_TRUE(panel->canFastLeave);
            Press(engine::KeyCode::Escape);
        } else {
            auto shown = p->ShownErrors();
            EXPECT_NE(std::find(shown.begin(), shown.end(), "Not Enough ZP"), shown.end());
        }
        Frames(30);
        EXPECT_EQ(Panel(), nullptr);
    }
}

// Tries both ways in. The prepaid one must drop the caller's writes too, so the coins stay at 50
// and not 40, and answer false; the unpaid one must leave the 50 alone although they would cover
// the price of 10.
TEST_F(CrateScreen, ACrateWithNothingToDrawIsNeverCharged) {
    CaseData empty;
    empty.name = "Empty";
    empty.price = 10;
    // The crate has an entry, but its weight of 0 keeps it out of the draw. A check for an empty
    // list would not catch this.
    empty.items = {Entry(0, data->allHats[0])};
    SetCoins(50);
    PlayerValueWrites with;
    with.SetInt("coins", 40);
    std::vector<bool> done;
    Overlay().OpenCase(empty, with, [&](bool written) { done.push_back(written); });
    Frames(30);
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_EQ(Panel(), nullptr);
    Overlay().InspectItem(empty);
    ClickOpen();
    Overlay().DialogButtonClicked(true);
    Frames(3);
    EXPECT_EQ(Coins(), 50);
    EXPECT_GE(p->LogCount(CasePanel::NO_PRIZE), 2);
}

// A negative range grants 0, so a prize never takes coins away, and with the bounds reversed, as
// in 9..3, the lower bound decides and 9 are granted. Only these two cases are logged, hence the
// count of 2 at the end.
TEST_F(CrateScreen, EntryAmountsThatMakeNoSenseAreMendedWhenGranted) {
    struct Case {
        int low, high, granted;
    };
    for (const Case c : {Case{5, 5, 5}, Case{-4, -2, 0}, Case{9, 3, 9}}) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        p->World().MakeCurrent();
        CasePanel* panel = Panel();
        if (!panel) {
            Overlay().InspectItem(*HatCrate());
            panel = Panel();
        }
        PlayerValueWrites writes;
        // The prize is added to the balance in these writes and not to the stored one, so each
        // case starts from 100 again.
        writes.SetInt("coins", 100);
        panel->GiveItem(Entry(1, data->zp, c.low, c.high), writes);
        EXPECT_EQ(writes.GetInt("coins", 0), 100 + c.granted);
    }
    EXPECT_EQ(p->LogCount("Crate entry amount"), 2);
}

// ---- Reel tiles and the gallery ----

TEST(CaseItemImageTest, ATileDrawsOnlyWithinTheVisibleBandCheckedEveryFifthFrame) {
    engine::World world;
    world.MakeCurrent();
    test::Harness harness;
    harness.Add(world);
    // The values lie just around both ends of the band, which are themselves outside it: -599 and
    // 2699 are drawn, -601 and 2700 are not.
    for (float x : {-601.0f, -599.0f, 2699.0f, 2700.0f}) {
        SCOPED_TRACE(x);
        auto& tile = engine::RectTransform::CreateChild(world.CreateGameObject("Root"), "Tile", {x, 0});
        tile.transform().parent()->gameObject().AddComponent<engine::RectTransform>();
        auto& image = tile.AddComponent<engine::Image>();
        // The image starts switched off, so that it can be on later only because the tile's check
        // switched it on.
        image.SetEnabled(false);
        auto& culling = tile.AddComponent<CaseItemImage>();
        culling.renderers = {engine::Ref<engine::MonoBehaviour>(image)};
        harness.StepFrames(4);
        EXPECT_FALSE(image.enabled()) << "not yet checked";
        harness.StepFrames(1);
        EXPECT_EQ(image.enabled(), x > -600 && x < 2700);
    }
}

// Sets the reel's state by hand in the middle of a spin and calls the tick directly, so that one
// known wait and pitch can be checked.
TEST_F(CrateScreen, TheTickSpeedsUpAndWaitsWholeSecondsOnly) {
    auto crate = HatCrate();
    Overlay().OpenCase(*crate);
    CasePanel* panel = Panel();
    ClickOpen();
    Seconds(5);
    panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->slightMove = 381;
    const double now = p->World().time().time;
    panel->OnPrizeTick();
    // The play is recorded with the time it is due, so its distance from now is the wait itself:
    // 1.0 with the fraction cut off, where 1.81 would show that it was kept.
    const auto& last = panel->tickAudioSource->plays().back();
    EXPECT_NEAR(panel->tickAudioSource->pitch, 1.05f, 0.002f);
    EXPECT_NEAR(last.time - now, 1.0, 0.02) << "1.81 s, truncated";
}

TEST_F(CrateScreen, TheGalleryNeverShowsOneCrateInBothPictures) {
    p->World().MakeCurrent();
    engine::GameObject& shop = p->World().CreateGameObject("Shop");
    shop.AddComponent<engine::RectTransform>();
    CaseGallery& gallery = BuildCaseGallery(shop);
    Frames(2);
    // Which crate comes next is random, so one step proves little. Forty seeds, with the flag
    // alternating, give a repeated crate many chances to appear.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        p->World().MakeCurrent();
        engine::Random::Current().InitState(seed);
        gallery.SetNext(seed % 2 == 0);
        ASSERT_NE(gallery.current, nullptr);
        ASSERT_NE(gallery.next, nullptr);
        EXPECT_NE(gallery.current->name, gallery.next->name);
        EXPECT_EQ(gallery.purhcaseTxt->text, std::to_string(gallery.current->price) + " ZP");
    }
    Frames(10);
    p->World().MakeCurrent();
    EXPECT_NE(gallery.caseImage1->sprite, nullptr);
    EXPECT_NE(gallery.caseImage2->sprite, nullptr);
    // The name is noted before the press, so that the panel is compared with the crate that was on
    // display at that moment.
    const std::string shown = gallery.current->name;
    gallery.CasePanelPressed();
    CasePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isPrePaid);
    EXPECT_EQ(panel->caseData->name, shown);
}

} // namespace
} // namespace zarn
