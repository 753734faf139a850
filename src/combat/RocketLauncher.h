#pragma once

#include "combat/Weapon.h"

namespace zarn {

// Fires a rocket (a new instance each shot, never pooled) and shows the next
// one in the tube while the magazine holds it.
class RocketLauncher : public Weapon {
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
    engine::Ref<engine::GameObject> tempRocket; // the rocket model in the tube
    std::vector<engine::Ref<engine::GameObject>> sniperVisuals;

    void OnStart() override;
    void Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
               engine::Vector3 camForward, bool is2DSound, bool isMine) override;
    void Aim() override;
    void StopAim() override;
    void EndReload() override;

private:
    void ShowTubeRocket(bool show);
};

} // namespace zarn
