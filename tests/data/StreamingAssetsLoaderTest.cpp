/*
 * Runs map and panel bundle downloads from request to loaded scene or template, with a content
 * host that serves files from a temporary folder. The loader asks the web request router, shows
 * its progress and errors on the overlay, and then loads a scene or hands over a template name.
 * Nothing finishes inside the call, so tests step frames between starting a download and checking
 * it. Networked loads also pause the realtime client's message queue, and hooks connect the loader
 * to menu parts that tests replace.
 */
#include "data/StreamingAssetsLoader.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/RaycastHit.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/WebReply.h"
#include "engine/WebRequestRouter.h"
#include "engine/World.h"
#include "services/content/ContentHost.h"
#include "services/realtime/Backend.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/AlltimeUIManager.h"
#include "shell/NotificationContainer.h"
#include "shell/OverlayTemplate.h"
#include "shell/PlatformDetector.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace zarn;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The floor is 1 high and centred on y = 0, so its top lies at y = 0.5, the height the raycast
// test expects.
constexpr const char* kArenaBundle =
    R"({"name":"arena","scenes":[{"name":"Arena","boxes":[{"name":"Floor","center":[0,0,0],"size":[20,1,20]}]}]})";

// A client in its lobby with the overlay and a loader, reading bundles from a
// content folder the test fills.
struct StreamingFixture : ::testing::Test {
    // The process id keeps test processes that run side by side out of each other's folder, which
    // TearDown deletes whole.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zarn-bundles-" + std::to_string(::getpid()));
    engine::World world;
    AlltimeUIManager* overlay = nullptr;
    StreamingAssetsLoader* loader = nullptr;

    // The world has to be current before the router and the template registry are looked up
    // through Current(). The overlay template must be registered before it can be instantiated.
    void SetUp() override {
        std::filesystem::create_directories(folder / "bundles");
        world.MakeCurrent();
        // The order gives the build indices: Lobby 0, Havana 1, Arena 2. LoadLevel(1) and
        // PrepareMap(1) below mean Havana because of it.
        world.scenes().SetBuildSettings({{"Lobby", {}}, {"Havana", {}}, {"Arena", {}}});
        world.scenes().LoadScene(0);
        Frames(1);
        services::content::ContentHost(folder).Attach(engine::WebRequestRouter::Current());
        RegisterOverlayTemplate(engine::TemplateRegistry::Current());
        overlay = engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager")->GetComponent<AlltimeUIManager>();
        loader = &world.CreateGameObject("Loader").AddComponent<StreamingAssetsLoader>();
        Frames(1);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Pass the name in lower case, since the loader lower-cases bundle names when it builds an
    // address. The temporary stream closes at the end of the statement, so the file is complete
    // when this returns.
    void Bundle(const std::string& name, const std::string& text) {
        std::ofstream(folder / "bundles" / name, std::ios::binary) << text;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    std::string LoadingText() const { return overlay->loadingTransitionTxt->text; }
    // Compares the whole message. Slots can be empty, so each pointer is checked before its text
    // is read.
    bool Told(const std::string& message) const {
        for (auto& slot : overlay->errorNotifications)
            if (slot && slot->messageTxt && slot->messageTxt->text == message) return true;
        return false;
    }
};

TEST(StreamingAddresses, BundleNamesAddressesAndDisplayNames) {
    engine::World world;
    world.MakeCurrent();
    world.application().version = "2.4";
    EXPECT_EQ(StreamingAssetsLoader::MapNameToURL("Map5"), "https://content.zarn.io/bundles/map5?v=2.4");
    world.application().streamingAssetsPath = "https://cdn.zarn.io/mobile/StreamingAssets?build=7#top";
    // The mobile folder, the query and the fragment of the configured path are gone, the bundle
    // name is lower-cased and the application version is appended.
    EXPECT_EQ(StreamingAssetsLoader::MapNameToURL("CustomMap"), "https://cdn.zarn.io/StreamingAssets/custommap?v=2.4");
    // This path comes back unchanged, its question mark included, unlike the web address above.
    world.application().streamingAssetsPath = "jar:bundles?x";
    EXPECT_EQ(StreamingAssetsLoader::RemoveQueryParams(StreamingAssetsLoader::StreamingAssetsPath()), "jar:bundles?x");

    struct Row {
        int buildIndex;
        bool mobileWeb;
        const char* bundle;
    };
    // The bundle number is the build index minus one, so index 6 is map5. On mobile web map5 gets
    // a suffix but map6 does not, and index -1 stands for the custom map.
    for (const Row& r : {Row{6, false, "map5"}, Row{6, true, "map5mobile"}, Row{7, true, "map6"}, Row{1, false, "map0"},
                         Row{-1, true, "CustomMap"}}) {
        PlatformDetector::flags().isMobileWeb = r.mobileWeb;
        EXPECT_EQ(StreamingAssetsLoader::MapBundleName(r.buildIndex), r.bundle) << r.buildIndex << " " << r.mobileWeb;
    }
    EXPECT_EQ(StreamingAssetsLoader::DisplayName("map0"), "Havana");
    // Names without a known map behind them come back as they are.
    EXPECT_EQ(StreamingAssetsLoader::DisplayName("Map 2mobile"), "Map 2mobile");
    EXPECT_EQ(StreamingAssetsLoader::DisplayName("CustomMap"), "CustomMap");
    // Ease-out on a scale of 0 to 100: half way gives 1 - (1 - 0.5)^2 = 0.75, shown as 75.
    EXPECT_FLOAT_EQ(StreamingAssetsLoader::AdjustProgressEaseOutQuad(50), 75);
}

TEST_F(StreamingFixture, PanelBundleHandsOverItsRegisteredTemplateOnce) {
    engine::TemplateRegistry::Current().Register("ShopPanel", [](engine::GameObject&) {});
    Bundle("shoppanel", R"({"name":"ShopPanel","templates":["ShopPanel"]})");
    std::vector<std::string> handed;
    StreamingAssetsLoader::DownloadPrefab("ShopPanel", [&](const std::string& t) { handed.push_back(t); });
    EXPECT_EQ(LoadingText(), "Downloading ShopPanel... ");
    EXPECT_TRUE(handed.empty()) << "a download takes frames";
    Frames(5);
    EXPECT_EQ(handed, std::vector<std::string>{"ShopPanel"});
    EXPECT_EQ(LoadingText(), "Done!");
}

TEST_F(StreamingFixture, PanelWithoutItsTemplateNeverCallsBack) {
    // The template is registered, but the bundle below lists another one. Registration alone must
    // not be enough for the callback to run.
    engine::TemplateRegistry::Current().Register("InfoPanel", [](engine::GameObject&) {});
    Bundle("infopanel", R"({"name":"InfoPanel","templates":["OtherPanel"]})");
    // The JSON breaks off after the templates key, so the download succeeds and the parsing fails.
    Bundle("loginpanel", R"({"name":"LoginPanel","templates":)");
    struct Row {
        const char* panel;
        std::optional<std::string> told; // none: only the log hears of it
    };
    const Row rows[] = {
        {"InboxPanel", "ERROR: InboxPanel COULD NOT BE LOADED! HTTP/1.1 404 Not Found"},
        {"InfoPanel", std::nullopt},
    };
    for (const Row& r : rows) {
        bool called = false;
        StreamingAssetsLoader::DownloadPrefab(r.panel, [&](const std::string&) { called = true; });
        Frames(5);
        EXPECT_FALSE(called) << r.panel;
        if (r.told) {
            EXPECT_TRUE(Told(*r.told)) << r.panel;
        }
    }
    // Kept out of the table because just the start of the message is checked; the rest depends on
    // the parser's wording.
    bool called = false;
    StreamingAssetsLoader::DownloadPrefab("LoginPanel", [&](const std::string&) { called = true; });
    Frames(5);
    EXPECT_FALSE(called) << "bad bundle text";
    bool toldOfBadText = false;
    for (auto& slot : overlay->errorNotifications)
        toldOfBadText |= slot->messageTxt->text.starts_with("ERROR: LoginPanel COULD NOT BE LOADED! ");
    EXPECT_TRUE(toldOfBadText);
    EXPECT_EQ(LoadingText(), "Download FAILED");
}

TEST_F(StreamingFixture, BundleSceneLoadsWithBoxesPhysicsCanHit) {
    Bundle("arena", kArenaBundle);
    StreamingAssetsLoader::LoadMapByName("Arena");
    Frames(5);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Arena");
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
}

TEST_F(StreamingFixture, ProgressShowsOnTheOverlayEased) {
    std::optional<engine::WebReply> reply;
    // The handler stores the reply instead of answering it, which leaves the test in control of
    // when progress and the final body arrive.
    engine::WebRequestRouter::Current().RegisterAsync(
        "https://content.zarn.io/bundles/arena",
        [&](const engine::WebRequestMessage&, engine::WebReply r) { reply.emplace(std::move(r)); });
    StreamingAssetsLoader::LoadMapByName("Arena");
    EXPECT_EQ(LoadingText(), "Downloading Arena...");
    // The request reaches the handler as frames pass, so the reply does not exist before this.
    Frames(2);
    ASSERT_TRUE(reply);
    reply->Progress(0.5f);
    Frames(2);
    EXPECT_EQ(LoadingText(), "Downloading Arena... 75% Complete");
    // The bar is filled by its x scale, which takes the same eased value as the text: 0.5 becomes
    // 0.75.
    EXPECT_NEAR(overlay->loadingTransitionBarFill->transform().localScale().x, 0.75f, 1e-4f);
    reply->Respond({200, {}, kArenaBundle});
    Frames(4);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Arena");
    EXPECT_TRUE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(StreamingFixture, FailedNetworkedMapDownloadResumesTheRoomMessages) {
    auto& rooms = services::realtime::RealtimeClient::Current();
    loader->LoadLevel(1, true);
    EXPECT_FALSE(rooms.IsMessageQueueRunning()) << "paused while the map downloads";
    // No bundle has been written yet, so this load ends in a 404. The queue must run again
    // afterwards, or a client left in the lobby would get no more room messages.
    Frames(5);
    EXPECT_TRUE(rooms.IsMessageQueueRunning());
    // The message names the map as players know it, not its bundle map0.
    EXPECT_TRUE(Told("ERROR: Havana COULD NOT BE LOADED! HTTP/1.1 404 Not Found"));
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Lobby");

    Bundle("map0", R"({"name":"map0","scenes":[{"name":"Havana"}]})");
    loader->LoadLevel(1, true);
    Frames(5);
    EXPECT_EQ(world.scenes().GetActiveScene().name, "Havana");
    // After a successful load the loader leaves the queue paused, so whoever starts the match
    // scene has to resume it.
    EXPECT_FALSE(rooms.IsMessageQueueRunning()) << "the match scene resumes it";
}

TEST_F(StreamingFixture, AMapDownloadHidesTheMenusSearchPanelAndItsBundleGoesOnceTheMatchStarts) {
    Bundle("map0", R"({"name":"map0","scenes":[{"name":"Havana"}]})");
    auto& panel = world.CreateGameObject("FindingMatch");
    StreamingAssetsLoader::hooks().findingMatchPanel = [&] { return engine::Ref<engine::GameObject>(&panel); };
    std::vector<std::string> ready;
    // The callback receives the scene name from the bundle, not the bundle's own name.
    loader->PrepareMap(1, [&](const std::string& scene) { ready.push_back(scene); });
    EXPECT_FALSE(panel.activeSelf()) << "hidden while the map downloads";
    Frames(5);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(ready, std::vector<std::string>{"Havana"});
    ASSERT_TRUE(loader->lastMapAssetBundle);

    // Dropping the bundle waits for this event, since the scene is still to be built from it.
    StreamingAssetsLoader::GameSceneLoaded().Invoke(true);
    EXPECT_FALSE(loader->lastMapAssetBundle) << "the match scene started; the scene it built stays";
}

TEST_F(StreamingFixture, WithoutAConnectionKeeperTheServerFinderConnectsAndOpensOnceConnected) {
    services::realtime::Backend rooms;
    auto& client = rooms.Attach(world);
    int openings = 0;
    StreamingAssetsLoader::hooks().showServerFinder = [&] { ++openings; };
    loader->UseServerFinder();
    EXPECT_EQ(LoadingText(), "Connecting To the Server Finder...");
    // The limit of 30 frames makes a connection that never comes fail at the assertion below
    // instead of looping forever.
    for (int i = 0; i < 30 && !client.IsConnectedAndReady(); ++i) Frames(1);
    ASSERT_TRUE(client.IsConnectedAndReady());
    EXPECT_EQ(client.CloudRegion(), services::realtime::BackendOptions{}.bestRegion) << "no stored region to keep to";
    EXPECT_EQ(openings, 0) << "a fifth of a second passes first";
    // A fifth of a second is 12 frames; 15 leave some room.
    Frames(15);
    EXPECT_EQ(openings, 1);
}

} // namespace
