/*
 * Checks how TextureLoader builds addresses, fetches, caches and answers for pictures and mesh
 * bundles, and how images, materials and mesh components take the results. TextureFixture replaces
 * the content host with a handler that serves pictures from a map and records each address, and
 * MeshFixture adds a bundle route that can fail a set number of times. Requests are answered
 * through callbacks as frames are stepped, except where a cached or refused result comes back at
 * once.
 */
#include "shell/TextureLoader.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/RawImage.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/WebRequestRouter.h"
#include "engine/WebResponse.h"
#include "engine/World.h"
#include "shell/LoadMyMaterialTexture.h"
#include "shell/LoadMyMesh.h"
#include "shell/PlatformDetector.h"
#include "shell/SetMyImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::Texture2D;
using TexturePtr = std::shared_ptr<Texture2D>;

// Seconds() relies on 60 of these steps making up one second.
constexpr float kFrame = 1.0f / 60.0f;

// The first bytes of a PNG file of that size, which is all a picture needs here.
std::string PngHeader(int width, int height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The explicit length matters: the text begins with zero bytes, and without it the string
    // would end up empty.
    png += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Each number is written as four bytes, highest first, so 256 becomes 0, 0, 1, 0.
    for (int v : {width, height})
        for (int shift : {24, 16, 8, 0}) png += static_cast<char>((v >> shift) & 0xff);
    // With the eight size bytes these five make up the 13 (0x0d) that the chunk length announces.
    // No checksum or pixel data follows.
    return png + std::string(5, '\0');
}

// A desktop client with a loader, on a content host that serves the pictures
// the test puts in `served` (by path after the stream folder) and records
// every address asked for.
struct TextureFixture : ::testing::Test {
    engine::World world;
    std::map<std::string, std::string> served;
    std::vector<std::string> asked;

    void SetUp() override {
        world.MakeCurrent();
        // The flags are static and so shared between tests; all false means desktop, where no size
        // is added unless one is asked for.
        PlatformDetector::flags() = {false, false, false, false};
        engine::WebRequestRouter::Current().Register(
            TextureLoader::CONTENT_HOST, [this](const engine::WebRequestMessage& request) {
                asked.push_back(request.url);
                // Drops the size query; without a "?" find returns npos and the whole address is
                // kept. "…/stream/hats/3.png?size=512x512" thus leads to the key "hats/3", once
                // the base, the slash and ".png" are cut off as well.
                std::string path = request.url.substr(0, request.url.find('?'));
                std::string name = path.substr(TextureLoader::BASE_CONTENT_URL().size() + 1);
                auto found = served.find(name.substr(0, name.size() - std::string(".png").size()));
                if (found == served.end()) return engine::WebResponse{404, {}, "not found"};
                return engine::WebResponse{200, {}, found->second};
            });
        world.CreateGameObject("Loader").AddComponent<TextureLoader>();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    // The answers a request got within a few frames.
    std::vector<TexturePtr> Get(const std::string& name, int sizePc = -1,
                                engine::FilterMode filter = engine::FilterMode::Bilinear) {
        // The callback shares ownership of the list, so an answer arriving after Get has returned
        // still has somewhere valid to go.
        auto answers = std::make_shared<std::vector<TexturePtr>>();
        TextureLoader::GetTexture2DOf(false, name, [answers](TexturePtr t) { answers->push_back(t); }, filter, sizePc);
        Frames(5);
        return *answers;
    }
};

TEST_F(TextureFixture, TheAskedSizeFollowsTheDevice) {
    struct Case {
        PlatformDetector::Flags device;
        int sizePc;
        std::string query;
    };
    const PlatformDetector::Flags desktop{false, false, false, false}, phone{true, true, false, false},
        laptop{false, false, false, true}, mobileWeb{true, false, true, false};
    // The device sets an upper limit, not a fixed size: a laptop lowers 512 to 256 but leaves 100
    // alone, and mobile web lowers 512 to 64. With no size asked, a phone uses its limit of 256
    // while desktop sends no query, and 0 is treated like -1.
    for (const Case& c : {Case{desktop, -1, ""}, Case{desktop, 0, ""}, Case{desktop, 512, "?size=512x512"},
                          Case{phone, -1, "?size=256x256"}, Case{phone, 128, "?size=128x128"},
                          Case{laptop, 512, "?size=256x256"}, Case{laptop, 100, "?size=100x100"},
                          Case{mobileWeb, 512, "?size=64x64"}}) {
        PlatformDetector::flags() = c.device;
        EXPECT_EQ(TextureLoader::PictureAddress("items/icons/7", c.sizePc),
                  "https://content.zarn.io/content/stream/items/icons/7.png" + c.query)
            << c.sizePc << " on " << c.device.isMobile << c.device.possiblyLaptop << c.device.isMobileWeb;
    }
}

TEST(ContentAddresses, EachPathSegmentIsPercentEncoded) {
    engine::World world;
    world.MakeCurrent();
    // Has to be set before the cases below, because their addresses are computed while the array
    // is being built.
    engine::Application::Current().version = "3.1";
    PlatformDetector::flags() = {false, false, false, false};
    struct Case {
        std::string address, expected;
    } cases[] = {
        {TextureLoader::PictureAddress("weapon-skins/icons/USP Orion", -1),
         "https://content.zarn.io/content/stream/weapon-skins/icons/USP%20Orion.png"},
        {TextureLoader::PictureAddress("a/b?c#d%e", -1), "https://content.zarn.io/content/stream/a/b%3Fc%23d%25e.png"},
        {TextureLoader::MeshBundleAddress("hats/meshes/top hat"),
         "https://content.zarn.io/bundles/hats/meshes/top%20hat?v=3.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.address, c.expected);
}

TEST_F(TextureFixture, APictureIsFetchedOnceByNameAndServesEverySizeAfter) {
    served["hats/3"] = PngHeader(128, 64);
    std::vector<TexturePtr> first = Get("hats/3", 512, engine::FilterMode::Point);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0]);
    EXPECT_EQ(first[0]->width, 128);
    EXPECT_EQ(first[0]->height, 64);
    EXPECT_EQ(first[0]->filterMode, engine::FilterMode::Point);
    EXPECT_EQ(first[0]->wrapMode, engine::TextureWrapMode::Clamp);
    ASSERT_EQ(asked, std::vector<std::string>{"https://content.zarn.io/content/stream/hats/3.png?size=512x512"});

    // Served at once from the cache, whatever size is asked now.
    TexturePtr again;
    // No frame is stepped after this call, so a cached picture has to be answered before the call
    // returns. The cache goes by name: asking for 64 returns the very picture fetched for 512.
    TextureLoader::GetTexture2DOf(false, "hats/3", [&](TexturePtr t) { again = t; }, engine::FilterMode::Bilinear, 64);
    EXPECT_EQ(again, first[0]);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(TextureFixture, RefusedAndFailedPicturesAnswerNothingOrNone) {
    served["broken"] = "<html>not a picture</html>";
    // Both names are turned down before any request is made, yet the caller still gets exactly one
    // empty answer.
    for (const std::string& refused : {std::string("skins/character_0"), std::string("items//.png")}) {
        std::vector<TexturePtr> answers = Get(refused);
        ASSERT_EQ(answers.size(), 1u) << refused;
        EXPECT_FALSE(answers[0]) << refused;
    }
    EXPECT_TRUE(asked.empty()) << "refused names are never asked for";

    std::vector<TexturePtr> missing = Get("hats/404");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_FALSE(missing[0]);

    // The reply is a 200 whose body is no picture. The second round shows that the failure was not
    // remembered, since the address is asked for again.
    for (int i = 0; i < 2; ++i) {
        std::vector<TexturePtr> broken = Get("broken");
        ASSERT_EQ(broken.size(), 1u) << "a reply that is no picture is answered";
        EXPECT_FALSE(broken[0]);
    }
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "https://content.zarn.io/content/stream/broken.png"), 2)
        << "and not cached";

    Get("");
    EXPECT_EQ(asked.back(), "https://content.zarn.io/content/stream/error.png") << "a blank name asks for the error picture";
}

TEST_F(TextureFixture, AnImagePulsesWhileItsPictureLoadsThenShowsItOpaque) {
    served["items/icons/9"] = PngHeader(32, 32);
    auto& image = world.CreateGameObject("Icon").AddComponent<engine::Image>();
    SetMyImage::SetImageLoad("items/icons/9", &image, engine::FilterMode::Bilinear, -1, true);
    // The image is made transparent as soon as loading begins, before any frame has passed.
    EXPECT_FLOAT_EQ(image.color.a, 0);
    EXPECT_FALSE(image.sprite);
    Frames(5);
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(image.sprite->texture->width, 32);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    // Half a second more, long enough for a pulse that was still running to pull the alpha away
    // from 1.
    Frames(30);
    EXPECT_FLOAT_EQ(image.color.a, 1) << "the pulse stopped";

    // A blank name keeps the placeholder pulsing and fetches nothing.
    auto& raw = world.CreateGameObject("Avatar").AddComponent<engine::RawImage>();
    size_t before = asked.size();
    SetMyImage::SetImageLoad("", &raw, engine::FilterMode::Bilinear, -1, true);
    // The peak over one second of frames is compared, because the alpha at any single frame
    // depends on where the pulse stands.
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        highest = std::max(highest, raw.color.a);
    }
    EXPECT_NEAR(highest, SetMyImage::PLACEHOLDER_ALPHA, 0.05f);
    EXPECT_EQ(asked.size(), before);

    // An image gone before its picture arrives is left alone.
    auto& late = world.CreateGameObject("Late").AddComponent<engine::Image>();
    SetMyImage::SetImageLoad("items/icons/9x", &late, engine::FilterMode::Bilinear, -1, true);
    // Destroyed before the first frame, while the request is still open. The test only has to get
    // through the next frames without touching the lost image.
    world.Destroy(late.gameObject());
    Frames(5);
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

using MeshPtr = std::shared_ptr<engine::Mesh>;

// Mesh bundles from the streaming-assets location; `failures` replies fail
// before the bundle is served.
struct MeshFixture : TextureFixture {
    int bundleRequests = 0;
    int failures = 0;

    void SetUp() override {
        // Runs first, since it makes the world current and creates the loader that the mesh tests
        // use.
        TextureFixture::SetUp();
        world.application().version = "3.1";
        engine::WebRequestRouter::Current().Register(
            "https://content.zarn.io/bundles", [this](const engine::WebRequestMessage&) {
                ++bundleRequests;
                // Counts down with each refused reply, so failures = 2 gives two 503 replies and
                // then the bundle.
                if (failures > 0) {
                    --failures;
                    return engine::WebResponse{503, {}, "busy"};
                }
                // The same bundle is served for every path, so any mesh loaded in these tests is
                // named "HatMesh7".
                return engine::WebResponse{200, {}, R"({"name":"hat7","scenes":[],"templates":["HatMesh7"]})"};
            });
    }
    void Load(const std::string& path, std::vector<MeshPtr>& answers) {
        // Keeps a reference to the caller's list, so the list has to outlive the fetch.
        TextureLoader::LoadAssetBundleMesh(path, [&answers](MeshPtr m) { answers.push_back(m); });
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
};

TEST_F(MeshFixture, OneDownloadServesEveryoneWaitingAndLaterAsksAtOnce) {
    EXPECT_EQ(TextureLoader::MeshBundleAddress("meshes/hat7"), "https://content.zarn.io/bundles/meshes/hat7?v=3.1");
    std::vector<MeshPtr> first, second, later;
    Load("meshes/hat7", first);
    // Asked before any frame has passed, so the first fetch is still open and this request joins
    // it instead of starting a second download.
    Load("meshes/hat7", second);
    Frames(5);
    EXPECT_EQ(bundleRequests, 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(first[0]);
    EXPECT_EQ(first[0]->name, "HatMesh7");
    EXPECT_EQ(second[0], first[0]);
    Load("meshes/hat7", later);
    ASSERT_EQ(later.size(), 1u) << "answered at once from the loaded meshes";
    EXPECT_EQ(later[0], first[0]);
    EXPECT_EQ(bundleRequests, 1);
}

TEST_F(MeshFixture, ThreeAttemptsASecondApartThenNoneAndANewFetchAfter) {
    failures = 2;
    std::vector<MeshPtr> retried;
    Load("meshes/hat7", retried);
    // The checks fall between attempts: one request by 0.5 s, two by 1.5 s and the third by 3 s.
    Seconds(0.5f);
    EXPECT_EQ(bundleRequests, 1);
    Seconds(1);
    EXPECT_EQ(bundleRequests, 2) << "the second attempt a second later";
    Seconds(1.5f);
    EXPECT_EQ(bundleRequests, 3);
    ASSERT_EQ(retried.size(), 1u);
    EXPECT_TRUE(retried[0]) << "the third attempt succeeded";

    // Enough to use up all three attempts, so the total goes from 3 to 6, and both waiters share
    // that one failed fetch.
    failures = 3;
    std::vector<MeshPtr> a, b;
    Load("meshes/hat8", a);
    Load("meshes/hat8", b);
    // Three attempts a second apart fit well within 4 s.
    Seconds(4);
    EXPECT_EQ(bundleRequests, 6);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_FALSE(a[0]);
    EXPECT_FALSE(b[0]);

    std::vector<MeshPtr> again;
    Load("meshes/hat8", again);
    Frames(5);
    EXPECT_EQ(bundleRequests, 7) << "a failed bundle is fetched anew";
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0]);
}

TEST_F(MeshFixture, AnInactiveLoaderAnswersItsWaitersWithNone) {
    engine::GameObject& loader = TextureLoader::instance()->gameObject();
    std::vector<MeshPtr> cutOff, whileInactive, afterwards;
    Load("meshes/hat7", cutOff);
    // The waiters are answered inside SetActive itself, so no frame is stepped before the check.
    loader.SetActive(false);
    ASSERT_EQ(cutOff.size(), 1u) << "a fetch stopped by going inactive answers its waiters";
    EXPECT_FALSE(cutOff[0]);

    Load("meshes/hat7", whileInactive);
    ASSERT_EQ(whileInactive.size(), 1u) << "an inactive loader answers at once";
    EXPECT_FALSE(whileInactive[0]);
    Frames(5);
    EXPECT_EQ(cutOff.size(), 1u) << "once only";
    EXPECT_EQ(whileInactive.size(), 1u);

    loader.SetActive(true);
    Load("meshes/hat7", afterwards);
    Frames(5);
    ASSERT_EQ(afterwards.size(), 1u);
    EXPECT_TRUE(afterwards[0]) << "back on, it fetches again";

    // Another loader going inactive leaves this one's fetches alone.
    std::vector<MeshPtr> kept;
    Load("meshes/hat8", kept);
    // This second loader is added while the first one's fetch is open, and only its own fetches
    // may be stopped.
    world.CreateGameObject("OtherLoader").AddComponent<TextureLoader>().gameObject().SetActive(false);
    EXPECT_TRUE(kept.empty());
    Frames(5);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0]);
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

TEST_F(MeshFixture, SceneObjectsTakeTheirPictureAndMeshWhenTheyStart) {
    served["weapons/textures/ak"] = PngHeader(256, 256);
    auto& gun = world.CreateGameObject("Gun");
    auto& renderer = gun.AddComponent<engine::MeshRenderer>();
    // The paths are set after the component is added but before the first frame, which is when the
    // component starts and reads them.
    gun.AddComponent<LoadMyMaterialTexture>().texturePath = "weapons/textures/ak";
    // The gun has a mesh filter and so gets its mesh there; the body below has none, which sends
    // its mesh to the skinned renderer.
    gun.AddComponent<engine::MeshFilter>();
    gun.AddComponent<LoadMyMesh>().myMeshName = "meshes/ak";
    auto& body = world.CreateGameObject("Body");
    auto& skinned = body.AddComponent<engine::SkinnedMeshRenderer>();
    body.AddComponent<LoadMyMesh>().myMeshName = "meshes/body";
    auto& broken = world.CreateGameObject("Broken");
    auto& kept = broken.AddComponent<engine::MeshRenderer>();
    auto keptTexture = std::make_shared<Texture2D>(8, 8);
    // Set beforehand so that the check at the end can tell an untouched material from one that was
    // cleared.
    kept.material->mainTexture = keptTexture;
    broken.AddComponent<LoadMyMaterialTexture>().texturePath = "weapons/textures/missing";
    Frames(5);

    ASSERT_TRUE(renderer.material->mainTexture);
    EXPECT_EQ(renderer.material->mainTexture->width, 256);
    EXPECT_EQ(renderer.material->mainTexture->filterMode, engine::FilterMode::Point);
    ASSERT_TRUE(gun.GetComponent<engine::MeshFilter>()->mesh);
    EXPECT_EQ(gun.GetComponent<engine::MeshFilter>()->mesh->name, "HatMesh7");
    ASSERT_TRUE(skinned.sharedMesh) << "without a mesh filter the skinned renderer takes it";
    EXPECT_EQ(kept.material->mainTexture, keptTexture) << "a failed picture leaves the material as it was";
}

} // namespace
} // namespace zarn
