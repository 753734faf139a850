/*
 * Copies the camera's rotation in LateUpdate, searching for a camera whenever the reference is
 * empty.
 */
#include "shell/SimpleCameraFacingBillboard.h"

#include "shell/CameraFacingBillboard.h"

namespace zarn {

void SimpleCameraFacingBillboard::LateUpdate() {
    if (!cam) cam = CameraFacingBillboard::FindSceneCamera();
    if (cam) transform().SetRotation(cam->rotation());
}

} // namespace zarn
