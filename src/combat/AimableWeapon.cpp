#include "combat/AimableWeapon.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "services/tween/Tweens.h"

namespace zarn {

namespace {
constexpr float kAimResetDelay = 0.1f;
}

void AimableWeapon::Shoot(const std::vector<engine::Vector3>& targetPoses,
                          const std::vector<engine::Vector3>& normalDirs, engine::Vector3 camForward, bool is2DSound,
                          bool isMine) {
    Weapon::Shoot(targetPoses, normalDirs, camForward, is2DSound, isMine);
    StartAftershots(aftershots, aftershotSource, intialAftershotDelay, is2DSound);
}

// No zoom, holder move or crosshair fade plays: the aimed state applies at once.
void AimableWeapon::Aim() {
    if (world().time().time < cantAimTime) {
        StopAim();
        return;
    }
    if (isAiming || aimCanceled) return;
    if (engine::Animator* anim = animator()) anim->Play("Load", 0, 1);
    isAiming = true;
    if (initialInstabilityMultiplier == kNoInstabilityRecorded) initialInstabilityMultiplier = instabilityMultiplier;
    instabilityMultiplier = instabilityWhileAiming;
}

void AimableWeapon::StopAim() {
    if (!isAiming || !isLocal) return;
    isAiming = false;
    if (sniperMask) sniperMask->SetActive(false);
    if (initialInstabilityMultiplier != kNoInstabilityRecorded) instabilityMultiplier = initialInstabilityMultiplier;
}

void AimableWeapon::OnEnable() {
    engine::Ref<AimableWeapon> self(this);
    services::tween::Tweens::DelayedCall(kAimResetDelay, [self] {
        if (self) self->isAiming = false;
    });
}

} // namespace zarn
