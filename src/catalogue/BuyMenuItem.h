#pragma once

#include "catalogue/WeaponRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace zarn {

// One button of the bomb mode's buy menu.
struct BuyMenuItem {
    static constexpr int EMPTY = -1; // a price of -1 leaves the button empty

    int price = EMPTY;
    std::shared_ptr<const WeaponRecord> weapon; // what a weapon page sells; none on the base page
    std::string overrideName;                   // caption on the base page and the extras page
    std::string overrideSprite;                 // icon there
};

// The buy menu's pages, as authored. baseBuys follows the page order Rifle,
// SMG, Heavy, Pistol, Grenade, Extras; extraBuys holds armour +10, armour +20
// and one weapon.
struct BuyMenuLists {
    static constexpr int BUTTONS = 6;
    std::vector<BuyMenuItem> baseBuys, rifleBuys, smgBuys, heavyBuys, pistolBuys, grenadeBuys, extraBuys;
};

} // namespace zarn
