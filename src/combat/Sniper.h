#pragma once

#include "combat/Weapon.h"

namespace zarn {

// A scoped weapon. It is not an AimableWeapon: the aiming rules that test for
// one do not apply to it. Without allowAimBetweenShots a shot drops the scope
// until the weapon can fire again.
class Sniper : public Weapon {
public:
    float aimDuration = 0;
    float fovMultiOnAim = 0.8f;
    engine::Vector3 defaultWeaponParentPosition;
    engine::Vector3 defaultWeaponParentRotation;
    engine::Vector3 targetAimWeaponParentPosition;
    engine::Vector3 targetAimWeaponParentRotation;
    engine::Ref<engine::AudioSource> aftershotSource;
    float intialAftershotDelay = 1;
    std::vector<AfterShot> aftershots;
    float instabilityWhileAiming = 0.15f;
    bool aimCanceled = false;
    std::vector<engine::Ref<engine::GameObject>> sniperVisuals; // hidden while scoped
    bool showSniperMask = true;
    bool allowAimBetweenShots = false;

    void Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
               engine::Vector3 camForward, bool is2DSound, bool isMine) override;
    void Aim() override;
    void StopAim() override;

private:
    float AimSeconds() const;
};

} // namespace zarn
