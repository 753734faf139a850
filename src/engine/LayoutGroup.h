#pragma once

#include "engine/MonoBehaviour.h"

namespace engine {

class RectTransform;

// Arranges its children; nothing is drawn, so a rebuild is only counted, which
// lets a test see that the game asked for one.
class LayoutGroup : public MonoBehaviour {
public:
    int rebuildCount() const { return rebuilds; }
    void Rebuild() { ++rebuilds; }
    // Rebuilds every active layout group on the rect's object and below it.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);

private:
    int rebuilds = 0;
};

} // namespace engine
