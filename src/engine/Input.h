#pragma once

#include "engine/KeyCode.h"
#include "engine/Touch.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

// The input of one client for the coming frame, set by a test, a bot or the
// command line before the world is stepped; the game reads it during the frame.
// "Down" and "up" last for the frame they happen in: EndFrame, run by the world
// at the very end of its step, clears them, along with the other per-frame
// fields (anyKeyDown, inputString, mouseScrollDelta, the mouse axes).
//
// Axes read without smoothing (GetAxis equals GetAxisRaw). "Horizontal" and
// "Vertical" take the larger in size of the value set with SetAxis and the keys
// (D/A or the arrows, W/S or the arrows), as when a stick and keys share an
// axis; the other axes read only the set value, and "Mouse X"/"Mouse Y" are the
// mouse movement of the frame, so they go back to 0 after it.
class Input {
public:
    // Written directly by drivers as well as kept up to date by the calls below.
    bool anyKeyDown = false;   // a key or button went down this frame
    int touchCount = 0;        // touches on the screen, ended ones included for their last frame
    std::string inputString;   // text typed this frame
    Vector3 mousePosition;     // pixels, origin bottom left
    Vector2 mouseScrollDelta;  // this frame

    static Input& Current();

    bool GetKeyDown(KeyCode key) const { return Slot(key) && keysDown[Index(key)]; }
    bool GetKey(KeyCode key) const { return Slot(key) && keysHeld[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return Slot(key) && keysUp[Index(key)]; }
    bool anyKey() const { return keysHeld.any() || buttonsHeld.any(); }

    // Buttons 0 (left), 1 (right), 2 (middle), up to 6: the keys Mouse0..Mouse6.
    bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
    bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }

    // Unknown names read 0 or false and warn once per name in the engine log.
    float GetAxis(std::string_view axisName) const { return GetAxisRaw(axisName); }
    float GetAxisRaw(std::string_view axisName) const;
    bool GetButtonDown(std::string_view buttonName) const;
    bool GetButton(std::string_view buttonName) const;
    bool GetButtonUp(std::string_view buttonName) const;

    // Out of range: a default touch and a warning.
    Touch GetTouch(int index) const;

    // Down this frame and held until released.
    void PressKey(KeyCode key);
    // Up this frame.
    void ReleaseKey(KeyCode key);
    // Down this frame and released at its end, so the key reads up in the next one.
    void TapKey(KeyCode key);
    void SetAxis(std::string_view axisName, float value);
    void PressButton(std::string_view buttonName);
    void ReleaseButton(std::string_view buttonName);

    // A finger goes down (Began for this frame, then Stationary unless it moves);
    // a finger already down is moved instead.
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    // Ended for one frame, then gone; a touch that began this frame ends in the next.
    void EndTouch(int fingerId);

    void EndFrame();

private:
    static constexpr int kKeySlots = 512; // above every key code
    static constexpr int kButtonCount = 7;
    static constexpr int kAxisCount = 6;
    using KeyBits = std::bitset<kKeySlots>;
    using ButtonBits = std::bitset<kButtonCount>;

    struct TrackedTouch {
        Touch touch;
        bool endsNextFrame = false;
    };

    static bool Slot(KeyCode key) { return Index(key) >= 0 && Index(key) < kKeySlots; }
    static int Index(KeyCode key) { return static_cast<int>(key); }
    static KeyCode MouseKey(int button);
    // Index of a named button or axis; -1 (after the one warning) when unknown.
    int ButtonIndex(std::string_view buttonName) const;
    int AxisIndex(std::string_view axisName) const;
    void WarnOnce(std::string_view kind, std::string_view name) const;
    float KeyAxis(KeyCode positive, KeyCode positiveAlt, KeyCode negative, KeyCode negativeAlt) const;
    TrackedTouch* FindTouch(int fingerId);
    void SyncTouchCount() { touchCount = static_cast<int>(touches.size()); }

    KeyBits keysHeld, keysDown, keysUp, keysReleasedAtEnd;
    ButtonBits buttonsHeld, buttonsDown, buttonsUp;
    std::array<float, kAxisCount> axisValues{};
    std::vector<TrackedTouch> touches;
    mutable std::unordered_set<std::string> warned;
};

} // namespace engine
