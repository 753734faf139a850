/*
 * Turns pointer events on one touch button into flags that other code can poll. A press or release
 * sets the flags and starts two coroutines that clear the one-frame pair, while the held flag
 * changes only in the pointer handlers. Drag events merely record the finger's position, and
 * Update turns it into the knob's offset. The button's place on the screen goes through the device
 * preferences, with separate keys for the default and the edited position.
 */
#include "player/MobileGameButton.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "player/MobileControls.h"

namespace zarn {

std::string MobileGameButton::DefaultKey(const std::string& buttonName, char axis) {
    return "default_button_" + buttonName + "_" + axis;
}

std::string MobileGameButton::CustomKey(const std::string& buttonName, char axis) {
    return "button_" + buttonName + "_" + axis;
}

engine::Vector2 MobileGameButton::MaxVector(engine::Vector2 offset, float maxLength) {
    float length = offset.magnitude();
    // An offset of (300, 400) has length 500, so a limit of 100 scales it by 0.2 to (60, 80). A
    // zero offset is never longer than the limit and so never reaches the division.
    return length > maxLength ? offset * (maxLength / length) : offset;
}

void MobileGameButton::SetToggleIsOn(bool on) {
    toggleOn = on;
    if (myImageIcon && toggleOnSprite) myImageIcon->sprite = on ? toggleOnSprite : defaultSprite;
}

void MobileGameButton::Start() {
    // Presses scale from this remembered value rather than the current one, so repeated presses do
    // not compound.
    initialLocalScale = transform().localScale();
    if (joystickMoveable) defaultPosition = joystickMoveable->anchoredPosition;
    RefreshPos();
}

void MobileGameButton::RefreshPos() {
    engine::RectTransform* rect = Rect();
    if (!rect) return;
    auto& prefs = engine::PlayerPrefs::Current();
    const std::string& buttonName = name();
    const std::string keyX = DefaultKey(buttonName, 'x');
    const std::string keyY = DefaultKey(buttonName, 'y');
    engine::Vector2 stored{prefs.GetFloat(keyX, 0), prefs.GetFloat(keyY, 0)};
    // The reads fall back to 0, so (0, 0) doubles as "nothing stored yet".
    if (MobileControls::resetMobileButtonPositionsDueToNewVersion() || stored == engine::Vector2::zero()) {
        prefs.SetFloat(keyX, rect->anchoredPosition.x);
        prefs.SetFloat(keyY, rect->anchoredPosition.y);
        return;
    }
    rect->anchoredPosition = stored;
}

void MobileGameButton::ResetPrefs() {
    auto& prefs = engine::PlayerPrefs::Current();
    // RefreshPos reads only the default keys, so the button then returns to its default place.
    prefs.DeleteKey(CustomKey(name(), 'x'));
    prefs.DeleteKey(CustomKey(name(), 'y'));
    RefreshPos();
}

void MobileGameButton::OnPointerDown(const engine::PointerEventData& e) {
    if (isEditMode()) {
        isFollowingTouch = true;
        return;
    }
    getKey = true;
    getKeyDown = true;
    SetToggleIsOn(!toggleOn);
    // Both points start equal, which keeps the knob at rest until the first drag event.
    pointerDownPos = pointerDragPosition = e.position;
    SetScale(initialLocalScale * kPressedScale);
    ScheduleFlagReset();
}

void MobileGameButton::OnDrag(const engine::PointerEventData& e) { pointerDragPosition = e.position; }

void MobileGameButton::OnPointerUp(const engine::PointerEventData&) {
    if (isEditMode()) {
        isFollowingTouch = false;
        StoreCustomPosition();
        return;
    }
    getKeyUp = true;
    getKey = false;
    if (isVisualJoystick && joystickMoveable) joystickMoveable->anchoredPosition = {};
    SetScale(initialLocalScale);
    ScheduleFlagReset();
}

// Sliding off the button only undoes the growth; getKey stays set until the pointer is released.
void MobileGameButton::OnPointerExit(const engine::PointerEventData&) { SetScale(initialLocalScale); }

void MobileGameButton::Update() {
    if (isFollowingTouch) FollowTouch();
    if (isVisualJoystick && getKey && joystickMoveable)
        joystickMoveable->anchoredPosition = defaultPosition + MaxVector(pointerDragPosition - pointerDownPos, kKnobReach);
}

void MobileGameButton::ScheduleFlagReset() {
    StartCoroutine(IenuReset());
    StartCoroutine(IenuReset2());
}

engine::Routine MobileGameButton::IenuReset() {
    co_await engine::WaitForEndOfFrame{};
    ResetFlags();
}

engine::Routine MobileGameButton::IenuReset2() {
    co_await engine::WaitForSeconds{kLateResetSeconds};
    ResetFlags();
}

// Layout editing: the pressed button is dragged by the first finger.
void MobileGameButton::FollowTouch() {
    const engine::Input& input = engine::Input::Current();
    engine::RectTransform* rect = Rect();
    if (input.touchCount == 0 || !rect) return;
    rect->anchoredPosition += input.GetTouch(0).deltaPosition;
}

void MobileGameButton::StoreCustomPosition() {
    engine::RectTransform* rect = Rect();
    if (!rect) return;
    auto& prefs = engine::PlayerPrefs::Current();
    prefs.SetFloat(CustomKey(name(), 'x'), rect->anchoredPosition.x);
    prefs.SetFloat(CustomKey(name(), 'y'), rect->anchoredPosition.y);
}

} // namespace zarn
