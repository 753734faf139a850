#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// A weapon the player holds. Only what the movement model reads of the held
// weapon is here yet: its spread factors, range, aim state and movement weight.
class Weapon : public engine::MonoBehaviour {
public:
    enum class WeaponType { Rifle = 0, Pistol = 1, Knife = 2, Bomb = 3, Grenade = 4 };

    WeaponType weaponType = WeaponType::Rifle;
    float staticInstabilityAdd = 0;
    float maxDistance = 2000;
    float groundSpeedMulti = 1;
    float airSpeedMulti = 1;
    float instabilityMultiplier = 1;
    bool isAiming = false;
    // The crosshair shown while held, in CrosshairReticle's style numbers
    // (Regular 0, Shotgun 1, Circular 2, Hidden 3, Rocket 4).
    int crosshairStyle = 0;

    // A bomb being planted holds the player still. Nothing plants yet.
    virtual bool IsBeingPlanted() const { return false; }
};

} // namespace zarn
