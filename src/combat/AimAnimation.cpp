/*
 * Tweens a weapon's cameras and holder to a given zoom and pose, and switches the crosshair.
 * Aiming and leaving the aim both go through Animate with different targets, and put their
 * follow-up state changes in onMoved.
 */
#include "combat/AimAnimation.h"

#include "combat/Weapon.h"
#include "combat/WeaponSway.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "player/CrosshairReticle.h"
#include "rooms/MapInfo.h"
#include "services/tween/Tweens.h"

namespace zarn::aim_animation {

using services::tween::Tweens;

float UnzoomedFieldOfView() {
    // The setting is read on each call, so a changed value applies from the next aim or stop-aim.
    return static_cast<float>(engine::PlayerPrefs::Current().GetInt("fov", WeaponSway::DEFAULT_FOV)) *
           WeaponSway::FIELD_OF_VIEW_MULTI;
}

void Animate(Weapon& weapon, float fieldOfView, engine::Vector3 position, engine::Vector3 euler, float duration,
             std::function<void()> onMoved) {
    for (const engine::Ref<engine::Camera>& camera : weapon.currentCameras) {
        if (!camera) continue;
        // The tween can outlive the camera, so its callbacks hold a Ref and test it on each step
        // instead of keeping a pointer.
        engine::Ref<engine::Camera> ref = camera;
        Tweens::To([ref] { return ref ? ref->fieldOfView : 0.f; },
                   [ref](float v) {
                       if (ref) ref->fieldOfView = v;
                   },
                   fieldOfView, duration)
            .SetTarget(*camera);
    }
    engine::Transform* holder = weapon.weaponOffsetParent.get();
    if (!holder) {
        // No holder to move: the completion comes when the move would have ended.
        Tweens::DelayedCall(duration, std::move(onMoved), false);
        return;
    }
    Tweens::LocalRotate(*holder, euler, duration);
    // Only the move carries the completion, so onMoved is not run a second time by the rotation.
    Tweens::LocalMove(*holder, position, duration).OnComplete(std::move(onMoved));
}

void ShowCrosshair(Weapon& weapon, bool show) {
    if (CrosshairReticle* crosshair = weapon.crosshair.get()) crosshair->gameObject().SetActive(show);
}

void RestoreCrosshair(Weapon& weapon) {
    MapInfo* map = MapInfo::instance();
    // Without a map or a pause panel the game counts as not paused.
    const bool paused = map && map->gamePausedPanel && map->gamePausedPanel->activeSelf();
    if (!paused) ShowCrosshair(weapon, true);
}

void SetActiveAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

} // namespace zarn::aim_animation
