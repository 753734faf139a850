#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/Vector2.h"

namespace engine {

// An on-screen stick on this object's RectTransform. The stick is centred where
// the press began, so a thumb can land anywhere on it; the offset is measured in
// half the rect's size times handleRange and kept inside the unit circle.
// Inputs shorter than deadZone read as zero, and letting go reads as zero.
class Joystick : public MonoBehaviour, public PointerHandler {
public:
    float handleRange = 1;
    float deadZone = 0;
    Ref<RectTransform> handle; // optional knob that follows the thumb

    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }
    Vector2 Direction() const { return input; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    // A stick hidden mid-drag must not keep steering.
    void OnDisable() override { Release(); }

private:
    void Release();
    void PlaceHandle(Vector2 offset);
    Vector2 Reach() const; // the offset that reads as full tilt on each axis

    bool pressed = false;
    Vector2 origin;
    Vector2 input;
};

} // namespace engine
