/*
 * Turns shots and landings into a view rotation that springs back to rest. RecoilFire and the
 * landing routine push targetRotation away from zero. Update pulls it back, lets currentRotation
 * chase it, and writes the result to the transform. Start has to run before the first shot,
 * because RecoilFire scales the return speed recorded there.
 */
#include "combat/Recoil.h"

#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "player/PlayerController.h"
#include "shell/PlatformDetector.h"

#include <algorithm>
#include <cmath>

namespace zarn {

namespace {

constexpr float kCrosshairShare = 0.65f;
constexpr float kLandingDip = 0.8f;
constexpr int kLandingFrames = 3;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Turns `a` towards `b` along the arc between them, their lengths blended
// linearly; along the line when either has no direction.
engine::Vector3 SlerpVectors(engine::Vector3 a, engine::Vector3 b, float t) {
    const float la = a.magnitude();
    const float lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return engine::Vector3::Lerp(a, b, t);
    const engine::Vector3 da = a / la;
    const engine::Vector3 db = b / lb;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(engine::Vector3::Dot(da, db), -1.f, 1.f);
    const float angle = std::acos(cosine);
    const float length = la + (lb - la) * t;
    // For nearly parallel directions the sine nears zero and the division below would blow up, so
    // a normalized straight blend stands in.
    if (angle < 1e-4f) return engine::Vector3::Lerp(da, db, t).normalized() * length;
    const float s = std::sin(angle);
    const engine::Vector3 dir = da * (std::sin((1 - t) * angle) / s) + db * (std::sin(t * angle) / s);
    return dir * length;
}

float PhoneMulti() { return PlatformDetector::isMobile() ? Recoil::MOBILE_RECOIL_MULTI : 1; }

} // namespace

void Recoil::Start() { initialReturnSpeed = returnSpeed; }

void Recoil::RecoilFire(float recoilCrazinessCrosshair, float recoilCrazinessPhysical, float setReturnSpeedMulti) {
    const float m = PhoneMulti();
    currentRecoilCrazinessCrosshairMulti = recoilCrazinessCrosshair * m * kCrosshairShare;
    // Scaled from the recorded speed, not the current one, so shots don't compound: 10 at a
    // multiplier of 0.5 gives 5 after each desktop shot.
    returnSpeed = setReturnSpeedMulti * m * initialReturnSpeed;
    engine::Random& random = engine::Random::Current();
    const float y = random.Range(-recoilY, recoilY);
    const float z = random.Range(-recoilZ, recoilZ);
    targetRotation += engine::Vector3{recoilX, y, z} * (recoilCrazinessPhysical * m);
}

void Recoil::OnLand() { StartCoroutine(IenuOnLand(PhoneMulti())); }

engine::Routine Recoil::IenuOnLand(float multi) {
    isLanding = true;
    for (int i = 0; i < kLandingFrames; ++i) {
        // Three steps of 0.8 add 2.4 degrees on desktop, about 0.98 on mobile.
        targetRotation.x += kLandingDip * multi;
        co_await engine::NextFrame{};
    }
    isLanding = false;
}

void Recoil::Update() {
    const float dt = world().time().deltaTime;
    // The clamp stops a long frame from overshooting: speed 10 over 0.2 s gives 2, cut to 1, which
    // lands exactly on rest.
    if (!isLanding) targetRotation = engine::Vector3::Lerp(targetRotation, {}, Clamp01(returnSpeed * dt));
    currentRotation = SlerpVectors(currentRotation, targetRotation, Clamp01(snappiness * dt));
    currentRecoil = std::fabs(currentRotation.x) * currentRecoilCrazinessCrosshairMulti;
    transform().SetLocalRotation(engine::Quaternion::Euler(currentRotation));

    onGround = playerController && playerController->onGround;
    if (onGround && !onGroundLastFrame) OnLand();
    onGroundLastFrame = onGround;
}

} // namespace zarn
