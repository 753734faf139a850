/*
 * Builds one game client around its own engine world and runs console lines in it. The constructor
 * makes the world current, hooks up the services passed in, declares the scenes, layer names,
 * templates and console commands, and then asks for the lobby. No lobby object exists until the
 * owner steps the world for the first time. The services are borrowed through plain pointers, so
 * their owner keeps them alive as long as the client.
 */
#include "app/Client.h"

#include "app/LobbyScene.h"
#include "app/MatchScene.h"
#include "app/PlayerTemplate.h"
#include "combat/Bomb.h"
#include "data/CloudClient.h"
#include "data/StreamingAssetsLoader.h"
#include "engine/LayerMask.h"
#include "engine/TemplateRegistry.h"
#include "engine/WebRequestRouter.h"
#include "front/SettingsPanel.h"
#include "front/SettingsPanelTemplate.h"
#include "player/ATV.h"
#include "player/PlayerInput.h"
#include "player/Setup.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/cloud/Backend.h"
#include "services/console/ConsoleWindow.h"
#include "services/content/ContentHost.h"
#include "services/realtime/Backend.h"
#include "services/webapi/WebApiService.h"
#include "shell/AlltimeUIManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "shell/DebugNew.h"
#include "shell/OverlayTemplate.h"
#include "shell/SdkManager.h"

namespace zarn {

namespace {
// Both numbers get their names in the constructor from strings that Bomb and
// SearchAndDestroyManager define, so a lookup by those names finds these layers.
constexpr int kPlantAreaLayer = 10;
constexpr int kBuyAreaLayer = 11;
}

Client::Client(const Options& options) {
    engine::WorldOptions worldOptions;
    worldOptions.name = options.name;
    worldOptions.dataFolder = options.dataFolder;
    worldOptions.isDebugBuild = options.isDebugBuild;
    worldOptions.seed = options.seed;
    clientWorld = std::make_unique<engine::World>(worldOptions);

    engine::World& w = *clientWorld;
    // The request router and the template registry below are reached through Current() with no
    // world passed in, so this comes before them.
    w.MakeCurrent();
    if (options.rooms) options.rooms->Attach(w);
    // The position in this list is the build index: "Lobby" is 0, which the LoadScene call at the
    // end relies on, and the loop starts at 1 to line up with SceneNameFromBuildIndex. The other
    // scenes share one builder, BuildMatchScene.
    std::vector<engine::SceneDefinition> scenes{{"Lobby", BuildLobby}};
    for (int i = 1; i < AlltimeUIManager::SCENE_COUNT; ++i)
        scenes.push_back({AlltimeUIManager::SceneNameFromBuildIndex(i), BuildMatchScene});
    w.scenes().SetBuildSettings(std::move(scenes));
    services::content::ContentHost().Attach(engine::WebRequestRouter::Current());
    if (options.webApi) options.webApi->Attach(engine::WebRequestRouter::Current());

    // The project's own layers besides the engine's: own player parts, other players, bomb sites, buy areas.
    engine::LayerMask::SetLayerName(zarn::Setup::OWN_LAYER, "LocalPlayer");
    engine::LayerMask::SetLayerName(zarn::Setup::OTHERS_LAYER, "OtherPlayers");
    engine::LayerMask::SetLayerName(kPlantAreaLayer, Bomb::kPlantAreaLayer);
    engine::LayerMask::SetLayerName(kBuyAreaLayer, SearchAndDestroyManager::BUY_AREA_LAYER);

    auto& templates = engine::TemplateRegistry::Current();
    RegisterOverlayTemplate(templates);
    RegisterSettingsPanelTemplate(templates);
    RegisterPlayerTemplates(templates);

    auto& commands = console();
    DebugNew::RegisterConsoleCommands(commands);
    AlltimeUIManager::RegisterConsoleCommands(commands);
    SettingsPanel::RegisterConsoleCommands(commands);
    SdkManager::RegisterConsoleCommands(commands);
    NetworkManager::RegisterConsoleCommands(commands);
    MapInfo::RegisterConsoleCommands(commands);
    PlayerInput::RegisterConsoleCommands(commands);
    ATV::RegisterConsoleCommands(commands);
    StreamingAssetsLoader::RegisterConsoleCommands(commands);
    engine::GameObject& consoleObject = w.CreateGameObject("ConsoleWindow");
    // Without this the console window would go away with the scene when another one loads.
    w.DontDestroyOnLoad(consoleObject);
    consoleObject.AddComponent<services::console::ConsoleWindow>();
    if (options.cloud) {
        // The database client lives for the whole run, across scene loads.
        options.cloud->Attach(w);
        engine::GameObject& cloudObject = w.CreateGameObject("CloudClient");
        w.DontDestroyOnLoad(cloudObject);
        cloudObject.AddComponent<CloudClient>();
    }
    // The load happens in the first frame, when the templates and commands above are already
    // registered.
    w.scenes().LoadScene(0);
}

services::console::Console& Client::console() { return clientWorld->Statics<services::console::Console>(); }

services::console::ConsoleResult Client::RunConsoleLine(const std::string& line, float dt) {
    services::console::ConsoleResult result;
    engine::World& w = *clientWorld;
    // The line runs in the Update phase, so a command sees the world in the middle of a frame, as
    // game code does. The hook writes to a local by reference and is removed after the single
    // step; left in place it would run the line again in later frames.
    int hook = w.AddHook(engine::World::Phase::Update, [&] { result = console().Execute(line); });
    w.Step(dt);
    w.RemoveHook(hook);
    return result;
}

} // namespace zarn
