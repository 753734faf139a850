/*
 * Builds the core for each kind of tween, registers it with the current world's manager and wraps
 * it in a handle. Transform and value tweens go through Property or Value, which differ in that
 * Property also ties the tween to the transform's life. Nothing is rendered at creation: start
 * values are read when the manager first drives the tween to the end of its delay, so settings
 * chained onto the returned handle still take effect. The kill and query calls hand the manager a
 * predicate, which it applies to running tweens only.
 */
#include "services/tween/Tweens.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "services/tween/SequenceCore.h"
#include "services/tween/ShakeTween.h"
#include "services/tween/TweenManager.h"
#include "services/tween/ValueTween.h"

#include <memory>
#include <utility>

namespace services::tween {

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

TweenManager& Manager() { return TweenManager::Of(engine::World::Require()); }

template <class Core>
std::shared_ptr<Core> Register(std::shared_ptr<Core> core) {
    Manager().Add(core);
    return core;
}

template <class T>
Tween Value(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    // `end` also fills the start slot as a placeholder; Startup overwrites it with the getter's
    // value when there is a getter.
    return Tween(Register(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, end, duration)));
}

// A tween of one transform property, read and written through its accessors.
// They check the transform themselves too, as SetTarget may point the tween elsewhere.
template <class T>
Tween Property(Transform& transform, T (Transform::*get)() const, void (Transform::*set)(T), T end, float duration) {
    // The lambdas outlive this call, so they hold a Ref they can test rather than the bare
    // reference.
    engine::Ref<Transform> ref(transform);
    auto read = [ref, get, end] { return ref ? (ref.get()->*get)() : end; };
    auto write = [ref, set](T value) {
        if (ref) (ref.get()->*set)(value);
    };
    auto core = std::make_shared<ValueTween<T>>(read, write, end, end, duration);
    // The core checks this anchor before each step and ends the tween without OnComplete once the
    // transform is destroyed.
    core->target = transform.Anchor();
    return Tween(Register(std::move(core)));
}

} // namespace

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    // A zero-length tween is done on its first render, so the delay is the whole wait: with a
    // delay of 1 s and frames of 0.4 s, `fn` runs on the third frame, at 1.2 s.
    auto core = std::make_shared<TweenCore>(0.0f);
    core->delay = delay > 0 ? delay : 0;
    core->ignoreTimeScale = ignoreTimeScale;
    core->onComplete = std::move(fn);
    return Tween(Register(std::move(core)));
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // No getter, so Startup leaves `from` as the start.
    return Tween(Register(std::make_shared<ValueTween<float>>(nullptr, std::move(onValue), from, to, duration)));
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return Value(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<engine::Vector2()> getter, std::function<void(engine::Vector2)> setter,
                 engine::Vector2 end, float duration) {
    return Value(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return Value(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter, engine::Color end,
                 float duration) {
    return Value(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                 float duration) {
    return Value(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Move(Transform& transform, Vector3 end, float duration) {
    return Property(transform, &Transform::position, &Transform::SetPosition, end, duration);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 end, float duration) {
    return Property(transform, &Transform::localPosition, &Transform::SetLocalPosition, end, duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    return Property(transform, &Transform::localScale, &Transform::SetLocalScale, end, duration);
}

Tween Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3{end, end, end}, duration);
}

Tween Tweens::Rotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode) {
    // Euler angles blend number by number, so 0 -> 270 turns forward through 135. As a rotation it
    // would go back 90 degrees the short way, and 0 -> 360 would not move at all.
    if (mode == RotateMode::Beyond360)
        return Property(transform, &Transform::eulerAngles, &Transform::SetEulerAngles, endEuler, duration);
    return Property(transform, &Transform::rotation, &Transform::SetRotation, Quaternion::Euler(endEuler), duration);
}

Tween Tweens::LocalRotate(Transform& transform, Vector3 endEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Beyond360)
        return Property(transform, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, endEuler, duration);
    return Property(transform, &Transform::localRotation, &Transform::SetLocalRotation, Quaternion::Euler(endEuler),
                    duration);
}

Tween Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness) {
    // The constructor draws the whole path from the world's random stream here, not when the shake
    // starts.
    auto& world = engine::World::Require();
    return Tween(Register(
        std::make_shared<ShakeTween>(transform, duration, strength, vibrato, randomness, world.random())));
}

Sequence Tweens::NewSequence() { return Sequence(Register(std::make_shared<SequenceCore>())); }

int Tweens::Kill(const std::string& id, bool complete) {
    return Manager().Kill([&](const TweenCore& t) { return t.id == id; }, complete);
}

int Tweens::Kill(const engine::Object& target, bool complete) {
    // Matches by anchor identity: transform tweens carry one from creation, value and delayed
    // tweens only after SetTarget.
    return Manager().Kill([&](const TweenCore& t) { return t.target == target.Anchor(); }, complete);
}

int Tweens::KillAll(bool complete) {
    // Nested tweens are still passed over, as the manager tests Running before the predicate.
    return Manager().Kill([](const TweenCore&) { return true; }, complete);
}

bool Tweens::IsTweening(const std::string& id) {
    return Manager().Any([&](const TweenCore& t) { return t.id == id; });
}

int Tweens::PlayingCount() { return Manager().PlayingCount(); }

} // namespace services::tween
