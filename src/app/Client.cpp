#include "app/Client.h"

namespace zarn {

Client::Client(const Options& options)
    : clientWorld(std::make_unique<engine::World>(engine::WorldOptions{
          options.name, options.dataFolder, options.isDebugBuild, options.seed})) {
    engine::World& w = *clientWorld;
    w.MakeCurrent();
    w.scenes().SetBuildSettings({{"Lobby", nullptr}});
    w.scenes().LoadScene(0);
}

} // namespace zarn
