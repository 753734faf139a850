#pragma once

#include "engine/Component.h"

namespace engine {

// Fades and locks a whole UI subtree. The EventSystem delivers no pointer event
// to an object under a group that is not interactable or does not block
// raycasts; alpha is only recorded.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace engine
