#pragma once

#include "catalogue/WeaponRecord.h"
#include "combat/Weapon.h"

namespace zarn {

/*
  A thrown weapon. A press on the owner's client plays the throw, spawns the
  networked "WorldGrenade" after spawnAfterTime and then empties the slot. The
  slot is spent at the press: this instance throws once, whatever follows.
*/
class Grenade : public Weapon {
public:
    static constexpr const char* kWorldGrenadeTemplate = "WorldGrenade";
    static constexpr float kRemoveSlotDelay = 0.25f;

    engine::Ref<engine::Transform> worldGrenadeSpawnPos;
    float spawnAfterTime = 0.6f;
    WeaponRecord::GrenadeType grenadeType = WeaponRecord::GrenadeType::Normal;
    engine::Ref<engine::GameObject> explosionFx;

    void Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
               engine::Vector3 camForward, bool is2DSound, bool isMine) override;
    static void CenterForInspect(engine::GameObject& obj);

private:
    void SpawnWorldGrenade(int slot);
    std::string ThrownSkinName(int weaponIndex) const;

    bool thrown = false;
};

} // namespace zarn
