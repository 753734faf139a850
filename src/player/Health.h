#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "services/realtime/RealtimeClient.h"

#include <string>

namespace services::realtime {
class Player;
}

namespace zarn {

class Shooter;

// A player's health. Until damage and death are built, a local death only
// removes the player's networked object on every client.
class Health : public engine::MonoBehaviour {
public:
    void LocalDie(services::realtime::Player* /*killerPlayer*/, Shooter* /*killer*/, const std::string& /*hitTag*/,
                  bool /*willRespawn*/) {
        services::realtime::RealtimeClient::Current().Destroy(gameObject());
    }
};

} // namespace zarn
