#pragma once

#include "combat/Weapon.h"

namespace zarn {

/*
  The flame runs from the first shot until the fire input is released. Its shot
  sound is one looping source that plays from the start: the weapon only mutes
  and un-mutes it, so the base shot never plays it.
*/
class Flamethrower : public Weapon {
public:
    std::shared_ptr<ParticleFx> flame;

    void OnUserMouseUp() override;
    void Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
               engine::Vector3 camForward, bool is2DSound, bool isMine) override;
    void OnDisable() override { OnUserMouseUp(); }
};

} // namespace zarn
