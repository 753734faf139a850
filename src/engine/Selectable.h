#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/PointerHandler.h"

namespace engine {

// Base of the UI controls a player works (buttons, toggles, sliders, fields).
// A control that is not interactable, or sits under a CanvasGroup that turns
// interaction off, receives no pointer events at all.
class Selectable : public MonoBehaviour, public PointerHandler {
public:
    bool interactable = true;

    bool IsInteractable() const;
    bool isPointerInside() const { return pointerInside; }
    bool isPointerDown() const { return pointerDown; }

    // Makes this object the EventSystem's selection.
    void Select();
    // Called by the EventSystem when the selection moves onto or off this object.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnPointerEnter(const PointerEventData&) override { pointerInside = true; }
    void OnPointerExit(const PointerEventData&) override { pointerInside = false; }
    void OnPointerDown(const PointerEventData&) override { pointerDown = true; }
    void OnPointerUp(const PointerEventData&) override { pointerDown = false; }
    void OnDisable() override;

private:
    bool pointerInside = false;
    bool pointerDown = false;
};

} // namespace engine
