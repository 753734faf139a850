/*
 * Checks what a player sees and hears on a computer: the camera's dip, the custom crosshair,
 * footsteps, jump pads and speed lines. Each test adds one or two simulated clients, starts them
 * with Play, drives them through keys, axes or direct changes to a body, and lets frames pass
 * before reading the result. Effects on the player's own view are read on that player's client,
 * and effects meant for others on the copy the second client holds. Input and other world state go
 * through the current world, so it is selected again after frames have run.
 */
#include "player/CameraWalk.h"

#include "combat/ParticleSystemExtension.h"
#include "combat/Shooter.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/PlayerPrefs.h"
#include "engine/RawImage.h"
#include "engine/Rigidbody.h"
#include "engine/TemplateRegistry.h"
#include "engine/Transform.h"
#include "engine/WebRequestRouter.h"
#include "front/SettingsPanel.h"
#include "modes/BattleRoyaleManager.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CrosshairReticle.h"
#include "player/JumpPad.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/StepsManager.h"
#include "services/realtime/NetworkView.h"
#include "shell/PlatformDetector.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zarn {
namespace {

using test::GamePlayer;

// A PNG's signature and header for a 32 x 32 picture.
std::string PngBytes() {
    // The pieces holding zero bytes are built with an explicit length, because a string made from
    // a bare literal would end at its first zero.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x20\0\0\0\x20\x08\x06\0\0\0", 13);
    return png + std::string(4, '\0');
}

struct CameraFeelFixture : test::GameClientsFixture {
    // On a computer, with keys and mouse.
    GamePlayer& Add(const std::string& name) {
        // Hides the base fixture's Add, so tests here name only the player and get the same
        // free-for-all mode.
        GamePlayer& p = GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)}, true);
        p.World().MakeCurrent();
        // Set before Play starts the game, so the player is created with computer controls.
        PlatformDetector::flags().isMobile = PlatformDetector::flags().isPureMobile = false;
        return p;
    }
    // Leaves `p`'s world current, which callers may rely on, and needs `p`'s player to be in the
    // game already.
    static Shooter& Mine(GamePlayer& p) {
        p.World().MakeCurrent();
        return *p.MyPlayer()->GetComponent<Shooter>();
    }
    // `owner`'s player as `viewer` holds it.
    template <class T> static T& CopyOf(GamePlayer& viewer, GamePlayer& owner) {
        // The view id is read in the owner's world, and that world, not the viewer's, stays
        // current afterwards.
        owner.World().MakeCurrent();
        int id = owner.MyViewId();
        Shooter* copy = viewer.CopyOf<Shooter>(id);
        EXPECT_NE(copy, nullptr);
        return *copy->GetComponentInChildren<T>(true);
    }
    void Play(std::initializer_list<GamePlayer*> clients) {
        PlayTogether(clients, clients.size() > 1);
        for (GamePlayer* p : clients) ASSERT_TRUE(Resume(*p));
    }
    // A pressed key stays down over the following frames until it is released with `held` false.
    static void Key(GamePlayer& p, engine::KeyCode key, bool held) {
        p.World().MakeCurrent();
        if (held) p.World().input().PressKey(key);
        else p.World().input().ReleaseKey(key);
    }
    static void Walk(GamePlayer& p, float forward) {
        p.World().MakeCurrent();
        p.World().input().SetAxis("Vertical", forward);
    }
};

TEST_F(CameraFeelFixture, TakeOffAndLandingReachTheOtherClientAndDipTheCamera) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Play({&ann, &ben});
    Seconds(1);
    CharacterAnimatorManager& seen = CopyOf<CharacterAnimatorManager>(ben, ann);
    // Must hold first, or the wait for the take-off below would succeed at once without any jump.
    ASSERT_TRUE(seen.networkGrounded);

    Key(ann, engine::KeyCode::Space, true);
    Frames(2);
    Key(ann, engine::KeyCode::Space, false);
    ASSERT_TRUE(FramesUntil([&] { return !seen.networkGrounded; }, 30)) << "the take-off reaches ben";
    ann.World().MakeCurrent();
    CameraWalk& walk = *ann.MyPlayer()->GetComponentInChildren<CameraWalk>();
    EXPECT_GT(walk.transform().localPosition().y, 0) << "the camera rises with the take-off";
    ASSERT_TRUE(FramesUntil([&] { return seen.networkGrounded; }, 120)) << "the landing reaches ben";
    ann.World().MakeCurrent();
    // Read as soon as the landing has reached Ben, while the dip is still under way; a second
    // later the offset is back within 0.01 of 0.
    EXPECT_LT(walk.transform().localPosition().y, 0) << "the camera dips on landing";
    Seconds(1);
    ann.World().MakeCurrent();
    EXPECT_NEAR(walk.transform().localPosition().y, 0, 0.01f) << "and settles";
}

TEST_F(CameraFeelFixture, ACrosshairPictureLoadsOnlyOverTheWebAndAnyBadLinkKeepsTheBuiltIn) {
    GamePlayer& ann = Add("ann");
    Play({&ann});
    ann.World().MakeCurrent();
    // Counts requests that reach a registered address. Both handlers raise it, so a row can tell a
    // link refused beforehand from one that was really fetched.
    int asked = 0;
    engine::WebRequestRouter::Current().Register("https://pics.example/cross.png", [&](const engine::WebRequestMessage&) {
        ++asked;
        return engine::WebResponse{200, {}, PngBytes()};
    });
    engine::WebRequestRouter::Current().Register("https://pics.example/page", [&](const engine::WebRequestMessage&) {
        ++asked;
        return engine::WebResponse{200, {}, "<html>"};
    });
    // A row gives a link and the outcome expected in each place. The ftp link is well formed but
    // of the wrong kind: no request, a log line, no notification, and it stays stored. The page
    // link is fetched but holds no picture, so it brings a notification and is forgotten. The
    // nowhere address has no handler, so it fails the same way without raising the counter.
    struct Row {
        std::string link;
        bool picture;      // the picture shows instead of the built-in crosshair
        std::string told;  // the error notification, or ""
        bool logged;       // refused with a log line
        bool requested;
        bool forgotten;    // the stored link is cleared
    } rows[] = {
        {"https://pics.example/cross.png", true, "", false, true, false},
        {"ftp://pics.example/cross.png", false, "", true, false, false},
        {"file://pics.example/cross.png", false, "", true, false, false},
        {"not a link", false, "URL NOT FORMED!", false, false, false},
        {"javascript:alert(1)", false, "URL NOT FORMED!", false, false, false},
        {"https://nowhere.example/cross.png", false, "INVALID URL!", false, false, true},
        {"https://pics.example/page", false, "INVALID URL!", false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        ann.World().MakeCurrent();
        SettingsPanel::SetCrosshairLink("");
        Frames(1);
        CrosshairReticle& reticle = *Mine(ann).crosshair;
        // Drops the texture of the row before, so the picture check can pass only with one loaded
        // for this row.
        reticle.rawImage->texture = nullptr;
        int askedBefore = asked;
        // Requests and log lines add up over the whole test, so each row compares with the counts
        // taken just before its link is set.
        int logsBefore = ann.LogCount("refused a crosshair picture");
        ann.World().MakeCurrent();
        SettingsPanel::SetCrosshairLink(row.link);
        Frames(5);
        ann.World().MakeCurrent();
        EXPECT_EQ(reticle.rawImage->gameObject().activeSelf(), row.picture);
        EXPECT_EQ(reticle.regularCrosshair->activeSelf(), !row.picture) << "never without a crosshair";
        if (row.picture) {
            ASSERT_TRUE(reticle.rawImage->texture);
            EXPECT_EQ(reticle.rawImage->texture->width, 32);
            EXPECT_EQ(reticle.rawImage->color.a, 1);
        }
        std::vector<std::string> shown = ann.ShownErrors();
        if (!row.told.empty()) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), row.told), shown.end());
        }
        EXPECT_EQ(ann.LogCount("refused a crosshair picture") > logsBefore, row.logged);
        EXPECT_EQ(asked > askedBefore, row.requested);
        // The fallback is not empty, so a missing key would not pass for a link that was cleared.
        EXPECT_EQ(ann.World().prefs().GetString("crosshairLink", "?").empty(), row.forgotten);
    }
}

TEST_F(CameraFeelFixture, OthersFootstepsSoundNearbyWhileTheyWalkAndNotBeforeTheirBattleRoyaleLanding) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Play({&ann, &ben});
    Seconds(1);
    ann.World().MakeCurrent();
    StepsManager& own = *ann.MyPlayer()->GetComponentInChildren<StepsManager>();
    EXPECT_EQ(own.mainStepsSource->spatialBlend, 0) << "the owner hears its own steps flat";
    StepsManager& seen = CopyOf<StepsManager>(ben, ann);
    // The reference is kept for the whole test, so the checks below follow one and the same source
    // on Ben's client.
    engine::AudioSource& steps = *seen.mainStepsSource;
    EXPECT_EQ(steps.spatialBlend, 1);
    EXPECT_EQ(steps.maxDistance, 10) << "heard only near the walker";
    // The loop plays all the time and walking only lifts the mute, so the checks below read `mute`
    // and not `isPlaying`.
    EXPECT_TRUE(steps.isPlaying() && steps.loop);
    EXPECT_TRUE(steps.mute) << "standing still";

    Walk(ann, 1);
    Seconds(0.5f);
    EXPECT_FALSE(steps.mute) << "walking";
    EXPECT_NEAR(steps.volume, 0.9f, 1e-4f);
    Key(ann, engine::KeyCode::LeftShift, true);
    Seconds(0.5f);
    EXPECT_FALSE(steps.mute);
    // Crouching takes the volume to three tenths: 0.9 * 0.3 = 0.27.
    EXPECT_NEAR(steps.volume, 0.27f, 1e-4f) << "crouched steps are quieter";
    Key(ann, engine::KeyCode::LeftShift, false);
    Walk(ann, 0);
    Seconds(0.5f);
    EXPECT_TRUE(steps.mute) << "stopped";

    // Ben's client runs a battle-royale game: ann's steps wait for her landing.
    ben.World().MakeCurrent();
    // Only Ben's world gets the manager, so it is the listener's game state that holds the steps
    // back, while Ann's client plays as before.
    ben.World().CreateGameObject("Royale").AddComponent<BattleRoyaleManager>().currentGameState =
        BattleRoyaleManager::GameState::GameRunning;
    // Ann has to walk again here, or the mute below could come from standing still.
    Walk(ann, 1);
    Seconds(0.5f);
    EXPECT_TRUE(steps.mute) << "still in the air as far as ben knows";
    ann.World().MakeCurrent();
    // Sent from Ann's own view to everyone, as the news that she has landed; nothing else changes
    // before the steps are heard.
    ann.MyPlayer()->GetComponent<services::realtime::NetworkView>()->RPC(PlayerController::BR_LAND_RPC,
                                                                         services::realtime::RpcTarget::AllBuffered);
    Seconds(0.5f);
    EXPECT_FALSE(steps.mute) << "landed and walking";
    Walk(ann, 0);
}

TEST_F(CameraFeelFixture, AJumpPadLaunchesThePlayerAndEveryClientHearsIt) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    Play({&ann, &ben});
    Seconds(1);
    ann.World().MakeCurrent();
    const engine::Vector3 feet = ann.MyPlayer()->transform().position();
    std::vector<JumpPad*> pads;
    // The pads are made separately in each world and not over the network, so the shared id 3 is
    // what pairs them. They stand 3 m to the side, where Ann does not touch them yet.
    for (GamePlayer* p : {&ann, &ben}) {
        p->World().MakeCurrent();
        engine::GameObject* made = engine::TemplateRegistry::Current().Instantiate("JumpPad");
        ASSERT_NE(made, nullptr);
        made->transform().SetPosition({feet.x + 3, 0, feet.z});
        pads.push_back(made->GetComponent<JumpPad>());
        pads.back()->id = 3;
    }
    ann.World().MakeCurrent();
    engine::Rigidbody& body = *ann.MyPlayer()->GetComponent<engine::Rigidbody>();
    // Puts Ann onto the pad at her usual height. Only her own client moves her; Ben's pad has to
    // learn of the launch from hers.
    ann.MyPlayer()->transform().SetPosition({feet.x + 3, feet.y, feet.z});
    ASSERT_TRUE(FramesUntil([&] { return body.velocity.y > 10; }, 30)) << "launched upwards";
    Seconds(0.3f);
    ann.World().MakeCurrent();
    // Rising at 10 m/s for 0.3 s is about 3 m before gravity takes its share, so 2 m leaves some
    // room.
    EXPECT_GT(ann.MyPlayer()->transform().position().y, feet.y + 2);
    for (JumpPad* pad : pads) {
        // Exactly one play on each client: Ben's pad is not silent, and Ann's does not sound twice
        // for her own launch.
        ASSERT_EQ(pad->jumpAudioSource->playCount(), 1);
        EXPECT_EQ(pad->jumpAudioSource->clip->name, "jump-pad");
    }
}

TEST_F(CameraFeelFixture, SpeedLinesShowOnlyWhileRushingTowardsTheView) {
    GamePlayer& ann = Add("ann");
    Play({&ann});
    Seconds(1);
    ann.World().MakeCurrent();
    auto& controller = *ann.MyPlayer()->GetComponent<PlayerController>();
    engine::Rigidbody& body = *ann.MyPlayer()->GetComponent<engine::Rigidbody>();
    // Taken once, so the three velocities are measured against the same view: 40 along it, 40
    // against it and 10 along it.
    const engine::Vector3 ahead = controller.playerCamera->transform().forward();
    struct Row {
        const char* what;
        engine::Vector3 velocity;
        bool shown;
    } rows[] = {
        {"fast along the view", ahead * 40, true},
        {"fast away from the view", ahead * -40, false},
        {"slow along the view", ahead * 10, false},
    };
    for (const Row& row : rows) {
        ann.World().MakeCurrent();
        // Set afresh for each row and followed by a single frame, so the speed has little time to
        // change before it is judged.
        body.velocity = row.velocity;
        Frames(1);
        EXPECT_EQ(controller.fastPS->isPlaying(), row.shown) << row.what;
    }
    // The effect's scale follows the field of view. At 60 degrees f is 60 * 0.023 = 1.38, and the
    // height is 0.8 * 1.38 / 95, about 0.0116.
    const float f = controller.playerCamera->fieldOfView * 0.023f;
    EXPECT_NEAR(controller.fastPS->transform().localScale().y, 0.8f * f / 95, 1e-5f);
}

} // namespace
} // namespace zarn
