#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/World.h"

namespace zarn {

// The custom-map loader of a scene. It builds nothing: its presence alone
// says the room plays a custom map.
class CustomMapLoader : public engine::MonoBehaviour {
public:
    static bool inCustomRoom() { return engine::World::Require().FindObjectOfType<CustomMapLoader>() != nullptr; }
};

} // namespace zarn
