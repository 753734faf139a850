#include "combat/ExplosionEffect.h"

#include "engine/GameObject.h"
#include "services/tween/Tweens.h"
#include "shell/ObjectPool.h"

namespace zarn {

void ExplosionEffect::OnEnable() {
    // A grenade renames its effect after its thrower; the pool files copies by their own name.
    const std::string pooledName = gameObject().name();
    const int mine = ++showing;
    engine::Ref<ExplosionEffect> self(this);
    services::tween::Tweens::DelayedCall(
        life,
        [self, pooledName, mine] {
            if (!self || self->showing != mine || !self->gameObject().activeSelf()) return;
            self->gameObject().SetName(pooledName);
            PoolManager::ReturnObjectToPool(self->gameObject(), 0);
        },
        false);
}

void ExplosionEffect::Start() {
    if (useSoundWorkaround != -1) playedClip = useSoundWorkaround;
}

} // namespace zarn
