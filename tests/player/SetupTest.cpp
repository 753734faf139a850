/*
 * Joins simulated game clients in one room and checks what a player's Setup makes of prefs,
 * nickname, spawn data, game mode and a running battle royale. Much of that is decided at
 * start-up, so the tests change a setting and then respawn the player to have it read again. Each
 * client has its own world, and a world must be made current before statics or scene lookups are
 * used for that client. Own gives the client's own Setup and Other gives its copy of someone
 * else's.
 */
#include "player/Setup.h"

#include "engine/Camera.h"
#include "engine/CanvasScaler.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RawImage.h"
#include "engine/Text.h"
#include "engine/WaypointIndicator.h"
#include "engine/WebRequestRouter.h"
#include "modes/BattleRoyaleManager.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // The host enters first and the joiners follow one by one in list order. The frames at the
        // end give every client time to receive the others' players.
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
        // Takes the first copy the client does not own. With two players in the room that is the
        // only candidate.
        for (zarn::Setup* s : p.World().FindObjectsOfType<zarn::Setup>())
            if (!s->isMine) return *s;
        ADD_FAILURE() << "no other player";
        // Keeps the returned reference valid after the failure has been recorded.
        return Own(p);
    }
    // Removes the local player and spawns it again, so start-up runs with what the test changed.
    void Respawn(GamePlayer& p) {
        if (engine::GameObject* mine = p.MyPlayer()) p.Rooms().Destroy(*mine);
        // Lets the removal go through before a new player is spawned, so the old one is not found
        // in its place.
        Frames(2);
        p.Net().SpawnPlayer();
        Frames(3);
    }
};

TEST_F(SetupFixture, HudScaleIsTheInverseOfTheSettingAndNeverInfinite) {
    GamePlayer& ann = Add("ann");
    Host(ann, 0);
    zarn::Setup& setup = Own(ann);
    // The reference resolution is 1920 x 1080 divided by the setting: 2 gives 960 x 540 and 0.5
    // gives 3840 x 2160. Zero and negative values count as 1, which avoids a division by zero or a
    // mirrored canvas.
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
    // Set before Ben joins, so his very first player already starts with the blank name.
    ben.Rooms().SetNickName("  ");
    Host(ann, 0, {&ben});
    EXPECT_EQ(Other(ann).nickNameTxt->text, "Guest_2") << "a blank name";
    ben.World().MakeCurrent();
    ben.Rooms().SetNickName("<b>Ben</b>");
    // The label is checked on a fresh player, because a new nickname alone does not run start-up
    // again.
    Respawn(ben);
    ann.World().MakeCurrent();
    EXPECT_EQ(Other(ann).nickNameTxt->text, "Ben") << "tags other than colour go";
    EXPECT_EQ(Other(ann).levelTxt->text, "1");

    struct Row {
        const char* what;
        services::realtime::Value::Array data;
    } rows[] = {{"two entries", {0, 0}}, {"a text level", {0, 0, "7", -1, 0.0}}};
    // The first array stops before a third entry, and the second holds the text "7" there instead
    // of an int. Both must leave the label empty, neither falling back to "1" nor converting the
    // text.
    for (const Row& row : rows) {
        ann.World().MakeCurrent();
        // Goes straight to the room instead of through SpawnPlayer, so the test decides what the
        // spawn data holds.
        engine::GameObject* made = ann.Rooms().Instantiate(NetworkManager::PLAYER_TEMPLATE, {5, 1, 5}, {}, 0, row.data);
        ASSERT_NE(made, nullptr);
        // The view id is the same on every client, which lets Ben's world find its copy of this
        // object.
        int viewId = made->GetComponent<services::realtime::NetworkView>()->ViewID();
        Frames(3);
        ben.World().MakeCurrent();
        services::realtime::NetworkView* seen = services::realtime::NetworkView::Find(viewId);
        ASSERT_NE(seen, nullptr) << row.what;
        EXPECT_EQ(seen->GetComponent<zarn::Setup>()->levelTxt->text, "") << row.what;
        // Ann made the object, so it is removed from her client, with her world current again.
        ann.World().MakeCurrent();
        ann.Rooms().Destroy(*made);
    }
}

TEST_F(SetupFixture, InParkourOthersNeverBlockButTheOwnBodyStaysSolid) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Host(ann, 7, {&ben});
    // Checked from both sides: each client keeps its own body solid and switches off the colliders
    // of the copy it sees.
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
    // The state has to be running before the respawn, because start-up decides then whether the
    // falling camera stays or is removed.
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

// A PNG's signature and header for a 32 x 16 picture.
std::string PngBytes() {
    // The lengths are passed explicitly because a string built from a plain literal ends at its
    // first zero byte, and the header below is full of them.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x20\0\0\0\x10\x08\x06\0\0\0", 13);
    return png + std::string(4, '\0');
}

// Each row stores a link and respawns the player, then compares which scope shows, what the player
// was told, whether the link was kept and whether the host was asked. The rows run in order on one
// client, so the failing page comes right after a loaded picture and would reveal a stale one.
TEST_F(SetupFixture, ACustomScopeLoadsOrIsReportedAndForgotten) {
    GamePlayer& ann = Add("ann");
    Host(ann, 0);
    ann.World().MakeCurrent();
    int requests = 0;
    // Answers 200 for every path on this host, so page.html fails because its content is no
    // picture and not because of the status. The second host is not registered here, so its row
    // never raises the counter.
    engine::WebRequestRouter::Current().Register("https://pics.example", [&requests](const engine::WebRequestMessage& m) {
        ++requests;
        return engine::WebResponse{200, {}, m.url.find("scope.png") != std::string::npos ? PngBytes() : "<html>"};
    });
    ann.World().prefs().SetFloat("sniperScopeScale", 1.5f);
    struct Row {
        std::string link;
        std::string told;
        bool custom;      // the picture shows instead of the built-in scope
        bool forgotten;
        bool requested; // the picture host was asked
    } rows[] = {
        {"https://pics.example/scope.png", "", true, false, true},
        {"https://pics.example/page.html", "INVALID SCOPE URL!", false, true, true},
        {"https://pics.example/scope.png", "", true, false, true},
        {"https://nowhere.example/scope.png", "INVALID SCOPE URL!", false, true, false},
        {"ftp://pics.example/scope.png", "", false, false, false},
        {"file://pics.example/scope.png", "", false, false, false},
        {"", "", false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        ann.World().MakeCurrent();
        ann.World().prefs().SetString("sniperScope", row.link);
        int before = requests;
        Respawn(ann);
        Frames(5);
        zarn::Setup& setup = Own(ann);
        // Child 0 is the built-in scope and child 1 the custom picture. Exactly one of them may be
        // active.
        engine::Transform* custom = setup.sniperScopeParent->GetChild(1);
        const auto& picture = custom->GetComponent<engine::RawImage>()->texture;
        EXPECT_EQ(custom->gameObject().activeSelf(), row.custom);
        EXPECT_EQ(setup.sniperScopeParent->GetChild(0)->gameObject().activeSelf(), !row.custom);
        if (row.custom) {
            EXPECT_EQ(custom->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width, 32) << "the reply decoded";
            EXPECT_EQ(picture->height, 16);
        } else {
            EXPECT_FALSE(picture) << "no stale or empty picture is kept";
        }
        if (!row.told.empty()) {
            std::vector<std::string> shown = ann.ShownErrors();
            EXPECT_NE(std::find(shown.begin(), shown.end(), row.told), shown.end());
        }
        // The fallback "?" is not empty, so a forgotten link must be stored as an empty string.
        // Deleting the key would fail here.
        EXPECT_EQ(ann.World().prefs().GetString("sniperScope", "?").empty(), row.forgotten || row.link.empty());
        EXPECT_EQ(requests > before, row.requested);
    }
    ann.World().MakeCurrent();
    ann.World().prefs().SetString("sniperScope", "not a link");
    // Called directly, without a respawn. Text that is no link at all gets its own message,
    // different from the one for a link that led to no picture.
    Own(ann).SniperScope("not a link");
    std::vector<std::string> shown = ann.ShownErrors();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "SCOPE URL NOT FORMED!"), shown.end());
    // The scale applies at once to the existing picture, without loading the scope again.
    Own(ann).OnSniperScale(0.5f);
    EXPECT_EQ(Own(ann).sniperScopeParent->GetChild(1)->localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(SetupFixture, TheWaypointIndicatorLooksThroughTheOwnPlayersCamera) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Host(ann, 0, {&ben});
    for (GamePlayer* p : {&ann, &ben}) {
        p->World().MakeCurrent();
        // The indicator belongs to the scene and not to a player, so start-up has to hand it the
        // camera. Both worlds hold two players here, so taking just any player's camera could show
        // up on either client.
        auto* indicator = p->World().FindObjectOfType<engine::WaypointIndicator>();
        ASSERT_NE(indicator, nullptr) << "the match scene has one";
        EXPECT_EQ(indicator->mainCamera.get(), Own(*p).myCamera.get()) << "not the default camera, nor the other copy's";
    }
}

} // namespace
} // namespace zarn
