/*
 * Downloads pictures and mesh bundles for the game and keeps the results in statics shared by the
 * loaders of a world. The static entry points find a loader and hand over to its Instance methods;
 * without a loader they answer nullptr. Pictures go through Fetch, which answers from the cache or
 * starts one download per request. Meshes are fetched once per address, with later callers joining
 * the waiting list, and a failed attempt is retried. Callbacks may run before the request returns,
 * so callers must be ready for an immediate answer.
 */
#include "shell/TextureLoader.h"

#include "data/StreamingAssetsLoader.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "engine/World.h"
#include "services/content/BundleDescription.h"
#include "shell/PlatformDetector.h"
#include "shell/TextHelpers.h"

#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace zarn {

namespace {

struct LoaderStatics {
    engine::Ref<TextureLoader> instance;
    // Keyed by content name or full address alone. Size and filter are not part of the key, so the
    // first texture loaded under a key also serves later requests that ask for others.
    std::map<std::string, std::shared_ptr<engine::Texture2D>> textureCache;
    // Guards the two mesh maps. Reentrant: a waiting callback may ask for another mesh.
    std::recursive_mutex assetBundleLock;
    std::map<std::string, std::shared_ptr<engine::Mesh>> loadedAssetBundles;
    // An entry here means a fetch for that address is under way. It is added and erased together
    // with the one in `fetchers`; a list left without a routine would collect callbacks that
    // nobody answers.
    std::map<std::string, std::vector<TextureLoader::MeshCallback>> loadRequests;
    // The loader whose routine fetches each pending bundle.
    std::map<std::string, engine::Ref<TextureLoader>> fetchers;
};

// The first seconds of a phone's browser are busy; downloads wait a moment then.
constexpr float kMobileWebStartSeconds = 1;
constexpr float kMobileWebMeshStartSeconds = 2;
constexpr float kMeshRetrySeconds = 1;

} // namespace

// Searches the world only while the reference is empty, and gives nullptr when the world has no
// loader.
TextureLoader* TextureLoader::instance() {
    auto& s = engine::World::CurrentStatics<LoaderStatics>();
    if (!s.instance) s.instance = engine::World::Require().FindObjectOfType<TextureLoader>();
    return s.instance.get();
}

// The last loader to wake or start takes new requests. Bundle fetches already running stay with
// the loader recorded in `fetchers`.
void TextureLoader::Awake() { engine::World::CurrentStatics<LoaderStatics>().instance = this; }
void TextureLoader::Start() { engine::World::CurrentStatics<LoaderStatics>().instance = this; }

void TextureLoader::OnDisable() {
    // Going inactive stops this loader's bundle fetches; their waiters would never hear back.
    std::vector<MeshCallback> waiting;
    {
        auto& s = world().Statics<LoaderStatics>();
        std::lock_guard lock(s.assetBundleLock);
        for (auto it = s.fetchers.begin(); it != s.fetchers.end();) {
            // Keeps the entries of other loaders that still exist. Those of this loader, and of
            // loaders already destroyed, are collected.
            if (it->second && it->second.get() != this) {
                ++it;
                continue;
            }
            auto& callbacks = s.loadRequests[it->first];
            std::move(callbacks.begin(), callbacks.end(), std::back_inserter(waiting));
            s.loadRequests.erase(it->first);
            it = s.fetchers.erase(it);
        }
    }
    // Answered after the walk and outside the lock, because a callback may ask for another mesh
    // and so change the maps being walked.
    for (auto& callback : waiting)
        if (callback) callback(nullptr);
}

// A phone's browser gets one fixed size whatever was asked. Elsewhere on a phone only a missing
// size becomes PHONE_SIZE, and an explicit one is kept. On a possible laptop PHONE_SIZE is a
// ceiling: larger requests shrink to it, smaller ones pass unchanged.
int TextureLoader::RequestedSize(int customSizePc) {
    if (PlatformDetector::isMobileWeb()) return MOBILE_WEB_SIZE;
    int n = customSizePc;
    if (PlatformDetector::isMobile() && n == NO_SIZE) n = PHONE_SIZE;
    if (PlatformDetector::possiblyLaptop() && n >= PHONE_SIZE) n = PHONE_SIZE;
    return n;
}

std::string TextureLoader::PictureAddress(const std::string& name, int customSizePc) {
    std::string url = BASE_CONTENT_URL() + "/" + engine::WebRequest::EscapeURLPath(name) + ".png";
    int n = RequestedSize(customSizePc);
    // A size of 256 adds "?size=256x256"; anything below 1, such as the -1 that callers pass by
    // default, adds nothing and leaves the size to the server.
    if (n >= 1) url += "?size=" + std::to_string(n) + "x" + std::to_string(n);
    return url;
}

void TextureLoader::GetTexture2DOf(bool force, const std::string& skinName, TextureCallback then,
                                   engine::FilterMode filterMode, int customSizePc, int /*customSizeMobile*/) {
    // Names holding either piece are answered with nullptr at once, without a request or a log
    // line.
    if (TextHelpers::Contains(skinName, "character_0") || TextHelpers::Contains(skinName, "/.png")) {
        if (then) then(nullptr);
        return;
    }
    TextureLoader* loader = instance();
    if (!loader) {
        if (then) then(nullptr);
        return;
    }
    loader->InstanceGetTexture2DOf(force, skinName, std::move(then), filterMode, customSizePc);
}

void TextureLoader::GetTexture2DOfURL(bool force, const std::string& fullURL, TextureCallback then,
                                      engine::FilterMode filterMode, int /*customSizePc*/, int /*customSizeMobile*/) {
    // A blank address is refused here, while a blank content name goes on and is replaced in
    // InstanceGetTexture2DOf.
    const bool noAddress = TextHelpers::IsBlank(fullURL) || TextHelpers::Contains(fullURL, "/.png");
    TextureLoader* loader = noAddress ? nullptr : instance();
    if (!loader) {
        if (then) then(nullptr);
        return;
    }
    loader->InstanceGetTexture2DOfURL(force, fullURL, std::move(then), filterMode);
}

void TextureLoader::InstanceGetTexture2DOf(bool force, std::string skinName, TextureCallback then,
                                           engine::FilterMode filterMode, int customSizePc) {
    // Comes before the cache lookup, so in a phone's browser an unforced request gets nullptr even
    // for a picture already loaded.
    if (PlatformDetector::isMobileWeb() && !force) {
        if (then) then(nullptr);
        return;
    }
    if (TextHelpers::IsBlank(skinName)) {
        engine::Debug::LogWarning(EMPTY_NAME_WARNING);
        // The request goes on under the name "error", so that picture is fetched and cached like
        // any other.
        skinName = "error";
    }
    Fetch(skinName, PictureAddress(skinName, customSizePc), std::move(then), filterMode);
}

void TextureLoader::InstanceGetTexture2DOfURL(bool force, std::string fullURL, TextureCallback then,
                                              engine::FilterMode filterMode) {
    if (PlatformDetector::isMobileWeb() && !force) {
        if (then) then(nullptr);
        return;
    }
    Fetch(fullURL, fullURL, std::move(then), filterMode);
}

void TextureLoader::Fetch(const std::string& key, const std::string& url, TextureCallback then,
                          engine::FilterMode filterMode) {
    auto& cache = engine::World::CurrentStatics<LoaderStatics>().textureCache;
    // A hit answers before Fetch returns. An entry holding no texture is dropped and downloaded
    // again.
    if (auto cached = cache.find(key); cached != cache.end()) {
        if (cached->second) {
            if (then) then(cached->second);
            return;
        }
        cache.erase(cached);
    }
    // Affects new downloads only; a cached texture keeps the filter it was stored with.
    if (PlatformDetector::isMobileWeb()) filterMode = engine::FilterMode::Point;
    StartCoroutine(IenuDownloadTexture(key, url, std::move(then), filterMode));
}

// The base path loses its own query first, because more path is appended to it. The version at the
// end gives each release a new address, so a browser does not reuse an older release's bundle:
// "base?x=1" with path "hat" and version 1.2 becomes "base/hat?v=1.2".
std::string TextureLoader::MeshBundleAddress(const std::string& path) {
    return StreamingAssetsLoader::RemoveQueryParams(StreamingAssetsLoader::StreamingAssetsPath()) + "/" +
           engine::WebRequest::EscapeURLPath(path) + "?v=" + engine::Application::Current().version;
}

void TextureLoader::LoadAssetBundleMesh(const std::string& path, MeshCallback callback) {
    TextureLoader* loader = instance();
    if (!loader) {
        if (callback) callback(nullptr);
        return;
    }
    loader->InstanceLoadAssetBundleMesh(MeshBundleAddress(path), std::move(callback));
}

void TextureLoader::InstanceLoadAssetBundleMesh(const std::string& url, MeshCallback callback) {
    auto& s = engine::World::CurrentStatics<LoaderStatics>();
    {
        std::lock_guard lock(s.assetBundleLock);
        // Checked before the active test, so even an inactive loader hands out meshes that are
        // already loaded. The callback runs with the lock held.
        if (auto loaded = s.loadedAssetBundles.find(url); loaded != s.loadedAssetBundles.end() && loaded->second) {
            if (callback) callback(loaded->second);
            return;
        }
        if (gameObject().activeInHierarchy()) {
            if (auto pending = s.loadRequests.find(url); pending != s.loadRequests.end()) {
                pending->second.push_back(std::move(callback));
                return;
            }
            // Recorded before the routine starts, so that a later request joins this fetch and
            // OnDisable can find its waiters.
            s.loadRequests[url].push_back(std::move(callback));
            s.fetchers[url] = this;
            StartCoroutine(IenuDownloadMeshBundle(url));
            return;
        }
    }
    // An inactive loader runs no fetch, so nothing would ever answer.
    if (callback) callback(nullptr);
}

// Takes the address by value, since the routine outlives the call that started it and a reference
// could dangle after the first wait. Every path that ends the routine by itself empties the
// waiting list; OnDisable does so when the routine is stopped.
engine::Routine TextureLoader::IenuDownloadMeshBundle(std::string url) {
    if (PlatformDetector::isMobileWeb() && world().time().realtimeSinceStartup < kMobileWebMeshStartSeconds)
        co_await engine::WaitForSecondsRealtime{world().random().Range(2.0f, 3.0f)};
    for (int attempt = 1; attempt <= MESH_ATTEMPTS; ++attempt) {
        engine::WebRequest request = engine::WebRequest::Get(url);
        co_await request.Send();
        std::string error = request.error();
        if (request.result() == engine::WebRequest::Result::Success) {
            auto bundle = services::content::BundleDescription::Parse(request.text());
            // A reply that arrives but does not parse, or lists no template, counts as a failed
            // attempt and is retried like a network error.
            if (bundle && !bundle.value->templates.empty()) {
                // Only the name is filled in here, taken from the bundle's first template.
                auto mesh = std::make_shared<engine::Mesh>();
                mesh->name = bundle.value->templates.front();
                auto& s = engine::World::CurrentStatics<LoaderStatics>();
                std::lock_guard lock(s.assetBundleLock);
                // Stored before the waiters are called, so one that asks for the same address
                // again is answered from the map. The list is moved out and erased first, because
                // such calls may change the maps during the loop.
                s.loadedAssetBundles[url] = mesh;
                std::vector<MeshCallback> waiting = std::move(s.loadRequests[url]);
                s.loadRequests.erase(url);
                s.fetchers.erase(url);
                for (auto& callback : waiting)
                    if (callback) callback(mesh);
                co_return;
            }
            error = bundle ? "the bundle holds no asset" : bundle.error;
        }
        engine::Debug::LogError("Attempt " + std::to_string(attempt) +
                                ": Error while downloading the AssetBundle: " + error + ". URL was: " + url);
        // Also follows the last attempt, so the waiters hear of the failure one pause after it.
        co_await engine::WaitForSecondsRealtime{kMeshRetrySeconds};
    }
    std::vector<MeshCallback> waiting;
    {
        auto& s = engine::World::CurrentStatics<LoaderStatics>();
        std::lock_guard lock(s.assetBundleLock);
        // With both entries gone before the callbacks run, a waiter that asks again starts a new
        // fetch instead of joining the finished one.
        waiting = std::move(s.loadRequests[url]);
        s.loadRequests.erase(url);
        s.fetchers.erase(url);
    }
    for (auto& callback : waiting)
        if (callback) callback(nullptr);
    engine::Debug::LogError("Failed to download AssetBundle after " + std::to_string(MESH_ATTEMPTS) +
                            " attempts. URL was: " + url);
}

// One attempt only, unlike the mesh fetch. Failures are not cached, so the next request for the
// key downloads again.
engine::Routine TextureLoader::IenuDownloadTexture(std::string key, std::string url, TextureCallback then,
                                                   engine::FilterMode filterMode) {
    if (PlatformDetector::isMobileWeb() && world().time().realtimeSinceStartup < kMobileWebStartSeconds)
        co_await engine::WaitForSecondsRealtime{world().random().Range(0.1f, 0.2f)};
    engine::WebRequest request = engine::WebRequest::Get(url);
    co_await request.Send();
    using Result = engine::WebRequest::Result;
    if (request.result() == Result::ConnectionError || request.result() == Result::ProtocolError) {
        engine::Debug::LogError("Error while downloading the texture: " + request.error() + ". URL was: " + url +
                                ". SkinName was: " + key);
        if (then) then(nullptr);
        co_return;
    }
    auto texture = std::make_shared<engine::Texture2D>();
    // A completed request can still carry bytes that are no picture; they are reported and
    // answered with nullptr, and nothing is stored.
    if (!texture->LoadImage(request.text())) {
        engine::Debug::LogError("The texture could not be decoded. URL was: " + url + ". SkinName was: " + key);
        if (then) then(nullptr);
        co_return;
    }
    texture->filterMode = filterMode;
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    // Filter and wrap mode are set by now, because from here on the texture is shared. Storing it
    // before the callback lets a repeated request from inside `then` hit the cache.
    engine::World::CurrentStatics<LoaderStatics>().textureCache[key] = texture;
    if (then) then(texture);
}

} // namespace zarn
