/*
 * Carries an icon through press, drag, drop and release, with the shared Statics telling the
 * receiving slot where the icon came from. The pressed slot lends its icon to the canvas and takes
 * it back on release; the receiving slot swaps the sprites and raises the event. OnDrop reads the
 * shared state that OnPointerUp clears, so the drop has to arrive before the release.
 */
#include "combat/InventorySwap.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/RectTransformUtility.h"
#include "engine/Sprite.h"
#include "engine/Time.h"

#include <utility>

namespace zarn {

namespace {

// The outermost canvas above `object`: the dragged icon is drawn on it, over every slot.
engine::Transform* CanvasRootOf(engine::GameObject& object) {
    // The walk does not stop at the first canvas, so the last match, the outermost, wins; null
    // when there is none.
    engine::Transform* root = nullptr;
    for (engine::Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<engine::Canvas>()) root = t;
    return root;
}

void SetAlpha(engine::Image& image, float alpha) { image.color.a = alpha; }

} // namespace

void InventorySwap::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
    if (selectedItem) selectedItem->SetActive(!selectedItem->activeSelf());
}

void InventorySwap::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    if (!myChildImage) return;
    engine::Transform& icon = myChildImage->transform();
    startPosition = icon.position();
    originalParent = icon.parent();
    Editor().currentlyDragging = myChildImage;
    Editor().currentlyDraggingParent = this;
    // Position and parent are saved before this move; saved after it, the release would leave the
    // icon on the canvas.
    if (engine::Transform* root = CanvasRootOf(gameObject())) icon.SetParent(root, true);
    SetAlpha(*myChildImage, kDraggedAlpha);
}

void InventorySwap::OnDrag(const engine::PointerEventData& eventData) {
    if (!myChildImage || Editor().currentlyDragging.get() != myChildImage.get()) return;
    engine::Transform* root = CanvasRootOf(gameObject());
    auto* canvasRect = root ? root->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* iconRect = myChildImage->gameObject().GetComponent<engine::RectTransform>();
    engine::Vector2 local;
    if (canvasRect && iconRect &&
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, eventData.position, local))
        iconRect->anchoredPosition = local;
}

void InventorySwap::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
    if (!myChildImage) return;
    SetAlpha(*myChildImage, 1);
    engine::Transform& icon = myChildImage->transform();
    if (originalParent) icon.SetParent(originalParent.get(), true);
    icon.SetPosition(startPosition);
    if (Editor().currentlyDragging.get() == myChildImage.get()) {
        Editor().currentlyDragging = nullptr;
        Editor().currentlyDraggingParent = nullptr;
    }
}

void InventorySwap::OnDrop(const engine::PointerEventData& /*eventData*/) {
    Statics& editor = Editor();
    InventorySwap* dragged = editor.currentlyDraggingParent.get();
    // Nothing dragged, or dropped back onto itself: no swap.
    if (!dragged || dragged == this || !editor.currentlyDragging) return;
    const float now = engine::Time::Current().time;
    // After a drop at 10.0 one at 10.2 is ignored and one at 10.4 counts; the starting -1000 lets
    // the first through.
    if (now - editor.lastDrop <= kDropGap) return;
    editor.lastDrop = now;
    // Only the sprites trade places. Each Image stays with its slot, so the release still returns
    // the dragged one home, now showing the other picture.
    if (myChildImage) std::swap(editor.currentlyDragging->sprite, myChildImage->sprite);
    editor.OnInventorySwap.Invoke(dragged->myIndex, myIndex);
}

} // namespace zarn
