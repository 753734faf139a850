#pragma once

#include "combat/Item.h"
#include "combat/WeaponRecord.h"

#include <memory>
#include <string>

namespace zarn {

// A texture for one weapon of the catalogue.
class WeaponSkin : public Item {
public:
    bool isTextureRaw = false; // the texture goes on a plain material
    std::string skinName;      // the texture's name
    std::shared_ptr<const WeaponRecord> forWeapon;

    const char* TypeName() const override { return "WeaponSkin"; }
};

} // namespace zarn
