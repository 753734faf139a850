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
    // Room property keys; "C0" and "C1" are listed in the lobby, "C3" in published-map rooms.
    static constexpr const char* GAME_MODE_KEY = "C0";
    static constexpr const char* MAP_KEY = "C1";
    static constexpr const char* MATCH_TIME_KEY = "C2";
    static constexpr const char* CUSTOM_MAP_ID_KEY = "C3";
    static constexpr const char* CUSTOM_MAP_ID_KEY_FOR_INROOM = "C4";

    static constexpr const char* GUEST_NAME = "Guest";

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
