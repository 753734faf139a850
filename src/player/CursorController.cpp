#include "player/CursorController.h"

#include "engine/Cursor.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "shell/SdkManager.h"

namespace zarn {

bool CursorController::OnHostMessage(const std::string& method, const std::string& /*text*/) {
    if (method != "OnEscapeJS") return false;
    OnEscapeJS();
    return true;
}

// Outside a browser the engine itself reports a lost lock, where the page would.
void CursorController::OnEnable() { lockLostSubscription = engine::Cursor::lockLost().Add(StaticOnEscape); }
void CursorController::OnDisable() { engine::Cursor::lockLost().Remove(lockLostSubscription); }

void CursorController::Start() {
    engine::World::CurrentStatics<Instance>().controller = this;
    // Holds no controller: a lock reaches whichever one is the instance then.
    state().restartAllowanceTimer = [] {
        if (CursorController* controller = instance()) controller->RestartAllowanceTimer();
    };
    RestartAllowanceTimer();
}

void CursorController::Update() {
    const engine::Input& input = engine::Input::Current();
    bool portalPauseKey =
        input.GetKeyDown(engine::KeyCode::P) && SdkManager::CurrentSdkType() == SdkType::CrazyGames;
    if (input.GetButtonDown("Pause") || portalPauseKey) OnPausePressed();
}

} // namespace zarn
