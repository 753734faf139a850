#pragma once

#include "combat/Weapon.h"

namespace zarn {

// A melee weapon: a swing with no fire-rate guard, muzzle flash or tracer, and
// at most one mark where the blade met something solid.
class Knife : public Weapon {
public:
    engine::Vector3 inspectRotateExtra; // added to the base rotation of pickups and inspection
    std::string impactPrefab;           // template of the blade's mark; empty for none

    void Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
               engine::Vector3 camForward, bool is2DSound, bool isMine) override;
    void Inspect() override;
    // Gathers every renderer under the first, so the first carries the whole knife.
    engine::GameObject* GetFirstWeaponRendererObject() override;
    // Places a model of this knife for the inspection view, by the knife's name.
    void CenterForInspect(engine::GameObject& knifeObject) const;
};

} // namespace zarn
