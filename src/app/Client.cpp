#include "app/Client.h"

#include "data/PlayerDataStore.h"
#include "shell/DebugNew.h"

namespace zarn {

namespace {

void BuildLobby(engine::World& world) {
    world.CreateGameObject("PlayerDataStore").AddComponent<PlayerDataStore>();
}

} // namespace

Client::Client(const Options& options) {
    engine::WorldOptions worldOptions;
    worldOptions.name = options.name;
    worldOptions.dataFolder = options.dataFolder;
    worldOptions.isDebugBuild = options.isDebugBuild;
    worldOptions.seed = options.seed;
    clientWorld = std::make_unique<engine::World>(worldOptions);

    engine::World& w = *clientWorld;
    w.MakeCurrent();
    w.scenes().SetBuildSettings({{"Lobby", BuildLobby}});
    DebugNew::RegisterConsoleCommands(console());
    w.scenes().LoadScene(0);
}

services::console::Console& Client::console() { return clientWorld->Statics<services::console::Console>(); }

services::console::ConsoleResult Client::RunConsoleLine(const std::string& line, float dt) {
    services::console::ConsoleResult result;
    engine::World& w = *clientWorld;
    int hook = w.AddHook(engine::World::Phase::Update, [&] { result = console().Execute(line); });
    w.Step(dt);
    w.RemoveHook(hook);
    return result;
}

} // namespace zarn
