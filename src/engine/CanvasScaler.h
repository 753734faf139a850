#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Vector2.h"

namespace engine {

// The screen size a canvas was laid out for; kept for the game to read.
class CanvasScaler : public MonoBehaviour {
public:
    Vector2 referenceResolution{800, 600};
};

} // namespace engine
