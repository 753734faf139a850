/*
 * Switches behaviours on and off and hands their coroutines and timers to the world, which keeps
 * them under the behaviour's anchor. That key is what lets the stop-all and cancel calls reach
 * this behaviour's own entries and no others. The enabled state is mirrored in the world's
 * runnable table, which must stay in step with it.
 */
#include "engine/MonoBehaviour.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

void MonoBehaviour::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    world().camerasDirty = true;
    // Under an inactive object only the flag and the camera mark change; no handler runs.
    if (!gameObject().activeInHierarchy()) return;
    if (value) {
        world().Wake(*this);
    } else if (enableCalled) {
        // Marked first, so the runnable byte is already off while OnDisable runs.
        MarkEnabled(false);
        OnDisable();
    }
}

void MonoBehaviour::Update() { Lacks(World::kUpdatePhase); }
void MonoBehaviour::FixedUpdate() { Lacks(World::kFixedUpdatePhase); }
void MonoBehaviour::LateUpdate() { Lacks(World::kLateUpdatePhase); }

void MonoBehaviour::MarkEnabled(bool value) {
    // The flag and its byte in the world's table change together; setting enableCalled alone would
    // leave the frame loops with a stale entry.
    enableCalled = value;
    world().runnable[runSlot] = value;
}

void MonoBehaviour::Lacks(unsigned char phase) {
    // Bits are only added here, and the dirty mark tells the world which phase lists no longer
    // match.
    lacks |= phase;
    world().phaseListsDirty |= phase;
}

bool MonoBehaviour::isActiveAndEnabled() const { return isEnabled && gameObject().activeInHierarchy(); }

RoutineHandle MonoBehaviour::StartCoroutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    return world().routines().Start(Anchor(), routine.Release());
}

void MonoBehaviour::StopCoroutine(RoutineHandle handle) { world().routines().Stop(handle); }
void MonoBehaviour::StopAllCoroutines() { world().routines().StopAllOf(Anchor().get()); }

void MonoBehaviour::Invoke(const std::string& timerName, float delay, std::function<void()> fn) {
    world().timers().Add(Anchor(), timerName, delay, -1, std::move(fn));
}

void MonoBehaviour::InvokeRepeating(const std::string& timerName, float delay, float rate, std::function<void()> fn) {
    world().timers().Add(Anchor(), timerName, delay, rate, std::move(fn));
}

void MonoBehaviour::CancelInvoke(const std::string& timerName) { world().timers().Cancel(Anchor().get(), timerName); }
void MonoBehaviour::CancelInvoke() { world().timers().CancelAll(Anchor().get()); }
bool MonoBehaviour::IsInvoking(const std::string& timerName) const {
    return world().timers().IsInvoking(Anchor().get(), timerName);
}
bool MonoBehaviour::IsInvoking() const { return world().timers().IsInvoking(Anchor().get()); }

} // namespace engine
