/*
 * Tests how a character gets its skin and hat, first as a pure rule table through Replace, then as
 * loaded meshes and pictures through SetCharacterSkin. The fixture builds a world with a
 * catalogue, a loader and fake routes that answer for the content host, and hands the character
 * its renderers. A streaming test requests a choice, steps frames so that the replies arrive, and
 * then reads the mesh names and textures left on those renderers. Several tests issue a second
 * choice before the first is answered, because a late reply must not overwrite the newer one. The
 * phone test steps no frames, since its resources must be in place when the call returns.
 */
#include "player/CharacterSkinManager.h"

#include "catalogue/WeaponCarrier.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/WebReply.h"
#include "engine/WebRequestRouter.h"
#include "engine/WebResponse.h"
#include "engine/World.h"
#include "shell/PlatformDetector.h"
#include "shell/TextureLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using Rules = CharacterSkinManager::SkinRules;
using Choice = CharacterSkinManager::SkinChoice;

// Replace takes what it needs as arguments, so this runs without a world. Each rule set changes a
// few fields from the defaults, or from a copy of another set, so a failing row points at the
// fields that differ.
TEST(CharacterSkinRules, ModesEditionsMapsAndBombTeamsSwapOnlyWhatTheyShould) {
    Rules match;
    match.inRoom = true;
    match.modeId = 10;
    // Copied from match so that modeId is the one difference. Skin 31 turning into 53 is then due
    // to mode 11 and not to the room.
    Rules modeEleven = match;
    modeEleven.modeId = 11;
    Rules zone;
    zone.gameType = GameType::ZarnZone;
    Rules strike;
    strike.gameType = GameType::VozaDaruzi;
    Rules bombT;
    bombT.inRoom = true;
    bombT.bombDefuse = true;
    bombT.relevantPlayerOnTeamT = true;
    Rules bombOther = bombT;
    bombOther.relevantPlayerOnTeamT = false;
    Rules forced;
    forced.customMapRoom = true;
    forced.forcedSkin = 22;
    // Skin 5 with hat 2 in mode 10 becomes {45, -1} in an ordinary room. With customMapRoom set
    // and no forced skin the same input must come back as {5, 2}.
    Rules customRoom; // forced entry empty, or not loaded yet
    customRoom.customMapRoom = true;
    customRoom.inRoom = true;
    customRoom.modeId = 10;
    // Keeps customMapRoom and mode 10 and adds the bomb rule, which still applies.
    // relevantPlayerOnTeamT stays at its default, and the expected {41, -2} equals the result in
    // the row for the other team.
    Rules customBomb = customRoom;
    customBomb.bombDefuse = true;

    struct Row {
        const char* what;
        int skin, hat;
        bool mainMenu;
        Rules rules;
        Choice expected;
    };
    const std::vector<Row> rows = {
        {"mode 10 match player", 5, 2, false, match, {45, -1}},
        {"mode 10 lobby character", 5, 2, true, match, {5, 2}},
        {"mode 10 outside a room", 5, 2, false, [&] { Rules r = match; r.inRoom = false; return r; }(), {5, 2}},
        {"mode 11, skin 31 is a default one", 31, 0, false, modeEleven, {53, -1}},
        {"mode 10 leaves bought skins", 20, 2, false, match, {20, 2}},
        {"zone edition, even in the lobby", 0, 3, true, zone, {36, -1}},
        {"strike edition lobby character", 4, 1, true, strike, {40, -2}},
        {"strike edition match player", 4, 1, false, strike, {4, 1}},
        {"bomb team t", 3, 1, false, bombT, {40, -2}},
        {"bomb other team", 3, 1, false, bombOther, {41, -2}},
        {"bomb keeps bought skins", 20, 1, false, bombT, {20, 1}},
        {"negative skin is no default", -1, -1, false, bombT, {-1, -1}},
        {"custom map forces any skin", 20, 4, false, forced, {22, -1}},
        {"custom map without force skips mode swaps", 5, 2, false, customRoom, {5, 2}},
        {"bomb teams apply in custom maps too", 5, 2, false, customBomb, {41, -2}},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const Row& row : rows)
        EXPECT_EQ(CharacterSkinManager::Replace(row.skin, row.hat, row.mainMenu, row.rules), row.expected) << row.what;
}

// A desktop (or phone) client with a catalogue of 12 skins and three hats, a
// content host whose pictures and mesh bundles are named after their path, and
// a character with both bodies, a head and an attachment.
struct SkinFixture : ::testing::Test {
    // Declared first, so it is destroyed after the other members. The raw pointers below refer to
    // components that live in this world and own nothing.
    engine::World world;
    // A path that was never set reads as 0 and succeeds at once. With 1, the first request gets a
    // 503 and leaves 0, and the second gets the bundle. The count may run below zero, which still
    // means success.
    std::map<std::string, int> bundleFailures; // path -> replies that fail first
    std::map<std::string, std::shared_ptr<engine::Texture2D>> pictures;
    CharacterSkinManager* skin = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;

    // The world is made current before the static lookups below. The platform flags, catalogue,
    // loader and routes are in place before the character component exists, and one frame runs
    // before the test body.
    void SetUp() override {
        world.MakeCurrent();
        world.application().version = "1";
        PlatformDetector::flags() = {false, false, false, false};
        auto data = std::make_shared<WeaponCarrierData>();
        // Valid skins are 0 to 11, which makes 12 the first missing index. Records not changed
        // below keep their defaults and load the head and attachment with the skin's own number.
        data->characterSkinDatas.resize(12);
        data->characterSkinDatas[2].isFemale = true;
        data->characterSkinDatas[2].useTransparentMaterial = true;
        // Skin 3 asks for neither a head nor an attachment, so both filters must end up without a
        // mesh.
        data->characterSkinDatas[3].useHatIndex = CharacterSkinData::NONE;
        data->characterSkinDatas[3].useBodyAttachmentIndex = CharacterSkinData::NONE;
        // Skin 4 borrows the head of 9 and the attachment of 10 when streaming. The phone test
        // uses the same record and expects this redirection to be ignored.
        data->characterSkinDatas[4].useHatIndex = 9;
        data->characterSkinDatas[4].useBodyAttachmentIndex = 10;
        // Hats 0 to 2 exist. The hat test asks for 5 to get an index outside this list.
        for (int i = 0; i < 3; ++i) {
            auto hat = std::make_shared<Hat>();
            hat->meshPath = "hats/meshes/" + std::to_string(i);
            hat->texturePath = "hats/textures/" + std::to_string(i);
            data->allHats.push_back(hat);
        }
        world.CreateGameObject("Catalogue").AddComponent<WeaponCarrier>().data = data;
        world.CreateGameObject("Loader").AddComponent<TextureLoader>();
        auto& router = engine::WebRequestRouter::Current();
        router.Register(TextureLoader::CONTENT_HOST + std::string("/bundles"), [this](const engine::WebRequestMessage& r) {
            // Drops the query so that the path matches the keys of bundleFailures. If there is no
            // question mark, find returns npos and substr keeps the whole address.
            std::string path = r.url.substr(0, r.url.find('?'));
            // The 9 is the length of "/bundles/". What remains of an address ending in
            // "/bundles/hats/meshes/1" is "hats/meshes/1".
            path = path.substr(path.find("/bundles/") + 9);
            if (bundleFailures[path]-- > 0) return engine::WebResponse{503, {}, "busy"};
            // The single template carries the path as its name. That name ends up on the loaded
            // mesh, which is how Head() and Attachment() show which bundle was used.
            return engine::WebResponse{200, {}, R"({"name":"b","scenes":[],"templates":[")" + path + R"("]})"};
        });
        router.Register(TextureLoader::CONTENT_HOST + std::string(TextureLoader::STREAM_PATH),
                        [](const engine::WebRequestMessage&) {
                            // The explicit length 24 is needed because the literal contains zero
                            // bytes. Without it the string would end at the first of them.
                            return engine::WebResponse{200, {}, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08", 24) +
                                                                    std::string(5, '\0')};
                        });
        engine::GameObject& model = world.CreateGameObject("Character");
        skin = &model.AddComponent<CharacterSkinManager>();
        engine::GameObject& male = world.CreateGameObject("Male");
        engine::GameObject& female = world.CreateGameObject("Female");
        engine::GameObject& head = world.CreateGameObject("Head");
        engine::GameObject& attachment = world.CreateGameObject("Attachment");
        body = &male.AddComponent<engine::SkinnedMeshRenderer>();
        skin->maleGO = &male;
        skin->femaleGO = &female;
        // The one body renderer sits on the male object. Tests therefore read its material even
        // for skin 2, which switches the male object off and the female one on.
        skin->bodyMeshRenderers = {body};
        skin->headMeshFilter = &head.AddComponent<engine::MeshFilter>();
        skin->headMeshRenderer = &head.AddComponent<engine::MeshRenderer>();
        skin->bodyAttachmentMeshFilter = &attachment.AddComponent<engine::MeshFilter>();
        skin->bodyAttachmentMeshRenderer = &attachment.AddComponent<engine::MeshRenderer>();
        auto transparent = std::make_shared<engine::Material>();
        transparent->shader = "transparent";
        skin->transparentCharacterMaterial = transparent;
        skin->defaultCharacterTexture = std::make_shared<engine::Texture2D>();
        Frames(1);
    }
    // Sixty steps make one second, so Frames(120) covers two seconds of world time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
    std::string Head() const { return skin->headMeshFilter->mesh ? skin->headMeshFilter->mesh->name : "none"; }
    std::string Attachment() const {
        return skin->bodyAttachmentMeshFilter->mesh ? skin->bodyAttachmentMeshFilter->mesh->name : "none";
    }
};

// The rows run on one character without a reset. Skin 3 follows skin 4, so its "none" also proves
// that the meshes of the earlier skin are taken away.
TEST_F(SkinFixture, StreamsHeadAndAttachmentByTheSkinRecord) {
    struct Row {
        int skin;
        std::string head, attachment;
    };
    const std::vector<Row> rows = {
        {5, "characters/meshes/head/5", "characters/meshes/body-attachments/5"},
        {4, "characters/meshes/head/9", "characters/meshes/body-attachments/10"},
        {3, "none", "none"},
        {-1, "characters/meshes/head/0", "characters/meshes/body-attachments/0"},
    };
    for (const Row& row : rows) {
        skin->SetCharacterSkin(row.skin, -1, false);
        Frames(5);
        EXPECT_EQ(Head(), row.head) << row.skin;
        EXPECT_EQ(Attachment(), row.attachment) << row.skin;
        EXPECT_NE(body->material->mainTexture, nullptr) << row.skin;
    }
    // Starts as true so that the false expected below must have been written by the call. The last
    // row left skin -1 in place.
    bool transparent = true;
    EXPECT_EQ(skin->GetCurrentTexture(transparent), "0") << "skin -1 is drawn as skin 0";
    EXPECT_FALSE(transparent);
}

TEST_F(SkinFixture, BodyFollowsTheRecordAndAMissingSkinChangesNothing) {
    // No skin has been set yet, so there is no texture name, but the out parameter must still be
    // written.
    bool transparent = true;
    EXPECT_EQ(skin->GetCurrentTexture(transparent), std::nullopt);
    EXPECT_FALSE(transparent);

    skin->SetCharacterSkin(2, -1, false);
    Frames(5);
    EXPECT_FALSE(skin->maleGO->activeSelf());
    EXPECT_TRUE(skin->femaleGO->activeSelf());
    EXPECT_EQ(body->material->shader, "transparent");
    EXPECT_NE(body->material.get(), skin->transparentCharacterMaterial.get()) << "each body gets its own copy";
    EXPECT_EQ(skin->GetCurrentTexture(transparent), "2");
    EXPECT_TRUE(transparent);

    // Keeps the current material alive for the comparison after the failed request. The log is
    // cleared next so that the one entry counted must come from that request.
    const auto material = body->material;
    world.log().Clear();
    skin->SetCharacterSkin(12, -1, false);
    Frames(5);
    // An ASSERT, because the next line reads entry 0 and the list must not be empty there.
    ASSERT_EQ(world.log().Entries().size(), 1u);
    EXPECT_EQ(world.log().Entries()[0].message, "Character skin index 12 does not exist or could not be found");
    EXPECT_EQ(body->material, material);
    EXPECT_TRUE(skin->femaleGO->activeSelf());
    EXPECT_EQ(skin->lastCharacterSkinIndex, 2);
}

TEST_F(SkinFixture, ALateHeadOfAnAbandonedSkinIsDropped) {
    bundleFailures["characters/meshes/head/8"] = 1; // skin 8's head comes a second late
    // Three requests without a frame between them. Skin 7 is wanted again by the time the delayed
    // head of 8 arrives, so the last choice has to win over the last reply.
    skin->SetCharacterSkin(7, -1, false);
    skin->SetCharacterSkin(8, -1, false);
    skin->SetCharacterSkin(7, -1, false);
    Frames(120);
    EXPECT_EQ(Head(), "characters/meshes/head/7");
    EXPECT_EQ(Attachment(), "characters/meshes/body-attachments/7");
}

// The replies to the first choice are held back until the second choice has been answered, and
// then released. If the manager did not check that a reply still belongs to the current choice,
// the old mesh or picture would replace the new one.
TEST_F(SkinFixture, LateBodyAndHatAnswersOfAnOlderChoiceAreDropped) {
    struct Row {
        const char* what;
        Choice first, second;
        std::vector<std::string> late; // content of the first choice that answers only after the second
        std::string head, headPicture, bodyPicture;
    };
    const std::vector<Row> rows = {
        {"an abandoned skin's body", {8, -1}, {7, -1}, {"characters/textures/body/8"},
         "characters/meshes/head/7", "characters/textures/head/7", "characters/textures/body/7"},
        {"an abandoned hat", {6, 0}, {6, 1}, {"hats/meshes/0", "hats/textures/0"},
         "hats/meshes/1", "hats/textures/1", "characters/textures/body/6"},
        {"a hat taken off again", {5, 2}, {5, -1}, {"hats/meshes/2", "hats/textures/2"},
         "characters/meshes/head/5", "characters/textures/head/5", "characters/textures/body/5"},
    };
    auto& router = engine::WebRequestRouter::Current();
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24) +
                            std::string(5, '\0');
    // The lambda writes to a local that is returned straight away, so the callback must run inside
    // the call. That is why it is used after the frames that loaded the picture.
    auto picture = [](const std::string& name) {
        std::shared_ptr<engine::Texture2D> cached;
        TextureLoader::GetTexture2DOf(true, name, [&](std::shared_ptr<engine::Texture2D> t) { cached = t; });
        return cached;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::pair<engine::WebReply, std::string>> held;
        std::vector<int> routes;
        for (const std::string& path : row.late) {
            // Pictures and meshes come from different routes. "hats/textures/0" is held under the
            // stream path with ".png" added, and "hats/meshes/0" under "/bundles/".
            bool isPicture = path.find("textures/") != std::string::npos;
            std::string prefix = TextureLoader::CONTENT_HOST +
                                 (isPicture ? TextureLoader::STREAM_PATH + std::string("/") + path + ".png"
                                            : "/bundles/" + path);
            std::string body = isPicture ? png : R"({"name":"b","scenes":[],"templates":[")" + path + R"("]})";
            // The body is copied into the handler because it goes out of scope with this loop
            // pass. The list of held replies is captured by reference and collects them for the
            // whole row.
            routes.push_back(router.RegisterAsync(prefix, [&held, body](const engine::WebRequestMessage&,
                                                                       engine::WebReply reply) {
                held.emplace_back(std::move(reply), body);
            }));
        }
        skin->SetCharacterSkin(row.first.skin, row.first.hat, false);
        Frames(5);
        skin->SetCharacterSkin(row.second.skin, row.second.hat, false);
        Frames(5);
        // Proves that the first choice did ask for the late content. Without this the row could
        // pass with nothing to drop.
        ASSERT_EQ(held.size(), row.late.size());
        // The late answers are good ones with status 200, so they cannot be discarded as failed
        // downloads.
        for (auto& [reply, body] : held) reply.Respond({200, {}, body});
        Frames(5);
        // The handlers refer to this row's held list, so they are removed before it is destroyed.
        // It also lets the next row reach the ordinary routes again.
        for (int id : routes) router.Unregister(id);

        EXPECT_EQ(Head(), row.head);
        EXPECT_EQ(skin->headMeshRenderer->material->mainTexture, picture(row.headPicture));
        EXPECT_EQ(body->material->mainTexture, picture(row.bodyPicture));
    }
}

TEST_F(SkinFixture, ANewHatReloadsTheHeadButKeepsTheAttachment) {
    skin->SetCharacterSkin(6, -1, false);
    Frames(5);
    // A stand-alone mesh put in place of the loaded attachment. If the hat change reloaded the
    // attachment, this pointer would be replaced.
    auto marker = std::make_shared<engine::Mesh>();
    skin->bodyAttachmentMeshFilter->mesh = marker;
    skin->SetCharacterSkin(6, 1, false);
    Frames(5);
    EXPECT_EQ(Head(), "hats/meshes/1");
    EXPECT_EQ(skin->bodyAttachmentMeshFilter->mesh, marker);
    EXPECT_EQ(skin->lastHatSkinIndex, 1);

    // An unknown hat is treated as no hat. The skin's own head returns and the remembered index
    // becomes -1 instead of 5.
    skin->SetCharacterSkin(6, 5, false); // no such hat
    Frames(5);
    EXPECT_EQ(Head(), "characters/meshes/head/6");
    EXPECT_EQ(skin->lastHatSkinIndex, -1);
}

TEST_F(SkinFixture, PhoneBuildDressesFromItsOwnResourcesAtOnce) {
    PlatformDetector::flags().isPureMobile = true;
    auto& resources = CharacterSkinManager::BuiltInResources();
    auto mesh = [](const std::string& name) {
        auto m = std::make_shared<engine::Mesh>();
        m->name = name;
        return m;
    };
    const std::string root = CharacterSkinManager::RESOURCE_ROOT;
    auto bodyPicture = std::make_shared<engine::Texture2D>();
    // The keys are the same relative paths as in streaming, with the resource root in front.
    resources.textures[root + "characters/textures/body/4"] = bodyPicture;
    resources.meshes[root + "characters/meshes/head/4"] = mesh("head4");
    resources.meshes[root + "characters/meshes/body-attachments/4"] = mesh("attachment4");
    resources.meshes[root + "hats/meshes/0"] = mesh("hat0");

    skin->SetCharacterSkin(4, -1, false);
    EXPECT_EQ(Head(), "head4") << "the record's head swap is for streaming only";
    EXPECT_EQ(Attachment(), "attachment4");
    EXPECT_EQ(body->material->mainTexture, bodyPicture);
    skin->SetCharacterSkin(4, 0, false);
    EXPECT_EQ(Head(), "hat0");
    // Skin 5 has no entry in the resources. The head of the previous choice must be cleared, and
    // the body falls back to the default texture.
    skin->SetCharacterSkin(5, -1, false);
    EXPECT_EQ(Head(), "none");
    EXPECT_EQ(body->material->mainTexture, skin->defaultCharacterTexture);
}

} // namespace
} // namespace zarn
