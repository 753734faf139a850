#pragma once

#include "combat/Weapon.h"

namespace zarn {

// Fires bulletsPerShot pellets per shot (the controller casts them) and
// reloads shell by shell, reloadIncreament rounds per shell.
class Shotgun : public Weapon {
public:
    int bulletsPerShot = 10;
    float intialAftershotDelay = 1;
    std::vector<AfterShot> aftershots;
    engine::Ref<engine::AudioSource> aftershotSource;
    std::vector<AudioSeq> playOnEndOfReload; // steps after the last shell
    int reloadIncreament = 1;

    void Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
               engine::Vector3 camForward, bool is2DSound, bool isMine) override;
    void Reload(int ammoLeft) override;
    // Shells needed to fill the magazine from currentlyHave.
    int GetTotalReloads(int currentlyHave) const;

private:
    engine::Routine IenuReloadSequences(bool is2DSound, int ammoLeft);
};

} // namespace zarn
