#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace zarn {

// A damage-direction marker of the HUD. It keeps pointing to where the
// attacker stood when the hit landed, however the player turns afterwards.
class DamageCircle : public engine::MonoBehaviour {
public:
    static constexpr float add = 180;

    engine::Ref<engine::Transform> me; // this player
    engine::Ref<engine::Transform> by; // the attacker, set by the health component
    float cachedByEuler = 0;

    void Init();
    void Update() override;
};

} // namespace zarn
