/*
 * Runs one pooled tracer flight at a time. Enabling the object resets its state, Update grows the
 * graphic and moves the tracer, and EndFlight hides the visuals and schedules the return to the
 * pool. The stop flag ties these together: once set, movement ends and EndFlight cannot run again
 * until the next enable.
 */
#include "combat/Bullet.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "services/tween/Tweens.h"
#include "shell/ObjectPool.h"

#include <algorithm>

namespace zarn {

void Bullet::OnEnable() {
    stop = false;
    for (auto& visual : visualsToHideInstant)
        if (visual) visual->SetActive(true);
    // Distance is measured from here, so the tracer must already stand at its start position when
    // it is enabled.
    from = transform().position();
    speed = initialSpeed;
    spawnTime = world().time().time;
    if (bulletGfx) {
        // A reused tracer comes back at zero scale; its rest scale is the first one seen.
        if (!scaleRecorded) initialGfxScale = bulletGfx->localScale();
        scaleRecorded = true;
        bulletGfx->SetLocalScale({0, 0, 0});
        gfxGrowAt = 0;
    }
}

void Bullet::Update() {
    const float dt = world().time().deltaTime;
    if (bulletGfx && gfxGrowAt < kGrowInTime) {
        gfxGrowAt = std::min(kGrowInTime, gfxGrowAt + dt);
        // A first frame of 0.0095 s gives half the rest scale.
        bulletGfx->SetLocalScale(initialGfxScale * (gfxGrowAt / kGrowInTime));
    }
    if (stop) return;
    transform().SetPosition(transform().position() + moveDir * speed * dt);
    speed = initialSpeed * speedMultiCurve.Evaluate(world().time().time - spawnTime);
    if (allowDistanceDestroy && engine::Vector3::Distance(from, transform().position()) >= lifeDistance) EndFlight();
}

void Bullet::EndFlight() {
    for (auto& visual : visualsToHideInstant)
        if (visual) visual->SetActive(false);
    stop = true;
    engine::Ref<Bullet> self(this);
    services::tween::Tweens::DelayedCall(
        destroyDelay,
        [self] {
            if (self) self->Des_();
        },
        false);
}

void Bullet::Des_() { PoolManager::ReturnObjectToPool(gameObject(), 0); }

} // namespace zarn
