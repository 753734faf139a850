#pragma once

#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/MonoBehaviour.h"
#include "engine/PointerHandler.h"

namespace zarn {

// The eye beside a password field: each press shows or hides what was typed.
// It hides again whenever it is enabled.
class PasswordEye : public engine::MonoBehaviour, public engine::PointerHandler {
public:
    bool isHiding = true;
    engine::Ref<engine::GameObject> eyeOn;
    engine::Ref<engine::GameObject> eyeOff;
    engine::Ref<engine::InputField> relateToIf;

    void OnEnable() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;

private:
    void Apply();
};

} // namespace zarn
