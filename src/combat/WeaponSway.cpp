/*
 * Turns look input into a small target rotation and offset, and eases the holder towards them
 * every frame. Start records the rest pose and the unzoomed field of view that Update measures
 * from.
 */
#include "combat/WeaponSway.h"

#include "combat/AimAnimation.h"
#include "combat/AimableWeapon.h"
#include "combat/Shooter.h"
#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "player/PlayerInput.h"

#include <algorithm>

namespace zarn {

namespace {
constexpr float kAimedSwayMulti = 0.3f;
}

void WeaponSway::SetCameras(float fieldOfView) {
    if (cam) cam->fieldOfView = fieldOfView;
    if (weaponCam) weaponCam->fieldOfView = fieldOfView;
}

void WeaponSway::Start() {
    const float fieldOfView = aim_animation::UnzoomedFieldOfView();
    SetCameras(fieldOfView);
    initialFOV = cam ? cam->fieldOfView : fieldOfView;
    initialRotation = transform().localRotation();
    initialPosition = transform().localPosition();
}

// Moving the base together with the cameras brings the zoom ratio back to 1; a setting of 95 gives
// 64.6.
void WeaponSway::OnFOVChanged(int to) {
    initialFOV = static_cast<float>(to) * FIELD_OF_VIEW_MULTI;
    SetCameras(initialFOV);
}

void WeaponSway::Update() {
    // A camera at half of initialFOV halves the sway. Without a camera or a positive base the view
    // counts as unzoomed, which also avoids dividing by zero.
    const float zoom = cam && initialFOV > 0 ? cam->fieldOfView / initialFOV : 1;
    const auto* aimable = shooter ? dynamic_cast<const AimableWeapon*>(shooter->currentLocalWeapon.get()) : nullptr;
    const float aimed = aimable && aimable->isAiming ? kAimedSwayMulti : 1;
    const engine::Vector2 look = playerInput ? playerInput->Look() : engine::Vector2{};
    // With the defaults, a look.x of 3 is clamped to 1 and gives 5 degrees unzoomed, or 1.5 while
    // aimed.
    const float sx = swayAmount * std::clamp(look.x, -maxLookAxisX, maxLookAxisX) * zoom * aimed;
    const float sy = swayAmount * std::clamp(look.y, -maxLookAxisY, maxLookAxisY) * zoom * aimed;

    // The cap stops a long frame from overshooting the target.
    const float t = std::clamp(swaySpeed * world().time().deltaTime, 0.f, 1.f);
    engine::Transform& holder = transform();
    holder.SetLocalRotation(
        engine::Quaternion::Slerp(holder.localRotation(), initialRotation * engine::Quaternion::Euler(0, sx, -sy), t));
    // The position follows the same look, scaled from degrees to its own amount.
    const float perDegree = swayAmount != 0 ? moveSwayAmount / swayAmount : 0;
    holder.SetLocalPosition(engine::Vector3::Lerp(
        holder.localPosition(), initialPosition + engine::Vector3{sx * perDegree, sy * perDegree, 0}, t));
}

} // namespace zarn
