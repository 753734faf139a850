/*
 * Runs the launcher's aiming and the rocket model shown in its tube. Shooting empties the tube and
 * blocks aiming for one fire interval; the end of a reload fills it again. Aim and StopAim animate
 * the field of view and weapon pose both ways, sharing isAiming, aimCanceled and the recorded
 * instability.
 */
#include "combat/RocketLauncher.h"

#include "combat/AimAnimation.h"
#include "combat/Shooter.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace zarn {

void RocketLauncher::OnStart() {
    // Other players' copies show a loaded tube without consulting the ammo count.
    Weapon::OnStart();
    // An unlimited launcher always has its next rocket.
    if (!isLocal)
        ShowTubeRocket(true);
    else if (myShooter)
        ShowTubeRocket(HasUnlimitedAmmo() || myShooter->GetCurrentAmmo() > 0);
}

void RocketLauncher::Shoot(const std::vector<engine::Vector3>& targetPoses,
                           const std::vector<engine::Vector3>& normalDirs, engine::Vector3 camForward, bool is2DSound,
                           bool isMine) {
    Weapon::Shoot(targetPoses, normalDirs, camForward, is2DSound, isMine);
    ShowTubeRocket(false);
    // A fireRate of 2 blocks aiming for half a second.
    cantAimTime = world().time().time + 1 / fireRate;
    StartAftershots(aftershots, aftershotSource, intialAftershotDelay, is2DSound);
}

// A launcher may aim again while its stop runs; that aim's completion is then
// skipped, as the stop has not ended yet.
void RocketLauncher::Aim() {
    // An aim request inside the blocked interval also ends an aim already held.
    if (world().time().time < cantAimTime) {
        StopAim();
        return;
    }
    if (isAiming) return;
    isAiming = true;
    // Recorded once only: a second aim could start while the reduced value is still in place and
    // would save that as the normal one.
    if (initialInstabilityMultiplier == kNoInstabilityRecorded) initialInstabilityMultiplier = instabilityMultiplier;
    engine::Ref<RocketLauncher> self(this);
    aim_animation::Animate(*this, aim_animation::UnzoomedFieldOfView() * fovMultiOnAim, targetAimWeaponParentPosition,
                           targetAimWeaponParentRotation, aimDuration, [self] {
                               // The launcher may be gone, or the aim broken off, by the time the
                               // animation completes.
                               if (!self || self->aimCanceled) return;
                               aim_animation::ShowCrosshair(*self, false);
                               aim_animation::SetActiveAll(self->sniperVisuals, false);
                               self->instabilityMultiplier = self->instabilityWhileAiming;
                           });
}

void RocketLauncher::StopAim() {
    if (!isAiming || !isLocal) return;
    isAiming = false;
    aim_animation::RestoreCrosshair(*this);
    aim_animation::SetActiveAll(sniperVisuals, true);
    // Stays set until the return animation completes, so an interrupted aim can't hide the
    // crosshair or lower the instability late.
    aimCanceled = true;
    engine::Ref<RocketLauncher> self(this);
    aim_animation::Animate(*this, aim_animation::UnzoomedFieldOfView(), defaultWeaponParentPosition,
                           defaultWeaponParentRotation, aimDuration, [self] {
                               if (!self) return;
                               self->aimCanceled = false;
                               // Without a recorded value there is nothing to restore, and the
                               // sentinel must not become the multiplier.
                               if (self->initialInstabilityMultiplier != kNoInstabilityRecorded)
                                   self->instabilityMultiplier = self->initialInstabilityMultiplier;
                           });
}

void RocketLauncher::EndReload() {
    Weapon::EndReload();
    ShowTubeRocket(true);
}

void RocketLauncher::ShowTubeRocket(bool show) {
    if (tempRocket) tempRocket->SetActive(show);
}

} // namespace zarn
