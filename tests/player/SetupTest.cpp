#include "player/Setup.h"

#include "engine/Camera.h"
#include "engine/CanvasScaler.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RawImage.h"
#include "engine/Text.h"
#include "engine/WebRequestRouter.h"
#include "modes/BattleRoyaleManager.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

using test::GamePlayer;

struct SetupFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600), test::TestMode(7, "Parkour", 600)});
    }
    void Host(GamePlayer& host, int mode, std::initializer_list<GamePlayer*> joiners = {}) {
        HostAndJoin({&host}, mode);
        for (GamePlayer* p : joiners) JoinArena(*p);
        Frames(5);
    }
    static zarn::Setup& Own(GamePlayer& p) {
        engine::GameObject* mine = p.MyPlayer();
        EXPECT_NE(mine, nullptr);
        return *mine->GetComponent<zarn::Setup>();
    }
    static zarn::Setup& Other(GamePlayer& p) {
        for (zarn::Setup* s : p.World().FindObjectsOfType<zarn::Setup>())
            if (!s->isMine) return *s;
        ADD_FAILURE() << "no other player";
        return Own(p);
    }
    // Removes the local player and spawns it again, so start-up runs with what the test changed.
    void Respawn(GamePlayer& p) {
        if (engine::GameObject* mine = p.MyPlayer()) p.Rooms().Destroy(*mine);
        Frames(2);
        p.Net().SpawnPlayer();
        Frames(3);
    }
};

TEST_F(SetupFixture, HudScaleIsTheInverseOfTheSettingAndNeverInfinite) {
    GamePlayer& ann = Add("ann");
    Host(ann, 0);
    zarn::Setup& setup = Own(ann);
    struct Row {
        float stored;
        engine::Vector2 resolution;
    } rows[] = {{2, {960, 540}}, {0.5f, {3840, 2160}}, {0, {1920, 1080}}, {-3, {1920, 1080}}};
    for (const Row& row : rows) {
        ann.World().prefs().SetFloat("hudScale", row.stored);
        setup.SetHUDScale();
        EXPECT_EQ(setup.hudCanvases.front()->referenceResolution, row.resolution) << row.stored;
    }
}

TEST_F(SetupFixture, LabelsShowTheOwnersNameOrGuestAndTheLevelOnlyFromAnIntInTheData) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    ben.World().MakeCurrent();
    ben.Rooms().SetNickName("  ");
    Host(ann, 0, {&ben});
    EXPECT_EQ(Other(ann).nickNameTxt->text, "Guest_2") << "a blank name";
    ben.World().MakeCurrent();
    ben.Rooms().SetNickName("<b>Ben</b>");
    Respawn(ben);
    ann.World().MakeCurrent();
    EXPECT_EQ(Other(ann).nickNameTxt->text, "Ben") << "tags other than colour go";
    EXPECT_EQ(Other(ann).levelTxt->text, "1");

    struct Row {
        const char* what;
        services::realtime::Value::Array data;
    } rows[] = {{"two entries", {0, 0}}, {"a text level", {0, 0, "7", -1, 0.0}}};
    for (const Row& row : rows) {
        ann.World().MakeCurrent();
        engine::GameObject* made = ann.Rooms().Instantiate(NetworkManager::PLAYER_TEMPLATE, {5, 1, 5}, {}, 0, row.data);
        ASSERT_NE(made, nullptr);
        int viewId = made->GetComponent<services::realtime::NetworkView>()->ViewID();
        Frames(3);
        ben.World().MakeCurrent();
        services::realtime::NetworkView* seen = services::realtime::NetworkView::Find(viewId);
        ASSERT_NE(seen, nullptr) << row.what;
        EXPECT_EQ(seen->GetComponent<zarn::Setup>()->levelTxt->text, "") << row.what;
        ann.World().MakeCurrent();
        ann.Rooms().Destroy(*made);
    }
}

TEST_F(SetupFixture, InParkourOthersNeverBlockButTheOwnBodyStaysSolid) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Host(ann, 7, {&ben});
    for (GamePlayer* p : {&ann, &ben}) {
        for (const auto& collider : Own(*p).myColliders) EXPECT_TRUE(collider->enabled());
        for (const auto& collider : Other(*p).myColliders) EXPECT_FALSE(collider->enabled());
    }
}

TEST_F(SetupFixture, ASkydiveStartsOnTheFallingCameraElseItIsRemoved) {
    GamePlayer& ann = Add("ann");
    Host(ann, 0);
    EXPECT_FALSE(Own(ann).fallingCamera) << "no battle royale running";
    EXPECT_TRUE(Own(ann).myCamera->gameObject().activeSelf());

    ann.World().MakeCurrent();
    ann.World().CreateGameObject("Royale").AddComponent<BattleRoyaleManager>().currentGameState =
        BattleRoyaleManager::GameState::GameRunning;
    Respawn(ann);
    zarn::Setup& diver = Own(ann);
    ASSERT_TRUE(diver.fallingCamera);
    EXPECT_TRUE(diver.fallingCamera->gameObject().activeSelf());
    EXPECT_FALSE(diver.myCamera->gameObject().activeSelf());
    diver.Land();
    Seconds(0.3f); // the view blends over to the player's camera first
    EXPECT_TRUE(diver.myCamera->gameObject().activeSelf());
}

TEST_F(SetupFixture, ACustomScopeLoadsOrIsReportedAndForgotten) {
    GamePlayer& ann = Add("ann");
    Host(ann, 0);
    ann.World().MakeCurrent();
    engine::WebRequestRouter::Current().Register("https://pics.example", [](const engine::WebRequestMessage&) {
        return engine::WebResponse{200, {}, "png"};
    });
    ann.World().prefs().SetFloat("sniperScopeScale", 1.5f);
    struct Row {
        std::string link;
        std::string told; // empty: loads
        bool forgotten;
    } rows[] = {
        {"https://pics.example/scope.png", "", false},
        {"not a link", "SCOPE URL NOT FORMED!", false},
        {"https://nowhere.example/scope.png", "INVALID SCOPE URL!", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        ann.World().prefs().SetString("sniperScope", row.link);
        Respawn(ann);
        Frames(5);
        zarn::Setup& setup = Own(ann);
        engine::Transform* custom = setup.sniperScopeParent->GetChild(1);
        if (row.told.empty()) {
            EXPECT_TRUE(custom->gameObject().activeSelf());
            EXPECT_EQ(custom->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
            EXPECT_TRUE(custom->GetComponent<engine::RawImage>()->texture);
            EXPECT_FALSE(setup.sniperScopeParent->GetChild(0)->gameObject().activeSelf());
        } else {
            std::vector<std::string> shown = ann.ShownErrors();
            EXPECT_NE(std::find(shown.begin(), shown.end(), row.told), shown.end());
        }
        EXPECT_EQ(ann.World().prefs().GetString("sniperScope", "?").empty(), row.forgotten);
    }
}

} // namespace
} // namespace zarn
