#pragma once

#include "engine/World.h"

#include <memory>
#include <string>

namespace zarn {

// One game client as the executable and the tests start it: a world with the
// game's build settings, loaded into "Lobby".
class Client {
public:
    struct Options {
        std::string name = "client";
        std::string dataFolder; // empty: in memory
        bool isDebugBuild = false;
        uint32_t seed = 1;
    };

    explicit Client(const Options& options);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    engine::World& world() { return *clientWorld; }

private:
    std::unique_ptr<engine::World> clientWorld;
};

} // namespace zarn
