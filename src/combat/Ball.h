#pragma once

#include "engine/Object.h"
#include "engine/Rigidbody.h"
#include "engine/Vector3.h"
#include "services/realtime/NetworkBehaviour.h"

namespace zarn {

// A ball of a map that a shot pushes, on the shooter's client.
class Ball : public services::realtime::NetworkBehaviour {
public:
    static constexpr float kLeastPush = 20;
    static constexpr float kMostPush = 50;
    static constexpr float kLift = 0.8f;

    engine::Ref<engine::Rigidbody> rb; // found on first use

    void OnGotShot(engine::Vector3 hitPos, engine::Vector3 shootDirection);
};

} // namespace zarn
