/*
 * Builds a BundleDescription from JSON text, all or nothing: the first problem found refuses the
 * whole bundle. The field readers report by throwing JsonFieldReader::Error, which Parse catches
 * and turns into a refused ParseResult, while scenes report through a ParseResult of their own.
 */
#include "services/content/BundleDescription.h"

#include "services/content/JsonFieldReader.h"

namespace services::content {

ParseResult<BundleDescription> BundleDescription::Parse(const std::string& text) {
    // The false turns off parse exceptions; malformed text comes back as a discarded value
    // instead.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return ParseResult<BundleDescription>::Refused("bundle: not valid JSON");
    try {
        // The root has an empty path, so errors name fields plainly, such as "name"; the label
        // serves only when the root is not an object.
        JsonFieldReader bundle(value, "", "bundle");
        bundle.AllowOnly({"name", "scenes", "templates"});
        BundleDescription out;
        out.name = bundle.String("name");
        const nlohmann::json& scenes = bundle.Array("scenes");
        for (size_t i = 0; i < scenes.size(); ++i) {
            auto scene = SceneDescription::FromJson(scenes[i], JsonFieldReader::ItemPath("scenes", i));
            if (!scene) return ParseResult<BundleDescription>::Refused(scene.error);
            out.scenes.push_back(std::move(*scene.value));
        }
        const nlohmann::json& templates = bundle.Array("templates");
        for (size_t i = 0; i < templates.size(); ++i) {
            if (!templates[i].is_string())
                throw JsonFieldReader::Error(JsonFieldReader::ItemPath("templates", i) + ": expected a string");
            out.templates.push_back(templates[i].get<std::string>());
        }
        return ParseResult<BundleDescription>::Ok(std::move(out));
    } catch (const JsonFieldReader::Error& e) {
        return ParseResult<BundleDescription>::Refused(e.what());
    }
}

const SceneDescription* BundleDescription::FindScene(const std::string& sceneName) const {
    // If two scenes share a name, the first wins. The pointer leads into scenes and is valid only
    // while that vector is unchanged.
    for (const SceneDescription& scene : scenes)
        if (scene.name == sceneName) return &scene;
    return nullptr;
}

} // namespace services::content
