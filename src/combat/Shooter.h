#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/World.h"

#include <array>

namespace zarn {

// The combat controller of a player object. Only what the device settings apply
// is here yet.
class Shooter : public engine::MonoBehaviour {
public:
    // Owned by this client. Stands in for the network view's ownership until
    // networking exists.
    bool isMine = false;
    // Far clip of the player's camera. The engine's cameras draw nothing, so the
    // distance is kept here for the camera work to pick up.
    float farClipPlane = 270;

    void SetRenderDistance(float distance) { farClipPlane = distance; }

    // The local player's loadout and gun-game place, per client; the loadout
    // work fills them in. -1 is an empty slot.
    struct LoadoutStatics {
        std::array<int, 5> selectedWeaponIndexes{-1, -1, -1, -1, -1};
        int currentGunGameWeaponIndex = 0;
    };
    static LoadoutStatics& Loadout() { return engine::World::Require().Statics<LoadoutStatics>(); }
    static std::array<int, 5>& selectedWeaponIndexes() { return Loadout().selectedWeaponIndexes; }
    static int& currentGunGameWeaponIndex() { return Loadout().currentGunGameWeaponIndex; }
};

} // namespace zarn
