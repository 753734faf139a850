#include "app/LobbyScene.h"

#include "app/AuthoredContent.h"
#include "app/MatchScene.h"
#include "catalogue/WeaponCarrier.h"
#include "data/AnalyticsManager.h"
#include "data/PlayerDataStore.h"
#include "data/StreamingAssetsLoader.h"
#include "engine/GameObject.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "menus/MainMenuTemplate.h"
#include "menus/UIManager.h"
#include "rooms/HostPanelTemplate.h"
#include "rooms/NetworkManager.h"
#include "services/console/Console.h"
#include "shell/AudioManager.h"
#include "shell/MobileAds.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"

#include <memory>

namespace zarn {

namespace {

struct AuthoredSound {
    const char* name;
    float seconds;
    float volume;
};

// The named sounds of the interface and the matches, with their clip lengths.
constexpr AuthoredSound kSounds[] = {
    {"button-pointer-enter", 0.08f, 0.4f}, {"button-pointer-exit", 0.08f, 0.3f}, {"button-pointer-down", 0.1f, 0.5f},
    {"button-pointer-up", 0.1f, 0.5f},     {"button-down", 0.15f, 0.6f},         {"error-message", 0.6f, 0.8f},
    {"natural-message", 0.5f, 0.7f},       {"coin-attract-start", 0.2f, 0.5f},   {"coin-attract-end", 0.2f, 0.5f},
    {"purchased", 1.2f, 0.8f},             {"dash", 0.4f, 0.7f},                 {"gethit", 0.3f, 0.8f},
    {"hitted", 0.2f, 0.6f},                {"headshot", 0.4f, 0.9f},             {"headshot-kill", 0.8f, 1.0f},
    {"onkilled", 0.7f, 0.9f},              {"gunpickup", 0.3f, 0.7f},            {"defuse", 1.0f, 0.8f},
    {"chatmessage", 0.3f, 0.5f},
};

void AddAudioManager(engine::World& world) {
    AudioManager& audio = world.CreateGameObject("AudioManager").AddComponent<AudioManager>();
    audio.mixerGroup = std::make_shared<engine::AudioMixerGroup>(engine::AudioMixerGroup{"SFX"});
    for (const auto& s : kSounds) {
        AudioManager::Sound sound;
        sound.name = s.name;
        sound.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{s.name, s.seconds});
        sound.volume = s.volume;
        audio.sounds.push_back(std::move(sound));
    }
}

} // namespace

void BuildLobby(engine::World& world) {
    world.CreateGameObject("PlayerDataStore").AddComponent<PlayerDataStore>();
    world.CreateGameObject("PlatformDetector").AddComponent<PlatformDetector>();
    engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager");
    AddAudioManager(world);
    AddSceneSingletons(world);
    world.CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    engine::GameObject& sdk = world.CreateGameObject("SdkManager");
    sdk.AddComponent<SdkManager>().gameType = GameType::Zarn;
    sdk.AddComponent<MobileAds>();
    world.CreateGameObject("StreamingAssetsLoader").AddComponent<StreamingAssetsLoader>();
    world.CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>().data = AuthoredContent::Catalogue(world);
    BuildMainMenu(world);
    RegisterHostPanelTemplates(engine::TemplateRegistry::Current());
    UIManager::RegisterConsoleCommands(world.Statics<services::console::Console>());
    world.CreateGameObject("NetworkManager").AddComponent<NetworkManager>().gameModes = AuthoredContent::Modes(world);
}

} // namespace zarn
