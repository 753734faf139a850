#include "player/CursorController.h"

#include "engine/Input.h"
#include "engine/KeyCode.h"

namespace zarn {

bool CursorController::SoftShowCurosr(bool show) {
    // The page reports the lock it loses now; that report must not pause.
    surpressNextEvent() = true;
    if (!show) AskPageToLock();
    state().locked = !show;
    engine::Cursor::SetLockState(show ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(show);
    return true;
}

bool CursorController::OnHostMessage(const std::string& method, const std::string& /*text*/) {
    if (method != "OnEscapeJS") return false;
    OnEscapeJS();
    return true;
}

// Outside a browser the engine itself reports a lost lock, where the page would.
void CursorController::OnEnable() { lockLostSubscription = engine::Cursor::lockLost().Add(StaticOnEscape); }
void CursorController::OnDisable() { engine::Cursor::lockLost().Remove(lockLostSubscription); }

void CursorController::Start() {
    state().instance = this;
    RestartAllowanceTimer();
}

void CursorController::Update() {
    const engine::Input& input = engine::Input::Current();
    bool portalPauseKey =
        input.GetKeyDown(engine::KeyCode::P) && SdkManager::CurrentSdkType() == SdkType::CrazyGames;
    if (input.GetButtonDown("Pause") || portalPauseKey) StaticOnEscape();
}

} // namespace zarn
