/*
 * Draws the buy menu of search-and-destroy as pages over one fixed set of buttons, and turns
 * clicks into purchases. Init is the hub: it repaints the buttons for one layout and binds new
 * click actions, and page changes, Escape and finished purchases all go back through it. A
 * purchase first passes its own refusals, then Charge, and only then reaches the local player's
 * Shooter or Health. Money and round time stay with SearchAndDestroyManager and the loadout with
 * Shooter, so the page is a snapshot and clicks check again. ForceClose undoes what opening did to
 * the cursor and releases the player's controls outside the buy phase.
 */
#include "modes/BuyMenuCanvas.h"

#include "catalogue/WeaponCarrier.h"
#include "combat/Shooter.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/Health.h"
#include "player/PlayerInput.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/MapInfo.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/PointerLock.h"
#include "shell/SdkManager.h"

#include <algorithm>

namespace zarn {

namespace {

using Layout = BuyMenuCanvas::BuyLayout;
constexpr float STILL_ALLOW_BUY_TIME = SearchAndDestroyManager::STILL_ALLOW_BUY_TIME;
// Armour is extra maximum health over BASE_HEALTH, not a separate pool: small makes the maximum
// 110, large 120.
constexpr int ARMOR_SMALL = 10;
constexpr int ARMOR_LARGE = 20;
constexpr int BASE_HEALTH = 100;
// Caption colours, written without the # that PriceCaption adds: grey for what is already owned or
// has no free slot, red for too expensive, green for affordable.
const char* const GREY = "696969";
const char* const RED = "f75454";
const char* const GREEN = "54f764";

// The sprite carries only a name. An empty name gives null, which ShowButton pairs with a
// transparent image.
std::shared_ptr<engine::Sprite> SpriteNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

int ClampedMoney() { return SearchAndDestroyManager::Money(); }

// The name on one line, the price smaller and coloured below it. For a name "X", GREEN and 300
// this gives "X", a line break, then "<size=70%><color=#54f764>$300"; the tags stay open because
// nothing follows the price.
std::string PriceCaption(const std::string& name, const char* colour, int price) {
    return engine::Format("{0}\n<size=70%><color=#{1}>${2}", {name, std::string(colour), price});
}

} // namespace

void BuyMenuCanvas::SetLists(const BuyMenuLists& lists) {
    baseBuys = lists.baseBuys;
    rifleBuys = lists.rifleBuys;
    smgBuys = lists.smgBuys;
    heavyBuys = lists.heavyBuys;
    pistolBuys = lists.pistolBuys;
    grenadeBuys = lists.grenadeBuys;
    extraBuys = lists.extraBuys;
}

// Returns a pointer to the member list itself, so a later SetLists changes what it points at. Init
// dereferences the result unchecked, so it must be given one of the layouts listed here.
const std::vector<BuyMenuItem>* BuyMenuCanvas::ListOf(Layout layout) const {
    switch (layout) {
    case Layout::Base: return &baseBuys;
    case Layout::Rifle: return &rifleBuys;
    case Layout::SMG: return &smgBuys;
    case Layout::Heavy: return &heavyBuys;
    case Layout::Pistol: return &pistolBuys;
    case Layout::Grenade: return &grenadeBuys;
    case Layout::Extras: return &extraBuys;
    }
    return nullptr;
}

// Rifles, SMGs and heavy weapons share slot 0. For grenades the answer depends on the current
// loadout and is -1 when both slots are taken, which BuyWeapon rejects.
int BuyMenuCanvas::SlotOf(Layout layout) {
    switch (layout) {
    case Layout::Pistol: return 1;
    case Layout::Grenade: return GrenadeSlot();
    default: return 0;
    }
}

// In the loadout -1 marks an empty slot. With the first grenade slot holding weapon 7 and the
// second holding -1, the second slot is returned.
int BuyMenuCanvas::GrenadeSlot() {
    const auto& loadout = Shooter::selectedWeaponIndexes();
    if (loadout[GRENADE_SLOT] == -1) return GRENADE_SLOT;
    if (loadout[SECOND_GRENADE_SLOT] == -1) return SECOND_GRENADE_SLOT;
    return -1;
}

bool BuyMenuCanvas::Holds(int weaponIndex) {
    // Needed because empty slots are stored as -1: without it, an entry IndexOf can't resolve
    // would count as held whenever a slot is free.
    if (weaponIndex < 0) return false;
    const auto& loadout = Shooter::selectedWeaponIndexes();
    return std::find(loadout.begin(), loadout.end(), weaponIndex) != loadout.end();
}

// The catalogue is searched by the weapon's name. -1 covers both a missing catalogue and an entry
// without a weapon.
int BuyMenuCanvas::IndexOf(const BuyMenuItem& item) {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (!carrier || !item.weapon) return -1;
    return carrier->InstanceRealIndexOfWeaponByName(item.weapon.get());
}

// Relies on the scene hierarchy: the coin must be the first child of the money text.
engine::Image* BuyMenuCanvas::CoinImage() const {
    if (!moneyTxt) return nullptr;
    auto children = moneyTxt->transform().Children();
    return children.empty() ? nullptr : children.front()->GetComponent<engine::Image>();
}

// Expects the caption text as the button's first child and the icon as the text's first child. Old
// click actions are removed before anything else, so an action must be added after this call, and
// a button without a text still loses its old one.
void BuyMenuCanvas::ShowButton(int i, const std::string& caption, const std::string& icon) {
    engine::Button* button = buttons[static_cast<size_t>(i)].get();
    button->onClick.Clear();
    auto children = button->transform().Children();
    engine::Text* text = children.empty() ? nullptr : children.front()->GetComponent<engine::Text>();
    if (!text) return;
    text->text = caption;
    auto iconChildren = text->transform().Children();
    engine::Image* image = iconChildren.empty() ? nullptr : iconChildren.front()->GetComponent<engine::Image>();
    if (!image) return;
    image->sprite = SpriteNamed(icon);
    image->color = icon.empty() ? engine::Color::clear() : engine::Color::white();
}

void BuyMenuCanvas::ShowEmpty(int i) { ShowButton(i, "", ""); }

void BuyMenuCanvas::HideBanners() { SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden); }

void BuyMenuCanvas::Refuse(const std::string& message) const {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message);
}

void BuyMenuCanvas::RefreshMoney() {
    if (moneyTxt) moneyTxt->text = engine::Format("${0}", {ClampedMoney()});
}

// Puts the first weapon of the current class in the lobby character's hands, and does nothing if
// the character, the catalogue or that weapon is missing.
void BuyMenuCanvas::RefreshLobbyCharacter() {
    engine::GameObject* lobby = world().Find("LobbyPlayer");
    LobbyPlayer* character = lobby ? lobby->GetComponent<LobbyPlayer>() : nullptr;
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (!character || !carrier) return;
    int classIndex = 0;
    WeaponClass* current = carrier->GetCurrentClass(classIndex);
    if (current && !current->weaponIndexes.empty()) character->SetWeapon(current->weaponIndexes.front(), -1);
}

// Opens the menu or switches its page. It is safe to repeat in the sense that each call rebuilds
// captions, colours and click actions from the present money and loadout.
void BuyMenuCanvas::Init(Layout buyLayout) {
    RefreshMoney();
    RefreshLobbyCharacter();
    currentLayout = buyLayout;
    gameObject().SetActive(true);
    PointerLock::LockCursor(false);
    HideBanners();
    const std::vector<BuyMenuItem>& list = *ListOf(buyLayout);
    // Whichever is shorter sets the limit. With 6 buttons and 4 entries, buttons 4 and 5 are
    // blanked, which also removes the previous page's actions from them.
    const int count = std::min<int>(static_cast<int>(buttons.size()), static_cast<int>(list.size()));
    for (int i = count; i < static_cast<int>(buttons.size()); ++i) ShowEmpty(i);
    if (goBackButton) goBackButton->SetActive(buyLayout != Layout::Base);
    const int money = ClampedMoney();

    if (buyLayout == Layout::Base) {
        for (int i = 0; i < count; ++i) {
            const BuyMenuItem& item = list[static_cast<size_t>(i)];
            ShowButton(i, item.overrideName, item.overrideSprite);
            engine::Ref<BuyMenuCanvas> self = this;
            // The position of a base entry selects its page: entry 0 opens the layout numbered 1,
            // entry 1 the layout numbered 2. Reordering baseBuys therefore changes where its
            // buttons lead.
            const auto page = static_cast<Layout>(i + 1);
            buttons[static_cast<size_t>(i)]->onClick.Add([self, page] {
                if (self) self->Init(page);
            });
        }
        return;
    }

    if (buyLayout == Layout::Extras) {
        Health* health = nullptr;
        if (Shooter* shooter = SearchAndDestroyManager::MyShooter()) health = shooter->GetComponentInChildren<Health>(true);
        // Without a local player or their health, the page is painted as if no armour were worn.
        const int maxHealth = health ? health->GetMaxHealth() : BASE_HEALTH;
        for (int i = 0; i < count; ++i) {
            const BuyMenuItem& item = list[static_cast<size_t>(i)];
            if (item.price == BuyMenuItem::EMPTY) {
                ShowEmpty(i);
                continue;
            }
            // Entries 0 and 1 are the armours by position, the rest are weapons. At a maximum of
            // 110 the small armour is grey while the large one can still be bought; at 120 both
            // are grey.
            const bool already = i == 0   ? maxHealth >= BASE_HEALTH + ARMOR_SMALL
                                 : i == 1 ? maxHealth >= BASE_HEALTH + ARMOR_LARGE
                                          : Holds(IndexOf(item));
            const char* colour = already ? GREY : money < item.price ? RED : GREEN;
            ShowButton(i, PriceCaption(item.overrideName, colour, item.price), item.overrideSprite);
        }
        engine::Ref<BuyMenuCanvas> self = this;
        // Binds an action only where the list has a real entry. The helper borrows locals by
        // reference and is used only during this call; the actions themselves keep just the Ref
        // and read the price when clicked.
        auto at = [&](int i, std::function<void()> action) {
            if (i < count && list[static_cast<size_t>(i)].price != BuyMenuItem::EMPTY)
                buttons[static_cast<size_t>(i)]->onClick.Add(std::move(action));
        };
        at(0, [self] { if (self) self->BuyArmor(ARMOR_SMALL, self->extraBuys[0].price); });
        at(1, [self] { if (self) self->BuyArmor(ARMOR_LARGE, self->extraBuys[1].price); });
        at(2, [self] { if (self) self->BuyWeapon(0, self->extraBuys[2]); });
        return;
    }

    const bool grenadesFull = buyLayout == Layout::Grenade && GrenadeSlot() == -1;
    for (int i = 0; i < count; ++i) {
        const BuyMenuItem& item = list[static_cast<size_t>(i)];
        if (item.price == BuyMenuItem::EMPTY || !item.weapon) {
            ShowEmpty(i);
            continue;
        }
        const bool held = Holds(IndexOf(item));
        const char* colour = grenadesFull || held ? GREY : money < item.price ? RED : GREEN;
        ShowButton(i, PriceCaption(item.weapon->name, colour, item.price), item.weapon->icon);
        engine::Ref<BuyMenuCanvas> self = this;
        // A copy, so the click action does not depend on a reference into the page's list.
        const BuyMenuItem bought = item;
        buttons[static_cast<size_t>(i)]->onClick.Add([self, bought, buyLayout] {
            if (!self) return;
            // The loadout may have changed since the page was painted, so both conditions are
            // tested again. Full grenade slots come first, so that message wins even for a grenade
            // already held.
            if (buyLayout == Layout::Grenade && GrenadeSlot() == -1) return self->Refuse(TOO_MANY_GRENADES);
            if (Holds(IndexOf(bought))) return self->Refuse(ALREADY_HAVE);
            self->BuyWeapon(SlotOf(buyLayout), bought);
        });
    }
}

// A non-null result means the price has been taken, so callers must make their own refusals before
// calling. If the money is short, the player gets the message and the blinking balance.
Shooter* BuyMenuCanvas::Charge(int price) {
    // Without the local player there is nobody to hand the purchase to, so nothing is charged.
    Shooter* shooter = SearchAndDestroyManager::MyShooter();
    if (!shooter) {
        DebugNew::LogWarning("BuyMenuCanvas: no local player to buy for; nothing charged");
        return nullptr;
    }
    if (!SearchAndDestroyManager::TrySpend(price)) {
        Refuse(NOT_ENOUGH_CASH);
        MoneyTextColorBlink();
        return nullptr;
    }
    RefreshMoney();
    return shooter;
}

void BuyMenuCanvas::BuyWeapon(int onSlotIndex, const BuyMenuItem& item) {
    const int index = IndexOf(item);
    if (index < 0 || onSlotIndex < 0) {
        DebugNew::LogError("BuyMenuCanvas.BuyWeapon: the entry names no weapon of the catalogue");
        return;
    }
    // Checked here too: the extras page's weapon has no check of its own before this.
    if (Holds(index)) return Refuse(ALREADY_HAVE);
    Shooter* shooter = Charge(item.price);
    if (!shooter) return;
    shooter->GiveWeapon(onSlotIndex, index, -1);
    // Back to the base page, which also redraws the lobby character and the balance.
    Init(Layout::Base);
}

void BuyMenuCanvas::BuyArmor(int extraHealthToGive, int forPrice) {
    Shooter* shooter = SearchAndDestroyManager::MyShooter();
    Health* health = shooter ? shooter->GetComponentInChildren<Health>(true) : nullptr;
    // Paying for armour one already wears (or less of it) would only lower the maximum.
    if (health && health->GetMaxHealth() >= BASE_HEALTH + extraHealthToGive) return Refuse(ALREADY_ARMORED);
    if (shooter && !health) {
        DebugNew::LogWarning("BuyMenuCanvas.BuyArmor: the local player has no health; nothing charged");
        return;
    }
    if (!Charge(forPrice)) return;
    // The maximum is set, not added to: going from small to large armour gives 120, not 130.
    // Health can't be null here, since a missing player already ended in Charge and a player
    // without health returned above.
    health->OnMaxHpChanged(BASE_HEALTH + extraHealthToGive);
    Init(Layout::Base);
}

void BuyMenuCanvas::MoneyTextColorBlink() {
    engine::Ref<engine::Text> text = moneyTxt;
    engine::Ref<engine::Image> coin = CoinImage();
    // Holds Refs and tests them on every step, because the tween runs on after this method has
    // returned.
    auto paint = [text, coin](engine::Color c) {
        if (text) text->color = c;
        if (coin) coin->color = c;
    };
    auto sequence = services::tween::Tweens::NewSequence();
    // One blink is 0.1 seconds to red and 0.1 back, so the last step leaves the text and coin in
    // the standard yellow.
    for (int i = 0; i < BLINKS; ++i) {
        sequence.Append(services::tween::Tweens::Float(0, 1, 0.1f, [paint](float t) {
            paint(engine::Color::Lerp(StandardYellow(), engine::Color::red(), t));
        }));
        sequence.Append(services::tween::Tweens::Float(0, 1, 0.1f, [paint](float t) {
            paint(engine::Color::Lerp(engine::Color::red(), StandardYellow(), t));
        }));
    }
    sequence.SetTarget(*this);
}

void BuyMenuCanvas::OnEnable() {
    services::realtime::RealtimeClient& rooms = services::realtime::RealtimeClient::Current();
    auto team = rooms.Teams().LocalTeam();
    // Having no team yet is treated like the other side: only the team named "t" gets the
    // terrorist colours.
    const bool terror = team && team->name == "t";
    if (teamColorImage) teamColorImage->color = terror ? Tint(217, 188, 103) : Tint(90, 135, 178);
    if (teamImage) teamImage->sprite = terror ? tSprite : ctSprite;
}

void BuyMenuCanvas::Update() {
    SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance();
    // Without a manager the full buy time is shown. Once the round time passes the limit, the
    // difference is held at zero.
    const double roundTime = manager ? manager->currentRoundTime() : 0;
    if (titleTxt)
        titleTxt->text = "Buy Time Remaining: " + MapInfo::ToTimer(std::max(0.0, STILL_ALLOW_BUY_TIME - roundTime), false);
    const engine::Input& input = world().input();
    if (input.GetKeyDown(engine::KeyCode::Escape) && currentLayout != Layout::Base) {
        Init(Layout::Base);
        // Ends the frame's input here, so a digit or B pressed together with Escape does not act
        // on the page just opened.
        return;
    }
    static const engine::KeyCode digits[] = {engine::KeyCode::Alpha1, engine::KeyCode::Alpha2, engine::KeyCode::Alpha3,
                                             engine::KeyCode::Alpha4, engine::KeyCode::Alpha5, engine::KeyCode::Alpha6};
    for (size_t i = 0; i < std::size(digits) && i < buttons.size(); ++i)
        if (input.GetKeyDown(digits[i]) && buttons[i]) {
            // A digit does exactly what a click on that button does. The action may have repainted
            // the page, so the loop stops; otherwise pressing 1 and 2 together could open a page
            // and buy from it in one frame.
            buttons[i]->onClick.Invoke();
            return;
        }
    if (input.GetButtonDown("B")) Close();
}

// Closing has to lock the cursor again, so while the pointer can't be locked the menu stays open.
// ForceClose skips that test.
void BuyMenuCanvas::Close() {
    if (!PointerLock::canLock()) return;
    ForceClose();
}

void BuyMenuCanvas::ForceClose() {
    gameObject().SetActive(false);
    HideBanners();
    if (MapInfo* match = MapInfo::instance(); match && match->gamePausedPanel) match->gamePausedPanel->SetActive(false);
    PointerLock::LockCursor(true);
    SearchAndDestroyManager* manager = SearchAndDestroyManager::Instance();
    // During the buy phase the players stay frozen.
    if (!manager || manager->currentGameState != SearchAndDestroyManager::GameState::BuyPhase) {
        PlayerInput::disableMovement() = false;
        PlayerInput::disableShooting() = false;
    }
}

} // namespace zarn
