#pragma once

#include "engine/SceneManager.h"
#include "engine/TemplateRegistry.h"

#include <functional>
#include <string>

namespace zarn {

// The content loader. Until bundles stream, templates come from the client's
// template registry and scenes from its build settings.
class StreamingAssetsLoader {
public:
    // Hands over the template's name to instantiate; never calls back when the
    // template cannot be had.
    static void DownloadPrefab(const std::string& assetName, const std::function<void(const std::string&)>& onDownloaded) {
        if (engine::TemplateRegistry::Current().Has(assetName) && onDownloaded) onDownloaded(assetName);
    }
    static void LoadMapByName(const std::string& mapName) { engine::SceneManager::Current().LoadScene(mapName); }
};

} // namespace zarn
