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

// Turns a previewed model about its own vertical axis by drag or the arrow
// keys. A sticky one eases back to where it started after every turn.
class RotateCharacter : public engine::MonoBehaviour, public engine::PointerHandler {
public:
    float rotationSpeed = 30; // degrees per pixel of drag per second, and per second for the keys
    engine::Ref<engine::Transform> characterTransform;
    bool isDragging = false;
    engine::Vector2 initialTouchPosition;
    engine::Quaternion initialRotation;
    bool isSticky = false;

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
