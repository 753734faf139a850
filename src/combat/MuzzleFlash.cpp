/*
 * Shows the flash if the preference allows it and hides it with a delayed call.
 */
#include "combat/MuzzleFlash.h"

#include "combat/CosmeticRandom.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "services/tween/Tweens.h"

namespace zarn {

void MuzzleFlash::Show() {
    if (world().prefs().GetInt("muzzleFlash", 1) != 1) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    ++shown;
    if (setRandomRotation)
        transform().SetLocalRotation(engine::Quaternion::Euler(CosmeticRandom().Range(0.0f, 1000.0f), 0, 0));
    // With a lifeTime of 0.05 and showings at 0 and 0.03, the first timer holds 1 while showing is
    // 2, so the flash stays until 0.08.
    const int mine = ++showing;
    engine::Ref<MuzzleFlash> self(this);
    services::tween::Tweens::DelayedCall(lifeTime, [self, mine] {
        if (self && self->showing == mine) self->gameObject().SetActive(false);
    });
}

} // namespace zarn
