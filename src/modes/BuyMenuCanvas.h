#pragma once

#include "catalogue/BuyMenuItem.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace zarn {

class Shooter;

// The bomb mode's paged buy menu. Money is local to the client: a purchase
// only lowers it and hands the weapon or armour to the local player.
class BuyMenuCanvas : public engine::MonoBehaviour {
public:
    enum class BuyLayout { Base = 0, Rifle = 1, SMG = 2, Heavy = 3, Pistol = 4, Grenade = 5, Extras = 6 };

    static constexpr const char* NOT_ENOUGH_CASH = "Not Enough Cash!";
    static constexpr const char* ALREADY_HAVE = "You have this weapon already!";
    static constexpr const char* ALREADY_ARMORED = "You have this armor already!";
    static constexpr const char* TOO_MANY_GRENADES = "You can't buy more than 2 grenades";
    static constexpr int GRENADE_SLOT = 3;
    static constexpr int SECOND_GRENADE_SLOT = 4;
    static constexpr int BLINKS = 5;

    // Each button: a caption text as first child, an icon image as the caption's first child.
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<BuyMenuItem> baseBuys, rifleBuys, smgBuys, heavyBuys, pistolBuys, grenadeBuys, extraBuys;
    engine::Ref<engine::Text> moneyTxt; // its first child carries the coin image
    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::GameObject> goBackButton;
    engine::Ref<engine::Image> teamColorImage;
    engine::Ref<engine::Image> teamImage;
    std::shared_ptr<engine::Sprite> tSprite, ctSprite;
    BuyLayout currentLayout = BuyLayout::Base;

    void SetLists(const BuyMenuLists& lists);
    void Init(BuyLayout buyLayout);
    // The player's own close; it waits while the pointer may not be locked yet.
    void Close();
    // Hides the menu whatever the pointer allows: a death or the end of the buy time.
    void ForceClose();
    void GoBack() { Init(BuyLayout::Base); }
    void BuyWeapon(int onSlotIndex, const BuyMenuItem& item);
    void BuyArmor(int extraHealthToGive, int forPrice);
    void MoneyTextColorBlink();
    engine::Image* CoinImage() const;

    void OnEnable() override;
    void Update() override;

    // The engine's standard yellow, which the money line returns to after a blink.
    static engine::Color StandardYellow() { return {255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1}; }
    static engine::Color Tint(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

private:
    const std::vector<BuyMenuItem>* ListOf(BuyLayout layout) const;
    static int SlotOf(BuyLayout layout);
    // The slot a grenade goes to, -1 when both grenade slots are taken.
    static int GrenadeSlot();
    static bool Holds(int weaponIndex);
    static int IndexOf(const BuyMenuItem& item);
    void ShowButton(int i, const std::string& caption, const std::string& icon);
    void ShowEmpty(int i);
    static void HideBanners();
    void Refuse(const std::string& message) const;
    void RefreshMoney();
    void RefreshLobbyCharacter();
    // Takes the price through the manager; the local combat controller, or none (refused, nothing taken).
    Shooter* Charge(int price);
};

} // namespace zarn
