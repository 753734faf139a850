#pragma once

#include "catalogue/Item.h"
#include "data/PlayerValueWrites.h"
#include "engine/Color.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "shell/Popup.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarn {

class CaseData;
class CharacterSkin;
class Emote;
class Hat;
class ShopItemSlot;
class WeaponSkin;

/*
  The shop: seven tabs (Home, Characters, Emotes, Hats, Weapons, Your Items,
  Crates), each filling its own container with tiles sorted by its sort
  method, owned first, filtered by its search text and popped in one by one.
  Rule: a tab's listing and search pass belong to that tab alone; loading one
  tab never stops another's. A purchase, an unlock or a claim stores what it
  takes and what it gives in one write, or nothing.
*/
class ShopPanel : public Popup {
public:
    using Popup::Close;
    using Popup::Show;

    enum class SortMethod { Rarity = 0, Price = 1 };
    using ItemRarity = zarn::ItemRarity;

    static constexpr const char* kTemplateName = "ShopPanel";
    static constexpr const char* kItemSlotTemplate = "ShopItemSlot";
    static constexpr const char* kCrateSlotTemplate = "ShopCrateSlot";
    static constexpr int minItemsToLoadForAnimation = 40;
    static constexpr float SEARCH_DELAY = 0.22f;
    static constexpr int MARKETPLACE_LEVEL = 300;
    static constexpr int TRADING_LEVEL = 20;

    static engine::Color RarityColor(ItemRarity rarity) { return zarn::RarityColor(rarity); }

    // The open shop; false when there is none or it is closed.
    static bool TryGetInstance(ShopPanel*& shop);
    // The shop of this menu, open or closed; null before it was made.
    static ShopPanel* Loaded();
    static bool IsEligibleForDailyCase();
    // "dailyCase_" and today's UTC date as eight digits.
    static std::string DailyCaseKey();
    // Today in UTC; tests move it.
    static std::function<std::chrono::year_month_day()>& utcToday();
    // The balance read now, when it covers `price`; otherwise "Not Enough ZP" is shown.
    // Every purchase asks again when it is confirmed: another may have spent the balance.
    static std::optional<int> CoinsCovering(int price);
    // The same for buying `item`; a price below 0 is never charged (it would pay the player): logged, none.
    static std::optional<int> BalanceToCharge(const Item& item, const std::string& flow);
    // A weapon skin's grant: one more, worn, and the weapon it fits unlocked (index `weapon`, when known).
    static void AddWeaponSkinGrant(const Item& skin, int weapon, PlayerValueWrites& writes);

    // Editor data.
    SortMethod currentCharacterSort = SortMethod::Rarity, currentEmoteSort = SortMethod::Rarity,
               currentHatSort = SortMethod::Rarity, currentWeaponSort = SortMethod::Rarity,
               currentItemsSort = SortMethod::Rarity;
    std::string currentCharacterSearch, currentEmoteSearch, currentHatSearch, currentWeaponSearch, currentYourItemsSearch;
    engine::Ref<engine::InputField> characterSearchBar, emoteSearchBar, hatSearchBar, weaponSearchBar, yourItemsSearchBar;
    engine::Ref<engine::GameObject> characterSlotParent, emoteSlotParent, hatSlotParent, weaponsSlotParent,
        yourItemsSlotParent, caseSlotParent;
    std::vector<engine::Ref<ShopItemSlot>> skinSlots;
    std::string shopItemSlotPrefab = kItemSlotTemplate;
    std::string crateSlotPrefab = kCrateSlotTemplate;
    std::vector<engine::Ref<engine::Text>> coinTxts;
    engine::Ref<engine::Text> dailyNotificationTxt, caseNotificationTxt;
    engine::Ref<engine::GameObject> dailyCasePanel;
    engine::Ref<engine::GameObject> tradingLocker;
    std::vector<engine::Ref<engine::GameObject>> disableForPoki;

    // Seconds between animated tiles.
    static float deltaLoadItems();

    void Start() override;
    void Show() override;
    void Close(std::function<void()> onfinish) override;

    // Tabs.
    void LoadHome();
    void LoadCharacters(bool useSort = false);
    void LoadEmotes(bool useSort = false);
    void LoadHats(bool useSort = false);
    void LoadWeapons(bool useSort = false);
    void LoadYourItems(bool useSort = false);
    void LoadCrates();

    // Sort choosers: 0 rarity, 1 price.
    void OnChangedCharacterSortMethod(int index);
    void OnChangedEmoteSortMethod(int index);
    void OnChangedHatSortMethod(int index);
    void OnChangedWeaponSortMethod(int index);
    void OnChangedItemsSortMethod(int index);

    // Search fields, on every change.
    void SetCurrentCharacterSearch(const std::string& text);
    void SetCurrentEmoteSearch(const std::string& text);
    void SetCurrentHatSearch(const std::string& text);
    void SetCurrentWeaponSearch(const std::string& text);
    void SetCurrentYourItemsSearch(const std::string& text);
    // The text with " . ; / - = \" `" taken out.
    static std::string CleanSearch(const std::string& text);

    void ShowMarketplace();
    void ShowDailyRewards();
    void FreeZPButtonPressed();
    void RefreshNotifications();

    // Purchase flows.
    void OnSkinButtonPressed(std::shared_ptr<const Item> item, int skinIndex);
    void OnEmoteButtonPressed(std::shared_ptr<const Item> item, int emoteIndex);
    void OnHatButtonPressed(std::shared_ptr<const Item> item, int hatIndex);
    void OnWeaponSkinButtonPressed(std::shared_ptr<const Item> item, int weaponSkinIndex);
    void OnItemButtonPressed(std::shared_ptr<const Item> item, int realIndex);
    void OnCrateButtonPressed(int i);
    void ClaimDailyCase();
    void OnPurchased();

    // Opens a crate already paid for; the prize is stored together with `with`.
    void OpenCase(const CaseData& caseData, PlayerValueWrites with = {}, std::function<void(bool written)> done = {});
    void OpenCase(int caseIndex, PlayerValueWrites with = {}, std::function<void(bool written)> done = {});

private:
    enum Tab { Home, Characters, Emotes, Hats, Weapons, YourItems, Crates, TabCount };
    struct TabState {
        engine::RoutineHandle listing;
        engine::RoutineHandle searchWait;
        engine::RoutineHandle searchPass;
    };

    std::string* SearchOf(Tab tab);
    engine::Ref<engine::InputField>* SearchBarOf(Tab tab);
    SortMethod* SortOf(Tab tab);
    engine::Ref<engine::GameObject>* ContainerOf(Tab tab);
    void StartListing(Tab tab, bool useSort);
    void StopRoutine(engine::RoutineHandle& handle);
    void SetSearch(Tab tab, const std::string& text);
    void ClearContainer(Tab tab);
    ShopItemSlot* MakeTile(Tab tab, const std::string& templateName);
    // What the tab lists, in order: the catalogue entries it holds.
    std::vector<std::shared_ptr<const Item>> Listed(Tab tab) const;
    // The tile's press for the tab's kind.
    std::function<void(std::shared_ptr<const Item>, int)> PressOf(Tab tab);
    void FillTile(ShopItemSlot& slot, Tab tab, const std::shared_ptr<const Item>& item);

    engine::Routine IenuListItems(Tab tab);
    engine::Routine IenuListCrates();
    engine::Routine IenuHome();
    engine::Routine IenuSearchAfterDelay(Tab tab);
    engine::Routine IenuSearchPass(Tab tab);

    void InspectCatalogueItem(const Item& item);
    // Refused (with a log line) when the price is below zero but not "not for sale".
    static bool PriceIsValid(const Item& item, const char* flow);
    void ShowAd(const std::string& source, std::function<void(bool watched)> then);
    // Pays the item's price with the balance read now and stores `grant` with it;
    // `after` runs once both are kept.
    void Pay(std::shared_ptr<const Item> item, std::function<void(PlayerValueWrites&)> grant, std::function<void()> after);
    void Grant(std::function<void(PlayerValueWrites&)> grant, std::function<void()> after);
    void AfterWeaponSkinGrant();
    static void RefreshMenuCoins();
    static void ShowError(const std::string& message);

    std::array<TabState, TabCount> tabs;
    bool dailyClaimInFlight = false;
};

} // namespace zarn
