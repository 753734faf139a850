/*
 * Records input from a driver as held states and one-frame edges that the game then reads by key,
 * name or touch index. Press and release calls change the state only on a real transition, so
 * repeating one adds no second edge. Named buttons combine their own bit with that of a bound key,
 * and axes combine a set value with keys. EndFrame moves everything on by one frame: it clears
 * edges, carries out delayed releases and advances touch phases.
 */
#include "engine/Input.h"

#include "engine/Debug.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct ButtonBinding {
    std::string_view name;
    KeyCode key; // the keyboard key that also drives the button, if any
};

// A position in this table is the button's bit index, so it must hold kButtonCount entries.
// PressKey refuses KeyCode::None, so buttons bound to it respond only to PressButton.
constexpr ButtonBinding buttonBindings[] = {
    {"Jump", KeyCode::Space}, {"X", KeyCode::None},  {"B", KeyCode::None},     {"Y", KeyCode::None},
    {"LB", KeyCode::None},    {"RB", KeyCode::None}, {"Pause", KeyCode::None},
};

// The enumerators must keep the order of axisNames, since AxisIndex returns a position in that
// table and callers compare it with them.
enum Axis { Horizontal, Vertical, MouseX, MouseY, LeftTrigger, RightTrigger };
constexpr std::string_view axisNames[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "LT", "RT"};

} // namespace

// Relies on the mouse codes being consecutive: button 2 becomes Mouse0 + 2. Other numbers give
// None, which never reads as pressed.
KeyCode Input::MouseKey(int button) {
    if (button < 0 || button > 6) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

void Input::WarnOnce(std::string_view kind, std::string_view name) const {
    std::string message = "Input " + std::string(kind) + " " + std::string(name) + " is not setup.";
    // The whole message is the key, so a button and an axis with the same unknown name each get
    // their own warning.
    if (warned.insert(message).second) Debug::LogWarning(message);
}

int Input::ButtonIndex(std::string_view buttonName) const {
    for (int i = 0; i < kButtonCount; ++i)
        if (buttonBindings[i].name == buttonName) return i;
    WarnOnce("Button", buttonName);
    return -1;
}

int Input::AxisIndex(std::string_view axisName) const {
    for (int i = 0; i < kAxisCount; ++i)
        if (axisNames[i] == axisName) return i;
    WarnOnce("Axis", axisName);
    return -1;
}

// Opposite keys cancel out: D with A gives 0, while D with the right arrow still gives 1, not 2.
float Input::KeyAxis(KeyCode positive, KeyCode positiveAlt, KeyCode negative, KeyCode negativeAlt) const {
    float value = 0;
    if (GetKey(positive) || GetKey(positiveAlt)) value += 1;
    if (GetKey(negative) || GetKey(negativeAlt)) value -= 1;
    return value;
}

float Input::GetAxisRaw(std::string_view axisName) const {
    int axis = AxisIndex(axisName);
    if (axis < 0) return 0;
    float keys = 0;
    if (axis == Horizontal) keys = KeyAxis(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
    if (axis == Vertical) keys = KeyAxis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    float set = axisValues[axis];
    // A set value of 0.4 against keys at -1 gives -1. On a tie the set value wins, so -1 against
    // keys at 1 gives -1.
    return std::fabs(set) >= std::fabs(keys) ? set : keys;
}

// The value is stored without clamping and lasts until it is set again, except on the mouse axes,
// which EndFrame zeroes.
void Input::SetAxis(std::string_view axisName, float value) {
    int axis = AxisIndex(axisName);
    if (axis >= 0) axisValues[axis] = value;
}

bool Input::GetButtonDown(std::string_view buttonName) const {
    int i = ButtonIndex(buttonName);
    return i >= 0 && (buttonsDown[i] || GetKeyDown(buttonBindings[i].key));
}

bool Input::GetButton(std::string_view buttonName) const {
    int i = ButtonIndex(buttonName);
    return i >= 0 && (buttonsHeld[i] || GetKey(buttonBindings[i].key));
}

bool Input::GetButtonUp(std::string_view buttonName) const {
    int i = ButtonIndex(buttonName);
    return i >= 0 && (buttonsUp[i] || GetKeyUp(buttonBindings[i].key));
}

void Input::PressButton(std::string_view buttonName) {
    int i = ButtonIndex(buttonName);
    if (i < 0 || buttonsHeld[i]) return;
    buttonsHeld[i] = buttonsDown[i] = true;
    anyKeyDown = true;
}

void Input::ReleaseButton(std::string_view buttonName) {
    int i = ButtonIndex(buttonName);
    if (i < 0 || !buttonsHeld[i]) return;
    // The down bit is left alone, so a button pressed and released within one frame reads both
    // down and up in it.
    buttonsHeld[i] = false;
    buttonsUp[i] = true;
}

void Input::PressKey(KeyCode key) {
    // Slot must come first, as it keeps the bitset index in range.
    if (!Slot(key) || key == KeyCode::None || keysHeld[Index(key)]) return;
    keysHeld[Index(key)] = keysDown[Index(key)] = true;
    anyKeyDown = true;
}

void Input::ReleaseKey(KeyCode key) {
    if (!Slot(key) || !keysHeld[Index(key)]) return;
    keysHeld[Index(key)] = false;
    keysUp[Index(key)] = true;
    // Cancels the release a TapKey had scheduled; otherwise EndFrame would report the key up a
    // second time in the next frame.
    keysReleasedAtEnd[Index(key)] = false;
}

void Input::TapKey(KeyCode key) {
    PressKey(key);
    // The check skips keys that PressKey refused, which also keeps the index in range. A key
    // already held gets no new down edge but is still released at the end of the frame.
    if (GetKey(key)) keysReleasedAtEnd[Index(key)] = true;
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Debug::LogWarning("Index out of bounds in GetTouch: " + std::to_string(index) + " of " +
                          std::to_string(touches.size()) + " touches.");
        return {};
    }
    return touches[index].touch;
}

// The pointer is into the vector, so it holds only until a touch is added or removed.
Input::TrackedTouch* Input::FindTouch(int fingerId) {
    for (auto& t : touches)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginTouch(int fingerId, Vector2 position) {
    if (FindTouch(fingerId)) {
        MoveTouch(fingerId, position);
        return;
    }
    touches.push_back({{fingerId, TouchPhase::Began, position, {}}, false});
    SyncTouchCount();
}

void Input::MoveTouch(int fingerId, Vector2 position) {
    TrackedTouch* t = FindTouch(fingerId);
    if (!t || t->touch.phase == TouchPhase::Ended) return;
    // The frame a finger lands reads Began, wherever it has moved to since.
    if (t->touch.phase != TouchPhase::Began) {
        t->touch.phase = TouchPhase::Moved;
        // Moves within a frame add up: from x 10 to 14 and then 15 gives a delta of 5.
        t->touch.deltaPosition += position - t->touch.position;
    }
    t->touch.position = position;
}

void Input::EndTouch(int fingerId) {
    TrackedTouch* t = FindTouch(fingerId);
    if (!t) return;
    // Ending it at once would overwrite Began before the game had read it, so the end waits for
    // EndFrame.
    if (t->touch.phase == TouchPhase::Began) t->endsNextFrame = true;
    else t->touch.phase = TouchPhase::Ended;
}

void Input::EndFrame() {
    keysDown.reset();
    // Assigning drops the old up edges and raises those of tapped keys in one step. A key tapped
    // in frame 1 is down and held there, reads up in frame 2, and is clear in frame 3. The pending
    // bits may be reset only after both lines have used them.
    keysUp = keysReleasedAtEnd;
    keysHeld &= ~keysReleasedAtEnd;
    keysReleasedAtEnd.reset();
    buttonsDown.reset();
    buttonsUp.reset();
    anyKeyDown = false;
    inputString.clear();
    mouseScrollDelta = {};
    axisValues[MouseX] = axisValues[MouseY] = 0;

    // Ended touches must go before the loop below, which would turn them Stationary and keep them.
    // A delayed end becomes Ended in that loop, so it survives until the next EndFrame.
    bool removed = std::erase_if(touches, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    }) > 0;
    for (auto& t : touches) {
        t.touch.phase = t.endsNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        t.endsNextFrame = false;
    }
    if (removed) SyncTouchCount();
}

} // namespace engine
