#include "combat/Sniper.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace zarn {

void Sniper::Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
                   engine::Vector3 camForward, bool is2DSound, bool isMine) {
    Weapon::Shoot(targetPoses, normalDirs, camForward, is2DSound, isMine);
    // The scope drops until the bolt is back.
    if (!allowAimBetweenShots) cantAimTime = world().time().time + 1 / fireRate;
    StartAftershots(aftershots, aftershotSource, intialAftershotDelay, is2DSound);
}

// No scope-in animation plays: the scoped state applies at once.
void Sniper::Aim() {
    if (world().time().time < cantAimTime) {
        StopAim();
        return;
    }
    if (isAiming || aimCanceled) return;
    isAiming = true;
    if (initialInstabilityMultiplier == kNoInstabilityRecorded) initialInstabilityMultiplier = instabilityMultiplier;
    if (sniperMask) sniperMask->SetActive(showSniperMask);
    for (auto& visual : sniperVisuals)
        if (visual) visual->SetActive(false);
    instabilityMultiplier = instabilityWhileAiming;
}

void Sniper::StopAim() {
    if (!isAiming || !isLocal) return;
    isAiming = false;
    if (sniperMask) sniperMask->SetActive(false);
    for (auto& visual : sniperVisuals)
        if (visual) visual->SetActive(true);
    if (initialInstabilityMultiplier != kNoInstabilityRecorded) instabilityMultiplier = initialInstabilityMultiplier;
}

} // namespace zarn
