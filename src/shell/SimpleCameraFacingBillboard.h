#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Transform.h"

namespace zarn {

// Turns its object to look the way the scene's camera looks.
class SimpleCameraFacingBillboard : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> cam; // found at run time

    void LateUpdate() override;
};

} // namespace zarn
