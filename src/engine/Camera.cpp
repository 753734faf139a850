#include "engine/Camera.h"

#include "engine/World.h"

namespace engine {

Camera* Camera::main() {
    for (Camera* camera : allCameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

Camera* Camera::FindAnyCamera() {
    auto cameras = allCameras();
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::allCameras() {
    auto cameras = World::Require().FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* camera) { return !camera->enabled(); });
    return cameras;
}

} // namespace engine
