#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Counter {
    int value = 0;
};

// Records its lifecycle calls into a shared list.
class Probe : public MonoBehaviour {
public:
    std::vector<std::string>* calls = nullptr;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (calls) calls->push_back(what);
    }
};

} // namespace

TEST(World, TwoClientsKeepSeparateStaticsPreferencesAndClocks) {
    WorldOptions oa, ob;
    oa.name = "a";
    ob.name = "b";
    World a(oa);
    World b(ob);
    a.MakeCurrent();
    World::CurrentStatics<Counter>().value = 5;
    World::Require().prefs().SetInt("k", 1);
    b.MakeCurrent();
    EXPECT_EQ(World::CurrentStatics<Counter>().value, 0);
    EXPECT_EQ(&World::CurrentStatics<Counter>(), &b.Statics<Counter>());
    EXPECT_EQ(a.Statics<Counter>().value, 5);
    EXPECT_FALSE(World::Require().prefs().HasKey("k"));

    a.Step(0.5f);
    a.Step(0.5f);
    b.Step(0.25f);
    EXPECT_FLOAT_EQ(a.time().time, 1.0f);
    EXPECT_FLOAT_EQ(b.time().time, 0.25f);
    EXPECT_EQ(a.time().frameCount, 2);
    EXPECT_EQ(World::Current(), &b) << "stepping a world makes it current";
}

TEST(World, LifecycleOrderAcrossActivationAndDestruction) {
    World w;
    std::vector<std::string> calls;
    GameObject& go = w.CreateGameObject("probe");
    go.SetActive(false);
    Probe& p = go.AddComponent<Probe>();
    p.calls = &calls;
    EXPECT_TRUE(calls.empty()) << "an inactive object does not wake";
    go.SetActive(true);
    w.Step(0.1f);
    go.SetActive(false);
    go.SetActive(true);
    w.Destroy(go);
    w.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnEnable",
                                               "Update", "OnDisable", "OnDestroy"}));
}

TEST(World, DestroyedObjectReadsAsEmptyHandle) {
    World w;
    GameObject& go = w.CreateGameObject("x");
    Ref<GameObject> ref(go);
    w.Destroy(go);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    w.Step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.Find("x"), nullptr);
}

TEST(World, SceneLoadKeepsMarkedObjectsAndWakesAfterTheWholeSceneIsMade) {
    World w;
    std::vector<std::string> order;
    struct Finder : MonoBehaviour {
        std::vector<std::string>* order = nullptr;
        void Awake() override { order->push_back(world().Find("second") ? "found" : "missing"); }
    };
    w.scenes().SetBuildSettings({{"Lobby", nullptr},
                                 {"Havana", [&](World& world) {
                                      world.CreateGameObject("first").AddComponent<Finder>().order = &order;
                                      world.CreateGameObject("second");
                                  }}});
    GameObject& kept = w.CreateGameObject("kept");
    w.DontDestroyOnLoad(kept);
    w.CreateGameObject("dropped");
    EXPECT_TRUE(w.scenes().LoadScene("Havana"));
    EXPECT_FALSE(w.scenes().LoadScene(7));
    w.Step(0.1f);
    EXPECT_EQ(w.scenes().GetActiveScene().name, "Havana");
    EXPECT_EQ(w.scenes().GetActiveScene().buildIndex, 1);
    EXPECT_NE(w.Find("kept"), nullptr);
    EXPECT_EQ(w.Find("dropped"), nullptr);
    EXPECT_EQ(order, std::vector<std::string>{"found"});
}

TEST(World, SiblingOrderAndLayersFollowTheHierarchy) {
    World w;
    GameObject& parent = w.CreateGameObject("p");
    GameObject& a = w.CreateGameObject("a");
    GameObject& b = w.CreateGameObject("b");
    a.transform().SetParent(&parent.transform());
    b.transform().SetParent(&parent.transform());
    b.SetActive(false);
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(parent.transform().GetChild(0), &b.transform());
    parent.SetLayerRecursively(8);
    EXPECT_EQ(b.layer(), 8) << "inactive children take the layer too";
    parent.transform().SetPosition({1, 2, 3});
    EXPECT_FLOAT_EQ(a.transform().position().y, 2.0f);
}

TEST(Preferences, KindsAreSeparateAndTheFileSurvivesARestart) {
    auto dir = std::filesystem::temp_directory_path() / ("zarn-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    WorldOptions o;
    o.dataFolder = dir.string();
    {
        World w(o);
        w.prefs().SetInt("coins", 120);
        w.prefs().SetString("region", "eu");
        w.prefs().SetFloat("volume", 0.5f);
        EXPECT_EQ(w.prefs().GetString("coins", "none"), "none");
        w.Quit();
    }
    World again(o);
    EXPECT_EQ(again.prefs().GetInt("coins"), 120);
    EXPECT_EQ(again.prefs().GetString("region"), "eu");
    EXPECT_FLOAT_EQ(again.prefs().GetFloat("volume"), 0.5f);
    std::filesystem::remove_all(dir);
}

TEST(Preferences, DamagedFileStartsEmptyWithAWarning) {
    auto dir = std::filesystem::temp_directory_path() / ("zarn-prefs-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.json") << "{\"coins\": {\"t\": \"i\", \"v\": 1";
    WorldOptions o;
    o.dataFolder = dir.string();
    World w(o);
    EXPECT_FALSE(w.prefs().HasKey("coins"));
    ASSERT_FALSE(w.log().Entries().empty());
    EXPECT_EQ(w.log().Entries()[0].level, LogLevel::Warning);
    std::filesystem::remove_all(dir);
}

TEST(Random, SameSeedSameDrawsAndRangesHoldTheirEnds) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        float f = a.Range(2.0f, 4.0f);
        b.Range(2.0f, 4.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
}
