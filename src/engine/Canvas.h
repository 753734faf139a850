#pragma once

#include "engine/MonoBehaviour.h"

namespace engine {

// The root of a UI tree. Canvases with a higher sorting order would draw on top.
class Canvas : public MonoBehaviour {
public:
    int sortingOrder = 0;
};

} // namespace engine
