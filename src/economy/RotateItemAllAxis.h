#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/PointerHandler.h"
#include "engine/Quaternion.h"
#include "engine/Object.h"
#include "engine/Vector2.h"

namespace engine {
class Transform;
}

namespace zarn {

// Turns a previewed item about its vertical axis and tilts a second transform
// about its right axis by drag; the arrow keys turn it too. It stays where it
// was turned until it is disabled.
class RotateItemAllAxis : public engine::MonoBehaviour, public engine::PointerHandler {
public:
    float rotationSpeed = 30;
    engine::Ref<engine::Transform> itemTransform;
    engine::Ref<engine::Transform> itemTransform2; // set whenever itemTransform is
    bool isDragging = false;
    engine::Vector2 initialTouchPosition;
    engine::Quaternion initialRotation;
    engine::Quaternion initialRotation2;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerClick(const engine::PointerEventData&) override {}

private:
    bool started = false;
};

} // namespace zarn
