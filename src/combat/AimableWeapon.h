#pragma once

#include "combat/Weapon.h"

namespace zarn {

// A rifle or pistol that zooms and steadies when aimed down its sights. The
// zoom and the holder's pose ease in over aimDuration; the crosshair hides and
// the aim steadies only once they are up, unless a stop-aim came first.
class AimableWeapon : public Weapon {
public:
    float aimDuration = 0;
    float fovMultiOnAim = 0.8f;
    engine::Vector3 defaultWeaponParentPosition;
    engine::Vector3 defaultWeaponParentRotation; // Euler degrees
    engine::Vector3 targetAimWeaponParentPosition;
    engine::Vector3 targetAimWeaponParentRotation;
    engine::Ref<engine::AudioSource> aftershotSource;
    float intialAftershotDelay = 1;
    std::vector<AfterShot> aftershots;
    float instabilityWhileAiming = 0.15f;
    bool aimCanceled = false; // a stop-aim is running; blocks re-aiming until it ends

    void Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
               engine::Vector3 camForward, bool is2DSound, bool isMine) override;
    void Aim() override;
    void StopAim() override;
    void OnEnable() override;
};

} // namespace zarn
