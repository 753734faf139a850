#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "engine/World.h"

#include <optional>

namespace zarn {

// The battle-royale bus. It does not ride: it keeps where the ride camera was
// when the local player jumped, which the skydive camera starts from.
class BusController : public engine::MonoBehaviour {
public:
    // A camera's world pose and vertical field of view in degrees.
    struct CameraConfig {
        engine::Vector3 position;
        engine::Quaternion rotation = engine::Quaternion::identity();
        float fov = 60;
    };

    struct Statics {
        std::optional<CameraConfig> spawnCameraConfig;
    };
    // Empty until the local player has jumped from a bus on this client.
    static std::optional<CameraConfig>& spawnCameraConfig() {
        return engine::World::CurrentStatics<Statics>().spawnCameraConfig;
    }
};

} // namespace zarn
