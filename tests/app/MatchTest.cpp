/*
 * Runs game clients side by side and checks that one player's actions show up alike on the others'
 * copies, and that look speed follows the camera. A test adds clients, brings them into a match,
 * lets frames pass so that messages arrive, then reads the result from the clients' own worlds.
 * Static lookups such as AudioManager::instance() take no client and answer for the current world,
 * so MakeCurrent must come first after the test has touched another client. A player is matched
 * between worlds by its network view id.
 */
#include "combat/Shooter.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "player/CharacterSkinManager.h"
#include "player/Health.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "shell/AudioManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace zarn {
namespace {

using engine::Vector3;
using test::GamePlayer;

// Three game clients in one room with the shipped player, catalogue and map.
struct MatchFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)});
    }
    // Clients enter one after another with five frames between them, so the later ones join a
    // match that is already running.
    void PlayTogether(std::initializer_list<GamePlayer*> clients) {
        for (GamePlayer* p : clients) {
            PlayInto(*p, 0);
            Frames(5);
        }
    }
    // Needs a client whose player has already spawned, since EXPECT_NE records a failure but does
    // not end the test.
    static engine::GameObject& Mine(GamePlayer& p) {
        engine::GameObject* mine = p.MyPlayer();
        EXPECT_NE(mine, nullptr);
        return *mine;
    }
    static int ViewId(engine::GameObject& object) {
        return object.GetComponent<services::realtime::NetworkView>()->ViewID();
    }
    // How often the named sound of the client's scene has started.
    static int SoundPlays(GamePlayer& p, const std::string& name) {
        p.World().MakeCurrent();
        AudioManager* audio = AudioManager::instance();
        // -1 stands for no manager, no such sound or no source, which keeps it apart from 0, a
        // sound that is there but has not started.
        if (!audio) return -1;
        for (const AudioManager::Sound& sound : audio->sounds)
            if (sound.name == name) return sound.source ? sound.source->playCount() : -1;
        return -1;
    }
    // The id comes from the owner's object, and Find resolves it in the world of p, so the result
    // is that client's own copy of the health.
    static Health& HealthOf(GamePlayer& p, int viewId) {
        p.World().MakeCurrent();
        return *services::realtime::NetworkView::Find(viewId)->GetComponent<Health>();
    }
};

TEST_F(MatchFixture, AShotLowersTheVictimsHealthOnEveryClientByTheSameAmount) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    Seconds(4); // past everyone's spawn protection

    // Ben walks (is put) ten metres in front of Ann's eyes; everyone's copy follows him there.
    engine::GameObject& annPlayer = Mine(ann);
    Shooter& annShooter = *annPlayer.GetComponent<Shooter>();
    ASSERT_TRUE(annShooter.cam);
    Vector3 eye = annShooter.cam->transform().position();
    Vector3 ahead = annShooter.cam->transform().forward();
    // Dropping the height and normalizing again keeps the distance at ten metres when the camera
    // is tilted: forward (0, -0.6, 0.8) becomes (0, 0, 0.8), then (0, 0, 1), and Ben lands 10
    // along z.
    ahead.y = 0;
    ahead = ahead.normalized();
    engine::GameObject& benPlayer = Mine(ben);
    benPlayer.transform().SetPosition({eye.x + ahead.x * 10, 0, eye.z + ahead.z * 10});
    Seconds(1);
    const int benView = ViewId(benPlayer);
    const int full = HealthOf(ben, benView).currentHealth;

    // HealthOf just made Ben's world current, so Ann's has to be restored before her shooter runs.
    ann.World().MakeCurrent();
    annShooter.Shoot(1);
    Frames(10);
    // Every client knows every player: nothing was lost while the late joiners loaded the map.
    for (GamePlayer* p : {&ann, &ben, &cat})
        for (const auto& e : p->World().log().Entries())
            if (e.message.find("does not exist here") != std::string::npos)
                ADD_FAILURE() << p->World().name() << ": " << e.message;
    const int left = HealthOf(ben, benView).currentHealth;
    EXPECT_LT(left, full) << "the body shot hurt Ben on his own client";
    // Ben must survive the shot, so the comparison below is between reduced health values and not
    // between dead players.
    EXPECT_GT(left, 0);
    for (GamePlayer* p : {&ann, &cat}) EXPECT_EQ(HealthOf(*p, benView).currentHealth, left) << p->World().name();
    // The hit is heard by both: the shooter's hit mark and the victim's pain, each from its own match scene.
    EXPECT_EQ(SoundPlays(ann, "hitted"), 1);
    EXPECT_EQ(SoundPlays(ben, "gethit"), 1);
    // Cat's scene must hold the sound and not have played it; a missing sound would give -1 and
    // fail here.
    EXPECT_EQ(SoundPlays(cat, "gethit"), 0);
}

TEST_F(MatchFixture, EveryClientDressesAPlayerInTheSkinItsOwnerChose) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    const int annView = ViewId(Mine(ann));
    // Finds Ann's player in the given client's world, inactive children included, and reads the
    // skin last applied there. -100 marks a copy without a skin manager and cannot pass for the 7
    // expected later.
    auto dressedIn = [annView](GamePlayer& p) {
        p.World().MakeCurrent();
        auto* skins = services::realtime::NetworkView::Find(annView)->GetComponentInChildren<CharacterSkinManager>(true);
        return skins ? skins->currentUpdatedInstantCharacterSkinIndex : -100;
    };
    ann.World().MakeCurrent();
    Shooter& annShooter = *Mine(ann).GetComponent<Shooter>();
    EXPECT_EQ(dressedIn(ann), annShooter.mySkinIndex);
    EXPECT_EQ(dressedIn(ben), annShooter.mySkinIndex) << "from the spawn data";

    // The last dressedIn call left Ben's world current, and the RPC has to go out from Ann's.
    ann.World().MakeCurrent();
    annShooter.GetComponent<services::realtime::NetworkView>()->RPC(
        "RPCOnClassChanged", services::realtime::RpcTarget::All, services::realtime::Value(annShooter.myClassIndex),
        services::realtime::Value(7), services::realtime::Value(-1));
    Frames(3);
    EXPECT_EQ(dressedIn(ann), 7);
    EXPECT_EQ(dressedIn(ben), 7) << "a new look reaches the other copies";
}

TEST_F(MatchFixture, TheLookTurnsWithTheCamerasFieldOfViewSoAZoomedViewTurnsSlower) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    Seconds(1);
    ann.World().MakeCurrent();
    // The setting stays at 95 for both drags, so a look speed taken from it would turn equally far
    // each time and the ratio at the end would be 1.
    ann.World().prefs().SetInt("fov", 95); // the setting, not what the camera shows now
    PlayerController& controller = *Mine(ann).GetComponent<PlayerController>();
    ASSERT_TRUE(controller.playerCamera);
    engine::Camera& camera = *controller.playerCamera;
    engine::Input& touches = ann.World().input();
    const engine::Vector2 from{engine::Screen::width() * 0.75f, engine::Screen::height() * 0.5f};
    const float dragged = 40;

    // The yaw one drag to the right turns, with the camera at `fieldOfView`.
    auto turnAt = [&](float fieldOfView) {
        ann.World().MakeCurrent();
        camera.fieldOfView = fieldOfView;
        touches.BeginTouch(0, from);
        // The touch needs a frame of its own, so that the yaw is read after the press and before
        // the drag.
        Frames(1);
        const float before = controller.InputRot().y;
        touches.MoveTouch(0, {from.x + dragged, from.y});
        Frames(3); // the controls and the controller may read the drag in either order
        ann.World().MakeCurrent();
        const float turned = controller.InputRot().y - before;
        // Lifting the finger and letting two frames pass makes the next call start from a fresh
        // touch.
        touches.EndTouch(0);
        Frames(2);
        return turned;
    };
    // With the setting at 95 the resting view is 64.6 degrees and the aimed one 51.68.
    const float resting = 95 * 0.68f, aimed = resting * 0.8f;
    const float k = controller.senseMulti * controller.resolutionScaleWebLookMulti * controller.mouseSensitivity * 0.0125f;
    const float atRest = turnAt(resting);
    EXPECT_NEAR(atRest, dragged * PlayerInput::MOBILE_SENS_MUTLI * k * resting, 1e-3f);
    const float zoomed = turnAt(aimed);
    EXPECT_NEAR(zoomed, dragged * PlayerInput::MOBILE_SENS_MUTLI * k * aimed, 1e-3f);
    // Drag length, sensitivity and k cancel out in the ratio, leaving 51.68 / 64.6 = 0.8.
    EXPECT_NEAR(zoomed / atRest, 0.8f, 1e-4f) << "aiming slows the look as much as it zooms";
}

} // namespace
} // namespace zarn
