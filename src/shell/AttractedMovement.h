#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <functional>
#include <string>

namespace zarn {

// One flying reward icon. Each frame it re-evaluates a cubic Bezier from where it
// is now towards the attractor, so it closes in smoothly; at t = 0.55 it counts
// as arrived: the end sound plays, callOnDone runs once and the icon goes.
class AttractedMovement : public engine::MonoBehaviour {
public:
    static constexpr float kArrivedAt = 0.55f;

    std::string startSoundName;
    std::string endSoundName;
    std::function<void()> callOnDone;
    engine::Ref<engine::Transform> attractor;
    float speed = 5;
    float curveHeight = 1;
    float journeyLength = 0;
    float startTime = 0;
    float pitch = 1;

    void Start() override;
    void Update() override;

private:
    void Arrive();

    bool arrived = false;
};

} // namespace zarn
