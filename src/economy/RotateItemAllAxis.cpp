/*
 * Turns one transform sideways and tilts a second one from the same drag, and restores both on
 * disable. Start captures the two rotations, a press sets the reference point, and OnDrag splits
 * the movement since the last event into a horizontal turn and a vertical tilt. The arrow keys go
 * through Update and touch only the first transform.
 */
#include "economy/RotateItemAllAxis.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace zarn {

namespace {

void TurnAbout(engine::Transform& t, float degrees, engine::Vector3 axis) {
    t.SetLocalRotation(t.localRotation() * engine::Quaternion::AngleAxis(degrees, axis));
}

} // namespace

void RotateItemAllAxis::Start() {
    if (itemTransform) initialRotation = itemTransform->localRotation();
    if (itemTransform2) initialRotation2 = itemTransform2->localRotation();
    started = true;
}

void RotateItemAllAxis::OnPointerDown(const engine::PointerEventData& e) {
    isDragging = true;
    initialTouchPosition = e.position;
}

void RotateItemAllAxis::OnPointerUp(const engine::PointerEventData&) { isDragging = false; }

void RotateItemAllAxis::OnDrag(const engine::PointerEventData& e) {
    if (!isDragging || !itemTransform) return;
    const float dt = world().time().deltaTime;
    const float dx = e.position.x - initialTouchPosition.x;
    const float dy = e.position.y - initialTouchPosition.y;
    TurnAbout(*itemTransform, -dx * rotationSpeed * dt, engine::Vector3::up());
    // The tilt runs at 0.4 of the turning speed: 10 pixels up or down tilt as far as 4 pixels
    // sideways turn.
    if (itemTransform2) TurnAbout(*itemTransform2, dy * rotationSpeed * dt * 0.4f, engine::Vector3::right());
    initialTouchPosition = e.position;
}

void RotateItemAllAxis::Update() {
    if (!itemTransform) return;
    const float dt = world().time().deltaTime;
    const engine::Input& input = world().input();
    if (input.GetKey(engine::KeyCode::LeftArrow))
        TurnAbout(*itemTransform, -rotationSpeed * dt, engine::Vector3::up());
    else if (input.GetKey(engine::KeyCode::RightArrow))
        TurnAbout(*itemTransform, rotationSpeed * dt, engine::Vector3::up());
}

void RotateItemAllAxis::OnDisable() {
    isDragging = false;
    // Before Start the stored rotations hold nothing captured, so only the drag flag is reset and
    // both transforms are left alone.
    if (!started) return;
    if (itemTransform) itemTransform->SetLocalRotation(initialRotation);
    if (itemTransform2) itemTransform2->SetLocalRotation(initialRotation2);
}

} // namespace zarn
