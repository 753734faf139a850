#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/World.h"

namespace zarn {

// Builds a custom map in its scene. Only its presence is here yet: a room
// plays a custom map while a loader exists in the scene.
class CustomMapLoader : public engine::MonoBehaviour {
public:
    static bool inCustomRoom() { return engine::World::Require().FindObjectOfType<CustomMapLoader>() != nullptr; }
};

} // namespace zarn
