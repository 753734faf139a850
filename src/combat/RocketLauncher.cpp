#include "combat/RocketLauncher.h"

#include "combat/Shooter.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace zarn {

void RocketLauncher::OnStart() {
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
    cantAimTime = world().time().time + 1 / fireRate;
    StartAftershots(aftershots, aftershotSource, intialAftershotDelay, is2DSound);
}

// No zoom animation plays: the aimed state applies at once. A launcher may
// re-aim while a stop runs.
void RocketLauncher::Aim() {
    if (world().time().time < cantAimTime) {
        StopAim();
        return;
    }
    if (isAiming) return;
    isAiming = true;
    if (initialInstabilityMultiplier == kNoInstabilityRecorded) initialInstabilityMultiplier = instabilityMultiplier;
    for (auto& visual : sniperVisuals)
        if (visual) visual->SetActive(false);
    instabilityMultiplier = instabilityWhileAiming;
}

void RocketLauncher::StopAim() {
    if (!isAiming || !isLocal) return;
    isAiming = false;
    for (auto& visual : sniperVisuals)
        if (visual) visual->SetActive(true);
    if (initialInstabilityMultiplier != kNoInstabilityRecorded) instabilityMultiplier = initialInstabilityMultiplier;
}

void RocketLauncher::EndReload() {
    Weapon::EndReload();
    ShowTubeRocket(true);
}

void RocketLauncher::ShowTubeRocket(bool show) {
    if (tempRocket) tempRocket->SetActive(show);
}

} // namespace zarn
