#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// A character shown outside play (menu, party cards, previews). Until the
// lobby characters are built it only keeps the look it was last told to show.
class LobbyPlayer : public engine::MonoBehaviour {
public:
    int skinIndex = 0;
    int hatIndex = -1;

    int weaponIndex = -1;
    int weaponSkinIndex = -1; // -1: the stored choice for that weapon

    void RefreshSkin(int skin, int hat) {
        skinIndex = skin;
        hatIndex = hat;
    }
    void SetWeapon(int weapon, int currentSkinForWeapon) {
        weaponIndex = weapon;
        weaponSkinIndex = currentSkinForWeapon;
    }
};

} // namespace zarn
