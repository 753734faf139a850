#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"

#include <string>

namespace zarn {

// The connection to the rooms service. Until it is built this client never
// connects: the state below stays at rest unless a test sets it, and a
// disconnect is only counted.
class NetworkManager {
public:
    struct State {
        bool isReconnecting = false;
        bool connected = false;
        std::string cloudRegion;
        std::string appVersion;
        int disconnects = 0;
        engine::Ref<engine::GameObject> myPlayer;
    };
    static State& state() { return engine::World::Require().Statics<State>(); }

    // Set before a deliberate disconnect, so the connection comes back by itself.
    static bool& isReconnecting() { return state().isReconnecting; }
    static bool IsConnected() { return state().connected; }
    static std::string CloudRegion() { return state().cloudRegion; }
    // The multiplayer client's app version.
    static std::string AppVersion() { return state().appVersion; }
    static void Disconnect() {
        ++state().disconnects;
        state().connected = false;
    }
    // This client's player object, when one lives.
    static bool TryGetMyPlayer(engine::GameObject*& player) {
        player = state().myPlayer.get();
        return player != nullptr;
    }
};

} // namespace zarn
