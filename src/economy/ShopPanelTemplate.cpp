/*
 * Builds the object trees for the shop window and its tiles, and hands the registry the functions
 * that do so. BuildShopPanel adds the ShopPanel component first, then creates pages, buttons and
 * badges and stores pointers to them in the panel's fields. The five tabs with search and sort
 * come from one table, whose rows hold pointers to ShopPanel members, so a single function can
 * build and wire them. Button handlers capture a Ref to the component and test it before calling
 * back. Loading and purchasing logic stay in the components; only structure and wiring are done
 * here.
 */
#include "economy/ShopPanelTemplate.h"

#include "economy/CaseGallery.h"
#include "economy/ShopItemSlot.h"
#include "economy/ShopPanel.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "shell/UiTemplate.h"

#include <string>

namespace zarn {

namespace {

using engine::GameObject;
using engine::Ref;

// Returns the Image rather than the child object, since callers store its address in a component
// field.
engine::Image& ImageChild(GameObject& parent, const std::string& name) {
    return ui::Child(parent, name).AddComponent<engine::Image>();
}

// A badge: its parent object is shown or hidden, the text holds the count.
engine::Text& Badge(GameObject& parent, const std::string& name) {
    // The badge starts hidden. The returned text sits on a child of the badge, so showing the
    // badge means activating the text's parent; activating the text's own object is not enough.
    GameObject& badge = ui::Child(parent, name);
    badge.SetActive(false);
    return ui::Label(badge, "Count");
}

// One row per searchable tab. The members are pointers to ShopPanel members, so a row names which
// field to fill and which method to call without holding a panel itself.
struct SearchableTab {
    const char* name;
    Ref<GameObject> ShopPanel::*container;
    Ref<engine::InputField> ShopPanel::*searchBar;
    void (ShopPanel::*load)(bool);
    void (ShopPanel::*setSearch)(const std::string&);
    void (ShopPanel::*setSort)(int);
};

// Each row must keep its five members from the same tab: the compiler accepts a mix, as the types
// in a column are equal, and a search typed in one tab would then reach another. The name is both
// the button's label and the prefix of the object names, as in "HatsTab", "HatsPage" and
// "HatsSlots". Row order is the order in which the tabs are built.
const SearchableTab kSearchableTabs[] = {
    {"Characters", &ShopPanel::characterSlotParent, &ShopPanel::characterSearchBar, &ShopPanel::LoadCharacters,
     &ShopPanel::SetCurrentCharacterSearch, &ShopPanel::OnChangedCharacterSortMethod},
    {"Emotes", &ShopPanel::emoteSlotParent, &ShopPanel::emoteSearchBar, &ShopPanel::LoadEmotes,
     &ShopPanel::SetCurrentEmoteSearch, &ShopPanel::OnChangedEmoteSortMethod},
    {"Hats", &ShopPanel::hatSlotParent, &ShopPanel::hatSearchBar, &ShopPanel::LoadHats, &ShopPanel::SetCurrentHatSearch,
     &ShopPanel::OnChangedHatSortMethod},
    {"Weapons", &ShopPanel::weaponsSlotParent, &ShopPanel::weaponSearchBar, &ShopPanel::LoadWeapons,
     &ShopPanel::SetCurrentWeaponSearch, &ShopPanel::OnChangedWeaponSortMethod},
    {"YourItems", &ShopPanel::yourItemsSlotParent, &ShopPanel::yourItemsSearchBar, &ShopPanel::LoadYourItems,
     &ShopPanel::SetCurrentYourItemsSearch, &ShopPanel::OnChangedItemsSortMethod},
};

void BuildSearchableTab(GameObject& root, GameObject& tabButtons, const SearchableTab& tab, ShopPanel& panel) {
    // Handlers outlive this call, so they capture the Ref and the member pointer by value and
    // nothing local by reference.
    Ref<ShopPanel> self(panel);
    const std::string name = tab.name;
    // The captured member pointer is applied to the live panel: for the Hats row a press ends in
    // LoadHats(false).
    ui::TextButton(tabButtons, name + "Tab", name, [self, load = tab.load] {
        if (self) (self.get()->*load)(false);
    });
    GameObject& page = ui::Child(root, name + "Page");
    GameObject& searchObject = ui::Child(page, name + "Search");
    auto& search = searchObject.AddComponent<engine::InputField>();
    search.textComponent = &ui::Label(searchObject, "Text");
    search.onValueChanged.Add([self, set = tab.setSearch](std::string text) {
        if (self) (self.get()->*set)(text);
    });
    GameObject& sortObject = ui::Child(page, name + "Sort");
    auto& sort = sortObject.AddComponent<engine::Dropdown>();
    sort.captionText = &ui::Label(sortObject, "Caption");
    // The position in this list is the number the sort method works with: Rarity is 0 and Price is
    // 1. Reordering the options changes what a choice means to all five sort methods.
    sort.options.push_back({"Rarity", nullptr});
    sort.options.push_back({"Price", nullptr});
    sort.RefreshShownValue();
    // Added after the options are filled and the caption refreshed, so building the dropdown
    // cannot call the panel's sort method.
    sort.onValueChanged.Add([self, set = tab.setSort](int index) {
        if (self) (self.get()->*set)(index);
    });
    GameObject& slots = ui::Child(page, name + "Slots");
    slots.AddComponent<engine::LayoutGroup>();
    // Writes to whichever fields the row names; the Hats row fills hatSlotParent and hatSearchBar.
    panel.*tab.container = &slots;
    panel.*tab.searchBar = &search;
}

void BuildShopPanel(GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    auto& group = root.AddComponent<engine::CanvasGroup>();
    // The component has to exist before the rest is built, because every later step stores into it
    // or captures a Ref to it.
    auto& panel = root.AddComponent<ShopPanel>();
    panel.rectTransform = rect;
    panel.canvasGroup = group;
    Ref<ShopPanel> self(panel);
    ui::Label(root, "Title", "Shop");

    GameObject& tabButtons = ui::Child(root, "Tabs");
    ui::TextButton(tabButtons, "HomeTab", "Home", [self] {
        if (self) self->LoadHome();
    });
    GameObject& home = ui::Child(root, "HomePage");
    GameObject& skinSlots = ui::Child(home, "SkinSlots");
    // Makes SkinSlot0 to SkinSlot3, all hidden until something activates them. BuildShopItemSlot
    // must run before GetComponent, since it is what adds the ShopItemSlot being looked up.
    for (int i = 0; i < 4; ++i) {
        GameObject& tile = ui::Child(skinSlots, "SkinSlot" + std::to_string(i));
        BuildShopItemSlot(tile);
        tile.SetActive(false);
        panel.skinSlots.emplace_back(tile.GetComponent<ShopItemSlot>());
    }
    // Runs between the Home and Crates buttons, so the searchable tabs are created between those
    // two.
    for (const SearchableTab& tab : kSearchableTabs) BuildSearchableTab(root, tabButtons, tab, panel);
    ui::TextButton(tabButtons, "CratesTab", "Crates", [self] {
        if (self) self->LoadCrates();
    });
    GameObject& crates = ui::Child(root, "CratesPage");
    BuildCaseGallery(crates, &panel);
    GameObject& crateSlots = ui::Child(crates, "CrateSlots");
    crateSlots.AddComponent<engine::LayoutGroup>();
    panel.caseSlotParent = &crateSlots;

    GameObject& account = ui::Child(root, "Account");
    panel.coinTxts.emplace_back(&ui::Label(account, "CoinsText"));
    panel.dailyNotificationTxt = &Badge(root, "DailyRewardsBadge");
    panel.caseNotificationTxt = &Badge(root, "DailyCaseBadge");

    GameObject& dailyCase = ui::Child(root, "DailyCasePanel");
    ui::Label(dailyCase, "Title", "Daily Crate");
    ui::TextButton(dailyCase, "ClaimDailyCaseButton", "Claim", [self] {
        if (self) self->ClaimDailyCase();
    });
    panel.dailyCasePanel = &dailyCase;

    GameObject& trading = ui::Child(root, "Trading");
    auto& marketplace = ui::TextButton(trading, "MarketplaceButton", "Marketplace", [self] {
        if (self) self->ShowMarketplace();
    });
    GameObject& locker = ui::Child(trading, "TradingLocker");
    ui::Label(locker, "Text", "LVL 20+");
    panel.tradingLocker = &locker;
    panel.disableForPoki.emplace_back(&marketplace.gameObject());
    ui::TextButton(root, "FreeZPButton", "Free ZP", [self] {
        if (self) self->FreeZPButtonPressed();
    });
    ui::TextButton(root, "DailyRewardsButton", "Daily Rewards", [self] {
        if (self) self->ShowDailyRewards();
    });
    ui::TextButton(root, "Close", "Close", [self] {
        if (self) self->Close();
    });
    // The finished window is left inactive, so whoever creates it from the template must activate
    // it to show it.
    root.SetActive(false);
}

} // namespace

// Used for the home page's fixed tiles and, through the registry, for item and crate tiles, so a
// change here reaches all three.
void BuildShopItemSlot(GameObject& root) {
    // The root may already have a RectTransform from its creator, so one is added only when it is
    // missing.
    if (!root.GetComponent<engine::RectTransform>()) root.AddComponent<engine::RectTransform>();
    auto& slot = root.AddComponent<ShopItemSlot>();
    Ref<ShopItemSlot> self(slot);
    GameObject& glow = ui::Child(root, "Glow");
    glow.AddComponent<engine::Image>();
    glow.SetActive(false);
    slot.glow = &glow;
    slot.skinBackgroundImage = &ImageChild(root, "Background");
    slot.brighterImages.emplace_back(&ImageChild(root, "Brighter"));
    auto& icon = ui::ImageButton(root, "Icon", {0, 40}, {160, 160}, [self] {
        if (self) self->OnIconPressed();
    });
    slot.skinImage = icon.GetComponent<engine::Image>();
    GameObject& ad = ui::Child(root, "AdIcon");
    ad.AddComponent<engine::Image>();
    ad.SetActive(false);
    slot.adIcon = &ad;
    slot.skinNameTxt = &ui::Label(root, "Name");
    slot.skinRarityTxt = &ui::Label(root, "Rarity");
    // The button gets an empty handler here; the slot receives the button itself, along with its
    // image, text and effect, through the fields below.
    auto& purchase = ui::ImageButton(root, "PurchaseButton", {0, -80}, {160, 40}, [] {});
    slot.purchaseButton = purchase;
    slot.purchaseButtonImg = purchase.GetComponent<engine::Image>();
    slot.purchaseButtonTxt = &ui::Label(purchase.gameObject(), "Text");
    slot.purchaseButtonFx = &ImageChild(purchase.gameObject(), "Fx");
}

void RegisterShopTemplates(engine::TemplateRegistry& registry) {
    registry.Register(ShopPanel::kTemplateName, BuildShopPanel);
    // Item and crate tiles are two template names for the same builder, so both produce a
    // ShopItemSlot.
    registry.Register(ShopPanel::kItemSlotTemplate, BuildShopItemSlot);
    registry.Register(ShopPanel::kCrateSlotTemplate, BuildShopItemSlot);
}

} // namespace zarn
