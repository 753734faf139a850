/*
 * Checks an engine World through its public calls: lifecycle order, scene loading, the transform
 * tree, stored preferences and the seeded random generator. The tests build their worlds as local
 * objects and move time on with explicit Step calls, which also carry out waiting work such as
 * destruction. The preference tests go through a real file in a folder under the system's
 * temporary directory: one World writes it or finds it damaged, and often a second World on the
 * same folder shows what was kept. That folder's name holds the process id, and the tests remove
 * it at the end.
 */
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Starts at zero, so a world that was never written to can be told from one that holds another
// world's 5.
struct Counter {
    int value = 0;
};

// Records its lifecycle calls into a shared list.
class Probe : public MonoBehaviour {
public:
    // Null until the test sets it, and Note drops calls while it is null. A callback that ran
    // inside AddComponent would therefore go unrecorded instead of crashing.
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
    // The static lookup writes to whichever world is current, here a. The same line after
    // b.MakeCurrent() would write to b.
    World::CurrentStatics<Counter>().value = 5;
    World::Require().prefs().SetInt("k", 1);
    b.MakeCurrent();
    EXPECT_EQ(World::CurrentStatics<Counter>().value, 0);
    // Comparing addresses shows that the static lookup and the member lookup reach one object,
    // which equal values alone would not prove.
    EXPECT_EQ(&World::CurrentStatics<Counter>(), &b.Statics<Counter>());
    EXPECT_EQ(a.Statics<Counter>().value, 5);
    EXPECT_FALSE(World::Require().prefs().HasKey("k"));

    // The steps run a, a, b on purpose: the check on Current() below holds because b is stepped
    // last.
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
    // Deactivated before the component is added, so Awake is held back until after p.calls is set.
    go.SetActive(false);
    Probe& p = go.AddComponent<Probe>();
    p.calls = &calls;
    EXPECT_TRUE(calls.empty()) << "an inactive object does not wake";
    go.SetActive(true);
    w.Step(0.1f);
    go.SetActive(false);
    go.SetActive(true);
    // Destroy waits for the step. The object is still active when that step begins, so it gets one
    // more Update before OnDisable and OnDestroy.
    w.Destroy(go);
    w.Step(0.1f);
    // Activation gives Awake and OnEnable, and the first step Start and Update. Switching off and
    // on gives OnDisable and OnEnable, with no second Awake or Start. The last step gives Update,
    // OnDisable and OnDestroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnEnable",
                                               "Update", "OnDisable", "OnDestroy"}));
}

TEST(World, DestroyedObjectReadsAsEmptyHandle) {
    World w;
    GameObject& go = w.CreateGameObject("x");
    // After the step the test asks this handle, not the plain reference, which cannot tell whether
    // its object is gone.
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
    // Awake uses order without a null check, and the scene builder sets it only after AddComponent
    // returns. The class thus relies on waking being held back until the builder has finished.
    struct Finder : MonoBehaviour {
        std::vector<std::string>* order = nullptr;
        void Awake() override { order->push_back(world().Find("second") ? "found" : "missing"); }
    };
    // Positions in this list are the build indices: Lobby is 0 and Havana is 1.
    w.scenes().SetBuildSettings({{"Lobby", nullptr},
                                 {"Havana", [&](World& world) {
                                      world.CreateGameObject("first").AddComponent<Finder>().order = &order;
                                      world.CreateGameObject("second");
                                  }}});
    GameObject& kept = w.CreateGameObject("kept");
    w.DontDestroyOnLoad(kept);
    w.CreateGameObject("dropped");
    EXPECT_TRUE(w.scenes().LoadScene("Havana"));
    // With two scenes, index 7 is out of range. The refusal must also leave the accepted load of
    // Havana in place, which the checks after the step confirm.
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
    // The children were attached as a, b; this makes the order b, a, even though b is inactive.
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
        // The key exists as an int, so reading it as a string falls back to the default instead of
        // converting 120.
        EXPECT_EQ(w.prefs().GetString("coins", "none"), "none");
        // Save is not called here, so the file depends on the world's shutdown. The block ends the
        // first world before the second opens the same folder.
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
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the World reads it. Both closing braces are left out.
    std::ofstream(dir / "prefs.json") << "{\"coins\": {\"t\": \"i\", \"v\": 1";
    WorldOptions o;
    o.dataFolder = dir.string();
    World w(o);
    EXPECT_FALSE(w.prefs().HasKey("coins"));
    // Stops the test on an empty log, where reading entry 0 below would be out of range.
    ASSERT_FALSE(w.log().Entries().empty());
    EXPECT_EQ(w.log().Entries()[0].level, LogLevel::Warning);
    std::filesystem::remove_all(dir);
}

namespace {

// Binary mode keeps the bytes as they are, so texts compare exactly. A missing file reads as an
// empty string.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// A file that cannot be read is moved beside, never written over; a later one keeps the earlier.
TEST(Preferences, AnUnreadableFileIsKeptBesideAndTheNextSaveStartsAfresh) {
    struct Case {
        const char* what;
        const char* text;
    };
    auto dir = std::filesystem::temp_directory_path() / ("zarn-prefs-kept-" + std::to_string(::getpid()));
    WorldOptions o;
    o.dataFolder = dir.string();
    // The first text is broken JSON. The others parse, but are not an object of entries that are
    // themselves objects, and must be treated the same way.
    for (const Case& c : {Case{"cut short", "{\"coins\": {\"t\": \"i\", \"v\": 1"}, Case{"an array", "[1, 2]"},
                          Case{"null", "null"}, Case{"a text", "\"coins\""}, Case{"an entry of another shape", "{\"coins\": 5}"}}) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty folder, or an earlier damaged copy would already hold the plain
        // name and the new one would get a number.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "prefs.json") << c.text;
        {
            World w(o);
            EXPECT_FALSE(w.prefs().HasKey("coins"));
            ASSERT_FALSE(w.log().Entries().empty()) << "the unreadable file is not taken for an empty one";
            EXPECT_NE(w.log().Entries()[0].message.find("prefs.json.damaged"), std::string::npos)
                << w.log().Entries()[0].message;
            w.prefs().SetInt("coins", 7);
            w.Quit();
        }
        EXPECT_EQ(FileText(dir / "prefs.json.damaged"), c.text);
        World again(o);
        EXPECT_EQ(again.prefs().GetInt("coins"), 7);
        EXPECT_TRUE(again.log().Entries().empty());
    }
    // The folder still holds the loop's last case, so the plain damaged name is taken and this
    // file must go to the one ending in -2.
    std::ofstream(dir / "prefs.json") << "{";
    { World w(o); }
    EXPECT_EQ(FileText(dir / "prefs.json.damaged-2"), "{");
    EXPECT_EQ(FileText(dir / "prefs.json.damaged"), "{\"coins\": 5}");
    std::filesystem::remove_all(dir);
}

// A save that fails keeps the old file, says why, and leaves the changes to save again.
TEST(Preferences, AFailedSaveSaysWhyAndKeepsTheFileItHad) {
    auto dir = std::filesystem::temp_directory_path() / ("zarn-prefs-full-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    WorldOptions o;
    o.dataFolder = dir.string();
    World w(o);
    w.prefs().SetInt("coins", 1);
    ASSERT_TRUE(w.prefs().Save());
    EXPECT_FALSE(w.prefs().Dirty());
    const std::string saved = FileText(dir / "prefs.json");

    // The writer reports failure by returning a text, and an empty text stands for success. This
    // one touches no file.
    w.prefs().SetWriter([](const std::filesystem::path&, const std::string&) { return std::string("No space left on device"); });
    w.prefs().SetInt("coins", 2);
    EXPECT_FALSE(w.prefs().Save());
    EXPECT_EQ(w.prefs().SaveError(), "No space left on device");
    EXPECT_TRUE(w.prefs().Dirty());
    // Quit meets the same failing writer, so the reason must reach the log while the old file
    // stays as it was.
    w.Quit();
    ASSERT_FALSE(w.log().Entries().empty());
    EXPECT_NE(w.log().Entries().back().message.find(": No space left on device"), std::string::npos);
    EXPECT_EQ(FileText(dir / "prefs.json"), saved);

    // An empty function brings back the normal writer. The unsaved 2 is then written without being
    // set again.
    w.prefs().SetWriter({});
    EXPECT_TRUE(w.prefs().Save());
    EXPECT_EQ(w.prefs().SaveError(), "");
    // A separate store reads the file itself, so the value cannot come from w's memory.
    EXPECT_EQ(PlayerPrefs(dir / "prefs.json").GetInt("coins"), 2);

    std::filesystem::remove_all(dir);
}

TEST(Preferences, AReadOnlyFolderFailsTheSaveWithTheSystemsReason) {
    auto dir = std::filesystem::temp_directory_path() / ("zarn-prefs-ro-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WorldOptions o;
    o.dataFolder = dir.string();
    World w(o);
    // Creating or renaming a file in a folder needs write permission on the folder, so the save
    // has no way to put its file there.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                          std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    w.prefs().SetInt("coins", 3);
    // Kept in a variable instead of asserted, so the permissions are restored and the folder
    // removed before the test can end early.
    const bool wrote = w.prefs().Save();
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(dir);
    // A user such as root is not held back by permission bits, so the save may succeed there.
    if (wrote) GTEST_SKIP() << "this user writes into a read-only folder; the injected failure covers it";
    EXPECT_EQ(w.prefs().SaveError(), "Permission denied");
    EXPECT_TRUE(w.prefs().Dirty());
}

TEST(Random, SameSeedSameDrawsAndRangesHoldTheirEnds) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        float f = a.Range(2.0f, 4.0f);
        // The result is dropped, but the draw keeps b level with a. Without it the next integers
        // would come from different places in the sequence.
        b.Range(2.0f, 4.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}
