#pragma once

#include "engine/RectTransform.h"
#include "engine/Vector2.h"

namespace engine {

// Screen-space helpers for UI boxes. Nothing is drawn, so screen space is a flat
// model: a root box's anchoredPosition is its pivot's screen position in pixels;
// a child's pivot sits anchoredPosition away from its anchor point in the
// parent's box, scaled by the parent's Transform scale. Rotation is ignored.
class RectTransformUtility {
public:
    RectTransformUtility() = delete;

    // The screen point in the box's own space (pivot at the origin). False when
    // the box is scaled to nothing and no point maps into it.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
    static Vector2 PivotScreenPosition(const RectTransform& rect);
};

} // namespace engine
