#pragma once

#include "engine/Event.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "services/host/MessageReceiver.h"
#include "shell/PointerLock.h"

#include <string>

namespace zarn {

/*
  The match's side of the pointer lock (PointerLock, whose statics it carries):
  the page's and the engine's lost-lock reports, the pause button, and the lock
  allowance timer, which a lock restarts while this controller is the instance.
*/
class CursorController : public engine::MonoBehaviour, public PointerLock, public services::host::MessageReceiver {
public:
    static constexpr float lockTimer = 1.5f;
    static constexpr float mobileLockTimer = 0.5f;

    static CursorController* instance() { return engine::World::CurrentStatics<Instance>().controller.get(); }

    // The page lost the pointer lock, or the touch pause button was pressed.
    void OnEscapeJS() { StaticOnEscape(); }
    bool OnHostMessage(const std::string& method, const std::string& text) override;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    struct Instance {
        engine::Ref<CursorController> controller;
    };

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
