/*
 * Moves and pitches the first-person camera holder each frame from the player's speed, ground
 * contact and zoom. Update smooths twice: lerpedY follows the bob target or a jump kick, and the
 * holder's height follows lerpedY. A change of ground contact also starts the kick and reports the
 * new state through the shooter.
 */
#include "player/CameraWalk.h"

#include "combat/AimableWeapon.h"
#include "combat/Shooter.h"
#include "engine/Camera.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "player/PlayerController.h"
#include "rooms/NetworkManager.h"

#include <algorithm>
#include <cmath>

namespace zarn {

void CameraWalk::Start() {
    if (NetworkManager::instance())
        if (const GameModePtr& mode = NetworkManager::currentGameMode()) gameModeId = mode->id;
    if (cam) initialFOV = cam->fieldOfView;
}

float CameraWalk::ZoomFactor() const {
    if (!cam || initialFOV <= 0) return 1;
    float z = cam->fieldOfView / initialFOV;
    // A field of view of 45 from an initial 60 gives 0.75 and so a factor of 0.225; at 57 the
    // factor stays 0.95.
    return z <= 0.9f ? z * 0.3f : z;
}

bool CameraWalk::Aiming() const {
    auto* weapon = shooter ? dynamic_cast<AimableWeapon*>(shooter->currentLocalWeapon.get()) : nullptr;
    return weapon && weapon->isAiming;
}

float CameraWalk::BobTarget(bool onGround, float dt) const {
    if (!onGround || !playerController || playerController->vel.magnitude() <= 3) return 0;
    // Crouching lowers both the height and the frequency of the wave to 0.6.
    float k = shooter && shooter->isCrouching ? 0.6f : 1;
    float f = defaultWalkSpeed;
    // A slow frame rate steps the wave coarsely; a lower frequency keeps it smooth.
    if (dt > 0 && 1 / dt < 30) f *= (1 / dt) / 30;
    return k * walkRange * std::sin(k * f * static_cast<float>(world().time().time));
}

void CameraWalk::Update() {
    float dt = world().time().deltaTime;
    float now = static_cast<float>(world().time().time);
    bool onGround = playerController && playerController->onGround;
    float z = ZoomFactor();

    float verticalSpeed = rb ? rb->velocity.y : 0;
    lerpedVelocityY = engine::Mathf::Lerp(lerpedVelocityY, z * verticalSpeed, 5 * dt);
    // These factors act on the stored value, so the damping carries into the next frame's blend.
    if (gameModeId == kParkourModeId) lerpedVelocityY *= 0.02f;
    if (Aiming()) lerpedVelocityY *= 0.4f;

    float bob = BobTarget(onGround, dt);
    if (onGround != lastFrameOnGround) {
        if (onGround) lastLandTime = now;
        if (shooter) shooter->SetAirState(onGround);
        // With the defaults a landing sets -0.25 and a take-off 0.25; the blend below then pulls
        // the value back to the bob.
        lerpedY = walkRange * jumpEffect * (onGround ? -1.0f : 1.0f);
    }
    lastFrameOnGround = onGround;
    lerpedY = engine::Mathf::Lerp(lerpedY, z * bob, 10 * dt);

    engine::Transform& holder = transform();
    float y = engine::Mathf::Lerp(holder.localPosition().y, lerpedY, 10 * dt);
    if (!onGround) y += std::clamp(lerpedVelocityY * 0.00065f, -0.005f, 0.005f);
    holder.SetLocalPosition({0, y, 0});
    // The pitch stays active for one second after landing, so the view settles instead of snapping
    // level. A smoothed speed of -3 pitches by 5.7 degrees.
    bool pitched = !onGround || now - lastLandTime <= 1;
    float pitch = pitched ? std::clamp(lerpedVelocityY * -1.9f, -8.75f, 8.75f) : 0;
    holder.SetLocalRotation(engine::Quaternion::Euler(pitch, 0, 0));
}

} // namespace zarn
