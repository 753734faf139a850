#pragma once

#include "engine/Cursor.h"
#include "engine/Debug.h"
#include "engine/Event.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "shell/PlatformDetector.h"
#include "services/host/HostPage.h"
#include "services/host/MessageReceiver.h"
#include "shell/SdkManager.h"
#include "front/SettingsPanel.h"

#include <string>

namespace zarn {

/*
  The pointer lock, which is also the game's pause switch: losing the lock
  pauses the player's input (OnLostLock), taking it back resumes it (OnLock).
  Touch devices run the same events without any pointer.
  Rule: a lock asked for within 1.5 s of the last one (canLock false) still
  locks and only warns; a soft show makes the next pause request a no-op, since
  the page reports the lock it loses then as if the player had paused.
*/
class CursorController : public engine::MonoBehaviour, public services::host::MessageReceiver {
public:
    static constexpr float lockTimer = 1.5f;
    static constexpr float mobileLockTimer = 0.5f;

    struct State {
        engine::Ref<CursorController> instance;
        // The asked lock; on touch devices it is the only lock there is.
        bool locked = false;
        bool canLock = false;
        bool surpressNextEvent = false;
        engine::Event<> OnLostLock;
        engine::Event<> OnLock;
    };
    static State& state() { return engine::World::CurrentStatics<State>(); }

    static CursorController* instance() { return state().instance.get(); }
    static bool& canLock() { return state().canLock; }
    static bool& surpressNextEvent() { return state().surpressNextEvent; }
    static engine::Event<>& OnLostLock() { return state().OnLostLock; }
    static engine::Event<>& OnLock() { return state().OnLock; }

    static bool isCursorLocked() {
        if (PlatformDetector::isMobile()) return state().locked;
        return engine::Cursor::lockState() == engine::CursorLockMode::Locked;
    }

    static void LockCursor(bool isLocked) {
        State& s = state();
        s.locked = isLocked;
        if (PlatformDetector::isMobile()) {
            if (isLocked) s.OnLock.Invoke();
            return;
        }
        if (!isLocked) {
            engine::Cursor::SetLockState(engine::CursorLockMode::None);
            engine::Cursor::SetVisible(true);
            services::host::HostPage::Current().Call("AllowCtrlW");
            return;
        }
        if (!s.canLock) engine::Debug::Log("Warning: Requested pointer lock without lock timer allowence");
        engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
        engine::Cursor::SetVisible(false);
        AskPageToLock();
        s.OnLock.Invoke();
        if (CursorController* controller = instance()) controller->RestartAllowanceTimer();
        SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    }

    // A pause request.
    static void StaticOnEscape() {
        State& s = state();
        if (s.surpressNextEvent) {
            engine::Debug::LogWarning("StaticOnEscape is aborted: surpressNextEvent=true;Reset to false");
            s.surpressNextEvent = false;
            return;
        }
        s.OnLostLock.Invoke();
        LockCursor(false);
    }

    // Shows or hides the pointer without pausing or resuming anything.
    static bool SoftShowCurosr(bool show);

    // The page lost the pointer lock, or the touch pause button was pressed.
    void OnEscapeJS() { StaticOnEscape(); }
    bool OnHostMessage(const std::string& method, const std::string& text) override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    static void AskPageToLock() {
        bool acceleration =
            engine::PlayerPrefs::Current().GetInt("mouseAcceleration", SettingsPanel::DEFAULT_MOUSE_ACCELERATION) > 0;
        auto& page = services::host::HostPage::Current();
        page.Call("LockCursor", {std::string(acceleration ? "1" : "0")});
        page.Call("PreventCtrlW");
    }

    void RestartAllowanceTimer() {
        StopCoroutine(allowLockTimer);
        allowLockTimer = StartCoroutine(IenuAllowLockTimer());
    }
    static engine::Routine IenuAllowLockTimer() {
        canLock() = false;
        co_await engine::WaitForSecondsRealtime{lockTimer};
        canLock() = true;
    }

    engine::RoutineHandle allowLockTimer;
    engine::Event<>::Id lockLostSubscription = 0;
};

} // namespace zarn
