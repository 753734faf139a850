#pragma once

#include "catalogue/Item.h"
#include "engine/Vector3.h"

#include <string>
#include <vector>

namespace zarn {

/*
  The authored stats of one catalogue weapon, from which its template is
  built. A weapon is known everywhere by its index in the catalogue; `name` is
  the template's object name, which copies carry with "(Clone)" appended.
  The fields after the family's comment only mean something for that family.
*/
class WeaponRecord {
public:
    // The kind shown by the third-person hold and the pickup label.
    enum class WeaponType { Rifle = 0, Pistol = 1, Knife = 2, Bomb = 3, Grenade = 4 };
    // Which member of the weapon family the template carries.
    enum class Family {
        Weapon,
        BurstWeapon,
        Minigun,
        Flamethrower,
        Knife,
        Grenade,
        Bomb,
        AimableWeapon,
        Sniper,
        RocketLauncher,
        Shotgun
    };
    // The crosshair's styles, numbered as the crosshair stores them.
    enum class CrosshairStyle { Regular = 0, Shotgun = 1, Circular = 2, Hidden = 3, Rocket = 4 };
    // The thrown grenade's kinds, numbered as they travel in its spawn data.
    enum class GrenadeType { Normal = 0, Flash = 1, Smoke = 2, Molotov = 3, Decoy = 4 };

    std::string name;
    Family family = Family::Weapon;
    WeaponType weaponType = WeaponType::Rifle;
    ItemRarity rarity = ItemRarity::Uncommon;
    std::string defaultSkinName; // empty: the model's own look
    bool shootOnRelease = false;
    bool holdToAim = false;
    CrosshairStyle crosshairStyle = CrosshairStyle::Regular;
    float relativeWeaponSize = 1;
    float staticInstabilityAdd = 0;
    float minDistance = 90;  // full damage up to here
    float maxDistance = 2000; // ray range; least damage here
    std::vector<float> bulletAddReloadTimes; // extra seconds per missing round, in order
    bool holdToShoot = true;
    std::string icon; // sprite name
    std::string realisticIconPath;
    float intialReloadSoundDelay = 0.2f;
    float initialLoadSoundDelay = 0.2f;
    float changeWeaponTimerAdd = 0.75f;
    float groundSpeedMulti = 1;
    float airSpeedMulti = 1;
    float fireRate = 5; // shots per second
    float reloadTime = 2;
    float recoilCrazinessCrosshair = 1;
    float recoilCrazinessPhysical = 1;
    float recoilReturnSpeed = 1;
    int damage = 18;
    int maxAmmo = 30; // 0 or less: unlimited
    float instabilityMultiplier = 1;
    std::string lobbyAnimatorPlayAnimationName = "DefaultRifle";

    // BurstWeapon
    int bulletRowAmount = 3;
    float bulletBurstFireRate = 10;
    // Knife
    engine::Vector3 inspectRotateExtra;
    // Grenade
    float spawnAfterTime = 0.6f;
    GrenadeType grenadeType = GrenadeType::Normal;
    // AimableWeapon, Sniper, RocketLauncher
    float aimDuration = 0;
    float fovMultiOnAim = 0.8f;
    float instabilityWhileAiming = 0.15f;
    // Sniper
    bool showSniperMask = true;
    bool allowAimBetweenShots = false;
    // AimableWeapon, Sniper, RocketLauncher, Shotgun
    float intialAftershotDelay = 1;
    // Shotgun
    int bulletsPerShot = 10;
    int reloadIncreament = 1;

    bool Aims() const {
        return family == Family::AimableWeapon || family == Family::Sniper || family == Family::RocketLauncher;
    }
    bool PlaysAftershots() const { return Aims() || family == Family::Shotgun; }
    bool HasUnlimitedAmmo() const { return maxAmmo <= 0; }
};

} // namespace zarn
