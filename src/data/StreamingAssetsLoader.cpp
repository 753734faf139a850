/*
 * Downloads bundles in coroutines that poll a web request once a frame, then turns them into scene
 * loads or template names. A map goes from a bundle name to an address, to a parsed bundle in
 * loadedBundles, and on to NowLoadLevel, which sets its scene aside in sceneToBuild; the
 * scene-loaded handler builds it when the engine reports that scene. The bundle list, the pending
 * scene, the hooks and the subscription flags belong to the engine world, so they outlast a single
 * loader. A networked load pauses the room's messages, and its failure paths here resume them.
 */
#include "data/StreamingAssetsLoader.h"

#include "engine/Application.h"
#include "engine/CanvasGroup.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/TemplateRegistry.h"
#include "engine/WebRequest.h"
#include "engine/World.h"
#include "services/console/Console.h"
#include "services/content/SceneDescription.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace zarn {

using services::content::BundleDescription;
using services::content::ParseResult;
using services::content::SceneDescription;

// Held per world rather than in the loader, because the static entry points and the event handlers
// must work after a scene change has replaced the loader. The two flags keep each handler from
// being added twice.
struct StreamingAssetsLoader::LoaderStatics {
    engine::Ref<StreamingAssetsLoader> instance;
    bool isSubscribedOnGameSceneLoad = false;
    bool watchingSceneLoads = false;
    // Oldest first; NowLoadLevel searches from the back.
    std::vector<Bundle> loadedBundles;
    // Built into the scene of its name when that scene starts.
    std::optional<SceneDescription> sceneToBuild;
    std::function<void(const std::string&)> networkedLevelLoad;
    Hooks hooks;
    engine::Event<bool> gameSceneLoaded;
};

namespace {

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would never end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

AlltimeUIManager* Overlay() { return AlltimeUIManager::instance(); }

void LoadingText(const std::string& text, bool isLoading) {
    if (auto* overlay = Overlay()) overlay->SetLoadingTransition(text, isLoading);
}

void ProgressText(const std::string& format, const std::string& name, float percent) {
    if (auto* overlay = Overlay()) overlay->UpdateLoadingTransitionTxt(engine::Format(format, {name, percent}), percent);
}

float EasedProgress(const engine::WebRequest& request) {
    return StreamingAssetsLoader::AdjustProgressEaseOutQuad(request.downloadProgress() * 100);
}

// Map downloads pass true and send the cache lifetime along; panel downloads pass false and send
// no such header.
void SendBundleRequest(engine::WebRequest& request, bool cached) {
    if (cached) request.SetRequestHeader("Cache-Control", StreamingAssetsLoader::MapCacheControl);
    request.Send();
}

// The bundle the request brought, or why there is none.
ParseResult<BundleDescription> ReadBundle(const engine::WebRequest& request) {
    // The transfer is checked before the text is parsed, so a failed request reports its own error
    // and not a parse error.
    if (request.result() != engine::WebRequestResult::Success) return ParseResult<BundleDescription>::Refused(request.error());
    return BundleDescription::Parse(request.text());
}

// A map bundle holds the map's scene first.
ParseResult<BundleDescription> ReadMapBundle(const engine::WebRequest& request) {
    auto bundle = ReadBundle(request);
    // Refusing an empty bundle here is what lets IenuLoadMap and EnterScene take scenes.front()
    // unchecked.
    if (bundle && bundle.value->scenes.empty()) return ParseResult<BundleDescription>::Refused("The bundle holds no scene");
    return bundle;
}

bool IsConnected() { return services::realtime::RealtimeClient::Current().IsConnectedAndReady(); }

// Ends the loading state as well as showing the error, so callers need no clean-up of the overlay.
// Without an overlay only the log entry remains.
void ReportFailure(const std::string& displayName, const std::string& error) {
    DebugNew::LogError(error);
    LoadingText("Download FAILED", false);
    if (auto* overlay = Overlay())
        overlay->ShowErrorNotification("ERROR: " + displayName + " COULD NOT BE LOADED! " + error);
}

} // namespace

StreamingAssetsLoader::LoaderStatics& StreamingAssetsLoader::Statics() {
    return engine::World::CurrentStatics<LoaderStatics>();
}

StreamingAssetsLoader* StreamingAssetsLoader::TryGetInstance() { return Statics().instance.get(); }

std::function<void(const std::string&)>& StreamingAssetsLoader::networkedLevelLoad() {
    return Statics().networkedLevelLoad;
}

StreamingAssetsLoader::Hooks& StreamingAssetsLoader::hooks() { return Statics().hooks; }

engine::Event<bool>& StreamingAssetsLoader::GameSceneLoaded() { return Statics().gameSceneLoaded; }

// Takes the place only when it is free; Start takes it in any case, so when two loaders meet, the
// one that starts last is the instance.
void StreamingAssetsLoader::Awake() {
    if (!Statics().instance) Statics().instance = this;
}

void StreamingAssetsLoader::Start() { Statics().instance = this; }

void StreamingAssetsLoader::RegisterConsoleCommands(services::console::Console& console) {
    console.AddCommand("streamingAssetsPath", "Prints where asset bundles are read from", [] { return StreamingAssetsPath(); });
}

// ---- Addresses and names ----

std::string StreamingAssetsLoader::StreamingAssetsPath() {
    std::string path = engine::Application::Current().streamingAssetsPath;
    if (path.empty()) path = DefaultStreamingAssetsPath;
    // A location such as "/files/mobile/maps" becomes "/files/maps". The slashes on both sides are
    // part of the match, so a path that merely ends in "/mobile" is left alone.
    ReplaceAll(path, "/mobile/", "/");
    return path;
}

std::string StreamingAssetsLoader::RemoveQueryParams(const std::string& url) {
    // Only full addresses are cut; in a plain file path '?' and '#' may belong to a name. Without
    // either character find_first_of gives npos and substr keeps the whole address.
    if (url.find("://") == std::string::npos) return url;
    return url.substr(0, url.find_first_of("?#"));
}

std::string StreamingAssetsLoader::MapNameToURL(const std::string& name) {
    const std::string bundle = engine::WebRequest::EscapeURLPath(TextHelpers::ToLower(name));
    // The location's own query is dropped first, so that the bundle name lands in the path and
    // "?v=" starts the only query. The version makes the address differ between client versions.
    return RemoveQueryParams(StreamingAssetsPath()) + "/" + bundle + "?v=" + engine::Application::Current().version;
}

std::string StreamingAssetsLoader::MapBundleName(int buildIndex) {
    if (buildIndex == -1) return CustomMapBundle;
    // Build index 3 gives "map2", or "map2mobile" on mobile web, which is the preloaded map; index
    // 7 gives "map6" on both.
    bool packagedForMobileWeb = PlatformDetector::isMobileWeb() && buildIndex >= 1 && buildIndex <= 6;
    return "map" + std::to_string(buildIndex - 1) + (packagedForMobileWeb ? "mobile" : "");
}

std::string StreamingAssetsLoader::DisplayName(const std::string& bundleName) {
    std::string digits = TextHelpers::ToLower(bundleName);
    ReplaceAll(digits, "map", "");
    ReplaceAll(digits, " ", "");
    // The reverse of MapBundleName for plain numbers: "map3" leaves "3" and asks for build index
    // 4. "map2mobile" leaves "2mobile" and keeps its bundle name. The limit of six digits keeps
    // std::stoi within an int, where a longer number could throw.
    if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return bundleName;
    return AlltimeUIManager::SceneNameFromBuildIndex(std::stoi(digits) + 1);
}

float StreamingAssetsLoader::AdjustProgressEaseOutQuad(float percent) {
    // Runs ahead in the first half and slows towards the end: 50 gives rest 0.5 and 75 percent, 90
    // gives 99. The ends stay put at 0 and 100.
    float rest = 1 - percent / 100;
    return (1 - rest * rest) * 100;
}

// ---- Scenes ----

void StreamingAssetsLoader::WatchSceneLoads() {
    LoaderStatics& statics = Statics();
    if (statics.watchingSceneLoads) return;
    statics.watchingSceneLoads = true;
    engine::World& world = engine::World::Require();
    // The handler reads the statics of the world it was added to, not of whichever world is
    // current when the event comes.
    world.scenes().sceneLoaded.Add([&world](const engine::Scene& scene) {
        auto& pending = world.Statics<LoaderStatics>().sceneToBuild;
        // A scene of another name leaves the pending description waiting for its own scene.
        if (!pending || pending->name != scene.name) return;
        SceneDescription description = std::move(*pending);
        // Emptied before Build, so a scene load raised while building cannot build the same
        // description again.
        pending.reset();
        description.Build(world);
    });
}

bool StreamingAssetsLoader::NowLoadLevel(const std::string& mapName, bool networked) {
    // A scene of a loaded bundle (the newest first) brings its contents along.
    LoaderStatics& statics = Statics();
    for (auto bundle = statics.loadedBundles.rbegin(); bundle != statics.loadedBundles.rend(); ++bundle) {
        if (const SceneDescription* scene = (*bundle)->FindScene(mapName)) {
            WatchSceneLoads();
            // A copy, so the description stays valid when UnloadAll or OnGameSceneLoad lets the
            // bundle go. It must be in place before the load starts, since the handler looks for
            // it as soon as the scene is reported.
            statics.sceneToBuild = *scene;
            break;
        }
    }
    engine::SceneManager& scenes = engine::SceneManager::Current();
    // The room's messages wait for the new scene, or what they make would go with the old one;
    // the match scene's start lets them flow again.
    if (networked) services::realtime::RealtimeClient::Current().SetIsMessageQueueRunning(false);
    // The room's load is used only for a scene in the build settings; an unknown one falls through
    // to LoadScene, whose failure is reported to the caller. This branch returns true once the
    // load is handed over, not once the scene is there.
    if (networked && networkedLevelLoad() && scenes.BuildIndexOf(mapName) >= 0) {
        networkedLevelLoad()(mapName);
        return true;
    }
    if (scenes.LoadScene(mapName)) return true;
    // Nothing will load, so both preparations are undone: a description left behind would be built
    // into a later scene of that name, and the room's messages would stay paused.
    statics.sceneToBuild.reset();
    if (networked) services::realtime::RealtimeClient::Current().SetIsMessageQueueRunning(true);
    return false;
}

void StreamingAssetsLoader::EnterScene(const Bundle& bundle, const std::string& displayName, bool networked) {
    // Needs a bundle with at least one scene, as ReadMapBundle ensures. The scene to load is the
    // one the bundle names, which may differ from the bundle's own name.
    const std::string& scene = bundle->scenes.front().name;
    if (!NowLoadLevel(scene, networked)) ReportFailure(displayName, "Scene '" + scene + "' is not in the build settings");
}

void StreamingAssetsLoader::SubscribeOnGameSceneLoad() {
    if (Statics().isSubscribedOnGameSceneLoad) return;
    Statics().isSubscribedOnGameSceneLoad = true;
    GameSceneLoaded().Add([](bool started) {
        // The loader is looked up when the event is raised, so the one subscription also serves a
        // loader that came later.
        if (auto* loader = TryGetInstance()) loader->OnGameSceneLoad(started);
    });
}

void StreamingAssetsLoader::OnGameSceneLoad(bool) {
    if (!lastMapAssetBundle) {
        DebugNew::LogWarning("WARNING: no assetBundle. (NowLoadLevel())");
        return;
    }
    // The scene built from it stays; only the bundle goes.
    std::erase(Statics().loadedBundles, lastMapAssetBundle);
    // Reset after the erase, which finds the list's entry by comparing with this pointer. The list
    // and this field both own the bundle, so both must let go.
    lastMapAssetBundle.reset();
}

// Also drops a scene still waiting to be built. lastMapAssetBundle is not touched: it keeps its
// bundle until the next map replaces it or OnGameSceneLoad resets it.
void StreamingAssetsLoader::UnloadAll() {
    Statics().loadedBundles.clear();
    Statics().sceneToBuild.reset();
}

// ---- Maps ----

void StreamingAssetsLoader::PrepareMap(int mapExpectedBuildIndex, OnMapReady onMapReady) {
    PrepareMapString(MapBundleName(mapExpectedBuildIndex), std::move(onMapReady));
}

void StreamingAssetsLoader::PrepareMapString(const std::string& sceneName, OnMapReady onMapReady) {
    SubscribeOnGameSceneLoad();
    if (PlatformDetector::isMobileWeb() && TextHelpers::ToLower(sceneName) == mobileWebPreloadMap) {
        DebugNew::Log("The map map2mobile is PRELOADED! OK, CONTINUE");
        // Called before PrepareMapString returns, whereas after a download the callback comes
        // frames later; callers must be ready for both.
        if (onMapReady) onMapReady(sceneName);
        return;
    }
    DebugNew::Log("IenuLoadMap: " + sceneName);
    StartCoroutine(IenuLoadMap(sceneName, std::move(onMapReady)));
}

void StreamingAssetsLoader::LoadLevel(int mapExpectedBuildIndex, bool networked) {
    SubscribeOnGameSceneLoad();
    std::string name = MapBundleName(mapExpectedBuildIndex);
    if (PlatformDetector::isMobileWeb() && TextHelpers::ToLower(name) == mobileWebPreloadMap) {
        NowLoadLevel(name, true);
        return;
    }
    // The download path does the scene load itself, unlike PrepareMap, which leaves it to the
    // callback.
    LoadMapAndJoin(name, networked);
}

void StreamingAssetsLoader::LoadMapAndJoin(const std::string& mapName, bool networked) {
    StartCoroutine(IenuLoadMapAndJoin(mapName, networked));
}

void StreamingAssetsLoader::LoadMapByName(const std::string& mapName) {
    if (auto* loader = TryGetInstance()) {
        loader->StartCoroutine(loader->IenuLoadMapByName(mapName));
        return;
    }
    engine::SceneManager::Current().LoadScene(mapName);
}

// Fetches a map without entering it. The parameters are taken by value because the coroutine runs
// on after its caller has returned, when references could dangle.
engine::Routine StreamingAssetsLoader::IenuLoadMap(std::string name, OnMapReady onLoaded) {
    UnloadAll();
    std::string url = MapNameToURL(name);
    DebugNew::Log(url);
    std::string displayName = DisplayName(name);
    LoadingText("Downloading " + displayName + "...", true);
    engine::Ref<engine::GameObject> findingMatchPanel;
    if (auto& menuPanel = hooks().findingMatchPanel) findingMatchPanel = menuPanel();
    if (findingMatchPanel) findingMatchPanel->SetActive(false);
    auto request = engine::WebRequest::Get(url);
    SendBundleRequest(request, true);
    while (!request.isDone()) {
        co_await engine::NextFrame{};
        float eased = EasedProgress(request);
        auto* overlay = Overlay();
        // Without an overlay the loop goes on polling; only the display is skipped.
        if (!overlay) continue;
        // While the panel is open only its text changes; if something closed it during the
        // download, SetLoadingTransition is called to bring the loading state back.
        if (overlay->loadingPanel && overlay->loadingPanel->gameObject().activeSelf())
            ProgressText("Downloading {0}... {1:F0}% Complete", displayName, eased);
        else
            overlay->SetLoadingTransition(engine::Format("Downloading {0}...{1:F0}% Complete", {displayName, eased}), true);
    }
    // Shown again before the result is read, so a failed download brings the panel back too.
    if (findingMatchPanel) findingMatchPanel->SetActive(true);
    auto bundle = ReadMapBundle(request);
    if (!bundle) {
        ReportFailure(displayName, bundle.error);
        co_return;
    }
    LoadingText("Download Result Success!", false);
    lastMapAssetBundle = std::make_shared<const BundleDescription>(std::move(*bundle.value));
    // Listed before the callback runs, so that a callback calling NowLoadLevel with the name it
    // receives finds the scene's contents.
    Statics().loadedBundles.push_back(lastMapAssetBundle);
    if (onLoaded) onLoaded(lastMapAssetBundle->scenes.front().name);
}

engine::Routine StreamingAssetsLoader::IenuLoadMapAndJoin(std::string name, bool networked) {
    UnloadAll();
    auto& rooms = services::realtime::RealtimeClient::Current();
    // Paused before the download already, so messages arriving meanwhile wait for the match scene.
    // From here each failure must resume them: the branch below does so for the download,
    // NowLoadLevel for the scene load.
    if (networked) rooms.SetIsMessageQueueRunning(false);
    std::string displayName = DisplayName(name);
    LoadingText("Downloading " + displayName + "...", true);
    auto request = engine::WebRequest::Get(MapNameToURL(name));
    SendBundleRequest(request, true);
    while (!request.isDone()) {
        co_await engine::NextFrame{};
        ProgressText("Downloading {0}... {1:F0}% Complete", displayName, EasedProgress(request));
    }
    auto bundle = ReadMapBundle(request);
    if (!bundle) {
        // The match scene that would resume the room's messages never comes.
        if (networked) rooms.SetIsMessageQueueRunning(true);
        ReportFailure(displayName, bundle.error);
        co_return;
    }
    // Success changes only the text and leaves the loading state on, since the scene change
    // follows at once; IenuLoadMap ends it because its caller decides what comes next.
    if (auto* overlay = Overlay()) overlay->UpdateLoadingTransitionTxt("Download Result Success! Entering Room...", -1);
    lastMapAssetBundle = std::make_shared<const BundleDescription>(std::move(*bundle.value));
    Statics().loadedBundles.push_back(lastMapAssetBundle);
    EnterScene(lastMapAssetBundle, displayName, networked);
}

// The local counterpart of IenuLoadMapAndJoin: it passes networked as false, so the room's
// messages are not touched, and it shows the name as given instead of looking up a scene-table
// name.
engine::Routine StreamingAssetsLoader::IenuLoadMapByName(std::string name) {
    UnloadAll();
    LoadingText("Downloading " + name + "...", true);
    auto request = engine::WebRequest::Get(MapNameToURL(name));
    SendBundleRequest(request, true);
    while (!request.isDone()) {
        co_await engine::NextFrame{};
        ProgressText("Downloading {0}... {1:F0}% Complete", name, EasedProgress(request));
    }
    auto bundle = ReadMapBundle(request);
    if (!bundle) {
        ReportFailure(name, bundle.error);
        co_return;
    }
    if (auto* overlay = Overlay()) overlay->UpdateLoadingTransitionTxt("Download Result Success! Entering Map...", -1);
    lastMapAssetBundle = std::make_shared<const BundleDescription>(std::move(*bundle.value));
    Statics().loadedBundles.push_back(lastMapAssetBundle);
    EnterScene(lastMapAssetBundle, name, false);
}

// ---- Room browser ----

void StreamingAssetsLoader::UseServerFinder() {
    // A networked map load may have left the messages paused.
    services::realtime::RealtimeClient::Current().SetIsMessageQueueRunning(true);
    const Hooks& reach = hooks();
    engine::MonoBehaviour* connection = reach.connection ? reach.connection() : nullptr;
    // Whoever fills the connection hook must fill reconnect too: calling an empty std::function
    // throws.
    if (!IsConnected() && connection) reach.reconnect();
    // The reconnect reloads the menu and this loader with it; the connection outlives both.
    if (connection) connection->StartCoroutine(IenuUseServerFinder());
    else StartCoroutine(IenuUseServerFinder());
}

// Static, so it holds no loader and can go on running on the connection after the menu scene is
// gone.
engine::Routine StreamingAssetsLoader::IenuUseServerFinder() {
    if (!IsConnected()) {
        LoadingText("Connecting To the Server Finder...", true);
        if (auto& connect = hooks().connectUsingSettings) connect();
        else services::realtime::RealtimeClient::Current().ConnectUsingSettings({}, engine::Application::Current().version);
    }
    co_await engine::WaitUntil{[] { return IsConnected(); }};
    co_await engine::WaitForSecondsRealtime{0.2f};
    // The hook is fetched after the waits, so a menu that was reloaded in between is reached
    // through its current hook.
    if (auto& showServerFinder = hooks().showServerFinder) showServerFinder();
}

// ---- Panels ----

void StreamingAssetsLoader::DownloadPrefab(const std::string& assetName,
                                           const std::function<void(const std::string&)>& onDownloaded) {
    if (auto* loader = TryGetInstance()) {
        loader->StartCoroutine(loader->DownloadAndLoadPrefab(assetName, onDownloaded));
        return;
    }
    if (engine::TemplateRegistry::Current().Has(assetName) && onDownloaded) onDownloaded(assetName);
}

// Works beside the map state: it neither unloads bundles nor adds its own to loadedBundles, so a
// panel can be fetched while a map is prepared. The bundle is gone when the coroutine ends.
engine::Routine StreamingAssetsLoader::DownloadAndLoadPrefab(std::string name,
                                                             std::function<void(const std::string&)> onDownloaded) {
    std::string url = MapNameToURL(name);
    DebugNew::Log(url);
    LoadingText("Downloading " + name + "... ", true);
    auto request = engine::WebRequest::Get(url);
    SendBundleRequest(request, false);
    while (!request.isDone()) {
        co_await engine::NextFrame{};
        ProgressText("Downloading {0}: {1:F0}% complete", name, EasedProgress(request));
    }
    LoadingText("Done!", false);
    auto bundle = ReadBundle(request);
    if (!bundle) {
        ReportFailure(name, bundle.error);
        co_return;
    }
    const auto& templates = bundle.value->templates;
    bool listed = std::find(templates.begin(), templates.end(), name) != templates.end();
    // The bundle only names its templates and does not bring them, so the name must be both listed
    // in it and registered in the client.
    if (!listed || !engine::TemplateRegistry::Current().Has(name)) {
        DebugNew::LogError("The bundle " + name + " has no template " + name);
        co_return;
    }
    if (onDownloaded) onDownloaded(name);
}

} // namespace zarn
