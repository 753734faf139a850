/*
 * Saves the skin's catalogue index as the current one, under a key built from its weapon's index.
 */
#include "combat/WeaponSkin.h"

#include "combat/WeaponCarrier.h"
#include "data/PlayerDataStore.h"

namespace zarn {

std::string WeaponSkin::IsCurrentKey() const {
    return KeyWithIndex("weapon", WeaponCarrier::RealIndexOfWeapon(forWeapon.get()), "skin");
}

void WeaponSkin::SetAsCurrent() const { PlayerDataStore::SetInt(IsCurrentKey(), CatalogueIndex()); }

} // namespace zarn
