/*
 * Maps screen points into a box by summing the scaled offsets of its ancestors' pivots, then
 * undoing the box's own scale.
 */
#include "engine/RectTransformUtility.h"

#include "engine/GameObject.h"

namespace engine {

Vector2 RectTransformUtility::PivotScreenPosition(const RectTransform& rect) {
    const RectTransform* parent = rect.parentRect();
    if (!parent) return rect.anchoredPosition;
    Rect outer = parent->rect();
    // Where the pivot falls between the anchors: in a parent spanning -200 to 200, anchors 0 and 1
    // with pivot 0.25 give -100.
    Vector2 anchorPoint{
        outer.x + outer.width * (rect.anchorMin.x + (rect.anchorMax.x - rect.anchorMin.x) * rect.pivot.x),
        outer.y + outer.height * (rect.anchorMin.y + (rect.anchorMax.y - rect.anchorMin.y) * rect.pivot.y)};
    Vector2 offset = anchorPoint + rect.anchoredPosition;
    Vector3 scale = parent->transform().lossyScale();
    return PivotScreenPosition(*parent) + Vector2{offset.x * scale.x, offset.y * scale.y};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    Vector3 scale = rect.transform().lossyScale();
    // Guards the divisions below; localPoint is left untouched on failure.
    if (scale.x == 0 || scale.y == 0) return false;
    Vector2 fromPivot = screenPoint - PivotScreenPosition(rect);
    localPoint = {fromPivot.x / scale.x, fromPivot.y / scale.y};
    return true;
}

} // namespace engine
