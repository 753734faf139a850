#pragma once

#include "catalogue/Item.h"
#include "catalogue/WeaponRecord.h"

#include <memory>
#include <string>

namespace zarn {

// A texture for one weapon of the catalogue. Skins of one weapon share its
// equip key, so equipping one takes the others off.
class WeaponSkin : public Item {
public:
    bool isTextureRaw = false; // the texture goes on a plain material
    std::string skinName;      // the texture's name
    std::shared_ptr<const WeaponRecord> forWeapon;

    const char* TypeName() const override { return "WeaponSkin"; }

    std::string HasItKey() const override { return KeyWithIndex("weaponSkin", CatalogueIndex()); }
    // "weapon{0}skin" of the weapon it fits; -1 or nothing there is the default look.
    std::string IsCurrentKey() const override;
    // Skin pictures live under their own folder, by the skin's name.
    void SetImageToMySprite(engine::Image* image, int customSize = -1) const override;
};

} // namespace zarn
