/*
 * Each late update copies the camera's rotation to the tag, finding a camera first if none is
 * held. On every fifth one it also casts a line from the camera and switches the renderers by the
 * result, which then stands until the next check.
 */
#include "shell/CameraFacingBillboard.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace zarn {

namespace {
// The line of sight ends below the tag, at the head it floats over.
constexpr float sightDrop = 0.38f;
} // namespace

engine::Transform* CameraFacingBillboard::FindSceneCamera() {
    engine::Camera* found = engine::Camera::main();
    if (!found) found = engine::Camera::FindAnyCamera();
    return found ? &found->transform() : nullptr;
}

void CameraFacingBillboard::LateUpdate() {
    if (!cam) cam = FindSceneCamera();
    if (!cam) return;
    transform().SetRotation(cam->rotation());

    if (++frameCounter % raycastInterval != 0) return;
    frameCounter = 0;

    engine::Vector3 sightEnd = transform().position() - engine::Vector3::up() * sightDrop;
    bool blocked = engine::Physics::Linecast(cam->position(), sightEnd, obstacleLayerMask);
    SetRenderersActive(!(blocked && IsHostile()));
    // Must follow SetRenderersActive, which may just have turned the first renderer back on.
    if (isBeingSpectated && !renderers.empty() && renderers.front()) renderers.front()->SetActive(false);
}

bool CameraFacingBillboard::IsHostile() const {
    // Only green below red is hostile; equal values, as in pure yellow, count as a friend.
    return !healthFill || healthFill->color.g < healthFill->color.r;
}

void CameraFacingBillboard::SetRenderersActive(bool active) {
    for (auto& renderer : renderers)
        if (renderer) renderer->SetActive(active);
}

void CameraFacingBillboard::RenewAll(engine::Transform* knownCamera) {
    for (CameraFacingBillboard* tag : engine::World::Require().FindObjectsOfType<CameraFacingBillboard>(true))
        tag->ResetCam(knownCamera);
}

} // namespace zarn
