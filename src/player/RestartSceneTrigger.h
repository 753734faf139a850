#pragma once

#include "engine/Collider.h"
#include "engine/MonoBehaviour.h"

namespace zarn {

// Reloads the scene when the local player's own object enters it.
class RestartSceneTrigger : public engine::MonoBehaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace zarn
