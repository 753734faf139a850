#pragma once

#include "engine/Vector3.h"
#include "services/content/ParseResult.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace services::content {

// A map scene as authored JSON: geometry as boxes for physics queries, spawn
// points and named objects. Parse checks every field and refuses the first bad
// one by name; a parsed description always builds.
//   { "name": "Havana",
//     "boxes": [{"name", "center": [x,y,z], "size": [x,y,z], "rotation"?, "layer"?, "tag"?}],
//     "spawnPoints": [{"position": [x,y,z], "rotation"?}],
//     "objects": [{"name", "position"?, "rotation"?, "tag"?, "template"?}] }
// Rotations are Euler degrees; a box's center is its world centre, and the box
// turns about it. An object with a template is built from the world's template of
// that name (a plain object when there is none) and takes the object's name.
class SceneDescription {
public:
    struct Box {
        std::string name;
        engine::Vector3 center;
        engine::Vector3 size;
        engine::Vector3 rotation;
        int layer = 0;
        std::string tag = "Untagged";
    };
    struct SpawnPoint {
        engine::Vector3 position;
        engine::Vector3 rotation;
    };
    struct NamedObject {
        std::string name;
        engine::Vector3 position;
        engine::Vector3 rotation;
        std::string tag = "Untagged";
        std::string templateName;
    };

    static constexpr const char* SpawnPointsRootName = "SpawnPoints";
    static constexpr const char* SpawnPointName = "SpawnPoint";

    std::string name;
    std::vector<Box> boxes;
    std::vector<SpawnPoint> spawnPoints;
    std::vector<NamedObject> objects;

    static ParseResult<SceneDescription> Parse(const std::string& text);
    // Reads a description inside a larger document; `path` prefixes every error ("scenes[1]").
    static ParseResult<SceneDescription> FromJson(const nlohmann::json& value, const std::string& path);

    // Makes the scene's objects in the world: each box an object with a
    // BoxCollider, the spawn points in order under one root, then the named objects.
    void Build(engine::World& world) const;
};

} // namespace services::content
