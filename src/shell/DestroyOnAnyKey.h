#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// Destroys its object at the first key press or touch after it starts.
class DestroyOnAnyKey : public engine::MonoBehaviour {
public:
    bool requestedToDestroy = false;

    void Start() override;
    void Update() override;
};

} // namespace zarn
