#pragma once

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "services/tween/Sequence.h"
#include "services/tween/Tween.h"

#include <functional>
#include <string>

namespace services::tween {

enum class RotateMode {
    Fast,       // the shortest way to the end rotation
    Beyond360,  // through the Euler angles as given, so 0 -> 360 is a full turn
};

// Where tweens are made and found. Everything here acts on the current world's
// tweens; a new tween starts on the world's next frame with the OutQuad ease.
class Tweens {
public:
    Tweens() = delete;

    // `fn` runs after `delay` seconds (real ones unless `ignoreTimeScale` is false).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    // From the getter's value when the tween starts to `end`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<engine::Vector2()> getter, std::function<void(engine::Vector2)> setter,
                    engine::Vector2 end, float duration);
    static Tween To(std::function<engine::Vector3()> getter, std::function<void(engine::Vector3)> setter,
                    engine::Vector3 end, float duration);
    static Tween To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
                    engine::Color end, float duration);
    // Spherical, along the shorter arc.
    static Tween To(std::function<engine::Quaternion()> getter, std::function<void(engine::Quaternion)> setter,
                    engine::Quaternion end, float duration);

    // Transform tweens target the transform: they end when it is destroyed.
    static Tween Move(engine::Transform& transform, engine::Vector3 end, float duration);
    static Tween LocalMove(engine::Transform& transform, engine::Vector3 end, float duration);
    static Tween Scale(engine::Transform& transform, engine::Vector3 end, float duration);
    static Tween Scale(engine::Transform& transform, float end, float duration);
    static Tween Rotate(engine::Transform& transform, engine::Vector3 endEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(engine::Transform& transform, engine::Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Shakes the local position by up to `strength`, fading, and puts it back at the end.
    static Tween ShakePosition(engine::Transform& transform, float duration, float strength, int vibrato = 10,
                               float randomness = 90);

    static Sequence NewSequence();

    // These return how many running tweens they ended; tweens inside sequences
    // are left to their sequence.
    static int Kill(const std::string& id, bool complete = false);
    static int Kill(const engine::Object& target, bool complete = false);
    static int KillAll(bool complete = false);
    // A running tween has that id (paused ones count).
    static bool IsTweening(const std::string& id);
    // Running tweens that are not paused.
    static int PlayingCount();
};

} // namespace services::tween
