#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace zarn {

// A bullet hole; a mark on nothing solid goes at once.
class ImpactEffect : public engine::MonoBehaviour {
public:
    static constexpr float kBaseScale = 0.072f;
    static constexpr float kLife = 12;
    int m_LayerMask = ~0;
    engine::Ref<engine::GameObject> smoke; // shown only at high quality

    void OnEnable() override;
};

} // namespace zarn
