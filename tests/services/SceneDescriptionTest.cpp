/*
 * Follows scene descriptions from JSON text to objects in a World. SceneDescription::Parse and
 * BundleDescription::Parse return a result that tests as true on success, with the description in
 * value, and otherwise carries an error naming the offending field. Build then creates the boxes,
 * spawn points and named objects, which the tests look up with World::Find and probe with
 * Physics::Linecast. Each building test makes its world current before it builds, registers
 * templates or casts lines, since Physics and TemplateRegistry are reached without naming a world.
 */
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "services/content/BundleDescription.h"
#include "services/content/SceneDescription.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using services::content::BundleDescription;
using services::content::SceneDescription;

namespace {

// Both the bundle test and the build test read this map, and the geometry checks depend on its
// numbers. The floor's top is at -0.5 + 1/2 = 0, and the turned wall reaches from z 9.5 to 10.5.
const char* kHavana = R"({
  "name": "Havana",
  "boxes": [
    {"name": "Floor", "center": [0, -0.5, 0], "size": [40, 1, 40], "tag": "Ground"},
    {"name": "Wall", "center": [0, 2, 10], "size": [1, 4, 6], "rotation": [0, 90, 0], "layer": 9}
  ],
  "spawnPoints": [
    {"position": [5, 0, 0], "rotation": [0, 180, 0]},
    {"position": [-5, 0, 0]},
    {"position": [0, 0, -5]}
  ],
  "objects": [{"name": "FlagRed", "position": [1, 2, 3], "tag": "Flag"}]
})";

} // namespace

// An error is the path to the field, a colon and the complaint, with array indexes counted from 0;
// faults of the whole text use "scene" as the path. Optional fields may be absent but not null, as
// the rotation row shows. The number 1e300 is legal JSON but too large for a float, and gets the
// same message as a wrong type.
TEST(SceneDescriptionTest, RefusesBadFieldsByName) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "scene: not valid JSON"},
        {"{\"name\": \"x\", \"boxes\": [", "scene: not valid JSON"},
        {"[1, 2]", "scene: expected an object"},
        {R"({})", "name: missing"},
        {R"({"name": 7})", "name: expected a string"},
        {R"({"name": ""})", "name: expected a non-empty string"},
        {R"({"name": "m", "extra": 1})", "extra: unknown field"},
        {R"({"name": "m", "boxes": {}})", "boxes: expected an array"},
        {R"({"name": "m", "boxes": [3]})", "boxes[0]: expected an object"},
        {R"({"name": "m", "boxes": [{"size": [1, 1, 1]}]})", "boxes[0].center: missing"},
        {R"({"name": "m", "boxes": [{"center": [0, 0, 0], "size": [1, 1, 1]},
                                    {"center": [0, 0, 0], "size": [1, 1, 1]},
                                    {"center": [0, 0, 0], "size": [1, 1]}]})",
         "boxes[2].size: expected an array of 3 numbers"},
        {R"({"name": "m", "boxes": [{"center": [0, 0, "1"], "size": [1, 1, 1]}]})",
         "boxes[0].center: expected an array of 3 numbers"},
        {R"({"name": "m", "boxes": [{"center": [0, 0, 1e300], "size": [1, 1, 1]}]})",
         "boxes[0].center: expected an array of 3 numbers"},
        {R"({"name": "m", "boxes": [{"center": [0, 0, 0], "size": [1, -1, 1]}]})",
         "boxes[0].size: expected sizes of 0 or more"},
        {R"({"name": "m", "boxes": [{"center": [0, 0, 0], "size": [1, 1, 1], "rotation": null}]})",
         "boxes[0].rotation: expected an array of 3 numbers"},
        {R"({"name": "m", "boxes": [{"center": [0, 0, 0], "size": [1, 1, 1], "layer": 32}]})",
         "boxes[0].layer: expected an integer from 0 to 31"},
        {R"({"name": "m", "boxes": [{"center": [0, 0, 0], "size": [1, 1, 1], "layer": 1.5}]})",
         "boxes[0].layer: expected an integer from 0 to 31"},
        {R"({"name": "m", "boxes": [{"center": [0, 0, 0], "size": [1, 1, 1], "tag": false}]})",
         "boxes[0].tag: expected a string"},
        {R"({"name": "m", "spawnPoints": [{"rotation": [0, 0, 0]}]})", "spawnPoints[0].position: missing"},
        {R"({"name": "m", "objects": [{"position": [0, 0, 0]}]})", "objects[0].name: missing"},
        {R"({"name": "m", "objects": [{"name": "a", "rotaton": [0, 0, 0]}]})", "objects[0].rotaton: unknown field"},
    };
    for (const Case& c : cases) {
        auto parsed = SceneDescription::Parse(c.text);
        EXPECT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

TEST(SceneDescriptionTest, BundleErrorsNameTheSceneTheyAreIn) {
    auto bad = BundleDescription::Parse(
        R"({"name": "maps", "scenes": [{"name": "a"}, {"name": "b", "boxes": [{"center": [0, 0, 0]}]}]})");
    // The scene's own path is put behind its place in the bundle. Scene "a" passes with only a
    // name, so the error belongs to index 1.
    EXPECT_EQ(bad.error, "scenes[1].boxes[0].size: missing");
    EXPECT_EQ(BundleDescription::Parse(R"({"name": "maps", "templates": ["Crate", 4]})").error,
              "templates[1]: expected a string");

    // The first piece is made a std::string because two char pointers cannot be joined with +.
    // kHavana is pasted in as the only element of the scenes array.
    auto good = BundleDescription::Parse(std::string(R"({"name": "maps", "templates": ["Crate"], "scenes": [)") +
                                         kHavana + "]}");
    // Must stop the test on failure, because the lines below read through value.
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.value->templates, std::vector<std::string>{"Crate"});
    ASSERT_NE(good.value->FindScene("Havana"), nullptr);
    EXPECT_EQ(good.value->FindScene("Havana")->boxes.size(), 2u);
    EXPECT_EQ(good.value->FindScene("Tokyo"), nullptr);
}

TEST(SceneDescriptionTest, BuiltSceneHasSolidBoxesAndOrderedSpawnPoints) {
    World world;
    world.MakeCurrent();
    auto parsed = SceneDescription::Parse(kHavana);
    ASSERT_TRUE(parsed) << parsed.error;
    parsed.value->Build(world);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 5, 0}, {0, -5, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
    EXPECT_EQ(hit.collider->gameObject().tag(), "Ground");
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);

    // Turned 90 degrees, the 6-wide wall spans x in [-3, 3] and is 1 deep in z.
    EXPECT_TRUE(Physics::Linecast({2.5f, 2, 0}, {2.5f, 2, 20}, hit, 1 << 9));
    // The line runs at x 2.5, which an unturned wall, only 1 wide, would not reach. It meets the
    // near face at 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast({0, 2, 11}, {0, 2, 20}, 1 << 9)) << "the wall is 1 deep, not 6";
    // This line does cross the wall, so only the layer mask can make it miss; at height 2 it also
    // passes above the floor.
    EXPECT_FALSE(Physics::Linecast({0, 2, 0}, {0, 2, 20}, 1 << 0)) << "the wall is on layer 9 only";

    GameObject* root = world.Find("SpawnPoints");
    ASSERT_NE(root, nullptr);
    // A fatal check, since GetChild below is called with indexes up to 2.
    ASSERT_EQ(root->transform().childCount(), 3);
    // In the order of the map's spawnPoints array, which the children must keep.
    const Vector3 expected[] = {{5, 0, 0}, {-5, 0, 0}, {0, 0, -5}};
    for (int i = 0; i < 3; ++i) {
        Transform* point = root->transform().GetChild(i);
        EXPECT_EQ(point->gameObject().name(), "SpawnPoint");
        EXPECT_NEAR((point->position() - expected[i]).magnitude(), 0, 1e-4f) << i;
    }
    EXPECT_NEAR(root->transform().GetChild(0)->eulerAngles().y, 180, 1e-3f);

    GameObject* flag = world.Find("FlagRed");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->tag(), "Flag");
    EXPECT_NEAR((flag->transform().position() - Vector3{1, 2, 3}).magnitude(), 0, 1e-4f);
}

TEST(SceneDescriptionTest, AnObjectNamingATemplateIsBuiltFromItUnderItsOwnName) {
    World world;
    world.MakeCurrent();
    // Registered before Build so that the name can be resolved. The function dresses an object it
    // is handed; the name and position come from the map entry.
    TemplateRegistry::Current().Register("Crate", [](GameObject& root) {
        root.SetTag("Crate");
        root.AddComponent<BoxCollider>();
    });
    auto parsed = SceneDescription::Parse(R"({"name": "Yard", "boxes": [], "spawnPoints": [], "objects": [
        {"name": "Crate1", "position": [1, 2, 3], "template": "Crate"},
        {"name": "Crate2", "template": "Crate", "tag": "Loot"},
        {"name": "Odd", "template": "NoSuchTemplate"}]})");
    // Parsing succeeds even though one entry names an unregistered template, so an unknown name is
    // not a parse error.
    ASSERT_TRUE(parsed) << parsed.error;
    parsed.value->Build(world);

    GameObject* first = world.Find("Crate1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tag(), "Crate") << "the template's tag";
    EXPECT_NE(first->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NEAR((first->transform().position() - Vector3{1, 2, 3}).magnitude(), 0, 1e-4f);
    ASSERT_NE(world.Find("Crate2"), nullptr);
    // Crate1 has no tag in the map and keeps the template's, while a tag in the map replaces it,
    // so the map's tag has to be applied after the template has run.
    EXPECT_EQ(world.Find("Crate2")->tag(), "Loot") << "the map's tag";
    GameObject* odd = world.Find("Odd");
    ASSERT_NE(odd, nullptr) << "an unknown template leaves a plain object";
    EXPECT_EQ(odd->GetComponent<BoxCollider>(), nullptr);
}
