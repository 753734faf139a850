/*
 * Plays a shop visit by clicking objects in the running menu and stepping the match between
 * clicks, so the shop's own handlers do the buying and claiming. VisitShop opens the panel, Buy
 * follows one item from the catalogue lists through its tile and dialog to ownership, and
 * ClaimDailyCrate goes through the claim button, the ad and the crate screen. The steps share the
 * current world, the open ShopPanel and the stored coins. A missing shop button, tile or dialog
 * ends its step with a printed line, so a purchase that fails this way still leaves the crate to
 * be tried and the shop to be closed.
 */
#include "app/ShopVisit.h"

#include "app/BotMatch.h"
#include "catalogue/WeaponCarrier.h"
#include "data/PlayerDataStore.h"
#include "economy/CasePanel.h"
#include "economy/ShopItemSlot.h"
#include "economy/ShopPanel.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "menus/UIManager.h"
#include "shell/AlltimeUIManager.h"

#include <memory>
#include <string>
#include <vector>

namespace zarn {

namespace {

constexpr float kAdSeconds = 6; // a rewarded ad watched to its end

// The cheapest item found so far. The container is a pointer to a ShopPanel member, not the object
// itself, so TileOf reads whatever the panel holds at the time of each look-up.
struct Choice {
    std::shared_ptr<const Item> item;
    std::string tab; // the tab button's name
    engine::Ref<engine::GameObject> ShopPanel::*container = nullptr;
};

// Scans one list and replaces best only for a strictly lower price, so a tie stays with the
// earlier entry or earlier list. With a balance of 300, hats at 250 and 200 and an emote at 200,
// the hat at 200 is kept.
template <class T>
void Consider(const std::vector<std::shared_ptr<const T>>& list, const std::string& tab,
              engine::Ref<engine::GameObject> ShopPanel::*container, int balance, Choice& best, bool skipFirst = false) {
    for (size_t i = skipFirst ? 1 : 0; i < list.size(); ++i) {
        const auto& item = list[i];
        // Leaves out empty entries, owned items, items unlocked by an ad, negative prices and
        // prices above the balance. A price of 0 passes, and so does one equal to the balance.
        if (!item || item->HasIt() || item->watchAdToUnlock || item->price < 0 || item->price > balance) continue;
        if (item->name == ShopItemSlot::VIDEO_CHANNEL_SKIN) continue;
        if (!best.item || item->price < best.item->price) best = {item, tab, container};
    }
}

ShopPanel* OpenShop() {
    ShopPanel* shop = nullptr;
    return ShopPanel::TryGetInstance(shop) ? shop : nullptr;
}

// Finds the tile by the identity of its item, not by name. Discarded tiles can still be children
// of the container, so they are skipped; null means the list has no live tile for the item.
ShopItemSlot* TileOf(ShopPanel& shop, const Choice& choice) {
    const engine::Ref<engine::GameObject>& container = shop.*choice.container;
    if (!container) return nullptr;
    for (engine::Transform* child : container->transform().Children())
        if (auto* slot = child->gameObject().GetComponent<ShopItemSlot>())
            if (!slot->discarded && slot->myItem == choice.item) return slot;
    return nullptr;
}

void Click(engine::GameObject& target) { engine::EventSystem::Current().Click(target); }

std::string YourItems(BotMatch& match, ShopPanel& shop) {
    engine::GameObject* tab = engine::World::Require().Find("YourItemsTab");
    if (!tab) return "";
    Click(*tab);
    // The condition never holds, so the full time passes and the tab can fill its list before it
    // is read.
    match.StepUntil(4, [] { return false; });
    std::string names;
    if (!shop.yourItemsSlotParent) return names;
    for (engine::Transform* child : shop.yourItemsSlotParent->transform().Children())
        if (auto* slot = child->gameObject().GetComponent<ShopItemSlot>())
            if (!slot->discarded && slot->myItem) names += (names.empty() ? "" : ", ") + slot->myItem->name;
    return names;
}

// Chooses from the catalogue data first and looks for a tile afterwards, so the tab to open
// follows from the item. The order of the four lists settles ties between them.
void Buy(BotMatch& match, ShopPanel& shop, std::ostream& out) {
    const int balance = PlayerDataStore::GetInt("coins", 0);
    const WeaponCarrierData& data = *WeaponCarrier::instance()->data;
    Choice best;
    Consider(data.allHats, "HatsTab", &ShopPanel::hatSlotParent, balance, best);
    // The first emote is passed over whatever its price.
    Consider(data.emotes, "EmotesTab", &ShopPanel::emoteSlotParent, balance, best, true);
    Consider(data.characterCustomSkins, "CharactersTab", &ShopPanel::characterSlotParent, balance, best);
    Consider(data.allWeaponSkins, "WeaponsTab", &ShopPanel::weaponsSlotParent, balance, best);
    if (!best.item) {
        out << "shop: nothing for sale at " << balance << " ZP or less\n";
        return;
    }
    engine::World& w = engine::World::Require();
    if (engine::GameObject* tab = w.Find(best.tab)) Click(*tab);
    ShopItemSlot* tile = nullptr;
    // The condition stores the tile as it tests for it, so tile is already set when the wait ends
    // early and null when it runs out.
    match.StepUntil(5, [&] { return (tile = TileOf(shop, best)) != nullptr; });
    if (!tile || !tile->purchaseButton) {
        out << "shop: no tile for " << best.item->name << "\n";
        return;
    }
    Click(tile->purchaseButton->gameObject());
    match.StepUntil(1, [] { return false; });
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    engine::GameObject* yes = w.Find("PositiveButton");
    if (!overlay || !yes) {
        out << "shop: no purchase dialog for " << best.item->name << "\n";
        return;
    }
    out << "shop: dialog: " << overlay->dialogTitleTxt->text << " - " << overlay->dialogTxt->text << "\n";
    Click(*yes);
    // A copy of the pointer keeps the item alive for the condition and the report.
    const std::shared_ptr<const Item> item = best.item;
    // Ownership is the sign of success, not the closing of the dialog.
    match.StepUntil(5, [item] { return item->HasIt(); });
    if (!item->HasIt()) {
        out << "shop: " << item->name << " was not bought, balance " << PlayerDataStore::GetInt("coins", 0) << " ZP\n";
        return;
    }
    match.StepUntil(3, [] { return false; }); // the tab lists again
    // Looked up afresh, because the tab may have built new tiles since the click and the earlier
    // pointer must not be used again.
    ShopItemSlot* shown = TileOf(shop, best);
    out << "shop: bought " << item->name << " for " << item->price << " ZP, balance "
        << PlayerDataStore::GetInt("coins", 0) << " ZP\n";
    out << "shop: " << item->name << (item->IsCurrent() ? " equipped" : " not equipped") << ", its tile reads \""
        << (shown && shown->purchaseButtonTxt ? shown->purchaseButtonTxt->text : std::string()) << "\"\n";
}

// What the crate screen drew: the item's name, or the amount of ZP or XP.
std::string PrizeOf(const CasePanel& crate) {
    if (!crate.landedOnItem || !crate.landedOnItem->item) return "none";
    return crate.customTitle.empty() ? crate.landedOnItem->item->name : crate.customTitle;
}

bool Inspecting(AlltimeUIManager& overlay) {
    return overlay.itemInspectPanel && overlay.itemInspectPanel->gameObject().activeInHierarchy();
}

// Works on the claim in two stages: first the stored claim, then the reel and the inspection of
// the prize. A reel that fails to show the prize leaves the claim standing.
void ClaimDailyCrate(BotMatch& match, ShopPanel& shop, std::ostream& out) {
    const std::string key = ShopPanel::DailyCaseKey();
    if (!shop.dailyCasePanel) {
        out << "daily crate: already claimed today (" << key << ")\n";
        return;
    }
    engine::World& w = engine::World::Require();
    engine::GameObject* claim = w.Find("ClaimDailyCaseButton");
    if (!claim) {
        out << "daily crate: no claim button\n";
        return;
    }
    Click(*claim);
    // Lets the rewarded ad run to its end before the wait for the claim begins.
    w.Step(kAdSeconds);
    // The crate screen stores the claim with the prize once it has drawn it.
    match.StepUntil(15, [] { return !ShopPanel::IsEligibleForDailyCase(); });
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    CasePanel* crate = overlay ? dynamic_cast<CasePanel*>(overlay->casePanel.get()) : nullptr;
    if (ShopPanel::IsEligibleForDailyCase() || !crate) {
        out << "daily crate: not claimed\n";
        return;
    }
    // Read before the reel opens, so the same text can be reported once the reel has stopped.
    const std::string prize = PrizeOf(*crate);
    out << "daily crate: claimed (" << key << "), prize " << prize << ", balance "
        << PlayerDataStore::GetInt("coins", 0) << " ZP\n";
    // The reel runs to the prize, which the inspection then shows.
    if (crate->transform().Find("OpenButton")) Click(crate->transform().Find("OpenButton")->gameObject());
    // Allows five seconds beyond the reel's own running time for the inspection to appear.
    match.StepUntil(CasePanel::OPEN_SECONDS + 5, [overlay] { return Inspecting(*overlay); });
    if (!Inspecting(*overlay)) {
        out << "daily crate: the prize was not shown\n";
        return;
    }
    out << "daily crate: the reel stopped on " << prize << "\n";
    if (engine::Transform* close = overlay->itemInspectPanel->transform().Find("CloseButton")) Click(close->gameObject());
    match.StepUntil(1, [] { return false; });
}

} // namespace

// The purchase comes before the crate, so the item is chosen by the balance the player arrived
// with, without any ZP the crate may add.
void VisitShop(BotMatch& match, std::ostream& out) {
    engine::GameObject* button = engine::World::Require().Find("ShopButton");
    if (!button || !UIManager::TryGetInstance()) {
        out << "shop: the menu shows no shop button\n";
        return;
    }
    Click(*button);
    match.StepUntil(5, [] { return OpenShop() != nullptr; });
    ShopPanel* shop = OpenShop();
    if (!shop) {
        out << "shop: it did not open\n";
        return;
    }
    match.StepUntil(1, [] { return false; }); // Home pops in
    out << "shop: open, balance " << PlayerDataStore::GetInt("coins", 0) << " ZP; your items: " << YourItems(match, *shop)
        << "\n";
    Buy(match, *shop, out);
    ClaimDailyCrate(match, *shop, out);
    shop->Close();
    match.StepUntil(1, [] { return false; });
    out << "closed the shop\n";
    match.PrintStoredProgress(out, "after the shop, stored: ");
}

} // namespace zarn
