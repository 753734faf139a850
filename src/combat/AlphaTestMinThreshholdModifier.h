#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// Lets clicks through the transparent parts of the UI image on its object, so
// a round button takes no clicks in its corners.
class AlphaTestMinThreshholdModifier : public engine::MonoBehaviour {
public:
    static constexpr float kThreshold = 0.1f;

    void Start() override;
};

} // namespace zarn
