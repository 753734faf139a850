/*
 * Turns authored JSON into a SceneDescription, and a SceneDescription into objects in a world.
 * Parse makes a JSON value from the text and hands it to FromJson, which wraps the scene, and then
 * each list item, in a JsonFieldReader that knows its own place. The first bad field throws out of
 * the nested readers, and FromJson turns that into a refused result, so no half-read scene is
 * returned. Build is a separate step that works from the filled lists alone and makes everything
 * inside one world batch.
 */
#include "services/content/SceneDescription.h"

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "services/content/JsonFieldReader.h"

namespace services::content {

namespace {

constexpr int MaxLayer = 31;

// Center and size have no fallback, so a box without them is refused; the other fields may be left
// out.
SceneDescription::Box ReadBox(const JsonFieldReader& box) {
    box.AllowOnly({"name", "center", "size", "rotation", "layer", "tag"});
    SceneDescription::Box out;
    out.name = box.String("name", "Box");
    out.center = box.Vector("center");
    out.size = box.Vector("size");
    // Zero is allowed, so a flat box of size 4, 0, 4 passes, while 4, -1, 4 is refused under the
    // box's own path.
    if (out.size.x < 0 || out.size.y < 0 || out.size.z < 0) box.Refuse("size", "expected sizes of 0 or more");
    out.rotation = box.Vector("rotation", {});
    out.layer = box.Integer("layer", 0, MaxLayer, 0);
    // The struct's own default serves as the fallback, so the default tag is written in one place.
    out.tag = box.String("tag", out.tag);
    return out;
}

SceneDescription::SpawnPoint ReadSpawnPoint(const JsonFieldReader& point) {
    point.AllowOnly({"position", "rotation"});
    return {point.Vector("position"), point.Vector("rotation", {})};
}

SceneDescription::NamedObject ReadObject(const JsonFieldReader& object) {
    object.AllowOnly({"name", "position", "rotation", "tag", "template"});
    SceneDescription::NamedObject out;
    out.name = object.String("name");
    // The name is required, and one that is present but empty is refused too.
    if (out.name.empty()) object.Refuse("name", "expected a non-empty string");
    out.position = object.Vector("position", {});
    out.rotation = object.Vector("rotation", {});
    out.tag = object.String("tag", out.tag);
    out.templateName = object.String("template", "");
    return out;
}

// Gives each item a reader whose path holds the list and the index, such as "boxes[2]", so a
// refusal points at the exact item. An absent list yields an empty vector.
template <class T, class Read>
std::vector<T> ReadList(const JsonFieldReader& scene, const char* key, Read read) {
    std::vector<T> out;
    const nlohmann::json& items = scene.Array(key);
    for (size_t i = 0; i < items.size(); ++i)
        out.push_back(read(JsonFieldReader(items[i], JsonFieldReader::ItemPath(scene.FieldPath(key), i))));
    return out;
}

} // namespace

ParseResult<SceneDescription> SceneDescription::Parse(const std::string& text) {
    // The last argument turns off the parser's exceptions; bad text comes back as a discarded
    // value, tested next.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) return ParseResult<SceneDescription>::Refused("scene: not valid JSON");
    return FromJson(value, "");
}

// Catches the readers' refusals only; any other exception, such as a failed allocation, passes to
// the caller.
ParseResult<SceneDescription> SceneDescription::FromJson(const nlohmann::json& value, const std::string& path) {
    try {
        JsonFieldReader scene(value, path, "scene");
        scene.AllowOnly({"name", "boxes", "spawnPoints", "objects"});
        SceneDescription out;
        out.name = scene.String("name");
        if (out.name.empty()) scene.Refuse("name", "expected a non-empty string");
        out.boxes = ReadList<Box>(scene, "boxes", ReadBox);
        out.spawnPoints = ReadList<SpawnPoint>(scene, "spawnPoints", ReadSpawnPoint);
        out.objects = ReadList<NamedObject>(scene, "objects", ReadObject);
        return ParseResult<SceneDescription>::Ok(std::move(out));
    } catch (const JsonFieldReader::Error& e) {
        return ParseResult<SceneDescription>::Refused(e.what());
    }
}

void SceneDescription::Build(engine::World& world) const {
    world.BeginBatch(); // everything exists before any Awake runs
    for (const Box& box : boxes) {
        engine::GameObject& obj = world.CreateGameObject(box.name);
        obj.transform().SetPosition(box.center);
        obj.transform().SetEulerAngles(box.rotation);
        obj.SetLayer(box.layer);
        obj.SetTag(box.tag);
        obj.AddComponent<engine::BoxCollider>().size = box.size;
    }
    // The root is made even when there are no spawn points.
    engine::GameObject& root = world.CreateGameObject(SpawnPointsRootName);
    for (const SpawnPoint& point : spawnPoints) {
        engine::GameObject& obj = world.CreateGameObject(SpawnPointName);
        // Parented first, so the pose is written last and the change of parent cannot alter it.
        obj.transform().SetParent(&root.transform());
        obj.transform().SetPosition(point.position);
        obj.transform().SetEulerAngles(point.rotation);
    }
    engine::TemplateRegistry& templates = engine::TemplateRegistry::Current();
    for (const NamedObject& named : objects) {
        // A null result, from an empty template name or from Instantiate, leads to a plain object
        // below.
        engine::GameObject* made = named.templateName.empty() ? nullptr : templates.Instantiate(named.templateName);
        engine::GameObject& obj = made ? *made : world.CreateGameObject(named.name);
        obj.SetName(named.name);
        obj.transform().SetPosition(named.position);
        obj.transform().SetEulerAngles(named.rotation);
        // A template keeps its own tag unless the map gives one.
        if (!made || named.tag != NamedObject{}.tag) obj.SetTag(named.tag);
    }
    world.EndBatch();
}

} // namespace services::content
