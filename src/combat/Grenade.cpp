/*
 * Carries a throw through a chain of delayed calls. Shoot plays the animation and starts the first
 * delay, SpawnWorldGrenade creates the networked grenade with its direction, type and skin, and a
 * second delay removes the weapon from its slot. With the default timing, a press at 0 s spawns
 * the grenade at 0.6 s and empties the slot at 0.85 s.
 */
#include "combat/Grenade.h"

#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponSkin.h"
#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Value.h"
#include "services/tween/Tweens.h"

namespace zarn {

namespace {
constexpr int kNoStoredSkin = -1;
}

void Grenade::Shoot(const std::vector<engine::Vector3>& /*targetPoses*/,
                    const std::vector<engine::Vector3>& /*normalDirs*/, engine::Vector3 /*camForward*/,
                    bool /*is2DSound*/, bool isMine) {
    // The slot is spent by the first press; the throw's delays leave time for more.
    if (!isMine || thrown) return;
    Shooter* shooter = LocalShooter();
    if (!shooter) return;
    // Set only once a local shooter is found, so a press without one does not use up the throw.
    thrown = true;

    // The slot is read at the press and carried through both delays, because the player may have
    // switched weapons by the time it is emptied.
    const int slot = Shooter::currentLocalWeaponIndex();
    if (engine::Animator* anim = animator()) anim->Play("Shoot", 0, 0);
    engine::Ref<Grenade> self(this);
    services::tween::Tweens::DelayedCall(spawnAfterTime, [self, slot] {
        // If this object is gone when the delay ends, nothing is spawned.
        if (self) self->SpawnWorldGrenade(slot);
    });
}

void Grenade::SpawnWorldGrenade(int slot) {
    const engine::Vector3 at = worldGrenadeSpawnPos ? worldGrenadeSpawnPos->position() : transform().position();
    engine::Camera* cam = engine::Camera::main();
    const engine::Vector3 forward = cam ? cam->transform().forward() : transform().forward();
    const int weaponIndex = WeaponCarrier::instance() ? WeaponCarrier::instance()->InstanceRealIndexOfWeaponByName(name())
                                                      : -1;
    // The entries are told apart by position: direction, type, weapon index, skin name.
    services::realtime::Value::Array data{forward, static_cast<int>(grenadeType), weaponIndex,
                                          ThrownSkinName(weaponIndex)};
    services::realtime::RealtimeClient::Current().Instantiate(kWorldGrenadeTemplate, at,
                                                              engine::Quaternion::identity(), 0, std::move(data));

    engine::Ref<Shooter> shooter(LocalShooter());
    services::tween::Tweens::DelayedCall(kRemoveSlotDelay, [shooter, slot] {
        if (shooter) shooter->RemoveWeapon(slot);
    });
}

std::string Grenade::ThrownSkinName(int weaponIndex) const {
    // For weapon index 12 the key is "weapon12skin". No stored value gives -1, which selects the
    // default skin.
    const int stored = PlayerDataStore::GetInt("weapon" + std::to_string(weaponIndex) + "skin", kNoStoredSkin);
    if (stored <= kNoStoredSkin) return defaultSkinName;
    WeaponCarrier* carrier = WeaponCarrier::instance();
    // A stored index past the catalogue is a stale save; throw the default look.
    if (!carrier || !carrier->data || stored >= static_cast<int>(carrier->data->allWeaponSkins.size()))
        return defaultSkinName;
    return carrier->data->allWeaponSkins[stored]->skinName;
}

void Grenade::CenterForInspect(engine::GameObject& obj) { obj.transform().SetLocalPosition(engine::Vector3::zero()); }

} // namespace zarn
