/*
 * Fires through the base weapon and moves the scope in and out. Aim and StopAim start animations
 * whose callbacks finish the switch later, so the two share isAiming, aimCanceled and the recorded
 * instability to keep overlapping moves apart. Shoot itself only sets cantAimTime; the next Aim
 * call before that time is what lowers the scope.
 */
#include "combat/Sniper.h"

#include "combat/AimAnimation.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "modes/SearchAndDestroyManager.h"

namespace zarn {

namespace {
// The bomb rounds scope in faster.
constexpr float kRoundsAimShare = 0.4f;
} // namespace

// While a SearchAndDestroyManager exists, an aimDuration of 0.5 becomes 0.2 seconds, for scoping
// in and out alike.
float Sniper::AimSeconds() const {
    return SearchAndDestroyManager::Instance() ? aimDuration * kRoundsAimShare : aimDuration;
}

void Sniper::Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
                   engine::Vector3 camForward, bool is2DSound, bool isMine) {
    Weapon::Shoot(targetPoses, normalDirs, camForward, is2DSound, isMine);
    // The scope drops until the bolt is back.
    if (!allowAimBetweenShots) cantAimTime = world().time().time + 1 / fireRate;
    StartAftershots(aftershots, aftershotSource, intialAftershotDelay, is2DSound);
}

void Sniper::Aim() {
    // Shoot sets this limit: at a fireRate of 2 it lies 0.5 seconds after the shot.
    if (world().time().time < cantAimTime) {
        StopAim();
        return;
    }
    if (isAiming || aimCanceled) return;
    isAiming = true;
    // Recorded once, before scoping changes the multiplier; recording again on a later aim could
    // store the scoped value as the normal one.
    if (initialInstabilityMultiplier == kNoInstabilityRecorded) initialInstabilityMultiplier = instabilityMultiplier;
    engine::Ref<Sniper> self(this);
    aim_animation::Animate(*this, aim_animation::UnzoomedFieldOfView() * fovMultiOnAim, targetAimWeaponParentPosition,
                           targetAimWeaponParentRotation, AimSeconds(), [self] {
                               if (!self || self->aimCanceled) return;
                               if (self->sniperMask) self->sniperMask->SetActive(self->showSniperMask);
                               aim_animation::ShowCrosshair(*self, false);
                               aim_animation::SetActiveAll(self->sniperVisuals, false);
                               self->instabilityMultiplier = self->instabilityWhileAiming;
                           });
}

void Sniper::StopAim() {
    if (!isAiming || !isLocal) return;
    isAiming = false;
    if (sniperMask) sniperMask->SetActive(false);
    aim_animation::RestoreCrosshair(*this);
    aim_animation::SetActiveAll(sniperVisuals, true);
    // Set before the way out starts, so a zoom-in callback still due returns early, and Aim
    // refuses until the way out has ended.
    aimCanceled = true;
    engine::Ref<Sniper> self(this);
    aim_animation::Animate(*this, aim_animation::UnzoomedFieldOfView(), defaultWeaponParentPosition,
                           defaultWeaponParentRotation, AimSeconds(), [self] {
                               if (!self) return;
                               self->aimCanceled = false;
                               if (self->initialInstabilityMultiplier != kNoInstabilityRecorded)
                                   self->instabilityMultiplier = self->initialInstabilityMultiplier;
                           });
}

} // namespace zarn
