/*
 * Drops players into a running battle royale and follows the dive: the fall, the umbrella, the
 * landing, and what the other clients see of it. StartRoyale must come before Drop, because the
 * player decides at its start whether it is skydiving. Physics, camera and network calls all
 * advance by frames, so the tests wait for a state and then give the copies a few frames to catch
 * up. Each client has its own world, which must be current before statics such as the shooting
 * block or the zone manager are read.
 */
#include "player/FallingCamera.h"

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Rigidbody.h"
#include "engine/TemplateRegistry.h"
#include "engine/Transform.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/BusController.h"
#include "modes/ZoneManager.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CrosshairReticle.h"
#include "player/MobileControls.h"
#include "player/MobileGameButton.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/Setup.h"
#include "rooms/MapInfo.h"
#include "services/realtime/NetworkView.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <string>

namespace zarn {
namespace {

using engine::Vector3;
using services::realtime::NetworkView;
using services::realtime::RpcTarget;
using test::GamePlayer;

// Lies below the umbrella height, so a dive from above opens the umbrella before it lands. The
// roof test passes 40 instead, to land above that height.
constexpr float kGroundTop = 20;

struct SkydiveFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600), test::TestMode(7, "Parkour", 600)},
                                       true);
    }
    // A running battle royale on `p`'s client, with its zone manager and ground whose top is at `groundTop`.
    static void StartRoyale(GamePlayer& p, float groundTop = kGroundTop) {
        p.World().MakeCurrent();
        engine::TemplateRegistry::Current().Instantiate(ZoneManager::TEMPLATE_NAME);
        p.World().CreateGameObject("Royale").AddComponent<BattleRoyaleManager>().currentGameState =
            BattleRoyaleManager::GameState::GameRunning;
        auto& ground = p.World().CreateGameObject("Ground");
        // The box is 10 high and centred on its position, so its centre sits 5 below the top: a
        // top of 20 means a centre at 15 and a box from 10 to 20. Its sides reach 200 out along x
        // and z.
        ground.transform().SetPosition({0, groundTop - 5, 0});
        ground.AddComponent<engine::BoxCollider>().size = {400, 10, 400};
    }
    // The local player jumps in again at `at`.
    void Drop(GamePlayer& p, Vector3 at) {
        // The old player goes first and gets two frames to disappear, so that MyPlayer then means
        // the new one. Only one frame runs after the spawn, which leaves the dive near its very
        // beginning for the caller.
        if (engine::GameObject* mine = p.MyPlayer()) p.Rooms().Destroy(*mine);
        Frames(2);
        p.Net().SpawnPlayer(at, engine::Quaternion::identity(), false);
        Frames(1);
    }
    static PlayerController& Diver(GamePlayer& p) { return *p.MyPlayer()->GetComponent<PlayerController>(); }
    static FallingCamera* DiveCamera(GamePlayer& p) { return p.MyPlayer()->GetComponent<zarn::Setup>()->fallingCamera.get(); }
    static bool ShootingBlocked(GamePlayer& p) {
        // The flag is static but kept per client, so reading it without switching worlds would
        // answer for whichever client was current last.
        p.World().MakeCurrent();
        return PlayerInput::disableShooting();
    }
};

TEST_F(SkydiveFixture, ADiveFallsOpensTheUmbrellaAndLandsAndEveryClientSeesTheLanding) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    for (GamePlayer* p : {&ann, &ben}) StartRoyale(*p);
    ann.World().MakeCurrent();
    const Vector3 busAt{0, 80, -60};
    // Has to be stored in Ann's world before the drop, since the skydive camera picks its starting
    // view from it when the player starts.
    BusController::spawnCameraConfig() = BusController::CameraConfig{busAt, engine::Quaternion::Euler(20, 0, 0), 70};
    Drop(ann, {0, kGroundTop + 12, 0});
    const int annId = ann.MyViewId();

    // Falling with the umbrella closed, from the bus camera's view.
    ann.World().MakeCurrent();
    PlayerController& diver = Diver(ann);
    FallingCamera* camera = DiveCamera(ann);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->gameObject().activeSelf());
    EXPECT_FALSE(diver.playerCamera->gameObject().activeSelf());
    // Drop has already run a frame in which the camera began easing away from the bus view, so the
    // position and the field of view are checked with some room: 70 was stored and anything under
    // 75 passes.
    EXPECT_LT((camera->transform().position() - busAt).magnitude(), 2) << "it starts where the bus camera was";
    EXPECT_LT(camera->cam->fieldOfView, 75);
    // The copy on Ben's client appears only after the network has delivered it, and the later
    // checks need it.
    ASSERT_TRUE(FramesUntil([&] { return ben.CopyOf<PlayerController>(annId) != nullptr; }));
    Frames(3);
    ann.World().MakeCurrent();
    EXPECT_TRUE(ShootingBlocked(ann));
    EXPECT_FALSE(diver.crosshair->centerPoint);
    EXPECT_FALSE(diver.openedUmbrella);
    // The fall speed is 18 times the fall normal. With the 0.38 expected for looking ahead in the
    // speed test below, that is about 6.84 units per second downwards.
    EXPECT_NEAR(diver.rb->velocity.y, -18 * FallingCamera::kMinFallNormal, 0.2f) << "looking ahead, the slowest dive";
    CharacterAnimatorManager& diverAnimator = *diver.characterAnimatorManager;
    EXPECT_EQ(diverAnimator.animator->GetLayerWeight(CharacterAnimatorManager::kSkydiveLayer), 1) << "the skydive pose";
    EXPECT_FLOAT_EQ(diverAnimator.animator->GetFloat("fallingnormal"), FallingCamera::kMinFallNormal);

    // The umbrella opens at its height, for everyone, with the zone's umbrella cue on the diver's client.
    ann.World().MakeCurrent();
    ASSERT_NE(ZoneManager::Instance(), nullptr);
    // The cues are counted against a baseline so that exactly one new sound must come from this
    // opening.
    const engine::AudioSource& cues = *ZoneManager::Instance()->mySource;
    const std::size_t cuesBefore = cues.oneShots().size(); // the object Ann had before the drop landed too
    ASSERT_TRUE(FramesUntil([&] { return diver.openedUmbrella; }));
    ann.World().MakeCurrent();
    ASSERT_EQ(cues.oneShots().size(), cuesBefore + 1);
    EXPECT_EQ(cues.oneShots().back().clip->name, "umbrella-open");
    EXPECT_FLOAT_EQ(cues.oneShots().back().volumeScale, ZoneManager::SOUND_VOLUME);
    EXPECT_FLOAT_EQ(cues.spatialBlend, 0);
    // The umbrella opens on the first frame at or below the height, so the diver may already be a
    // little under it, but by less than one unit.
    EXPECT_LE(diver.transform().position().y, PlayerController::kUmbrellaHeight);
    EXPECT_GT(diver.transform().position().y, PlayerController::kUmbrellaHeight - 1);
    Frames(3);
    ann.World().MakeCurrent();
    EXPECT_NEAR(diver.rb->velocity.y, -PlayerController::kUmbrellaFallSpeed, 0.05f) << "gliding";
    // Ben's copy must show the umbrella too, although his client does not steer this player.
    EXPECT_TRUE(ben.CopyOf<PlayerController>(annId)->characterAnimatorManager->animator->GetBool("umbrella"));
    EXPECT_TRUE(ShootingBlocked(ann));

    // The ground: landed, the view back on the player's camera, the umbrella gone on every copy.
    ASSERT_TRUE(FramesUntil([&] { return diver.landedBr(); }, 600));
    ann.World().MakeCurrent();
    EXPECT_FALSE(ShootingBlocked(ann));
    EXPECT_TRUE(diver.crosshair->centerPoint);
    // These are the limits for moving on the ground. During the dive the air limit stays between 5
    // and 6.55, so a 10 shows that the landing replaced it.
    EXPECT_FLOAT_EQ(diver.gravity, 24);
    EXPECT_FLOAT_EQ(diver.initialGroundLimit, 15);
    EXPECT_FLOAT_EQ(diver.initialAirLimit, 10);
    // The view takes a moment to blend over to the player's camera, and the skydive camera may be
    // removed only after that.
    Seconds(0.3f);
    ann.World().MakeCurrent();
    EXPECT_EQ(DiveCamera(ann), nullptr) << "the skydive camera is gone";
    EXPECT_TRUE(diver.playerCamera->gameObject().activeSelf());
    EXPECT_FALSE(diver.umbrellaGfx);
    PlayerController* annOnBen = ben.CopyOf<PlayerController>(annId);
    EXPECT_FALSE(annOnBen->umbrellaGfx);
    EXPECT_TRUE(annOnBen->landedBr()) << "the copy knows it landed";
    EXPECT_EQ(annOnBen->characterAnimatorManager->animator->GetLayerWeight(CharacterAnimatorManager::kSkydiveLayer), 0);
    ann.World().MakeCurrent();
    EXPECT_EQ(diverAnimator.animator->GetLayerWeight(CharacterAnimatorManager::kSkydiveLayer), 0);

    // A client that joins later is told too, and Ben's later dive leaves Ann free to shoot.
    GamePlayer& cat = Add("cat");
    // Cat was not in the room when Ann landed, so the landing has to reach her after the fact.
    // Otherwise her copy of Ann would still carry the umbrella.
    JoinArena(cat);
    ASSERT_TRUE(FramesUntil([&] { return cat.CopyOf<PlayerController>(annId) != nullptr; }));
    Frames(3);
    EXPECT_FALSE(cat.CopyOf<PlayerController>(annId)->umbrellaGfx);
    // From 200 up, Ben is still falling when the flags are read. His dive must block shooting on
    // his own client only, even though Ann's client holds a copy of him.
    Drop(ben, {20, 200, 20});
    ASSERT_TRUE(FramesUntil([&] { return ann.CopyOf<PlayerController>(ben.MyViewId()) != nullptr; }));
    Frames(3);
    EXPECT_FALSE(ShootingBlocked(ann));
    EXPECT_TRUE(ShootingBlocked(ben));
}

TEST_F(SkydiveFixture, ALandingCallFromAnotherPlayerIsIgnored) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    for (GamePlayer* p : {&ann, &ben}) StartRoyale(*p);
    // High enough that Ann cannot land by herself within the test, so a landed copy could only
    // come from Ben's call.
    Drop(ann, {0, 300, 0});
    const int annId = ann.MyViewId();
    ASSERT_TRUE(FramesUntil([&] { return ben.CopyOf<PlayerController>(annId) != nullptr; }));

    ben.World().MakeCurrent();
    // The send itself must succeed, which places the refusal on the receiving side. Each client,
    // Ben's included, has to notice that the sender does not own this player.
    ASSERT_TRUE(NetworkView::Find(annId)->SendRpc(PlayerController::BR_LAND_RPC, RpcTarget::AllBuffered, {}));
    Frames(3);
    for (GamePlayer* p : {&ann, &ben}) {
        SCOPED_TRACE(p == &ann ? "the owner's copy" : "the sender's copy");
        PlayerController* copy = p->CopyOf<PlayerController>(annId);
        EXPECT_TRUE(copy->umbrellaGfx);
        EXPECT_FALSE(copy->landedBr());
    }
}

// The fall normal is the downward part of the view direction, with a floor of 0.38. Straight down
// gives 1, so a fall of 18 and an air limit of 7.5 - 2.5 = 5. A pitch of 30 degrees gives sin 30 =
// 0.5, so 9 and 6.25. Looking ahead or up stays at the floor, so 6.84 and 6.55.
TEST_F(SkydiveFixture, TheDiveIsFasterTheFurtherTheCameraLooksDown) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    StartRoyale(ann);
    // The six seconds at the end cost at most 6 x 18 = 108 units, so from 500 the diver stays far
    // above the umbrella height throughout.
    Drop(ann, {0, 500, 0});
    ann.World().MakeCurrent();
    PlayerController& diver = Diver(ann);
    FallingCamera& camera = *DiveCamera(ann);
    EXPECT_EQ(camera.transform().localPosition(), camera.lerpPosition) << "no bus jump: it starts at rest";

    struct Case {
        const char* what;
        float pitch; // degrees, down is positive
        float normal;
    } cases[] = {{"straight down", 90, 1}, {"half way down", 30, 0.5f}, {"ahead", 0, 0.38f}, {"up", -60, 0.38f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ann.World().MakeCurrent();
        // Only one frame may pass between turning the camera and reading the speed, because the
        // camera eases back towards its rest pose. The tolerances cover the little it turns in
        // that frame.
        camera.transform().SetRotation(engine::Quaternion::Euler(c.pitch, 0, 0));
        Frames(1);
        EXPECT_NEAR(diver.rb->velocity.y, -18 * c.normal, 0.3f);
        EXPECT_NEAR(diver.initialAirLimit, 7.5f - 2.5f * c.normal, 0.05f);
    }
    // Left alone, the camera eases back to its rest pose, looking ahead.
    ann.World().MakeCurrent();
    camera.transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
    Seconds(6);
    ann.World().MakeCurrent();
    EXPECT_NEAR(diver.rb->velocity.y, -18 * FallingCamera::kMinFallNormal, 0.2f);
    EXPECT_FLOAT_EQ(camera.cam->fieldOfView, FallingCamera::kDiveFieldOfView);
}

TEST_F(SkydiveFixture, ARoofAboveTheUmbrellaHeightLandsWithTheUmbrellaClosedForGood) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    StartRoyale(ann, 40);
    // Only 3 above the roof, so the feet touch down before the umbrella height is reached.
    Drop(ann, {0, 43, 0});
    ann.World().MakeCurrent();
    PlayerController& diver = Diver(ann);
    ASSERT_TRUE(FramesUntil([&] { return diver.landedBr(); }));
    EXPECT_FALSE(diver.openedUmbrella);

    // Off the roof and below the height: the landed player keeps walking without one.
    ann.World().MakeCurrent();
    // The ground ends at 200, so 300 is past its edge and the player falls again. It has already
    // landed, so being below the umbrella height must no longer open anything.
    diver.transform().SetPosition({300, 10, 300});
    Frames(10);
    EXPECT_FALSE(diver.openedUmbrella);
}

TEST_F(SkydiveFixture, InspectWorksOnceLandedAndTheEmoteASecondAfter) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    StartRoyale(ann);
    // A short drop, yet long enough for the presses below to happen while the player is still in
    // the air.
    Drop(ann, {0, kGroundTop + 3, 0});
    ann.World().MakeCurrent();
    PlayerController& diver = Diver(ann);
    ASSERT_TRUE(diver.playerInput);
    PlayerInput& input = *diver.playerInput;
    ASSERT_TRUE(input.currentMobileControls);
    MobileControls& controls = *input.currentMobileControls;
    // What the query answers while the finger is down on the button (reload inspects on a phone).
    auto press = [&](const engine::Ref<MobileGameButton>& button, bool (PlayerInput::*query)() const) {
        ann.World().MakeCurrent();
        engine::EventSystem::Current().Down(button->gameObject());
        const bool answer = (input.*query)();
        engine::EventSystem::Current().Up(button->gameObject());
        Frames(1);
        return answer;
    };
    EXPECT_FALSE(press(controls.reloadButton, &PlayerInput::Inspect)) << "no inspecting in the air";
    EXPECT_FALSE(press(controls.danceButton, &PlayerInput::Dance));

    ASSERT_TRUE(FramesUntil([&] { return diver.landedBr(); }, 600));
    // Asked directly after the landing with only the single frame of a press between the two
    // checks, so the emote's one second cannot have passed yet.
    EXPECT_TRUE(press(controls.reloadButton, &PlayerInput::Inspect)) << "inspecting right after the landing";
    EXPECT_FALSE(press(controls.danceButton, &PlayerInput::Dance)) << "the emote waits a second after the landing";
    // Just over the one second that the emote waits.
    Seconds(1.1f);
    EXPECT_TRUE(press(controls.danceButton, &PlayerInput::Dance));
}

TEST_F(SkydiveFixture, AParkourClockStartsWhenTheOwnPlayerStartsOnly) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    HostAndJoin({&ann, &ben}, 7);
    // Lets the clock run on, so that a restart is clearly later than the first start. The last
    // check relies on this gap being more than a second.
    Seconds(2);
    const double before = ann.Match().matchStartServerTime;
    // No battle royale runs here, so Drop is a plain respawn.
    Drop(ben, {5, 1, 5});
    ASSERT_TRUE(FramesUntil([&] { return ann.CopyOf<PlayerController>(ben.MyViewId()) != nullptr; }));
    Frames(2);
    // Compared exactly, because Ann's client must not write the value at all when Ben's copy
    // starts.
    EXPECT_EQ(ann.Match().matchStartServerTime, before) << "another player's start";
    Drop(ann, {0, 1, 0});
    // Drop runs one frame after the spawn, so the new start time lies just behind the current
    // server time.
    EXPECT_NEAR(ann.Match().matchStartServerTime, ann.Now(), 0.1);
    EXPECT_GT(ann.Match().matchStartServerTime, before + 1);
}

} // namespace
} // namespace zarn
