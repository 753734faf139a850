#include "engine/RectTransform.h"

#include "engine/GameObject.h"

namespace engine {

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    if (const RectTransform* parent = parentRect()) {
        Rect outer = parent->rect();
        size.x += outer.width * (anchorMax.x - anchorMin.x);
        size.y += outer.height * (anchorMax.y - anchorMin.y);
    }
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

} // namespace engine
