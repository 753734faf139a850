#include "shell/PointerLock.h"

#include "engine/Cursor.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "services/host/HostPage.h"
#include "shell/DeviceSettings.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"

#include <string>

namespace zarn {

bool PointerLock::isCursorLocked() {
    if (PlatformDetector::isMobile()) return state().locked;
    return engine::Cursor::lockState() == engine::CursorLockMode::Locked;
}

void PointerLock::LockCursor(bool isLocked) {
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
    if (s.restartAllowanceTimer) s.restartAllowanceTimer();
    SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
}

void PointerLock::OnPausePressed() {
    // The player asked for it: no report of a soft show may swallow it.
    surpressNextEvent() = false;
    StaticOnEscape();
}

void PointerLock::StaticOnEscape() {
    State& s = state();
    if (s.surpressNextEvent) {
        engine::Debug::LogWarning("StaticOnEscape is aborted: surpressNextEvent=true;Reset to false");
        s.surpressNextEvent = false;
        return;
    }
    s.OnLostLock.Invoke();
    LockCursor(false);
}

bool PointerLock::SoftShowCurosr(bool show) {
    // Freeing the pointer makes the page report a lost lock, which must not
    // pause. Nothing reports anything when the pointer is locked again, nor on
    // touch devices: a flag set then would swallow the player's next real pause.
    if (show && !PlatformDetector::isMobile()) surpressNextEvent() = true;
    if (!show) AskPageToLock();
    state().locked = !show;
    engine::Cursor::SetLockState(show ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(show);
    return true;
}

void PointerLock::AskPageToLock() {
    bool acceleration =
        engine::PlayerPrefs::Current().GetInt("mouseAcceleration", DeviceSettings::DEFAULT_MOUSE_ACCELERATION) > 0;
    auto& page = services::host::HostPage::Current();
    page.Call("LockCursor", {std::string(acceleration ? "1" : "0")});
    page.Call("PreventCtrlW");
}

} // namespace zarn
