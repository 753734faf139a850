#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

#include <vector>

namespace zarn {

// A reel tile: draws only while it is within the visible band, checked every
// few frames since the reel moves dozens of tiles at once.
class CaseItemImage : public engine::MonoBehaviour {
public:
    static constexpr int raycastInterval = 5;
    static constexpr float VISIBLE_MIN_X = -600;
    static constexpr float VISIBLE_MAX_X = 2700;

    std::vector<engine::Ref<engine::MonoBehaviour>> renderers;
    int frameCounter = 0;

    void LateUpdate() override;
};

} // namespace zarn
