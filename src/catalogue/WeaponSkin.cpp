/*
 * Builds the skin's equip key from the catalogue index of the weapon it fits, and loads its icon
 * by the skin's own name.
 */
#include "catalogue/WeaponSkin.h"

#include "catalogue/WeaponCarrier.h"
#include "data/PlayerDataStore.h"
#include "shell/SetMyImage.h"

namespace zarn {

std::string WeaponSkin::IsCurrentKey() const {
    return KeyWithIndex("weapon", WeaponCarrier::RealIndexOfWeapon(forWeapon.get()), "skin");
}

void WeaponSkin::SetImageToMySprite(engine::Image* image, int customSize) const {
    if (!image) return;
    SetMyImage::SetImageLoad("weapon-skins/icons/" + name, image, engine::FilterMode::Bilinear, customSize, true);
}

} // namespace zarn
