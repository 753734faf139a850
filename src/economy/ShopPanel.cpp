/*
 * Runs the shop: it lists the catalogue in tabs, filters the tiles by search and carries out
 * purchases, ad unlocks and the daily crate. Loading a tab goes through StartListing, which stops
 * that tab's running work and starts a coroutine that builds tiles and gives each a handler from
 * PressOf. A press checks ownership and price, then goes through an ad or a dialog to Grant, Pay
 * or OpenCase, where the stored values change as one batch, and a successful item grant reloads
 * lists. Each tab keeps its own search, sort order and coroutine handles, so tabs can load side by
 * side.
 */
#include "economy/ShopPanel.h"

#include "catalogue/CaseData.h"
#include "catalogue/CharacterSkin.h"
#include "catalogue/Emote.h"
#include "catalogue/Hat.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponClass.h"
#include "catalogue/WeaponSkin.h"
#include "data/PlayerDataStore.h"
#include "economy/DailyRewardsPanel.h"
#include "economy/LevelManager.h"
#include "economy/ShopItemSlot.h"
#include "engine/Format.h"
#include "engine/TemplateRegistry.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "menus/UIManager.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/MapInfo.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DateFormat.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace zarn {

namespace {

using services::tween::Ease;
using services::tween::Tweens;

// Shared by the static functions. An empty today means the real UTC date; a function set there
// replaces it for the daily crate.
struct ShopStatics {
    engine::Ref<ShopPanel> instance;
    std::function<std::chrono::year_month_day()> today;
};
ShopStatics& Statics() { return engine::World::CurrentStatics<ShopStatics>(); }

// Null while there is no carrier or it has no data; the listing and purchase code then does
// nothing.
const WeaponCarrierData* Catalogue() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    return carrier && carrier->data ? carrier->data.get() : nullptr;
}

// The entry at `index`, or null (logged) when the list has none there.
template <class T>
std::shared_ptr<const T> At(const std::vector<std::shared_ptr<const T>>& list, int index, const char* flow) {
    // A list of three accepts 0 to 2. A null entry inside that range is refused and logged like an
    // index outside it.
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]) {
        DebugNew::LogError(engine::Format("{0}: no catalogue entry {1}, ignored", {std::string(flow), index}));
        return nullptr;
    }
    return list[index];
}

template <class T>
void Append(std::vector<std::shared_ptr<const Item>>& out, const std::vector<std::shared_ptr<const T>>& list) {
    // Null entries are copied as well, which keeps positions intact; the listing skips them later.
    for (const auto& entry : list) out.push_back(entry);
}

void PopIn(engine::Transform& tile, float duration) {
    // The scale drops to zero at once, so the tile is not seen at full size before the tween
    // begins.
    tile.SetLocalScale({0, 0, 0});
    Tweens::Scale(tile, 1.0f, duration).SetEase(Ease::OutQuad).SetUpdate(true).SetTarget(tile.gameObject());
}

bool OnWebPortal() {
    SdkType type = SdkManager::CurrentSdkType();
    return type == SdkType::Poki || type == SdkType::CrazyGames;
}

// The badge is the parent of the label, so that parent is what gets shown or hidden. The text is
// set in both cases.
void SetBadge(const engine::Ref<engine::Text>& text, bool shown, const std::string& value) {
    if (!text) return;
    text->text = value;
    if (engine::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(shown);
}

} // namespace

// ---- Instance and date ----

bool ShopPanel::TryGetInstance(ShopPanel*& shop) {
    // The pointer is filled in even when the answer is false: a loaded but hidden shop gives a
    // non-null pointer and false. Callers must go by the result.
    shop = Statics().instance.get();
    return shop && shop->gameObject().activeInHierarchy();
}

ShopPanel* ShopPanel::Loaded() { return Statics().instance.get(); }

std::function<std::chrono::year_month_day()>& ShopPanel::utcToday() { return Statics().today; }

std::string ShopPanel::DailyCaseKey() {
    auto& today = utcToday();
    const std::chrono::year_month_day date = today ? today() : DateFormat::TodayUtc();
    char digits[16];
    // Zero padding keeps the key at a fixed width: the seventh day of the third month ends in
    // 0307, which no other day of that year shares.
    std::snprintf(digits, sizeof digits, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return std::string("dailyCase_") + digits;
}

// A key that was never written reads as 0, meaning unclaimed. Each day has its own key, so nothing
// has to be reset at midnight.
bool ShopPanel::IsEligibleForDailyCase() { return PlayerDataStore::GetInt(DailyCaseKey(), 0) == 0; }

// Seconds to wait after each animated tile; mobile web gets the longer gap.
float ShopPanel::deltaLoadItems() { return PlatformDetector::isMobileWeb() ? 0.2f : 0.08f; }

// ---- Show and close ----

void ShopPanel::Start() { Statics().instance = this; }

void ShopPanel::Show() {
    // Set here as well as in Start, so the static lookups find this panel whichever of the two
    // runs first.
    Statics().instance = this;
    SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    if (tradingLocker) tradingLocker->SetActive(LevelManager::GetLevel() < TRADING_LEVEL);
    Popup::Show();
    // Once today's crate is claimed its panel is removed. ClaimDailyCase refuses when the
    // reference is null, so the two must be cleared together.
    if (!IsEligibleForDailyCase() && dailyCasePanel) {
        engine::World::Require().Destroy(*dailyCasePanel);
        dailyCasePanel = nullptr;
    }
    RefreshNotifications();
    if (OnWebPortal())
        for (auto& object : disableForPoki)
            if (object) object->SetActive(false);
    LoadHome();
}

void ShopPanel::Close(std::function<void()> onfinish) {
    // Pairs with Show, which hid the banners; closing brings back the state they had before.
    SdkManager::SetBannersToPreviousState();
    Popup::Close(std::move(onfinish));
}

void ShopPanel::RefreshNotifications() {
    static const std::string kOne = "1";
    // Both badges show a fixed "1", since each stands for a yes or no and not for a count.
    SetBadge(dailyNotificationTxt, DailyRewardsPanel::IsEligibleForAnyReward(), kOne);
    SetBadge(caseNotificationTxt, IsEligibleForDailyCase(), kOne);
}

void ShopPanel::ShowMarketplace() {
    // There is no marketplace screen yet; the level gate is all it has.
    if (LevelManager::GetLevel() < MARKETPLACE_LEVEL) ShowError("Must be LVL 300+");
}

// The daily rewards panel is not part of this menu yet.
void ShopPanel::ShowDailyRewards() {}

void ShopPanel::FreeZPButtonPressed() { MapInfo::FreeZP(); }

// ---- Tabs ----

std::string* ShopPanel::SearchOf(Tab tab) {
    // Home and Crates have no search and give null, so a caller that can be handed any tab must
    // test the result. The five item tabs always get a pointer.
    switch (tab) {
    case Characters: return &currentCharacterSearch;
    case Emotes: return &currentEmoteSearch;
    case Hats: return &currentHatSearch;
    case Weapons: return &currentWeaponSearch;
    case YourItems: return &currentYourItemsSearch;
    default: return nullptr;
    }
}

engine::Ref<engine::InputField>* ShopPanel::SearchBarOf(Tab tab) {
    switch (tab) {
    case Characters: return &characterSearchBar;
    case Emotes: return &emoteSearchBar;
    case Hats: return &hatSearchBar;
    case Weapons: return &weaponSearchBar;
    case YourItems: return &yourItemsSearchBar;
    default: return nullptr;
    }
}

// Null for Home and Crates, which follow catalogue order and are never sorted.
ShopPanel::SortMethod* ShopPanel::SortOf(Tab tab) {
    switch (tab) {
    case Characters: return &currentCharacterSort;
    case Emotes: return &currentEmoteSort;
    case Hats: return &currentHatSort;
    case Weapons: return &currentWeaponSort;
    case YourItems: return &currentItemsSort;
    default: return nullptr;
    }
}

// Home gives null because it fills the fixed skinSlots rather than building tiles in a container.
engine::Ref<engine::GameObject>* ShopPanel::ContainerOf(Tab tab) {
    switch (tab) {
    case Characters: return &characterSlotParent;
    case Emotes: return &emoteSlotParent;
    case Hats: return &hatSlotParent;
    case Weapons: return &weaponsSlotParent;
    case YourItems: return &yourItemsSlotParent;
    case Crates: return &caseSlotParent;
    default: return nullptr;
    }
}

// The handle is emptied after the stop, so a later call does not act on a routine that has already
// ended.
void ShopPanel::StopRoutine(engine::RoutineHandle& handle) {
    StopCoroutine(handle);
    handle = {};
}

// The single entry for loading a tab. With useSort false the tab's search is cleared first; with
// true the text stays, so changing the sort order keeps the filter. The chosen sort order applies
// in both cases.
void ShopPanel::StartListing(Tab tab, bool useSort) {
    TabState& state = tabs[tab];
    if (!useSort)
        if (std::string* search = SearchOf(tab)) {
            search->clear();
            // Set without notifying, so emptying the bar does not come back as a new search.
            if (auto* bar = SearchBarOf(tab); bar && *bar) (*bar)->SetTextWithoutNotify("");
            // A search still waiting out its delay belongs to the text just cleared, so it is
            // dropped as well.
            StopRoutine(state.searchWait);
        }
    // Only this tab's own work stops: its container is about to be refilled.
    StopRoutine(state.searchPass);
    // The old listing may be paused between two tiles. Left running, it would go on adding its
    // tiles to the container the new listing has refilled.
    StopRoutine(state.listing);
    switch (tab) {
    case Home: state.listing = StartCoroutine(IenuHome()); break;
    case Crates: state.listing = StartCoroutine(IenuListCrates()); break;
    default: state.listing = StartCoroutine(IenuListItems(tab)); break;
    }
}

void ShopPanel::LoadHome() { StartListing(Home, true); }
void ShopPanel::LoadCharacters(bool useSort) { StartListing(Characters, useSort); }
void ShopPanel::LoadEmotes(bool useSort) { StartListing(Emotes, useSort); }
void ShopPanel::LoadHats(bool useSort) { StartListing(Hats, useSort); }
void ShopPanel::LoadWeapons(bool useSort) { StartListing(Weapons, useSort); }
void ShopPanel::LoadYourItems(bool useSort) { StartListing(YourItems, useSort); }
void ShopPanel::LoadCrates() { StartListing(Crates, true); }

namespace {
ShopPanel::SortMethod SortFromIndex(int index) {
    // Only 1 means price; any other index, negative ones included, falls back to rarity.
    return index == 1 ? ShopPanel::SortMethod::Price : ShopPanel::SortMethod::Rarity;
}
} // namespace

// The sort field must be set before the load, because the listing coroutine reads it when it runs.
// The other sort handlers follow the same order.
void ShopPanel::OnChangedCharacterSortMethod(int index) {
    currentCharacterSort = SortFromIndex(index);
    LoadCharacters(true);
}
void ShopPanel::OnChangedEmoteSortMethod(int index) {
    currentEmoteSort = SortFromIndex(index);
    LoadEmotes(true);
}
void ShopPanel::OnChangedHatSortMethod(int index) {
    currentHatSort = SortFromIndex(index);
    LoadHats(true);
}
void ShopPanel::OnChangedWeaponSortMethod(int index) {
    currentWeaponSort = SortFromIndex(index);
    LoadWeapons(true);
}
void ShopPanel::OnChangedItemsSortMethod(int index) {
    currentItemsSort = SortFromIndex(index);
    LoadYourItems(true);
}

// Collects a tab's entries in catalogue order and may include nulls. Home, Crates and a missing
// catalogue give an empty list.
std::vector<std::shared_ptr<const Item>> ShopPanel::Listed(Tab tab) const {
    std::vector<std::shared_ptr<const Item>> items;
    const WeaponCarrierData* data = Catalogue();
    if (!data) return items;
    switch (tab) {
    case Characters: Append(items, data->characterCustomSkins); break;
    case Emotes: Append(items, data->emotes); break;
    case Hats: Append(items, data->allHats); break;
    case Weapons: Append(items, data->allWeaponSkins); break;
    case YourItems:
        // This order of kinds shows in the result: the later sort is stable, so entries of equal
        // price or rarity stay in it.
        Append(items, data->emotes);
        Append(items, data->allHats);
        Append(items, data->allWeaponSkins);
        Append(items, data->characterCustomSkins);
        break;
    default: break;
    }
    return items;
}

// Builds the click handler for a tab's tiles. It holds the panel by a Ref and tests it at the
// press, so a tile that outlives the panel does nothing.
std::function<void(std::shared_ptr<const Item>, int)> ShopPanel::PressOf(Tab tab) {
    engine::Ref<ShopPanel> self(this);
    using Flow = void (ShopPanel::*)(std::shared_ptr<const Item>, int);
    Flow flow = nullptr;
    switch (tab) {
    case Home:
    case Characters: flow = &ShopPanel::OnSkinButtonPressed; break;
    case Emotes: flow = &ShopPanel::OnEmoteButtonPressed; break;
    case Hats: flow = &ShopPanel::OnHatButtonPressed; break;
    case Weapons: flow = &ShopPanel::OnWeaponSkinButtonPressed; break;
    // The player's own items mix all kinds, so their handler sorts out the type at the press.
    default: flow = &ShopPanel::OnItemButtonPressed; break;
    }
    return [self, flow](std::shared_ptr<const Item> item, int index) {
        if (self) (self.get()->*flow)(std::move(item), index);
    };
}

void ShopPanel::FillTile(ShopItemSlot& slot, Tab tab, const std::shared_ptr<const Item>& item) {
    auto press = PressOf(tab);
    switch (tab) {
    // The unchecked casts hold because Listed puts only this one kind into each of these four
    // tabs. Adding another kind to a tab there means changing its case here.
    case Characters: slot.Init(std::static_pointer_cast<const CharacterSkin>(item), press); break;
    case Emotes: slot.Init(std::static_pointer_cast<const Emote>(item), press); break;
    case Hats: slot.Init(std::static_pointer_cast<const Hat>(item), press); break;
    case Weapons: slot.Init(std::static_pointer_cast<const WeaponSkin>(item), press); break;
    default: slot.InitGeneral(item, press); break;
    }
}

void ShopPanel::ClearContainer(Tab tab) {
    engine::Ref<engine::GameObject>* container = ContainerOf(tab);
    if (!container || !*container) return;
    // The children are gathered before any is destroyed, so the loop does not walk a list that is
    // changing.
    std::vector<engine::Transform*> children = (*container)->transform().Children();
    for (engine::Transform* child : children) {
        // The mark tells a search pass that already holds this tile to skip it, and hiding it
        // takes it off the screen before the new tiles are added.
        if (auto* slot = child->gameObject().GetComponent<ShopItemSlot>()) slot->discarded = true;
        child->gameObject().SetActive(false);
        engine::World::Require().Destroy(child->gameObject());
    }
}

// Null when the tab has no container, the template gives no object, or the object has no
// ShopItemSlot. The listings skip such an entry and go on.
ShopItemSlot* ShopPanel::MakeTile(Tab tab, const std::string& templateName) {
    engine::Ref<engine::GameObject>* container = ContainerOf(tab);
    if (!container || !*container) return nullptr;
    engine::GameObject* made = engine::TemplateRegistry::Current().Instantiate(templateName, &(*container)->transform());
    return made ? made->GetComponent<ShopItemSlot>() : nullptr;
}

// Lists an item tab: owned entries first, then the others, each group in sort order. The first
// tiles pop in one at a time and the remainder usually follow without a wait.
engine::Routine ShopPanel::IenuListItems(Tab tab) {
    std::vector<std::shared_ptr<const Item>> items = Listed(tab);
    std::vector<int> order(items.size());
    // Indexes are sorted instead of the items, so an entry's catalogue position is still known
    // afterwards; the test for the first emote needs it.
    std::iota(order.begin(), order.end(), 0);
    // SortOf cannot be null here, because StartListing sends Home and Crates to their own
    // coroutines.
    const SortMethod sort = *SortOf(tab);
    std::stable_sort(order.begin(), order.end(), [&items, sort](int a, int b) {
        // Nulls go last and two nulls count as equal, which keeps the ordering valid for
        // stable_sort. Prices of 300, 100 and 100 come out as indexes 1, 2, 0.
        if (!items[a] || !items[b]) return items[a] != nullptr && items[b] == nullptr;
        return sort == SortMethod::Price ? items[a]->price < items[b]->price
                                         : static_cast<int>(items[a]->rarity) < static_cast<int>(items[b]->rarity);
    });
    std::vector<int> owned, rest;
    for (int i : order) {
        if (!items[i]) continue;
        // HasIt also reads the enciphered count of a secure item while signed in.
        const bool has = items[i]->HasIt() && !(tab == Emotes && i == 0);
        // On the Emotes tab entry 0 is placed with the rest even when it is held. On YourItems
        // whatever is not owned is dropped.
        if (has) owned.push_back(i);
        else if (tab != YourItems) rest.push_back(i);
    }
    ClearContainer(tab);
    int popped = 0;
    for (const std::vector<int>* group : {&owned, &rest}) {
        for (int i : *group) {
            ShopItemSlot* slot = MakeTile(tab, shopItemSlotPrefab);
            if (!slot) continue;
            FillTile(*slot, tab, items[i]);
            // A tile that misses the search is hidden, not left out, so a later search can show it
            // without a reload.
            slot->gameObject().SetActive(slot->MatchSearch(*SearchOf(tab)));
            // With a limit of 10 and 25 tiles, the first 10 animate and wait one by one, and the
            // other 15 are normally made in one go.
            if (popped < minItemsToLoadForAnimation) {
                PopIn(slot->transform(), 0.1f);
                ++popped;
                co_await engine::WaitForSecondsRealtime{deltaLoadItems()};
            } else if (tab == Weapons && group == &rest && PlatformDetector::isMobileWeb()) {
                // Weapon skins not owned keep waiting after every tile on mobile web, which
                // spreads the cost of building them.
                co_await engine::WaitForSecondsRealtime{deltaLoadItems()};
            }
        }
    }
}

engine::Routine ShopPanel::IenuListCrates() {
    const WeaponCarrierData* data = Catalogue();
    if (!data) co_return;
    // The list is copied, so the crates stay alive and in place while the coroutine waits between
    // tiles.
    std::vector<std::shared_ptr<const CaseData>> crates = data->caseDatas;
    ClearContainer(Crates);
    engine::Ref<ShopPanel> self(this);
    int popped = 0;
    for (int i = 0; i < static_cast<int>(crates.size()); ++i) {
        if (!crates[i]) continue;
        ShopItemSlot* slot = MakeTile(Crates, crateSlotPrefab);
        if (!slot) continue;
        // The index passed on is the catalogue position, so skipped null entries do not shift what
        // a press opens.
        slot->Init(crates[i], i, [self](int index) {
            if (self) self->OnCrateButtonPressed(index);
        });
        if (popped < minItemsToLoadForAnimation) {
            PopIn(slot->transform(), 0.1f);
            ++popped;
            co_await engine::WaitForSecondsRealtime{deltaLoadItems()};
        }
    }
}

// Shows up to four character skins in the fixed slots, preferring those the player does not own
// yet.
engine::Routine ShopPanel::IenuHome() {
    RefreshMenuCoins();
    // Every slot is hidden first, so slots without a skin to show stay hidden.
    for (auto& slot : skinSlots)
        if (slot) slot->gameObject().SetActive(false);
    const WeaponCarrierData* data = Catalogue();
    if (!data) co_return;
    std::vector<std::shared_ptr<const CharacterSkin>> owned, notOwned;
    for (const auto& skin : data->characterCustomSkins)
        if (skin) (skin->HasIt() ? owned : notOwned).push_back(skin);
    const size_t shown = 4;
    std::vector<std::shared_ptr<const CharacterSkin>> chosen;
    // Owned skins only make up the shortfall, and they come first. With two skins not owned and
    // five owned, the slots get the first two owned and then the two others; with six not owned,
    // the first four of those fill all the slots.
    if (notOwned.size() < shown)
        for (size_t k = 0; k < shown - notOwned.size() && k < owned.size(); ++k) chosen.push_back(owned[k]);
    for (size_t k = 0; k < notOwned.size() && chosen.size() < shown; ++k) chosen.push_back(notOwned[k]);

    auto press = PressOf(Home);
    for (size_t k = 0; k < skinSlots.size() && k < chosen.size(); ++k) {
        engine::Ref<ShopItemSlot> slot = skinSlots[k];
        if (!slot) continue;
        slot->gameObject().SetActive(true);
        slot->Init(chosen[k], press);
        PopIn(slot->transform(), 0.15f);
        co_await engine::WaitForSecondsRealtime{0.03f};
    }
}

// ---- Search ----

std::string ShopPanel::CleanSearch(const std::string& text) {
    // Drops spaces and the listed punctuation and keeps the case: "Gold-Fox. 2" becomes
    // "GoldFox2". Letter case is dealt with later, when a tile matches the text.
    std::string out;
    for (char c : text)
        if (std::string_view(" .;/-=\"`").find(c) == std::string_view::npos) out.push_back(c);
    return out;
}

void ShopPanel::SetSearch(Tab tab, const std::string& text) {
    std::string* search = SearchOf(tab);
    if (!search) return;
    *search = CleanSearch(text);
    TabState& state = tabs[tab];
    // Each change restarts the delay, so a pass begins only once the text has been left alone for
    // SEARCH_DELAY seconds.
    StopRoutine(state.searchWait);
    state.searchWait = StartCoroutine(IenuSearchAfterDelay(tab));
}

void ShopPanel::SetCurrentCharacterSearch(const std::string& text) { SetSearch(Characters, text); }
void ShopPanel::SetCurrentEmoteSearch(const std::string& text) { SetSearch(Emotes, text); }
void ShopPanel::SetCurrentHatSearch(const std::string& text) { SetSearch(Hats, text); }
void ShopPanel::SetCurrentWeaponSearch(const std::string& text) { SetSearch(Weapons, text); }
void ShopPanel::SetCurrentYourItemsSearch(const std::string& text) { SetSearch(YourItems, text); }

engine::Routine ShopPanel::IenuSearchAfterDelay(Tab tab) {
    co_await engine::WaitForSecondsRealtime{SEARCH_DELAY};
    TabState& state = tabs[tab];
    // This routine is the one the handle names and it is about to end, so the handle is emptied
    // before the pass starts.
    state.searchWait = {};
    // A pass for the previous text may still be pausing between tiles; two at once would show and
    // hide the same tiles by different texts.
    StopRoutine(state.searchPass);
    state.searchPass = StartCoroutine(IenuSearchPass(tab));
}

// Applies the search to tiles that already exist, without rebuilding the tab.
engine::Routine ShopPanel::IenuSearchPass(Tab tab) {
    engine::Ref<engine::GameObject>* container = ContainerOf(tab);
    if (!container || !*container) co_return;
    // The text is copied, so one pass judges all its tiles by the same words even if the field
    // changes while it waits.
    const std::string text = *SearchOf(tab);
    // Held by Ref because tiles can be destroyed during the waits below.
    std::vector<engine::Ref<ShopItemSlot>> tiles;
    for (engine::Transform* child : (*container)->transform().Children())
        if (auto* slot = child->gameObject().GetComponent<ShopItemSlot>()) tiles.emplace_back(slot);
    int popped = 0;
    for (engine::Ref<ShopItemSlot>& slot : tiles) {
        // A reload may have thrown tiles away while this pass waited.
        if (!slot || slot->discarded) continue;
        const bool shown = slot->MatchSearch(text);
        slot->gameObject().SetActive(shown);
        // Only the first matches animate and pause; later ones simply appear, and hidden tiles do
        // not count towards the limit.
        if (!shown || popped >= minItemsToLoadForAnimation) continue;
        PopIn(slot->transform(), 0.1f);
        ++popped;
        co_await engine::WaitForSecondsRealtime{deltaLoadItems()};
    }
}

// ---- Purchases ----

void ShopPanel::ShowError(const std::string& message) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message);
}

// Gives back the whole balance, not the price, so the caller can subtract from the value that was
// checked. Coins of 300 against a price of 500 show the error and give nothing; equal amounts
// pass.
std::optional<int> ShopPanel::CoinsCovering(int price) {
    const int coins = PlayerDataStore::GetInt("coins", 0);
    if (coins >= price) return coins;
    ShowError("Not Enough ZP");
    return std::nullopt;
}

std::optional<int> ShopPanel::BalanceToCharge(const Item& item, const std::string& flow) {
    // A negative price would raise the balance: 100 - (-50) gives 150. It is refused here, right
    // before the charge, whatever the earlier checks allowed.
    if (item.price < 0) {
        DebugNew::LogError(engine::Format("{0}: {1} is not for sale (price {2}), refused", {flow, item.name, item.price}));
        return std::nullopt;
    }
    return CoinsCovering(item.price);
}

// Adds the copy, the equip change and the weapon unlock to the caller's batch; nothing is stored
// until that batch is written. Weapon 4 sets overrideWeaponUnlock4, and a negative weapon skips
// the unlock.
void ShopPanel::AddWeaponSkinGrant(const Item& skin, int weapon, PlayerValueWrites& writes) {
    skin.HaveOneMore(writes);
    skin.SetAsCurrent(writes);
    if (weapon >= 0) writes.SetInt(engine::Format("overrideWeaponUnlock{0}", {weapon}), 1);
}

void ShopPanel::RefreshMenuCoins() {
    if (UIManager* menu = UIManager::TryGetInstance()) menu->UpdateCoins(PlayerDataStore::GetInt("coins", 0));
}

// Opens the item view without charging anything; a purchase made from there reloads the shop's
// lists.
void ShopPanel::InspectCatalogueItem(const Item& item) {
    engine::Ref<ShopPanel> self(this);
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->InspectItem(item, "", {}, [self] {
            if (self) self->OnPurchased();
        });
}

bool ShopPanel::PriceIsValid(const Item& item, const char* flow) {
    // NOT_FOR_SALE passes as a valid marker, so callers must handle it themselves before charging;
    // other negative prices are refused as bad data.
    if (item.price >= 0 || item.price == Item::NOT_FOR_SALE) return true;
    DebugNew::LogError(engine::Format("{0}: {1} has the price {2}, refused", {std::string(flow), item.name, item.price}));
    return false;
}

// Plays a rewarded ad and reports whether it was watched. With no SDK the answer is an immediate
// no, given before this function returns.
void ShopPanel::ShowAd(const std::string& source, std::function<void(bool watched)> then) {
    // The ads layer may answer more than once; the flow hears the first answer only.
    auto answered = std::make_shared<bool>(false);
    // The flag lives behind a shared pointer because the callback may be copied, and all copies
    // must see that one of them has answered.
    auto once = [answered, then = std::move(then)](bool watched) {
        if (*answered) return;
        *answered = true;
        if (then) then(watched);
    };
    SdkManager* sdk = SdkManager::Instance();
    if (!sdk) return once(false);
    sdk->ShowAd(source, AdType::Rewarded, once);
}

// Lets the caller fill a batch, writes it, and runs the follow-up only on success. After a failure
// nothing is reloaded.
void ShopPanel::Grant(std::function<void(PlayerValueWrites&)> grant, std::function<void()> after) {
    PlayerValueWrites writes;
    grant(writes);
    PlayerDataStore::WriteTogether(writes, [after = std::move(after)](const std::string& result) {
        if (result == PlayerDataStore::SUCCESS && after) after();
    });
}

// Charges for the item and grants it in one write. Nothing is written if the price is negative or
// the coins have run short since the button was pressed.
void ShopPanel::Pay(std::shared_ptr<const Item> item, std::function<void(PlayerValueWrites&)> grant,
                    std::function<void()> after) {
    // The balance is read again here: another purchase may have spent it since the press.
    const int price = item->price;
    const std::optional<int> coins = BalanceToCharge(*item, "ShopPanel");
    if (!coins) return;
    Grant(
        [coins = *coins, price, grant = std::move(grant)](PlayerValueWrites& writes) {
            // The balance goes into the same batch as the grant: 500 coins and a price of 120
            // store 380 along with the item. Split in two, a failed write could take the coins
            // without giving the item.
            writes.SetInt("coins", coins - price);
            grant(writes);
        },
        std::move(after));
}

// The order of checks sets the outcome: owned skins are only inspected, then come ad unlocks, then
// skins not for sale, and only what remains reaches the purchase dialog.
void ShopPanel::OnSkinButtonPressed(std::shared_ptr<const Item> item, int skinIndex) {
    const WeaponCarrierData* data = Catalogue();
    if (!data) return;
    std::shared_ptr<const CharacterSkin> skin = At(data->characterCustomSkins, skinIndex, "OnSkinButtonPressed");
    if (!skin) return;
    // The item may be null when only an index is known; the catalogue entry then stands in for it.
    if (!item) item = skin;
    if (item->HasIt()) return InspectCatalogueItem(*skin);
    if (!PriceIsValid(*skin, "OnSkinButtonPressed")) return;
    engine::Ref<ShopPanel> self(this);
    auto shown = [self, skin] {
        if (self) {
            self->LoadHome();
            self->LoadCharacters(false);
        }
        // Outside the panel test on purpose: the skin is already stored as granted, so it becomes
        // current even if the shop has gone.
        WeaponCarrier::SetCurrentSkinIndex(skin->skinIndex);
    };
    // This comes before the price tests, so a skin marked for an ad is unlocked that way whatever
    // its price.
    if (skin->watchAdToUnlock) {
        ShowAd("OnSkinButtonPressed_" + skin->name, [self, item, skin, shown](bool watched) {
            if (!watched || !self) return;
            self->Grant(
                [item, skin](PlayerValueWrites& writes) {
                    item->HaveOneMore(writes);
                    writes.SetInt(item->IsCurrentKey(), skin->skinIndex);
                },
                shown);
        });
        return;
    }
    if (skin->price == Item::NOT_FOR_SALE) return InspectCatalogueItem(*skin);
    // Tested before the dialog, so a player short of coins is not asked to confirm. Pay tests
    // again, because the balance may change while the dialog is open.
    if (!CoinsCovering(skin->price)) return;
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog("Purchase " + item->name, "Are you sure you want to purchase this item?", [self, item, skin, shown] {
            if (!self) return;
            self->Pay(
                skin,
                [item](PlayerValueWrites& writes) {
                    item->HaveOneMore(writes);
                    item->SetAsCurrent(writes);
                },
                [shown] {
                    shown();
                    RefreshMenuCoins();
                });
        });
}

// Same path as for skins but with no ad step: inspect, or confirm and pay.
void ShopPanel::OnEmoteButtonPressed(std::shared_ptr<const Item> item, int emoteIndex) {
    const WeaponCarrierData* data = Catalogue();
    if (!data) return;
    std::shared_ptr<const Emote> emote = At(data->emotes, emoteIndex, "OnEmoteButtonPressed");
    if (!emote) return;
    if (!item) item = emote;
    // Nobody can buy an emote that is not for sale: it is only shown.
    if (emoteIndex == 0 || item->HasIt() || emote->price == Item::NOT_FOR_SALE) return InspectCatalogueItem(*emote);
    if (!PriceIsValid(*emote, "OnEmoteButtonPressed")) return;
    if (!CoinsCovering(emote->price)) return;
    engine::Ref<ShopPanel> self(this);
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog("Purchase " + item->name, "Are you sure you want to purchase this item?", [self, item, emote] {
            if (!self) return;
            self->Pay(
                emote,
                [item](PlayerValueWrites& writes) {
                    item->HaveOneMore(writes);
                    item->SetAsCurrent(writes);
                },
                [self] {
                    if (self) {
                        self->LoadHome();
                        self->LoadEmotes(false);
                    }
                    RefreshMenuCoins();
                });
        });
}

// Grant and follow-up are built once and shared by the ad path and the paid path, so both store
// the same values.
void ShopPanel::OnHatButtonPressed(std::shared_ptr<const Item> item, int hatIndex) {
    const WeaponCarrierData* data = Catalogue();
    if (!data) return;
    std::shared_ptr<const Hat> hat = At(data->allHats, hatIndex, "OnHatButtonPressed");
    if (!hat) return;
    if (!item) item = hat;
    if (item->HasIt()) return InspectCatalogueItem(*hat);
    if (!PriceIsValid(*hat, "OnHatButtonPressed")) return;
    engine::Ref<ShopPanel> self(this);
    auto grant = [item](PlayerValueWrites& writes) {
        item->HaveOneMore(writes);
        item->SetAsCurrent(writes);
    };
    auto shown = [self] {
        // Showing the current skin again puts the new hat on the menu's character.
        WeaponCarrier::SetCurrentSkinIndex(WeaponCarrier::currentSkinIndex());
        if (self) self->LoadHats(false);
    };
    // Ad hats branch off before the not-for-sale test, so such a hat can be unlocked even without
    // a valid sale price.
    if (hat->watchAdToUnlock) {
        ShowAd("OnHatButtonPressed_" + hat->name, [self, grant, shown](bool watched) {
            if (watched && self) self->Grant(grant, shown);
        });
        return;
    }
    // Nobody can buy a hat that is not for sale: it is only shown.
    if (hat->price == Item::NOT_FOR_SALE) return InspectCatalogueItem(*hat);
    if (!CoinsCovering(hat->price)) return;
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog("Purchase " + item->name, "Are you sure you want to purchase this Hat?", [self, hat, grant, shown] {
            if (!self) return;
            self->Pay(hat, grant, [shown] {
                shown();
                RefreshMenuCoins();
            });
        });
}

void ShopPanel::OnWeaponSkinButtonPressed(std::shared_ptr<const Item> item, int weaponSkinIndex) {
    const WeaponCarrierData* data = Catalogue();
    if (!data) return;
    std::shared_ptr<const WeaponSkin> skin = At(data->allWeaponSkins, weaponSkinIndex, "OnWeaponSkinButtonPressed");
    if (!skin) return;
    if (!item) item = skin;
    // Unlike hats, weapon skins that are not for sale stop here even when they are marked for an
    // ad.
    if (item->HasIt() || skin->price == Item::NOT_FOR_SALE) return InspectCatalogueItem(*skin);
    if (!PriceIsValid(*skin, "OnWeaponSkinButtonPressed")) return;
    const int weapon = WeaponCarrier::RealIndexOfWeapon(skin->forWeapon.get());
    // Refused before any ad or charge, since the grant also unlocks the weapon and needs a valid
    // index to name its key.
    if (weapon < 0) {
        DebugNew::LogError(engine::Format("OnWeaponSkinButtonPressed: {0} fits no weapon of the catalogue, refused", {skin->name}));
        return;
    }
    engine::Ref<ShopPanel> self(this);
    // Copies of the item pointer and the index are captured, because the grant runs later, after
    // an ad or a dialog.
    auto grant = [item, weapon](PlayerValueWrites& writes) { AddWeaponSkinGrant(*item, weapon, writes); };
    if (skin->watchAdToUnlock) {
        ShowAd("OnWeaponSkinButtonPressed_" + skin->name, [self, grant](bool watched) {
            if (!watched || !self) return;
            self->Grant(grant, [self] {
                if (self) self->AfterWeaponSkinGrant();
            });
        });
        return;
    }
    if (!CoinsCovering(skin->price)) return;
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog("Purchase " + item->name, "Are you sure you want to purchase this item?", [self, skin, grant] {
            if (!self) return;
            self->Pay(skin, grant, [self] {
                if (self) self->AfterWeaponSkinGrant();
                RefreshMenuCoins();
            });
        });
}

// Reloads the weapon list, then sets the first weapon of the current class on the lobby character
// again. Without a carrier, menu, lobby player, class or loadout, only the reload happens.
void ShopPanel::AfterWeaponSkinGrant() {
    LoadWeapons(false);
    WeaponCarrier* carrier = WeaponCarrier::instance();
    UIManager* menu = UIManager::TryGetInstance();
    if (!carrier || !menu || !menu->lobbyPlayer) return;
    int classIndex = 0;
    WeaponClass* current = carrier->GetCurrentClass(classIndex);
    if (!current) return;
    std::vector<int> loadout = current->finalWeaponIndexes();
    if (loadout.empty()) return;
    if (auto* character = menu->lobbyPlayer->gameObject().GetComponent<LobbyPlayer>())
        character->SetWeapon(loadout.front(), -1);
}

// Picks the flow by the item's actual type. A null item fails each cast and ends in the log line.
void ShopPanel::OnItemButtonPressed(std::shared_ptr<const Item> item, int realIndex) {
    if (std::dynamic_pointer_cast<const Emote>(item)) return OnEmoteButtonPressed(item, realIndex);
    if (std::dynamic_pointer_cast<const WeaponSkin>(item)) return OnWeaponSkinButtonPressed(item, realIndex);
    if (std::dynamic_pointer_cast<const Hat>(item)) return OnHatButtonPressed(item, realIndex);
    if (std::dynamic_pointer_cast<const CharacterSkin>(item)) return OnSkinButtonPressed(item, realIndex);
    DebugNew::LogError("TYPE NOT FOUND on ShopPanel -> HasItem()");
}

// Opens a crate after an ad or a payment. Crates are not owned, so there is no ownership check and
// the same one can be opened again and again.
void ShopPanel::OnCrateButtonPressed(int i) {
    const WeaponCarrierData* data = Catalogue();
    if (!data) return;
    std::shared_ptr<const CaseData> crate = At(data->caseDatas, i, "OnCrateButtonPressed");
    if (!crate || !PriceIsValid(*crate, "OnCrateButtonPressed")) return;
    engine::Ref<ShopPanel> self(this);
    if (crate->watchAdToUnlock) {
        ShowAd("OpenCrate_" + crate->name + "_Free", [self, i](bool watched) {
            if (watched) {
                // An ad crate is opened without extra writes, since there are no coins to take.
                if (self) self->OpenCase(i);
            } else if (SdkManager::CurrentSdkType() != SdkType::Poki) {
                ShowError("Disable Your AdBlocker!");
            }
        });
        return;
    }
    // A crate that is not for sale is only previewed, never paid with a negative price.
    if (crate->price == Item::NOT_FOR_SALE) {
        if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->InspectItem(*crate);
        return;
    }
    if (!CoinsCovering(crate->price)) return;
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog("Purchase " + crate->name, "Are you sure you want to purchase this Crate?", [self, i, crate] {
            if (!self) return;
            // The balance is read again after the confirmation; the value from before the dialog
            // may be out of date.
            const std::optional<int> coins = CoinsCovering(crate->price);
            if (!coins) return;
            PlayerValueWrites writes;
            // The charge travels with the opening instead of being written first, so the prize and
            // the payment belong to one batch.
            writes.SetInt("coins", *coins - crate->price);
            self->OpenCase(i, writes, [](bool written) {
                if (written) RefreshMenuCoins();
            });
        });
}

void ShopPanel::ClaimDailyCase() {
    // Refuses when today's crate is taken, its panel is gone, or an earlier claim is still
    // running.
    if (!IsEligibleForDailyCase() || !dailyCasePanel || dailyClaimInFlight) return ShowError("You are not eligible for this!");
    const WeaponCarrierData* data = Catalogue();
    if (!data || !data->dailyCaseData) return;
    // Set before the ad starts and cleared at the end of the claim, so pressing again during the
    // ad or the write cannot begin a second claim.
    dailyClaimInFlight = true;
    engine::Ref<ShopPanel> self(this);
    ShowAd("ClaimDailyCase", [self](bool watched) {
        if (!self) return;
        // The catalogue is fetched again because time has passed during the ad and the earlier
        // pointer may no longer hold.
        const WeaponCarrierData* data = Catalogue();
        if (!watched || !data || !data->dailyCaseData) {
            self->dailyClaimInFlight = false;
            if (!watched && !OnWebPortal()) ShowError("Disable Your AdBlocker!");
            return;
        }
        // The claim is kept together with the crate's prize, or the day stays claimable.
        PlayerValueWrites writes;
        writes.SetInt(DailyCaseKey(), 1);
        self->OpenCase(*data->dailyCaseData, writes, [self](bool written) {
            if (!self) return;
            self->dailyClaimInFlight = false;
            // Eligibility is worked out afresh, by today's date. If the day changed during the
            // opening, a new crate is due and the panel stays for it.
            if (!written || IsEligibleForDailyCase() || !self->dailyCasePanel) return;
            engine::World::Require().Destroy(*self->dailyCasePanel);
            self->dailyCasePanel = nullptr;
            if (UIManager* menu = UIManager::TryGetInstance()) menu->RefreshShopNotification();
            self->RefreshNotifications();
        });
    });
}

// Refreshes what a purchase can change. Passing false clears the search in each of those tabs; the
// tab of the player's own items is not reloaded here.
void ShopPanel::OnPurchased() {
    LoadHome();
    LoadCharacters(false);
    LoadHats(false);
    LoadCrates();
    LoadWeapons(false);
    LoadEmotes(false);
    RefreshMenuCoins();
}

// Hands the crate to the overlay along with the writes to store beside the prize, such as the
// charge or the day's claim.
void ShopPanel::OpenCase(const CaseData& caseData, PlayerValueWrites with, std::function<void(bool written)> done) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->OpenCase(caseData, std::move(with), std::move(done));
}

// Turns a catalogue index into a crate for the overload above; an index with no crate is logged
// and opens nothing.
void ShopPanel::OpenCase(int caseIndex, PlayerValueWrites with, std::function<void(bool written)> done) {
    const WeaponCarrierData* data = Catalogue();
    if (!data) return;
    std::shared_ptr<const CaseData> crate = At(data->caseDatas, caseIndex, "OpenCase");
    if (crate) OpenCase(*crate, std::move(with), std::move(done));
}

} // namespace zarn
