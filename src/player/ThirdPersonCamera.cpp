/*
 * Eases the camera's local position and rotation each frame toward two stored targets. Update
 * recomputes those targets from `from` and a ray cast while danceEnded is false. EndOfDance zeroes
 * both and raises the flag, so the same easing then brings the camera back in.
 */
#include "player/ThirdPersonCamera.h"

#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/RaycastHit.h"
#include "engine/Time.h"

namespace zarn {

void ThirdPersonCamera::EndOfDance() {
    lerpPosition = engine::Vector3::zero();
    lerpRotation = engine::Vector3::zero();
    danceEnded = true;
}

void ThirdPersonCamera::OnEnable() {
    if (from) {
        const engine::Vector3 self = transform().position();
        const engine::Vector3 local = transform().localPosition();
        // Zero marks a value not learnt yet. The measuring has to come before the position is
        // reset below, and later enables keep the first result.
        if (initialDirection.sqrMagnitude() == 0) initialDirection = (self - from->position()).normalized();
        if (initialLocalDirection.sqrMagnitude() == 0)
            initialLocalDirection = (local - from->localPosition()).normalized();
        if (initialLength == 0) initialLength = engine::Vector3::Distance(local, from->localPosition());
    }
    transform().SetLocalPosition(engine::Vector3::zero());
    danceEnded = false;
}

void ThirdPersonCamera::Update() {
    const float dt = engine::Time::Current().deltaTime;
    if (!danceEnded && from) {
        lerpRotation = {15, 0, 0};
        const engine::Vector3 origin = from->position();
        engine::RaycastHit hit;
        // A wall hit 2 units from the origin gives a distance of 2 - 0.05 = 1.95.
        if (engine::Physics::Raycast(origin, from->TransformDirection(initialLocalDirection), hit, initialLength,
                                     layerMask))
            lerpPosition = from->localPosition() +
                           initialLocalDirection * (engine::Vector3::Distance(origin, hit.point) - kWallGap);
        else
            lerpPosition = from->localPosition() + initialLocalDirection * initialLength;
    }
    // A frame of 0.1 s gives 12 * 0.1 = 1.2, clamped to 1, so a slow frame lands on the target
    // without passing it.
    transform().SetLocalPosition(
        engine::Vector3::Lerp(transform().localPosition(), lerpPosition, engine::Mathf::Clamp01(kEase * dt)));
    transform().SetLocalRotation(
        engine::Quaternion::Lerp(transform().localRotation(), engine::Quaternion::Euler(lerpRotation), kEase * dt));
}

} // namespace zarn
