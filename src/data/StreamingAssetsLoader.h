#pragma once

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "services/content/BundleDescription.h"

#include <functional>
#include <memory>
#include <string>

namespace services::console {
class Console;
}

namespace zarn {

// Fetches map scenes and menu panels from the streaming-assets location as
// bundles, with progress on the overlay's loading panel. A map bundle's first
// scene is built into the build-settings scene of the same name when that scene
// starts (the package names its scenes; the bundle brings their contents), so a
// bundle scene must be in the build settings to load. A panel bundle names the
// templates it provides; the one named like the bundle is handed over by name.
// Without a loader in the scene the client has nothing streamed: panels come
// from the template registry and scenes from the build settings as packaged.
class StreamingAssetsLoader : public engine::MonoBehaviour {
public:
    using Bundle = std::shared_ptr<const services::content::BundleDescription>;
    using OnMapReady = std::function<void(const std::string& sceneName)>;

    static constexpr const char* mobileWebPreloadMap = "map2mobile";
    static constexpr const char* CustomMapBundle = "CustomMap";
    static constexpr const char* MapCacheControl = "max-age=43200"; // 12 hours
    // Where bundles are read from when the engine names no location.
    static constexpr const char* DefaultStreamingAssetsPath = "https://content.zarn.io/bundles";

    static StreamingAssetsLoader* TryGetInstance();

    // Hands over the name of the registered template to instantiate; never calls
    // back when the template cannot be had (the player is told why).
    static void DownloadPrefab(const std::string& assetName, const std::function<void(const std::string&)>& onDownloaded);
    // Downloads a scene bundle and loads its scene locally.
    static void LoadMapByName(const std::string& mapName);

    void PrepareMap(int mapExpectedBuildIndex, OnMapReady onMapReady);
    void PrepareMapString(const std::string& sceneName, OnMapReady onMapReady);
    void LoadLevel(int mapExpectedBuildIndex, bool networked);
    void LoadMapAndJoin(const std::string& mapName, bool networked);
    // False, with the engine's error, for a scene the client cannot load.
    bool NowLoadLevel(const std::string& mapName, bool networked);
    void OnGameSceneLoad(bool);
    // Opens the room browser once the client is connected, reconnecting first when needed.
    void UseServerFinder();
    static void UnloadAll();

    // The room's synchronized level load, set by the network manager; while
    // unset a networked load is a local one.
    static std::function<void(const std::string&)>& networkedLevelLoad();

    // What the loader reaches of the menu screen and of the room connection.
    // Each owner fills its hooks when it takes its instance, and a hook asks the
    // owner's live instance when called; an empty hook counts as no instance.
    struct Hooks {
        // The menu's panel shown while a match is sought, hidden while a map downloads.
        std::function<engine::Ref<engine::GameObject>()> findingMatchPanel;
        std::function<void()> showServerFinder;
        // The connection that outlives the menu scene, and its reconnect.
        std::function<engine::MonoBehaviour*()> connection;
        std::function<void()> reconnect;
        // Connects to the connection's stored region. Left empty, no keeper ever
        // woke and there is no stored region to keep to.
        std::function<void()> connectUsingSettings;
    };
    static Hooks& hooks();
    // Raised by the match scene once it has started, true when the mode has no
    // teams; the bundle of a streamed map is let go then.
    static engine::Event<bool>& GameSceneLoaded();

    // Console command "streamingAssetsPath".
    static std::string StreamingAssetsPath();
    static std::string RemoveQueryParams(const std::string& url);
    static std::string MapNameToURL(const std::string& name);
    // "map{i-1}", with "mobile" on mobile web for build indices 1 to 6; -1 is "CustomMap".
    static std::string MapBundleName(int buildIndex);
    // A numbered map shows its scene-table name; any other bundle its own name.
    static std::string DisplayName(const std::string& bundleName);
    static float AdjustProgressEaseOutQuad(float percent);
    static void RegisterConsoleCommands(services::console::Console& console);

    Bundle lastMapAssetBundle;

    void Awake() override;
    void Start() override;

private:
    struct LoaderStatics;
    static LoaderStatics& Statics();
    static void WatchSceneLoads();
    void SubscribeOnGameSceneLoad();

    engine::Routine IenuLoadMap(std::string name, OnMapReady onLoaded);
    engine::Routine IenuLoadMapAndJoin(std::string name, bool networked);
    engine::Routine IenuLoadMapByName(std::string name);
    static engine::Routine IenuUseServerFinder();
    engine::Routine DownloadAndLoadPrefab(std::string name, std::function<void(const std::string&)> onDownloaded);
    // Loads the bundle's first scene; its failure is reported like a failed download.
    void EnterScene(const Bundle& bundle, const std::string& displayName, bool networked);
};

} // namespace zarn
