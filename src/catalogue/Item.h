#pragma once

#include "engine/Color.h"

namespace engine {
class Image;
}

#include <string>

namespace zarn {

class PlayerValueWrites;

// The shop's rarities, stored and sent as these numbers; their names are shown
// to players as written.
enum class ItemRarity { Uncommon = 0, Rare = 1, Epic = 2, Legendary = 3, Immortal = 4 };

// The shop's palette, opaque; a value outside the enumeration is grey.
engine::Color RarityColor(ItemRarity rarity);

/*
  Base of everything a player can own, equip, buy or be given. An item is
  known everywhere by its index in the catalogue list of its kind; its name is
  the key that list is searched by, exactly as written. Ownership counts and
  the equipped choice are player values under keys built from that index, so an
  item the catalogue does not hold carries -1 in its keys. Counts only grow.
  Signed in, the count of a secure item is kept enciphered with a password made
  of the account id and the key.
*/
class Item {
public:
    static constexpr int NOT_FOR_SALE = -1;
    // The key of kinds that have no ownership or equip value of their own.
    static constexpr const char* NO_KEY = "ERROR";

    virtual ~Item() = default;

    std::string name;
    ItemRarity rarity = ItemRarity::Uncommon;
    bool secure = false;
    std::string iconPath;
    int price = NOT_FOR_SALE; // in ZP
    std::string description;
    bool watchAdToUnlock = false;

    // The kind's name, for the log line of an item no catalogue list holds.
    virtual const char* TypeName() const { return "Item"; }

    virtual std::string HasItKey() const { return NO_KEY; }
    virtual std::string IsCurrentKey() const { return NO_KEY; }
    // Equips the item: stores CurrentValue under its equip key.
    virtual void SetAsCurrent() const;
    // What equipping stores: the catalogue index, unless the kind says otherwise.
    virtual int CurrentValue() const { return CatalogueIndex(); }
    virtual int AmountHave() const;
    virtual bool IsCurrent() const;
    // The item's picture into a UI image, pulsing while it loads; -1 asks for no particular size.
    virtual void SetImageToMySprite(engine::Image* image, int customSize = -1) const;

    bool HasIt() const { return AmountHave() > 0; }
    // The stored form of a count of 1.
    std::string DBValueIfHasItOnce() const;
    // Grants one more; it neither equips the item nor refreshes any screen.
    void HaveOneMore() const;
    // The same grant and equip as part of values written together.
    void HaveOneMore(PlayerValueWrites& writes) const;
    void SetAsCurrent(PlayerValueWrites& writes) const;

protected:
    // The item's position in its kind's catalogue list; -1 when it is not there.
    int CatalogueIndex() const;
    static std::string KeyWithIndex(const std::string& prefix, int index, const std::string& suffix = "");

private:
    bool CountIsSecure() const;
    std::string SecurePassword() const;
    // The deciphered count, or nothing when the stored text is not a number.
    bool ReadSecureCount(const std::string& stored, int& count) const;
    // The enciphered text of one more than the stored count.
    std::string OneMoreSecureText(const std::string& stored) const;
};

// Catalogue indexes of any item, looked up kind by kind.
struct ItemExtension {
    // Hats, character skins, emotes and weapon skins by name; 0 for the points
    // currency, experience and crates; -1 (logged) when nothing matches.
    static int GetIndex(const Item* item);
};

} // namespace zarn
