#pragma once

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"

namespace zarn {

// The battle-royale skydive camera. Until the skydive is built, landing only
// hands the view back to the first-person camera.
class FallingCamera : public engine::MonoBehaviour {
public:
    void Land(engine::Camera* playerCamera) {
        if (playerCamera) playerCamera->gameObject().SetActive(true);
        gameObject().SetActive(false);
    }
};

} // namespace zarn
