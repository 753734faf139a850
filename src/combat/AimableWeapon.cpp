/*
 * Eases the weapon in and out of its aimed pose. isAiming flips as soon as Aim or StopAim is
 * accepted, while the crosshair's hiding and both changes of instabilityMultiplier wait for the
 * holder's move to complete. Between a stop-aim and its completion aimCanceled is set, which
 * refuses new aims and silences an aim still easing in.
 */
#include "combat/AimableWeapon.h"

#include "combat/AimAnimation.h"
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

void AimableWeapon::Aim() {
    // Until cantAimTime has passed, a request to aim ends any current aim instead.
    if (world().time().time < cantAimTime) {
        StopAim();
        return;
    }
    if (isAiming || aimCanceled) return;
    // Normalized time 1 jumps to the end of "Load", so the weapon is posed as already loaded.
    if (engine::Animator* anim = animator()) anim->Play("Load", 0, 1);
    isAiming = true;
    // Recorded once only: a later aim could otherwise take the steadied value, such as 0.15, for
    // the normal one.
    if (initialInstabilityMultiplier == kNoInstabilityRecorded) initialInstabilityMultiplier = instabilityMultiplier;
    engine::Ref<AimableWeapon> self(this);
    aim_animation::Animate(*this, aim_animation::UnzoomedFieldOfView() * fovMultiOnAim, targetAimWeaponParentPosition,
                           targetAimWeaponParentRotation, aimDuration, [self] {
                               // With an aimDuration of 0.2, an aim begun at 0 and stopped at 0.1
                               // still completes at 0.2, before the stop-aim does at 0.3; the flag
                               // keeps it from hiding the crosshair again.
                               if (!self || self->aimCanceled) return;
                               aim_animation::ShowCrosshair(*self, false);
                               self->instabilityMultiplier = self->instabilityWhileAiming;
                           });
}

void AimableWeapon::StopAim() {
    if (!isAiming || !isLocal) return;
    isAiming = false;
    if (sniperMask) sniperMask->SetActive(false);
    aim_animation::RestoreCrosshair(*this);
    aimCanceled = true;
    engine::Ref<AimableWeapon> self(this);
    aim_animation::Animate(*this, aim_animation::UnzoomedFieldOfView(), defaultWeaponParentPosition,
                           defaultWeaponParentRotation, aimDuration, [self] {
                               if (!self) return;
                               self->aimCanceled = false;
                               // A weapon thrown away unaimed never recorded its multiplier.
                               if (self->initialInstabilityMultiplier != kNoInstabilityRecorded)
                                   self->instabilityMultiplier = self->initialInstabilityMultiplier;
                           });
}

void AimableWeapon::OnEnable() {
    engine::Ref<AimableWeapon> self(this);
    services::tween::Tweens::DelayedCall(kAimResetDelay, [self] {
        if (self) self->isAiming = false;
    });
}

} // namespace zarn
