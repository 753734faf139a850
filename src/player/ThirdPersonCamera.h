#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

namespace zarn {

/*
  The emote camera: it swings out from a point in the player's head to its
  authored rest place behind the character, stopping short of any wall in
  between, and back in once the emote ends.
  Rule: `from` and the camera share one parent; the rest place is learnt the
  first time the camera is shown.
*/
class ThirdPersonCamera : public engine::MonoBehaviour {
public:
    static constexpr float kWallGap = 0.05f;
    static constexpr float kEase = 12;

    int layerMask = 1; // what the camera may not pass through
    engine::Ref<engine::Transform> from;
    engine::Vector3 initialDirection;
    engine::Vector3 initialLocalDirection;
    float initialLength = 0;
    engine::Vector3 lerpPosition;
    engine::Vector3 lerpRotation; // Euler degrees
    bool danceEnded = false;

    void EndOfDance();

    void OnEnable() override;
    void Update() override;
};

} // namespace zarn
