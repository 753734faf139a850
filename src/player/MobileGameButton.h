#pragma once

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/World.h"

#include <memory>
#include <string>

namespace zarn {

/*
  One on-screen button of the touch controls: press, release and held flags
  that the input queries read, a press that grows the button, an optional
  knob that follows the finger (a visual joystick), and the button's default
  position kept on the device.
  Rule: getKeyDown and getKeyUp last from the pointer event to the end of that
  frame; getKey lasts until the finger lifts.
*/
class MobileGameButton : public engine::MonoBehaviour, public engine::PointerHandler {
public:
    static constexpr float kPressedScale = 1.2f;
    static constexpr float kKnobReach = 100;
    static constexpr float kLateResetSeconds = 0.1f;

    struct Statics {
        bool isEditMode = false; // layout editing; never switched on
    };
    static bool& isEditMode() { return engine::World::CurrentStatics<Statics>().isEditMode; }

    bool getKeyDown = false;
    bool getKeyUp = false;
    bool getKey = false;

    // Template wiring.
    engine::Ref<engine::Image> myImageIcon;
    std::shared_ptr<engine::Sprite> toggleOnSprite;
    std::shared_ptr<engine::Sprite> defaultSprite;
    bool isVisualJoystick = false;
    engine::Ref<engine::RectTransform> joystickMoveable;

    engine::Vector3 initialLocalScale = engine::Vector3::one();
    engine::Vector2 defaultPosition; // the knob's rest position
    engine::Vector2 pointerDownPos;
    engine::Vector2 pointerDragPosition;
    bool isFollowingTouch = false;

    bool toggleIsOn() const { return toggleOn; }
    void SetToggleIsOn(bool on);

    // Device keys of the layout.
    static std::string DefaultKey(const std::string& buttonName, char axis);
    static std::string CustomKey(const std::string& buttonName, char axis);
    // `offset` shortened to `maxLength` when longer.
    static engine::Vector2 MaxVector(engine::Vector2 offset, float maxLength);

    // Stores the template position as the default on a new layout version or
    // when none is stored; otherwise moves the button to the stored default.
    void RefreshPos();
    // Forgets the layout-edited position.
    void ResetPrefs();

    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;

private:
    engine::RectTransform* Rect() const { return GetComponent<engine::RectTransform>(); }
    void SetScale(engine::Vector3 scale) { transform().SetLocalScale(scale); }
    void ScheduleFlagReset();
    void ResetFlags() { getKeyDown = getKeyUp = false; }
    engine::Routine IenuReset();
    engine::Routine IenuReset2();
    void FollowTouch();
    void StoreCustomPosition();

    bool toggleOn = false;
};

} // namespace zarn
