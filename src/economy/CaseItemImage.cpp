#include "economy/CaseItemImage.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/RectTransformUtility.h"
#include "engine/Transform.h"

namespace zarn {

void CaseItemImage::LateUpdate() {
    if (++frameCounter < raycastInterval) return;
    frameCounter = 0;
    // A UI tile's place is its box's place on the screen.
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    const float x = rect ? engine::RectTransformUtility::PivotScreenPosition(*rect).x : transform().position().x;
    const bool visible = x > VISIBLE_MIN_X && x < VISIBLE_MAX_X;
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetEnabled(visible);
}

} // namespace zarn
