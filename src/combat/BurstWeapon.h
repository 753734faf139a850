#pragma once

#include "combat/Weapon.h"

namespace zarn {

// Fires bulletRowAmount shots per trigger pull, 1 / bulletBurstFireRate s apart;
// the controller runs the row, and the shot guard uses the burst rate.
class BurstWeapon : public Weapon {
public:
    int bulletRowAmount = 3;
    float bulletBurstFireRate = 10;
};

} // namespace zarn
