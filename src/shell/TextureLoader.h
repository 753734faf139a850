#pragma once

#include "engine/Mesh.h"
#include "engine/MonoBehaviour.h"
#include "engine/Routine.h"
#include "engine/Texture2D.h"

#include <functional>
#include <memory>
#include <string>

namespace zarn {

/*
  Fetches content pictures (skins, hats, icons, profile pictures) from the
  content host's stream folder by name, or by full address, and keeps them by
  name for the rest of the run. The cache key is the name alone: a picture
  fetched at one size serves every later size.
  It also fetches small bundles that each hold one mesh (the first asset the
  bundle names), with one download shared by everyone asking for the same
  address and up to three attempts a second apart.
  Rule: every request is answered once; failures reach the caller only as a
  null picture or mesh (a reply that is not a picture, a loader that is or
  goes inactive).
*/
class TextureLoader : public engine::MonoBehaviour {
public:
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;
    using MeshCallback = std::function<void(std::shared_ptr<engine::Mesh>)>;

    static constexpr const char* CONTENT_HOST = "https://content.zarn.io";
    static constexpr const char* STREAM_PATH = "/content/stream";
    static constexpr int NO_SIZE = -1;
    static constexpr int MOBILE_WEB_SIZE = 64;
    static constexpr int PHONE_SIZE = 256;
    static constexpr int MESH_ATTEMPTS = 3;
    static constexpr const char* EMPTY_NAME_WARNING =
        "WARNING!!! requested to get texture of an empty skinName. Will load error.png";

    static std::string BASE_CONTENT_URL() { return std::string(CONTENT_HOST) + STREAM_PATH; }
    static TextureLoader* instance();

    // A picture by content name, e.g. "characters/textures/body/7".
    static void GetTexture2DOf(bool force, const std::string& skinName, TextureCallback then,
                               engine::FilterMode filterMode = engine::FilterMode::Bilinear,
                               int customSizePc = NO_SIZE, int customSizeMobile = NO_SIZE);
    // A picture by full address; no size is asked.
    static void GetTexture2DOfURL(bool force, const std::string& fullURL, TextureCallback then,
                                  engine::FilterMode filterMode = engine::FilterMode::Bilinear,
                                  int customSizePc = NO_SIZE, int customSizeMobile = NO_SIZE);

    // A mesh by bundle path, under the streaming-assets location. An inactive
    // loader fetches nothing: its requests, and those waiting when it goes
    // inactive, are answered with null.
    static void LoadAssetBundleMesh(const std::string& path, MeshCallback callback);
    static std::string MeshBundleAddress(const std::string& path);

    // The address of a content picture at the size this device asks for.
    static std::string PictureAddress(const std::string& name, int customSizePc);
    static int RequestedSize(int customSizePc);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void InstanceGetTexture2DOf(bool force, std::string skinName, TextureCallback then, engine::FilterMode filterMode,
                                int customSizePc);
    void InstanceGetTexture2DOfURL(bool force, std::string fullURL, TextureCallback then,
                                   engine::FilterMode filterMode);
    void Fetch(const std::string& key, const std::string& url, TextureCallback then, engine::FilterMode filterMode);
    void InstanceLoadAssetBundleMesh(const std::string& url, MeshCallback callback);
    engine::Routine IenuDownloadMeshBundle(std::string url);
    engine::Routine IenuDownloadTexture(std::string key, std::string url, TextureCallback then,
                                        engine::FilterMode filterMode);
};

} // namespace zarn
