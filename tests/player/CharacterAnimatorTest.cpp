/*
 * Checks emotes and walking animation on two simulated clients, where Ann acts and Ben holds a
 * remote copy of her. A dance starts from a button or key, reaches Ben as a network call, and is
 * read back from the emote layer, the music, the held weapon and the cameras. Timing matters
 * throughout: a dance can be cancelled only after half a second, and a new one has to wait a
 * second after the last has ended. The tests therefore let measured time pass between steps and
 * make the acting client's world current again after frames have run.
 */
#include "player/CharacterAnimatorManager.h"

#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponCarrierData.h"
#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "data/PlayerDataStore.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "player/MobileControls.h"
#include "player/MobileGameButton.h"
#include "player/PlayerInput.h"
#include "player/CursorController.h"
#include "player/ThirdPersonCamera.h"
#include "shell/PlatformDetector.h"
#include "services/realtime/NetworkView.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::Vector3;
using services::realtime::NetworkView;
using services::realtime::RpcTarget;
using services::realtime::Value;
using test::GamePlayer;

// The first emote of the catalogue: 2 s of animation and half a second more.
constexpr const char* kWave = "Wave";
constexpr float kWaveSeconds = 2.5f;

struct EmoteFixture : test::GameClientsFixture {
    GamePlayer* ann = nullptr;
    GamePlayer* ben = nullptr;

    void SetUp() override {
        ann = &Add("ann", {test::TestMode(0, "Free For All", 600)}, true);
        ben = &Add("ben", {test::TestMode(0, "Free For All", 600)}, true);
        PlayTogether({ann, ben});
        Seconds(1.1f); // past the guard after the last emote
    }
    // Leaves `p`'s world current and returns the manager on `p`'s own player, the one that owns
    // the cameras and the input.
    CharacterAnimatorManager& Own(GamePlayer& p) {
        p.World().MakeCurrent();
        return *p.MyPlayer()->GetComponent<Shooter>()->characterAnimatorManager;
    }
    CharacterAnimatorManager& CopyOfAnnOnBen() {
        // Ben's copy of Ann, found by her view id. It changes only through what arrives over the
        // network, so it shows what others see.
        return *ben->CopyOf<Shooter>(ann->MyViewId())->characterAnimatorManager;
    }
    // The finger goes down on the dance button for a frame, as a person's does.
    void TapDance(GamePlayer& p) {
        p.World().MakeCurrent();
        PlayerInput& input = *p.MyPlayer()->GetComponent<PlayerInput>();
        // The button exists only with mobile controls, so this helper works for players on a
        // phone.
        ASSERT_TRUE(input.currentMobileControls);
        engine::GameObject& button = input.currentMobileControls->danceButton->gameObject();
        engine::EventSystem::Current().Down(button);
        Frames(1);
        p.World().MakeCurrent();
        engine::EventSystem::Current().Up(button);
        // Two more frames let the call reach the other client, so tests can read its copy straight
        // after a tap.
        Frames(2);
    }
    // Name of the state on the emote layer; it reads "None" while no emote plays.
    static std::string Emote(CharacterAnimatorManager& a) {
        return a.animator->GetCurrentStateName(CharacterAnimatorManager::kEmoteLayer);
    }
    // A copy without a source counts as silent, so this can be asked before the first dance.
    static bool Music(CharacterAnimatorManager& a) { return a.danceSource && a.danceSource->isPlaying(); }
};

TEST_F(EmoteFixture, ADanceStartedByOnePlaysOnTheOtherWithItsMusicAndEndsOnBoth) {
    CharacterAnimatorManager& mine = Own(*ann);
    CharacterAnimatorManager& copy = CopyOfAnnOnBen();
    PlayerInput& input = *mine.playerInput;
    // Taken from Ben's copy before the dance hides it, so the same weapon can be checked again
    // when the dance ends.
    Weapon* held = ben->CopyOf<Shooter>(ann->MyViewId())->currentGlobalWeapon.get();
    ASSERT_TRUE(held);
    TapDance(*ann);

    for (CharacterAnimatorManager* a : {&mine, &copy}) {
        EXPECT_EQ(Emote(*a), kWave);
        EXPECT_EQ(a->animator->GetLayerWeight(CharacterAnimatorManager::kEmoteLayer), 1);
        EXPECT_TRUE(Music(*a));
        EXPECT_EQ(a->danceSource->clip->name, "emotes/music/wave");
    }
    EXPECT_FALSE(held->gameObject().activeSelf()) << "the others see no weapon in the dancer's hand";
    EXPECT_FALSE(mine.fpsCamera->gameObject().activeSelf());
    EXPECT_TRUE(mine.tpsCamera->gameObject().activeSelf());
    EXPECT_TRUE(input.isDancing);
    // The emote camera swings out behind the dancer.
    Seconds(0.5f);
    ann->World().MakeCurrent();
    ThirdPersonCamera& view = *mine.tpsCamera->GetComponent<ThirdPersonCamera>();
    // The camera rests on a line from the head, at the full length when nothing is in the way.
    // Both positions are local, so the dancer's place and facing in the world do not matter.
    const Vector3 rest = view.from->localPosition() + view.initialLocalDirection * view.initialLength;
    EXPECT_LT(Vector3::Distance(mine.tpsCamera->transform().localPosition(), rest), 0.1f);
    EXPECT_GT(view.initialLength, 1);
    EXPECT_TRUE(Music(copy));

    // Half a second has passed since the tap, so 2.5 - 0.5 - 0.2 = 1.8 s more leads to about 2.3
    // s, just short of the end. The 0.3 s after that leads to about 2.6 s, just past it.
    Seconds(kWaveSeconds - 0.5f - 0.2f);
    EXPECT_EQ(Emote(mine), kWave) << "still dancing shortly before the end";
    Seconds(0.3f);
    for (CharacterAnimatorManager* a : {&mine, &copy}) {
        EXPECT_EQ(Emote(*a), "None");
        EXPECT_FALSE(Music(*a));
    }
    EXPECT_TRUE(held->gameObject().activeSelf());
    EXPECT_FALSE(input.isDancing);
    EXPECT_TRUE(mine.tpsCamera->gameObject().activeSelf()) << "the camera swings back in before the swap";
    Seconds(0.2f);
    EXPECT_TRUE(mine.fpsCamera->gameObject().activeSelf());
    EXPECT_FALSE(mine.tpsCamera->gameObject().activeSelf());

    // The next emote waits a second after the end.
    TapDance(*ann);
    EXPECT_EQ(Emote(mine), "None");
    Seconds(1);
    TapDance(*ann);
    EXPECT_EQ(Emote(copy), kWave);
}

TEST_F(EmoteFixture, TheMoveStickCancelsTheDanceOnlyHalfASecondAfterItStarted) {
    CharacterAnimatorManager& copy = CopyOfAnnOnBen();
    ann->World().MakeCurrent();
    MobileControls& controls = *ann->MyPlayer()->GetComponent<PlayerInput>()->currentMobileControls;
    engine::GameObject& stick = controls.moveJoystick->gameObject();
    TapDance(*ann);
    ASSERT_EQ(Emote(copy), kWave);
    // A thumb on the stick, pushed forward.
    ann->World().MakeCurrent();
    // The finger is given both to the touch input and to the event system at the same points, so
    // the stick sees one consistent drag.
    ann->World().input().BeginTouch(1, {200, 200});
    engine::EventSystem::Current().Down(stick, {200, 200});
    ann->World().input().MoveTouch(1, {200, 300});
    engine::EventSystem::Current().Drag(stick, {200, 300});
    // The stick stays pushed from here on. At 0.3 s the dance goes on, and at 0.7 s it has been
    // cancelled with no new movement of the thumb.
    Seconds(0.3f);
    EXPECT_EQ(Emote(copy), kWave) << "too soon to cancel";
    Seconds(0.4f);
    EXPECT_EQ(Emote(copy), "None");
    EXPECT_FALSE(Music(copy));
}

TEST_F(EmoteFixture, NoDanceStartsWhileCrouchingReloadingOrInTheAir) {
    CharacterAnimatorManager& mine = Own(*ann);
    CharacterAnimatorManager& copy = CopyOfAnnOnBen();
    Shooter& shooter = *ann->MyPlayer()->GetComponent<Shooter>();
    struct Case {
        const char* name;
        // A pointer to a member, so one loop can switch a different flag of the same shooter in
        // each case.
        bool Shooter::*flag;
    };
    for (const Case& c : {Case{"crouching", &Shooter::isCrouching}, Case{"reloading", &Shooter::isReloading}}) {
        SCOPED_TRACE(c.name);
        ann->World().MakeCurrent();
        shooter.*c.flag = true;
        TapDance(*ann);
        EXPECT_EQ(copy.currentDance, "");
        ann->World().MakeCurrent();
        // Put back before the next case, or the flag of this one could be what blocks the dance
        // there.
        shooter.*c.flag = false;
    }
    // In the air, high above the floor.
    ann->World().MakeCurrent();
    // High enough to stay in the air for the rest of the test; the two frames after it let the
    // player notice that the ground is gone.
    ann->MyPlayer()->transform().SetPosition(ann->MyPlayer()->transform().position() + Vector3{0, 30, 0});
    Frames(2);
    TapDance(*ann);
    EXPECT_EQ(copy.currentDance, "");
    EXPECT_EQ(mine.currentDance, "");
}

TEST_F(EmoteFixture, TheEmoteCameraStopsJustShortOfAWallBehindTheDancer) {
    CharacterAnimatorManager& mine = Own(*ann);
    ann->World().MakeCurrent();
    engine::Transform& body = ann->MyPlayer()->transform();
    // With no rotation the player faces +z, so behind is simply -z and the wall can be placed by
    // its z alone.
    body.SetRotation(engine::Quaternion::identity());
    const Vector3 at = body.position();
    // A wall whose face stands 1.5 m behind the player.
    auto& wall = ann->World().CreateGameObject("Wall");
    // The box is 0.5 deep around a centre 1.75 behind, so its near face is at 1.75 - 0.25 = 1.5.
    wall.transform().SetPosition(at + Vector3{0, 2, -1.75f});
    wall.AddComponent<engine::BoxCollider>().size = {10, 10, 0.5f};
    TapDance(*ann);
    ASSERT_EQ(mine.currentDance, kWave);
    Seconds(0.5f);
    ann->World().MakeCurrent();
    ThirdPersonCamera& view = *mine.tpsCamera->GetComponent<ThirdPersonCamera>();
    // Along the ray from the head, as the player faces now, to the wall's face.
    const Vector3 way = view.from->TransformDirection(view.initialLocalDirection);
    // The ray must point backwards, which also keeps the divisor below above zero.
    ASSERT_LT(way.z, 0);
    // The ray slants, so the distance along it is longer than the gap in z. With a gap of 1.5 and
    // way.z of -0.6 it is 1.5 / 0.6 = 2.5.
    const float toWall = (view.from->position().z - (at.z - 1.5f)) / -way.z;
    const float reached = Vector3::Distance(mine.tpsCamera->transform().localPosition(), view.from->localPosition());
    EXPECT_NEAR(reached, toWall - ThirdPersonCamera::kWallGap, 0.02f);
    // Shows that the wall really shortened the reach by more than 1; otherwise the camera might
    // just be at its usual place.
    EXPECT_LT(reached, view.initialLength - 1);
}

TEST_F(EmoteFixture, PausingCancelsTheDanceOnBothAndAPhoneStaysPaused) {
    CharacterAnimatorManager& mine = Own(*ann);
    CharacterAnimatorManager& copy = CopyOfAnnOnBen();
    PlayerInput& input = *mine.playerInput;
    TapDance(*ann);
    ASSERT_EQ(Emote(copy), kWave);
    ann->World().MakeCurrent();
    input.OnPause();
    EXPECT_TRUE(input.isPaused);
    Frames(2);
    EXPECT_EQ(Emote(copy), "None");
    EXPECT_FALSE(Music(copy));
    EXPECT_TRUE(input.isPaused) << "the end of the emote does not resume a paused phone";

    // With nothing running, a hit's stop ends nothing, so it holds back no emote.
    ann->World().MakeCurrent();
    input.OnResume();
    // Lets the wait after the cancelled emote run out, so that it cannot be what decides the tap
    // below.
    Seconds(1.1f);
    ann->World().MakeCurrent();
    // If a stop with no dance running counted as an end, the one-second wait would start here and
    // the tap two frames later would be refused.
    mine.ForceStopDance();
    Frames(2);
    TapDance(*ann);
    EXPECT_EQ(Emote(copy), kWave);
}

TEST_F(EmoteFixture, ABadStoredOrRemoteEmoteIsRefusedWithALogLine) {
    CharacterAnimatorManager& mine = Own(*ann);
    CharacterAnimatorManager& copy = CopyOfAnnOnBen();
    // The store keeps a stored index within the list; with no emotes in the list, none is played.
    ann->World().MakeCurrent();
    // Far past the end of the list. With the list emptied it finds nothing, and with the list
    // restored it gives the last emote.
    PlayerDataStore::SetInt("emote", 99);
    WeaponCarrier& carrier = *WeaponCarrier::instance();
    const std::shared_ptr<WeaponCarrierData> shipped = carrier.data;
    // Works on a copy, so the shipped catalogue keeps its emotes and can be put back unchanged
    // further down.
    auto bare = std::make_shared<WeaponCarrierData>(*shipped);
    bare->emotes.clear();
    carrier.data = bare;
    const int logged = ann->LogCount("is not among the 0 emotes of the catalogue, no emote played");
    TapDance(*ann);
    EXPECT_EQ(ann->LogCount("is not among the 0 emotes of the catalogue, no emote played"), logged + 1);
    EXPECT_EQ(mine.currentDance, "");
    EXPECT_EQ(copy.currentDance, "");
    ann->World().MakeCurrent();
    carrier.data = shipped;
    TapDance(*ann);
    EXPECT_EQ(copy.currentDance, "Victory") << "the last emote of the list";
    // Lets the emote finish and the wait after it pass, so that the empty `currentDance` below is
    // due to the refusals.
    Seconds(5);

    // The owner's own view sends names the other client's catalogue does not hold.
    for (const char* name : {"Moonwalk", "None", "0"}) {
        SCOPED_TRACE(name);
        ann->World().MakeCurrent();
        // Goes to the others alone and skips Ann's own checks, so it is Ben's client that must
        // refuse the name.
        ASSERT_TRUE(NetworkView::Find(ann->MyViewId())->SendRpc("RPCInitiateDance", RpcTarget::Others, {Value(name)}));
        Frames(2);
        EXPECT_EQ(ben->LogCount(std::string("emote \"") + name + "\" is not in the catalogue, call ignored"), 1);
        EXPECT_EQ(copy.currentDance, "");
        EXPECT_EQ(Emote(copy), "None");
        EXPECT_FALSE(Music(copy));
    }
    // Only the bools meant for everyone are set on everyone's copy.
    ann->World().MakeCurrent();
    ASSERT_TRUE(NetworkView::Find(ann->MyViewId())
                    ->SendRpc("RPCSetAnimatorBoolForEveryone", RpcTarget::Others, {Value("crouch"), Value(true)}));
    Frames(2);
    // The flag stays unset on Ben's copy although the call came from the view's owner, so the name
    // itself is what is checked.
    EXPECT_FALSE(copy.animator->GetBool("crouch"));
    EXPECT_EQ(ben->LogCount("\"crouch\" is not set for everyone, call ignored"), 1);

    // A good index still dances.
    ann->World().MakeCurrent();
    PlayerDataStore::SetInt("emote", 2);
    TapDance(*ann);
    // Shows that the refusals above left Ann's player and Ben's copy able to dance.
    EXPECT_EQ(copy.currentDance, "Floss");
}

TEST_F(EmoteFixture, TheWalkingDirectionOfARemoteCopyFollowsItsMotion) {
    CharacterAnimatorManager& copy = CopyOfAnnOnBen();
    ann->World().MakeCurrent();
    engine::Transform& body = ann->MyPlayer()->transform();
    // Without rotation the velocities below, given in the player's frame, can be added to the
    // world position as they are.
    body.SetRotation(engine::Quaternion::identity());
    const Vector3 start = body.position();
    struct Case {
        const char* name;
        Vector3 velocity; // metres a second, in the player's frame (forward is +z)
        float move;
    };
    // At 5 m/s the direction shows as 1 or -1, with right counting as 1 and left as -1. At 1 m/s
    // the motion is too slow to count and gives 0.
    const std::vector<Case> cases{
        {"forward", {0, 0, 5}, 1},
        {"standing", {0, 0, 0}, 0},
        {"backward", {0, 0, -5}, -1},
        {"right", {5, 0, 0}, 1},
        {"left", {-5, 0, 0}, -1},
        {"slowly forward", {0, 0, 1}, 0},
    };
    Vector3 at = start;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sixty frames per case let the value settle before it is compared exactly. The position
        // runs on from case to case, so there is no jump between them that would look like fast
        // motion.
        for (int frame = 0; frame < 60; ++frame) {
            ann->World().MakeCurrent();
            at = at + c.velocity * test::Harness::kFrame;
            // The body is moved directly and no walking key is held, so Ben's copy can only judge
            // by the motion it receives.
            body.SetPosition(at);
            Frames(1);
        }
        EXPECT_EQ(copy.animator->GetFloat("Move"), c.move);
    }
}

// Has no SetUp of its own, because the platform flag must be changed before the game starts.
struct ComputerEmoteFixture : test::GameClientsFixture {};

// On a computer: the dance key starts the emote, and any key ends it once half a second has passed.
TEST_F(ComputerEmoteFixture, OnAComputerTheDanceKeyStartsAnEmoteThatAnyKeyEndsAfterHalfASecond) {
    GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)}, true);
    ann.World().MakeCurrent();
    // Changed in Ann's world, before PlayTogether creates the players; Ben's client is added
    // afterwards and is left as it comes.
    PlatformDetector::flags().isMobile = false;
    GamePlayer& ben = Add("ben", {test::TestMode(0, "Free For All", 600)}, true);
    PlayTogether({&ann, &ben});
    ann.World().MakeCurrent();
    ASSERT_FALSE(ann.MyPlayer()->GetComponent<PlayerInput>()->isMobile);
    CursorController::LockCursor(true);
    Seconds(1.1f);
    CharacterAnimatorManager& copy = *ben.CopyOf<Shooter>(ann.MyViewId())->characterAnimatorManager;
    // Holds the key for one frame and then gives the network two more, so Ben's copy can be read
    // straight after a press.
    auto press = [&](engine::KeyCode key) {
        ann.World().MakeCurrent();
        ann.World().input().PressKey(key);
        Frames(1);
        ann.World().MakeCurrent();
        ann.World().input().ReleaseKey(key);
        Frames(2);
    };
    press(engine::KeyCode::B);
    ASSERT_EQ(copy.currentDance, kWave);
    Seconds(0.2f);
    press(engine::KeyCode::W);
    EXPECT_EQ(copy.currentDance, kWave) << "too soon to cancel";
    // 0.2 + 0.3 s and the frames used by the presses themselves bring the next W just past half a
    // second.
    Seconds(0.3f);
    // The same key that was ignored before now ends the dance, so only the time since the start
    // makes the difference.
    press(engine::KeyCode::W);
    EXPECT_EQ(copy.currentDance, "");
    ann.World().MakeCurrent();
    EXPECT_FALSE(ann.MyPlayer()->GetComponent<PlayerInput>()->isPaused) << "the computer plays on";
}

} // namespace
} // namespace zarn
