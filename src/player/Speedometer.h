#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

namespace engine {
class Rigidbody;
class Text;
} // namespace engine

namespace zarn {

// A developer readout of the player's horizontal speed, shown only with the
// developer options on.
class Speedometer : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Text> text;
    bool devOptionsEnabled = false;

    void Start() override;
    void LateUpdate() override;
};

} // namespace zarn
