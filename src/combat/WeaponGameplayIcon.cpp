/*
 * Fills one loadout slot's icon and dims it while the slot is not in use; battle royale extras are
 * tinted by rarity there and destroyed in other modes.
 */
#include "combat/WeaponGameplayIcon.h"

#include "catalogue/Item.h"
#include "catalogue/WeaponRecord.h"
#include "combat/Shooter.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "modes/BattleRoyaleManager.h"

#include <memory>

namespace zarn {

void WeaponGameplayIcon::Init(const WeaponRecord* withWeapon, int myIndex, bool isUsing) {
    if (!BattleRoyaleManager::Instance()) {
        for (const auto& extra : enableForBr)
            if (extra) world().Destroy(extra->gameObject());
        // Emptying the list keeps a later Init from going over the destroyed extras again.
        enableForBr.clear();
    } else if (withWeapon && !enableForBr.empty() && enableForBr.front()) {
        enableForBr.front()->color = RarityColor(withWeapon->rarity);
    }
    if (!withWeapon) {
        gameObject().SetActive(false);
        return;
    }
    // In gun game only slot 0 shows: index 2 stays hidden there even with a weapon.
    gameObject().SetActive(!Shooter::isGunGame() || myIndex == 0);
    if (image) {
        image->preserveAspect = true;
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = withWeapon->icon;
        image->sprite = std::move(sprite);
    }
    UpdateVisual(isUsing);
}

void WeaponGameplayIcon::UpdateVisual(bool isUsing) {
    if (image) image->color = engine::Color{1, 1, 1, isUsing ? 1 : kUnusedAlpha};
}

} // namespace zarn
