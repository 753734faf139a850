/*
 * Forwards each handle call to the shared core, tolerating an empty handle. Plain settings are
 * written straight into the core's fields, while ending goes through its Complete or End. Copies
 * of a handle share one core, so a change through one shows in all of them.
 */
#include "services/tween/Tween.h"

#include <utility>

namespace services::tween {

Tween& Tween::SetEase(Ease ease) {
    if (core) core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core) core->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core) {
        core->SetLoops(loops);
        core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core) core->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (core) core->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(std::shared_ptr<engine::ObjectAnchor> target) {
    if (core) core->target = std::move(target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    // End clears the callbacks to break reference cycles; one stored afterwards would never run
    // and could keep its captures alive.
    if (IsActive()) core->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (IsActive()) core->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (IsActive()) core->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsActive() || core->IsNested()) return;
    auto keep = core; // the callbacks may drop the last other handle
    if (complete) keep->Complete();
    else keep->End(false);
}

void Tween::Complete() {
    // Ended or nested tweens are turned away by the core itself.
    if (!core) return;
    auto keep = core;
    keep->Complete();
}

void Tween::Pause() {
    if (IsActive() && !core->IsNested()) core->paused = true;
}

void Tween::Play() {
    if (core) core->paused = false;
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core) return 0;
    double at = core->Position();
    // With 2 s loops, position 5 is in loop 2 and gives 1; position 4 still belongs to loop 1 and
    // gives 2, not 0.
    if (!includeLoops) at -= core->LoopOf(at) * static_cast<double>(core->LoopDuration());
    return static_cast<float>(at);
}

float Tween::Duration(bool includeLoops) const {
    if (!core) return 0;
    return includeLoops ? static_cast<float>(core->FullDuration()) : core->LoopDuration();
}

} // namespace services::tween
