#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace zarn {

// A damage-direction marker of the HUD, pointing at whoever hit the player.
// Until the marker's turning is built it only remembers the attacker and how
// often it was shown.
class DamageCircle : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> by;
    int shownCount = 0;

    void Init() { ++shownCount; }
};

} // namespace zarn
