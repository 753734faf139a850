/*
 * Remembers a model's local rotation at start, turns the model by pointer drags and arrow keys,
 * and puts the rotation back when the component is disabled. A press sets the reference point,
 * which each accepted drag event then moves to the pointer, so an event turns the model only by
 * the movement since the last one. Update handles the keys and, for a sticky model, the pull back
 * to the remembered rotation.
 */
#include "economy/RotateCharacter.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace zarn {

namespace {

void TurnAboutUp(engine::Transform& t, float degrees) {
    t.SetLocalRotation(t.localRotation() * engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()));
}

} // namespace

void RotateCharacter::Start() {
    if (!characterTransform) return;
    initialRotation = characterTransform->localRotation();
    started = true;
}

void RotateCharacter::OnPointerDown(const engine::PointerEventData& e) {
    isDragging = true;
    initialTouchPosition = e.position;
}

void RotateCharacter::OnPointerUp(const engine::PointerEventData&) { isDragging = false; }

void RotateCharacter::OnDrag(const engine::PointerEventData& e) {
    if (!isDragging || !characterTransform) return;
    const float angle = (e.position.x - initialTouchPosition.x) * rotationSpeed * world().time().deltaTime;
    TurnAboutUp(*characterTransform, angle);
    initialTouchPosition = e.position;
}

void RotateCharacter::Update() {
    if (!characterTransform) return;
    const float dt = world().time().deltaTime;
    const engine::Input& input = world().input();
    if (input.GetKey(engine::KeyCode::LeftArrow))
        TurnAboutUp(*characterTransform, -rotationSpeed * dt);
    else if (input.GetKey(engine::KeyCode::RightArrow))
        TurnAboutUp(*characterTransform, rotationSpeed * dt);
    // This runs during a drag as well: at a dt of 0.1 the step covers 22% of the turn that is
    // left.
    if (isSticky)
        characterTransform->SetLocalRotation(
            engine::Quaternion::Lerp(characterTransform->localRotation(), initialRotation, dt * 2.2f));
}

void RotateCharacter::OnDisable() {
    // Without started no rotation was captured, and a default one would be written over the
    // model's pose.
    if (characterTransform && started) characterTransform->SetLocalRotation(initialRotation);
    isDragging = false;
}

} // namespace zarn
