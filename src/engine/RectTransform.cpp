/*
 * Computes UI boxes from anchors, size and pivot, asking each parent box up to the root for its
 * size, and creates child boxes.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    if (const RectTransform* parent = parentRect()) {
        Rect outer = parent->rect();
        // Anchors at 0 and 1 in a parent 400 wide, with sizeDelta.x -20, give a width of 380.
        size.x += outer.width * (anchorMax.x - anchorMin.x);
        size.y += outer.height * (anchorMax.y - anchorMin.y);
    }
    // A centred pivot in a 100 by 40 box puts the corner at (-50, -20).
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

GameObject& RectTransform::CreateChild(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject& child = parent.world().CreateGameObject(name);
    child.transform().SetParent(&parent.transform(), false);
    auto& rect = child.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return child;
}

} // namespace engine
