#pragma once

#include <string>

namespace zarn {

// The shop's rarities, stored and sent as these numbers.
enum class ItemRarity { Uncommon = 0, Rare = 1, Epic = 2, Legendary = 3, Immortal = 4 };

/*
  Base of everything a player can own, equip, buy or be given. An item is
  known everywhere by its index in the catalogue list of its kind; its name is
  the key that list is searched by, exactly as written.
*/
class Item {
public:
    static constexpr int NOT_FOR_SALE = -1;

    virtual ~Item() = default;

    std::string name;
    ItemRarity rarity = ItemRarity::Uncommon;
    bool secure = false; // signed in, the owned count is stored enciphered
    std::string iconPath;
    int price = NOT_FOR_SALE; // in ZP
    std::string description;
    bool watchAdToUnlock = false;

    // The kind's name, for the log line of an item no catalogue list holds.
    virtual const char* TypeName() const { return "Item"; }
};

} // namespace zarn
