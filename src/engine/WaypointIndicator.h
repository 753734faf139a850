#pragma once

#include "engine/Camera.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

namespace engine {

// The scene's world waypoint indicator: it marks world targets on the screen
// as seen through its main camera. Nothing is drawn; the game only tells it
// which camera the player looks through.
class WaypointIndicator : public MonoBehaviour {
public:
    Ref<Camera> mainCamera;
};

} // namespace engine
