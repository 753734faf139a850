#include "engine/Camera.h"

#include "engine/World.h"

namespace engine {

// Both answers are kept by the world until a camera, a tag or an object's activity changes.
Camera* Camera::main() {
    World& world = World::Require();
    if (world.camerasDirty) world.FindCameras();
    return world.mainCamera;
}

Camera* Camera::FindAnyCamera() {
    World& world = World::Require();
    if (world.camerasDirty) world.FindCameras();
    return world.anyCamera;
}

std::vector<Camera*> Camera::allCameras() {
    auto cameras = World::Require().FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* camera) { return !camera->enabled(); });
    return cameras;
}

} // namespace engine
