#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace services::realtime {

class NetworkView;

/*
  Keeps the other clients' copies of a networked object where the owner's
  copy is: the owner sends its position and rotation a number of times a
  second while they change, and every other copy glides towards the last
  values it got (and jumps when they are far off).
  Rule: only the owner's copy writes; a copy that is not the owner's never
  sends, and what it got from anyone but the owner is ignored. A position that
  is not finite or lies beyond WORLD_BOUND, and a rotation that is zero or not
  finite, are refused and logged; a rotation taken is normalised.
*/
class NetworkTransformView : public engine::MonoBehaviour {
public:
    static constexpr const char* STREAM_METHOD = "__transform";
    // No map reaches this far from the origin on any axis; a position beyond it is refused.
    static constexpr float WORLD_BOUND = 100000; // metres

    float sendsPerSecond = 20;
    float smoothing = 15;       // per second
    float teleportDistance = 5; // metres

    void Awake() override;
    void Update() override;

private:
    void Send();

    engine::Ref<NetworkView> view;
    float nextSendAt = 0;
    bool sentOnce = false;
    engine::Vector3 lastSentPosition;
    engine::Quaternion lastSentRotation;
    bool hasTarget = false;
    engine::Vector3 targetPosition;
    engine::Quaternion targetRotation;
};

} // namespace services::realtime
