#pragma once

#include "engine/World.h"
#include "services/console/Console.h"

namespace services::realtime {
class Backend;
}
namespace services::webapi {
class WebApiService;
}
namespace services::cloud {
class Backend;
}

#include <memory>
#include <string>

namespace zarn {

// One game client as the executable and the tests start it: a world with the
// game's build settings and console commands, loading "Lobby" on its first frame.
class Client {
public:
    struct Options {
        std::string name = "client";
        std::string dataFolder; // empty: preferences in memory
        bool isDebugBuild = false;
        uint32_t seed = 1;
        services::realtime::Backend* rooms = nullptr; // the rooms service this client connects to
        const services::webapi::WebApiService* webApi = nullptr; // the game's web API, in process
        services::cloud::Backend* cloud = nullptr; // the account database; none: no sign-in
    };

    explicit Client(const Options& options);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    engine::World& world() { return *clientWorld; }
    services::console::Console& console();

    // Runs one console line inside the next frame and returns what it printed.
    services::console::ConsoleResult RunConsoleLine(const std::string& line, float dt);

private:
    std::unique_ptr<engine::World> clientWorld;
};

} // namespace zarn
