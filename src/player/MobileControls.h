#pragma once

#include "engine/Image.h"
#include "engine/Joystick.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Touch.h"
#include "engine/Vector2.h"
#include "engine/World.h"

#include <vector>

namespace zarn {

class MobileGameButton;

/*
  The touch controls over the match HUD: a movement joystick on the left, look
  by dragging a finger on the right half of the screen, and the action buttons
  that the input queries read. One set lives from the input component's wake
  to the local death.
  Rule: with no finger on the screen every axis and look value is zero, so a
  lifted finger never leaves the player moving or turning.
*/
class MobileControls : public engine::MonoBehaviour {
public:
    static constexpr int controlsVersion = 4;
    static constexpr int kNoFinger = -1;
    static constexpr const char* kVersionKey = "mobileControlsVersion";
    static constexpr float kSlowUpdateSeconds = 1;
    static constexpr float kFirstSlowUpdateSeconds = 0.04f;
    static constexpr float kPortraitShootScale = 1.3f;
    static constexpr engine::Vector2 kPortraitShootPosition{-450, 440};

    struct Statics {
        bool resetMobileButtonPositionsDueToNewVersion = false;
    };
    static bool& resetMobileButtonPositionsDueToNewVersion() {
        return engine::World::CurrentStatics<Statics>().resetMobileButtonPositionsDueToNewVersion;
    }

    float Horizontal = 0;
    float Vertical = 0;
    engine::Vector2 deltaLook; // screen pixels of this frame

    // Template wiring.
    engine::Ref<engine::Joystick> moveJoystick;
    engine::Ref<MobileGameButton> crouchButton, shootButton, pauseButton, jumpButton, danceButton, reloadButton;
    engine::Ref<MobileGameButton> weapon1Button, weapon2Button, weapon3Button, weapon4Button;
    std::vector<engine::Ref<engine::Text>> weaponTxts;
    std::vector<engine::Ref<engine::Image>> weaponImages; // each image's parent is its slot

    bool canLook = true;
    int rightFingerId = kNoFinger;
    float halfScreenWidth = 0;
    engine::Vector2 shootButtonRealDefaultPosition;
    float shootButtonRealDefaultScale = 0;

    // Shows one slot per filled loadout entry; gun game hides them all first.
    void UpdateWeaponUIs(bool hide);
    // Portrait or landscape layout of the jump and shoot buttons.
    void SlowUpdate();
    // One finger of this frame, by its phase.
    void ReadTouch(const engine::Touch& touch);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ForgetLookFinger() {
        rightFingerId = kNoFinger;
        deltaLook = {};
    }
    bool BuyPhase() const;
};

} // namespace zarn
