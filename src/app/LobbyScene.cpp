/*
 * Fills the given world with the menu scene's objects. Components are created first and get their
 * authored data right after, while the host, server finder, case, shop and item panels are only
 * registered as templates, to be instantiated later by name. The overlay is brought up before the
 * main menu is built, and the console commands follow the panel templates.
 */
#include "app/LobbyScene.h"

#include "app/AuthoredContent.h"
#include "app/SceneServices.h"
#include "catalogue/WeaponCarrier.h"
#include "data/PlayerDataStore.h"
#include "data/StreamingAssetsLoader.h"
#include "economy/CasePanelTemplate.h"
#include "economy/ShopPanelTemplate.h"
#include "economy/ItemInspectPanelTemplate.h"
#include "engine/GameObject.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "menus/MainMenuTemplate.h"
#include "menus/UIManager.h"
#include "rooms/HostPanelTemplate.h"
#include "rooms/NetworkManager.h"
#include "rooms/ServerFinderPanelTemplate.h"
#include "services/console/Console.h"
#include "shell/PlatformDetector.h"

namespace zarn {

void BuildLobby(engine::World& world) {
    world.CreateGameObject("PlayerDataStore").AddComponent<PlayerDataStore>();
    world.CreateGameObject("PlatformDetector").AddComponent<PlatformDetector>();
    engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager");
    AddSceneSingletons(world);
    world.CreateGameObject("StreamingAssetsLoader").AddComponent<StreamingAssetsLoader>();
    world.CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>().data = AuthoredContent::Catalogue(world);
    BuildMainMenu(world);
    RegisterHostPanelTemplates(engine::TemplateRegistry::Current());
    RegisterServerFinderTemplate(engine::TemplateRegistry::Current());
    RegisterCasePanelTemplate(engine::TemplateRegistry::Current());
    RegisterShopTemplates(engine::TemplateRegistry::Current());
    RegisterItemInspectPanelTemplate(engine::TemplateRegistry::Current());
    UIManager::RegisterConsoleCommands(world.Statics<services::console::Console>());
    // gameModes is assigned after AddComponent has returned, so NetworkManager still finds it
    // unset in any code that runs during the add.
    world.CreateGameObject("NetworkManager").AddComponent<NetworkManager>().gameModes = AuthoredContent::Modes(world);
}

} // namespace zarn
