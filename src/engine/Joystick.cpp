/*
 * Turns a press, its drags and the release into a stick vector: the press fixes the origin, drags
 * measure from it, and release or disabling zeroes input and knob together.
 */
#include "engine/Joystick.h"

#include "engine/GameObject.h"

namespace engine {

void Joystick::OnPointerDown(const PointerEventData& e) {
    pressed = true;
    origin = e.position;
    input = Vector2{};
    PlaceHandle(Vector2{});
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (!pressed) return;
    Vector2 reach = Reach();
    Vector2 offset = e.position - origin;
    Vector2 stick{offset.x / reach.x, offset.y / reach.y};
    // Clamping after the division keeps the knob in an ellipse: a 200 by 100 rect with handleRange
    // 1 lets it move 100 sideways and 50 up.
    if (stick.magnitude() > 1) stick = stick.normalized();
    PlaceHandle(Vector2{stick.x * reach.x, stick.y * reach.y});
    input = stick.magnitude() < deadZone ? Vector2{} : stick;
}

void Joystick::OnPointerUp(const PointerEventData&) {
    Release();
}

void Joystick::Release() {
    pressed = false;
    input = Vector2{};
    PlaceHandle(Vector2{});
}

void Joystick::PlaceHandle(Vector2 offset) {
    if (handle) handle->anchoredPosition = offset;
}

Vector2 Joystick::Reach() const {
    Rect box = GetComponent<RectTransform>()->rect();
    return Vector2{box.width, box.height} * (0.5f * handleRange);
}

} // namespace engine
