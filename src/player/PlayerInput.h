#pragma once

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Vector2.h"
#include "engine/World.h"

#include <string>
#include <vector>

namespace services::console {
class Console;
}

namespace zarn {

class MobileControls;
class PlayerController;
class Shooter;

/*
  The one place where the local player's controls are read. The movement model,
  the combat controller and the emote relay ask these queries each frame; each
  one combines the action's rebindable key, a gamepad button or trigger, and the
  touch controls on touch devices. It also owns the player's pause state (the
  pointer-lock events), the crosshair, the HUD layout per mode, the weapon key
  labels and the keyboard hint.
  Rule: only the owner's copy reads input, and a refused query answers false or
  zero, never an error (JumpUp answers true, so a held jump ends while paused).
*/
class PlayerInput : public engine::MonoBehaviour {
public:
    static constexpr float PC_SENS_MUTLI = 1.162f;
    static constexpr float MOBILE_WEB_SENS_MUTLI = 0.45f;
    static constexpr float MOBILE_SENS_MUTLI = 0.35f;
    static constexpr const char* kMobileControlsTemplate = "MobileControls";

    // Per-client statics; other components set the flags to stop movement,
    // firing or key handling.
    struct Statics {
        float mouseFlick = 1;
        float firstTimeShowedWASDTutorial = 0; // game time the keyboard hint first showed
        bool isChatFocused = false;
        bool disableMovement = false;
        bool disableShooting = false;
        bool editingInventory = false;
    };
    static float& mouseFlick() { return engine::World::CurrentStatics<Statics>().mouseFlick; }
    static float& firstTimeShowedWASDTutorial() {
        return engine::World::CurrentStatics<Statics>().firstTimeShowedWASDTutorial;
    }
    static bool& isChatFocused() { return engine::World::CurrentStatics<Statics>().isChatFocused; }
    static bool& disableMovement() { return engine::World::CurrentStatics<Statics>().disableMovement; }
    static bool& disableShooting() { return engine::World::CurrentStatics<Statics>().disableShooting; }
    static bool& editingInventory() { return engine::World::CurrentStatics<Statics>().editingInventory; }

    // Owned by this client. Stands in for the network view's ownership until
    // networking exists; set before the object wakes.
    bool isMine = false;

    bool isMobile = false;
    engine::Ref<MobileControls> currentMobileControls;
    bool isPaused = false;
    bool isDancing = false;
    float spawnTime = 0;
    float enabledTime = 0;
    float lastResumedTime = 0;
    float lastArrowTime = 0;
    bool lastAlt = false;
    bool aimToggleOn = false;
    bool ltCurrent = false, ltLast = false, ltDown = false;
    bool rtCurrent = false, rtLast = false, rtDown = false;
    bool rtUp = false; // the trigger reports no release edge

    // Template wiring.
    engine::Ref<engine::GameObject> ammoPanel;
    std::vector<engine::Ref<engine::GameObject>> alts; // shown while the battle-royale inventory is edited
    engine::Ref<engine::GameObject> WASDtutorial;
    std::vector<engine::Ref<engine::Text>> weaponKeyTxts;
    engine::Ref<engine::GameObject> crosshairParentParent;
    engine::Ref<Shooter> shooter;
    engine::Ref<PlayerController> playerController;
    engine::Ref<engine::RectTransform> healthRectTransform; // child 1 is the health label
    std::vector<engine::Ref<engine::GameObject>> disableForMobile;
    std::string mobileControlsTemplate = kMobileControlsTemplate;

    // Queries of the owner's copy.
    engine::Vector2 Movement(bool forceTruth = false) const;
    engine::Vector2 Look() const;
    bool Shooting(bool& shootDown, bool& shootUp) const;
    bool Aiming() const;
    bool JumpDown() const;
    bool JumpUp() const;
    bool FirstWeaponDown() const;
    bool SecondWeaponDown() const;
    bool ThirdWeaponDown() const;
    bool ForthWeaponDown() const;
    bool Reload() const;
    bool Dance() const;
    bool Inspect() const;
    bool Crouch() const;
    bool MobilePausedDown() const;

    // Notifications and commands.
    void OnPause();
    void OnResume();
    void OnDanceStatus(bool isFinished);
    void Land();
    void EnableCrosshair();
    void OnGameEnded();
    void OnInventoryChanged();
    void OnClassChangedExternally();
    void OnMobileSetWeapon(bool /*canAimWithWeapon*/) {}
    void RefreshWeaponKeyTxts();
    void KillMobileControls();
    void ResetAim() { aimToggleOn = false; }

    // The two-letter label of a key ("RT", "M4", "F1", "1"); letters upper-cased;
    // "" for a key without one.
    static std::string ConvertToShortString(engine::KeyCode keyCode);

    // Developer console: the first reason why the local player cannot move or look.
    static std::string logMove();
    static std::string logLook();
    static void SetTargetFrameRate(int targetFrameRate);
    static void RegisterConsoleCommands(services::console::Console& console);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    bool Blocked() const { return isPaused || isChatFocused(); }
    bool KeyDown(int action) const;
    bool KeyHeld(int action) const;
    bool KeyUp(int action) const;
    void ShowCrosshair(bool show);
    void ApplyModeLayout();
    void UpdateTriggers();
    void UpdateKeyboardHint();
    void UpdateModeKeys();

    engine::Event<>::Id lostLockSubscription = 0;
    engine::Event<>::Id lockSubscription = 0;
    bool listening = false;
    bool firstFrameSeen = false;
};

} // namespace zarn
