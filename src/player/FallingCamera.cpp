/*
 * Flies the skydive view and turns its pitch into the player's fall speed. OnEnable records the
 * rest pose and may jump to the bus camera's pose, Update eases back to rest and reports the
 * pitch, and Land stops the easing and blends into the given camera before destroying this object.
 */
#include "player/FallingCamera.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "modes/BusController.h"
#include "player/PlayerController.h"
#include "services/tween/Tweens.h"

#include <algorithm>

namespace zarn {

using services::tween::Tweens;

void FallingCamera::OnEnable() {
    engine::Transform& t = transform();
    // The rest pose must be read before the bus pose overwrites the transform, or there would be
    // nothing to ease back to.
    lerpPosition = t.localPosition();
    lerpRotation = t.localRotation();
    // Without a jump from the bus on this client the dive starts from the rest pose.
    if (const auto& bus = BusController::spawnCameraConfig()) {
        t.SetPosition(bus->position);
        t.SetRotation(bus->rotation);
        if (cam) cam->fieldOfView = bus->fov;
    }
    if (cam) {
        engine::Ref<engine::Camera> camera = cam;
        // Started after the bus field of view is applied, so that the widening to 100 begins from
        // it.
        fovTween = Tweens::To([camera] { return camera ? camera->fieldOfView : kDiveFieldOfView; },
                              [camera](float fov) {
                                  if (camera) camera->fieldOfView = fov;
                              },
                              kDiveFieldOfView, kDiveFieldOfViewSeconds);
        fovTween.SetTarget(*cam);
    }
    lerpSpeed = 1;
}

void FallingCamera::Update() {
    float dt = world().time().deltaTime;
    if (!landing) {
        engine::Transform& t = transform();
        // Covers a fraction of what is left each frame, 1/60 at 60 frames a second, so the motion
        // slows as it nears the rest pose.
        t.SetLocalPosition(engine::Vector3::Lerp(t.localPosition(), lerpPosition, engine::Mathf::Clamp01(dt * lerpSpeed)));
        t.SetLocalRotation(engine::Quaternion::Lerp(t.localRotation(), lerpRotation, dt * lerpSpeed));
    }
    // Straight down gives 1, 30 degrees below the horizon 0.5, and level 0, which is raised to
    // 0.38. This goes on during the landing blend.
    float normal = engine::Vector3::Dot(engine::Vector3::down(), transform().forward());
    if (playerController) playerController->SetYVelNormal(std::clamp(normal, kMinFallNormal, 1.0f));
}

void FallingCamera::Land(engine::Camera* transitionToCamera) {
    if (landing) return;
    landing = true;
    // Otherwise the dive tween and the landing blend would both write the field of view.
    fovTween.Kill();
    engine::Transform& t = transform();
    // The start is fixed here while the target is read at each step, so a moving target camera is
    // still met exactly at the end.
    const engine::Vector3 fromPosition = t.position();
    const engine::Quaternion fromRotation = t.rotation();
    const float fromFov = cam ? cam->fieldOfView : kDiveFieldOfView;
    engine::Ref<engine::Camera> target = transitionToCamera;
    engine::Ref<engine::Camera> camera = cam;
    engine::Ref<FallingCamera> self = this;
    Tweens::Float(0, 1, kLandSeconds, [=](float v) {
              if (!self || !target) return;
              const engine::Transform& to = target->transform();
              self->transform().SetPosition(engine::Vector3::Lerp(fromPosition, to.position(), v));
              self->transform().SetRotation(engine::Quaternion::Lerp(fromRotation, to.rotation(), v));
              if (camera) camera->fieldOfView = engine::Mathf::Lerp(fromFov, target->fieldOfView, v);
          })
        .SetTarget(*this)
        .OnComplete([self, target] {
            // The target is switched on before this camera goes. If the target has vanished, this
            // camera is still destroyed.
            if (target) target->gameObject().SetActive(true);
            if (self) engine::World::Require().Destroy(self->gameObject());
        });
}

} // namespace zarn
