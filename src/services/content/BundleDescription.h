#pragma once

#include "services/content/ParseResult.h"
#include "services/content/SceneDescription.h"

#include <string>
#include <vector>

namespace services::content {

// What a downloaded asset bundle holds: its scenes and the names of the
// templates it provides. { "name": ..., "scenes": [scene descriptions], "templates": [names] }
class BundleDescription {
public:
    std::string name;
    std::vector<SceneDescription> scenes;
    std::vector<std::string> templates;

    static ParseResult<BundleDescription> Parse(const std::string& text);

    // The scene of that name; nullptr when the bundle has none.
    const SceneDescription* FindScene(const std::string& sceneName) const;
};

} // namespace services::content
