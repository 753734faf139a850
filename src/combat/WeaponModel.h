#pragma once

namespace zarn {

class Weapon;

// What a weapon's model carries beside its stats for the aiming weapons and
// shotguns: the animator their states play on, the after-shot and reload
// sources with their steps, the aimed holder pose and the launcher's tube
// rocket. The combat controller dresses every instance it makes.
void DressWeaponModel(Weapon& weapon);

} // namespace zarn
