#pragma once

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Transform.h"

#include <vector>

namespace zarn {

// A player's name tag: it faces the way the camera looks, and every
// raycastInterval frames it hides its renderers while an enemy's tag is behind an
// obstacle, so walls do not give enemies away. A tag whose health bar is green
// (a friend) always shows; the tag of the player being spectated never shows its
// first renderer.
class CameraFacingBillboard : public engine::MonoBehaviour {
public:
    static constexpr int raycastInterval = 5;

    bool isBeingSpectated = false;
    int obstacleLayerMask = 0;
    engine::Ref<engine::Transform> cam;        // empty: the scene's camera is found when needed
    engine::Ref<engine::Image> healthFill;     // none: the tag counts as an enemy's
    std::vector<engine::Ref<engine::GameObject>> renderers;
    int frameCounter = 0;

    void LateUpdate() override;

    // Points every name tag of the current world at this camera.
    static void RenewAll(engine::Transform* knownCamera);
    void ResetCam(engine::Transform* knownCamera) { cam = knownCamera; }

    // The main camera's transform, else any camera's; nullptr when there is none.
    static engine::Transform* FindSceneCamera();

private:
    bool IsHostile() const;
    void SetRenderersActive(bool active);
};

} // namespace zarn
