/*
 * Drives a real PlayerController inside a small engine world and checks its movement, look, spread
 * and aim assist against hand-computed numbers. MovementFixture makes its world current, builds
 * box maps and spawns a fully wired player; the tests then press keys on the shared input, step
 * frames through the harness and read the state back through PlayerRig. AimAssistFixture adds a
 * phone flag and opponents on top of that. Settings, game mode and map flags that the player reads
 * at start have to be written before Spawn. Tests that loop over cases destroy each player before
 * spawning the next.
 */
#include "player/PlayerController.h"

#include "catalogue/GameMode.h"
#include "combat/Recoil.h"
#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "editor/CustomMapLoader.h"
#include "editor/MapBuilder.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Light.h"
#include "engine/PlayerPrefs.h"
#include "engine/Rigidbody.h"
#include "engine/World.h"
#include "player/CrosshairReticle.h"
#include "player/CursorController.h"
#include "player/JumpPad.h"
#include "player/PlayerInput.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/TeamMember.h"
#include "shell/PlatformDetector.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace zarn;
using engine::KeyCode;
using engine::Vector3;

namespace {

constexpr float kStep = 0.02f;    // the physics step
constexpr float kFloorTop = 0;    // every map's floor surface
// Aim assist tests put opponents on this layer and leave it out of the obstacle mask, so a player
// is not treated as a wall in the line of sight.
constexpr int kOthersLayer = 8;   // other players' objects

// The pieces of one player object, as the template wires them.
struct PlayerRig {
    // The rig only borrows these pointers: the objects belong to the world, so a rig must not be
    // used after world.Destroy(*object).
    engine::GameObject* object = nullptr;
    PlayerController* controller = nullptr;
    engine::Rigidbody* body = nullptr;
    Shooter* shooter = nullptr;
    Weapon* weapon = nullptr;
    Recoil* recoil = nullptr;
    CrosshairReticle* crosshair = nullptr;
    engine::Transform* camera = nullptr;

    Vector3 position() const { return object->transform().position(); }
    Vector3 velocity() const { return body->velocity; }
    // Leaves out the vertical part, so falling or jumping does not count as running speed.
    float horizontalSpeed() const { return std::hypot(body->velocity.x, body->velocity.z); }
};

// A keyboard-and-mouse client with its pointer locked, a box map and the local player.
struct MovementFixture : ::testing::Test {
    engine::World world;
    test::Harness harness;

    void SetUp() override {
        // Has to come first: world-bound statics, such as the map settings used further down, are
        // reached through the current world.
        world.MakeCurrent();
        harness.Add(world);
        // Keyboard and mouse is the baseline; AimAssistFixture turns isMobile back on after this
        // has run.
        PlatformDetector::flags().isMobile = false;
        PlatformDetector::flags().isPureMobile = false;
        CursorController::LockCursor(true);
    }

    engine::Input& input() { return world.input(); }

    engine::GameObject& Box(const std::string& name, Vector3 center, Vector3 size, const std::string& tag = "") {
        auto& obj = world.CreateGameObject(name);
        obj.transform().SetPosition(center);
        if (!tag.empty()) obj.SetTag(tag);
        obj.AddComponent<engine::BoxCollider>().size = size;
        return obj;
    }
    // A floor whose top is at height 0, from z0 to z1 and 20 wide.
    void Floor(float z0, float z1) { Box("Floor", {0, kFloorTop - 0.5f, (z0 + z1) / 2}, {20, 1, z1 - z0}); }
    engine::GameObject& Trigger(const std::string& tag, Vector3 center, Vector3 size) {
        auto& obj = Box(tag, center, size, tag);
        // As a trigger the box reports overlaps without being solid, so a player can stand inside
        // a pad or a ladder.
        obj.GetComponent<engine::BoxCollider>()->isTrigger = true;
        return obj;
    }

    // The local player standing at `feet`, facing +z; tunables may be changed
    // before it wakes.
    template <class Tune = void (*)(PlayerController&)>
    PlayerRig Spawn(Vector3 feet, Tune tune = [](PlayerController&) {}) {
        PlayerRig rig;
        // The batch holds back waking until EndBatch. The components refer to each other, so every
        // reference must be set, and tune must have run, before any of them starts.
        world.BeginBatch();
        auto& player = world.CreateGameObject("Player");
        player.SetTag("Player");
        player.transform().SetPosition(feet);
        rig.object = &player;
        rig.body = &player.AddComponent<engine::Rigidbody>();
        rig.body->useGravity = false; // the controller brings its own
        rig.body->freezeRotation = true;
        rig.body->mass = 100;
        auto& capsule = player.AddComponent<engine::CapsuleCollider>();
        // With height 2 the centre at 1 puts the capsule's bottom at the object's origin, so
        // position().y is the height of the feet and reads 0 on the floor. The radius of 0.5 is
        // why the wall tests expect the player to stop 0.5 short of a face.
        capsule.center = {0, 1, 0};
        capsule.radius = 0.5f;
        capsule.height = 2;

        auto& pivot = world.CreateGameObject("CameraParent");
        pivot.transform().SetParent(&player.transform(), false);
        // Eye height above the feet. The aim assist test uses the same 1.7 to place its opponent
        // level with the camera.
        pivot.transform().SetLocalPosition({0, 1.7f, 0});
        auto& cameraObject = world.CreateGameObject("Camera");
        cameraObject.transform().SetParent(&pivot.transform(), false);
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        rig.camera = &cameraObject.transform();

        rig.shooter = &player.AddComponent<Shooter>();
        rig.shooter->isMine = true;
        auto& weaponObject = world.CreateGameObject("Weapon");
        weaponObject.transform().SetParent(&cameraObject.transform(), false);
        rig.weapon = &weaponObject.AddComponent<Weapon>();
        rig.shooter->currentLocalWeapon = rig.weapon;
        rig.recoil = &pivot.AddComponent<Recoil>();
        rig.crosshair = &world.CreateGameObject("Crosshair").AddComponent<CrosshairReticle>();

        auto& input = player.AddComponent<PlayerInput>();
        input.isMine = true;
        auto& controller = player.AddComponent<PlayerController>();
        input.playerController = controller;
        input.shooter = *rig.shooter;
        controller.myCollider = capsule;
        controller.shooter = *rig.shooter;
        controller.recoil = *rig.recoil;
        controller.crosshair = *rig.crosshair;
        controller.playerInput = input;
        controller.playerCameraParent = pivot.transform();
        controller.playerCamera = camera;
        // Runs last before waking, so a test's values replace the wiring above and are already
        // there when the controller starts.
        tune(controller);
        rig.controller = &controller;
        world.EndBatch();
        return rig;
    }

    void Frames(int n) { harness.StepFrames(n); }
    // Frames until one more physics step has run.
    void NextPhysicsStep() {
        // A frame is 1/60 s and a physics step 0.02 s, so some frames run no step at all, and none
        // runs more than one. Waiting for fixedTime to move gives exactly one step, which lets a
        // test expect a single factor of friction.
        float before = world.time().fixedTime;
        while (world.time().fixedTime == before) harness.StepFrames(1);
    }
    // Lets a fresh player land and rest on the floor.
    void Settle() { harness.RunFor(0.5f); }
};

// ---- Ground and air movement by the numbers ----

TEST_F(MovementFixture, GroundAccelerationAndFrictionByTheNumbers) {
    Floor(-50, 50);
    PlayerRig p = Spawn({0, kFloorTop, 0});
    Settle();
    ASSERT_NEAR(p.position().y, kFloorTop, 0.02f) << "resting on the floor";
    // The loop below waits for the speed to leave zero, so any leftover drift here would end it
    // before the first accelerating step.
    ASSERT_FLOAT_EQ(p.horizontalSpeed(), 0);

    // From rest one step adds groundAcceleration x dt = 2, then friction keeps 1 - 0.12 of it.
    input().PressKey(KeyCode::W);
    while (p.horizontalSpeed() == 0) NextPhysicsStep();
    EXPECT_NEAR(p.velocity().z, 2 * 0.88f, 1e-4f);
    EXPECT_NEAR(p.velocity().x, 0, 1e-5f);

    // Held, the speed settles where acceleration stops at the wish speed: 12 x 0.88.
    harness.RunFor(2);
    // At 10.56 the next step may add up to 2 but only 1.44 is missing to reach 12, so the speed is
    // topped up to 12 and friction brings it back to 12 x 0.88 = 10.56 on every step.
    EXPECT_NEAR(p.horizontalSpeed(), 12 * 0.88f, 1e-3f);

    // Above the wish speed acceleration adds nothing; only friction brakes.
    struct Case {
        const char* what;
        bool holdForward;
        float speed;
    };
    // 20 is above the wish speed of 12, so holding forward adds nothing and one step leaves 17.6.
    // With no key held, 5 drops to 4.4 by the same factor.
    for (Case c : {Case{"holding forward above the cap", true, 20}, Case{"no input", false, 5}}) {
        if (!c.holdForward) input().ReleaseKey(KeyCode::W);
        // Lets the key change reach the controller before the velocity is overwritten; otherwise
        // the measured step could still run on the old input.
        Frames(2);
        p.body->velocity = {0, 0, c.speed};
        NextPhysicsStep();
        EXPECT_NEAR(p.velocity().z, c.speed * 0.88f, 1e-3f) << c.what;
    }
}

TEST_F(MovementFixture, CrouchingLowersTheWishSpeed) {
    Floor(-50, 50);
    PlayerRig p = Spawn({0, kFloorTop, -40});
    Settle();
    input().PressKey(KeyCode::LeftShift);
    input().PressKey(KeyCode::W);
    harness.RunFor(2);
    EXPECT_TRUE(p.shooter->isCrouching) << "crouch is relayed to the combat controller";
    // The same balance as when running, with a wish speed of 4: friction takes 0.48 per step,
    // acceleration restores it, and the reading after friction is 3.52.
    EXPECT_NEAR(p.horizontalSpeed(), 4 * 0.88f, 1e-3f);
}

TEST_F(MovementFixture, AirControlOnlyBuildsTheAirWishSpeed) {
    PlayerRig p = Spawn({0, 100, 0}); // no floor: falling the whole time
    input().PressKey(KeyCode::D);
    harness.RunFor(1);
    // The full 1 is reached, not 0.88, because ground friction does not apply in the air.
    EXPECT_NEAR(p.velocity().x, 1, 1e-4f) << "airLimit 1";
    EXPECT_NEAR(p.velocity().z, 0, 1e-5f);
    // One second is 50 steps of 16 x 0.02 = 0.32, about -16 in total; the bound of -15 leaves room
    // for a few steps lost at the start.
    EXPECT_LT(p.velocity().y, -15) << "gravity acts in the air";
}

// ---- Jumps and pads ----

TEST_F(MovementFixture, JumpSpeedAndHeight) {
    Floor(-50, 50);
    PlayerRig p = Spawn({0, kFloorTop, 0});
    Settle();
    input().PressKey(KeyCode::Space);
    float top = 0, fastestUp = 0;
    // 20 frames are about 0.33 s, well inside the 0.75 s flight. Space is released before landing,
    // since auto-jump would otherwise start a second jump and spoil the height and the final
    // resting check.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        fastestUp = std::max(fastestUp, p.velocity().y);
    }
    input().ReleaseKey(KeyCode::Space);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        top = std::max(top, p.position().y);
    }
    // jumpHeight 6 is a speed; the step that jumps already falls by gravity x dt.
    EXPECT_NEAR(fastestUp, 6 - 16 * kStep, 1e-3f);
    // The ideal peak is v² / 2g = 36 / 32 = 1.125. Gravity is applied in steps, so the speeds run
    // 5.68, 5.36 and so on, and their sum times 0.02 is only about 1.07; the tolerance has to
    // cover that gap.
    EXPECT_NEAR(top - kFloorTop, 6 * 6 / (2 * 16.0f), 0.12f);
    EXPECT_NEAR(p.position().y, kFloorTop, 0.02f) << "back on the floor";
}

TEST_F(MovementFixture, HoldingJumpRepeatsOnlyWithAutoJump) {
    Floor(-50, 50);
    for (bool autoJump : {true, false}) {
        // The tunable is set through the hook, so it is in place before the controller starts.
        // Each round uses its own spot on the floor.
        PlayerRig p = Spawn({autoJump ? -5.0f : 5.0f, kFloorTop, 0},
                            [autoJump](PlayerController& pc) { pc.autoJump = autoJump; });
        Settle();
        input().PressKey(KeyCode::Space);
        int takeOffs = 0;
        bool rising = false;
        for (int i = 0; i < 150; ++i) { // 2.5 s, a jump lasts about 0.75 s
            Frames(1);
            // Counts the change from not rising to rising, so one jump counts once however many
            // frames it climbs. The threshold of 1 keeps small contact jitter on the floor from
            // counting as a take-off.
            bool nowRising = p.velocity().y > 1;
            if (nowRising && !rising) ++takeOffs;
            rising = nowRising;
        }
        input().ReleaseKey(KeyCode::Space);
        if (autoJump) {
            EXPECT_GE(takeOffs, 3) << "jumps again at every landing";
        } else {
            EXPECT_EQ(takeOffs, 1) << "each jump needs a new press";
        }
        world.Destroy(*p.object);
        Frames(30);
    }
}

TEST_F(MovementFixture, SecondJumpInTheAirOnlyInTheTrickMode) {
    Floor(-50, 50);
    for (int mode : {PlayerController::kNoGameMode, 10}) {
        PlayerRig p = Spawn({mode == 10 ? 5.0f : -5.0f, kFloorTop, 0});
        Settle();
        // Set after the player has started, so the start-up preset for mode 10 is not applied and
        // both rounds jump with the template's speed and gravity. Only the second jump differs.
        p.controller->currentGameModeId = mode;
        input().PressKey(KeyCode::Space);
        float previous = 0;
        bool kicked = false;
        for (int i = 0; i < 30; ++i) { // 0.5 s: up to the top of the first jump
            Frames(1);
            // While rising, gravity can only lower the speed, so a gain of more than 1 means a new
            // upward impulse. Requiring previous > 0 keeps the first take-off, which starts from
            // rest, from being counted.
            if (p.velocity().y > previous + 1 && previous > 0) kicked = true;
            previous = p.velocity().y;
        }
        input().ReleaseKey(KeyCode::Space);
        EXPECT_EQ(kicked, mode == 10) << "mode " << mode;
        world.Destroy(*p.object);
        Frames(60);
    }
}

TEST_F(MovementFixture, JumpPadLaunches) {
    Floor(-50, 50);
    // Plain pad: straight up at sqrt(height x 6 x gravity), which peaks 3 x height above it.
    auto& plain = Trigger("JumpPad", {0, 0.25f, 0}, {2, 0.5f, 2});
    plain.AddComponent<JumpPad>().height = 5;
    PlayerRig p = Spawn({0, kFloorTop, 0});
    float top = 0, fastestUp = 0;
    // The launch rises for about 21.9 / 16 = 1.37 s, so 2.5 s covers the peak and ends before the
    // player lands on the pad again.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        top = std::max(top, p.position().y);
        fastestUp = std::max(fastestUp, p.velocity().y);
    }
    // sqrt(5 x 6 x 16) = 21.91, less the 0.32 of gravity in the launching step. The peak is 480 /
    // 32 = 15, three times the height.
    EXPECT_NEAR(fastestUp, std::sqrt(480.0f) - 16 * kStep, 1e-3f);
    EXPECT_NEAR(top, 15, 0.4f);

    // Directional pad tilted 45 degrees towards +z: 10 x height along its up direction.
    auto& tilted = Trigger("JumpPad", {10, 0.25f, 0}, {2, 0.5f, 2});
    // Turning 45 degrees about x tips the up direction to (0, 0.707, 0.707), so of the 10 x 5 = 50
    // launch speed 35.36 goes forward.
    tilted.transform().SetEulerAngles({45, 0, 0});
    auto& pad = tilted.AddComponent<JumpPad>();
    pad.height = 5;
    pad.directional = true;
    PlayerRig q = Spawn({10, kFloorTop, 0});
    float fastestForward = 0;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        fastestForward = std::max(fastestForward, q.velocity().z);
    }
    EXPECT_NEAR(fastestForward, 50 * std::sqrt(0.5f), 1e-2f);
}

// ---- Ladders ----

TEST_F(MovementFixture, LadderClimbAndTheThrowAtItsTop) {
    Floor(-50, 50);
    // The wall's face is at z = 1 and its top at y = 3. The player starts at z = 0.4 with radius
    // 0.5, inside the ladder trigger and just short of the wall.
    Box("Wall", {0, 1.5f, 1.5f}, {4, 3, 1});
    Trigger("Ladder", {0, 1.5f, 0.6f}, {2, 3, 1}); // forward +z, into the wall
    PlayerRig p = Spawn({0, kFloorTop, 0.4f});
    Settle();
    input().PressKey(KeyCode::W);
    Frames(12);
    // Gravity would take 0.32 off in each step, so matching the climb speed this closely shows
    // that it is switched off on the ladder.
    EXPECT_NEAR(p.velocity().y, PlayerController::ladderClimbSpeed, 1e-3f) << "climbing, no gravity";
    float bestForward = 0;
    for (int i = 0; i < 120 && p.position().y < 3.5f; ++i) {
        Frames(1);
        bestForward = std::max(bestForward, p.velocity().z);
    }
    // The loop above may stop on the frame that passes 3.5, so a few more frames are watched to
    // catch a throw that comes at the very top.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        bestForward = std::max(bestForward, p.velocity().z);
    }
    EXPECT_NEAR(bestForward, 10, 0.5f) << "thrown over the top";
}

// ---- Walls and crossing a map ----

TEST_F(MovementFixture, WalkingIntoAWallStopsAtIt) {
    Floor(-20, 20);
    Box("Wall", {0, 2, 6}, {20, 4, 1}); // face at z = 5.5
    PlayerRig p = Spawn({0, kFloorTop, 0});
    Settle();
    input().PressKey(KeyCode::W);
    float furthest = 0;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        furthest = std::max(furthest, p.position().z);
    }
    // The capsule's centre stops one radius before the face at 5.5, which is 5.0; the furthest
    // point over the whole run also catches a brief overshoot that is later pushed back.
    EXPECT_LE(furthest, 5.5f - 0.5f + 0.02f) << "never into the wall";
    EXPECT_NEAR(p.position().z, 5.0f, 0.05f) << "pressed against it";
    EXPECT_NEAR(p.velocity().z, 0, 0.5f);
}

TEST_F(MovementFixture, HoldingForwardCrossesASmallMapAndStaysOnItsFloor) {
    Floor(-20, 20);
    Box("FarWall", {0, 2, 20.5f}, {20, 4, 1});
    Box("Crate", {6, 0.5f, 0}, {2, 1, 2}); // beside the path
    PlayerRig p = Spawn({0, 3, -18}); // dropped in above the near end
    input().PressKey(KeyCode::W);
    bool landed = false;
    float lowest = 100;
    // The drop from 3 takes about 0.6 s with little forward speed, and the remaining 37.5 units or
    // so take about 3.6 s at 10.56, so 5 s is enough to reach the far wall. Slower movement
    // tunables would need a longer run.
    for (int i = 0; i < 300; ++i) { // 5 s
        Frames(1);
        lowest = std::min(lowest, p.position().y);
        if (p.controller->onGround || std::fabs(p.position().y - kFloorTop) < 0.02f) landed = true;
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(lowest, kFloorTop - 0.05f) << "never sank through the floor";
    EXPECT_NEAR(p.position().z, 19.5f, 0.05f) << "across, at the far wall";
    EXPECT_NEAR(p.position().y, kFloorTop, 0.02f);
}

// ---- Dash ----

TEST_F(MovementFixture, DashNeedsAFullMeterAndStopsAtTheFirstWall) {
    Floor(-50, 50);
    Box("Wall", {0, 2, 8.5f}, {20, 4, 1}); // face at z = 8
    PlayerRig blocked = Spawn({0, kFloorTop, 0});
    Frames(1);
    // After 2 s the meter is only half full, so the first tap must do nothing. It must not drain
    // the meter either: the next 2.1 s bring it just past the full 4 s.
    blocked.controller->canDash = true;
    harness.RunFor(2);
    input().TapKey(KeyCode::E);
    Frames(1);
    EXPECT_NEAR(blocked.position().z, 0, 0.01f) << "the meter takes 4 s to fill";

    harness.RunFor(2.1f);
    ASSERT_GT(blocked.controller->dashMana, 0.99f);
    input().TapKey(KeyCode::E);
    Frames(1);
    EXPECT_FLOAT_EQ(blocked.controller->dashMana, 0);
    EXPECT_GT(blocked.position().z, 7.0f) << "dashed up to the wall";
    // The wall's face is at 8 and the capsule's radius is 0.5, so the dash of 20 has to end at
    // 7.5.
    EXPECT_LE(blocked.position().z, 7.5f + 0.01f) << "and not through it";
    harness.RunFor(1);
    EXPECT_LE(blocked.position().z, 7.5f + 0.01f);

    // In the open the dash moves the full 20 units at once.
    PlayerRig open = Spawn({-8, kFloorTop, -40});
    Frames(1);
    open.controller->canDash = true;
    open.controller->dashMana = 1;
    input().TapKey(KeyCode::E);
    Frames(1);
    EXPECT_NEAR(open.position().z, -20, 0.6f);
}

// ---- Look scale ----

TEST_F(MovementFixture, LookScaleFollowsTheRenderScaleAndStaysFinite) {
    struct Case {
        float stored;
        float multi;
    };
    // The multiplier is the reciprocal of the stored scale, so 0.5 gives 2. Zero and negative
    // scales count as 0.9. 1e-45f is above zero, but its reciprocal overflows a float to infinity,
    // so a check of the sign alone would not keep the result finite.
    for (Case c : {Case{0.5f, 2}, Case{1, 1}, Case{0, 1 / 0.9f}, Case{-2, 1 / 0.9f}, Case{1e-45f, 1 / 0.9f}}) {
        world.prefs().SetFloat("renderScaleWeb", c.stored);
        PlayerRig p = Spawn({0, 50, 0});
        Frames(1);
        float multi = p.controller->resolutionScaleWebLookMulti;
        EXPECT_TRUE(std::isfinite(multi)) << c.stored;
        EXPECT_NEAR(multi, c.multi, 1e-4f) << c.stored;
        world.Destroy(*p.object);
        Frames(1);
    }
}

TEST_F(MovementFixture, SettingsChangesAreReadAgain) {
    PlayerRig p = Spawn({0, 50, 0});
    Frames(1);
    // Created after the player's first frame, so the calls below must reach lights that did not
    // exist when the controller started.
    auto& sun = world.CreateGameObject("Sun").AddComponent<engine::Light>();
    world.prefs().SetFloat("sense", 2.5f);
    world.prefs().SetInt("developerOptions", 1);
    p.controller->OnSettingsChanged();
    EXPECT_FLOAT_EQ(p.controller->senseMulti, 2.5f);
    EXPECT_TRUE(p.controller->devOptionsEnabled);
    EXPECT_EQ(sun.shadows, engine::LightShadows::Hard) << "shadows read with default 1";
    world.prefs().SetInt("shadows", 0);
    p.controller->OnSettingsChanged();
    EXPECT_EQ(sun.shadows, engine::LightShadows::None);
}

TEST_F(MovementFixture, OcclusionCullingIsOffOnlyForShadowsAtHighQuality) {
    struct Case {
        int shadows, quality;
        bool culling;
    };
    // Culling goes off only with shadows on and quality 2 or more; the pairs 1/1 and 1/2 sit on
    // either side of that limit.
    for (Case c : {Case{0, 3, true}, Case{1, 1, true}, Case{1, 2, false}, Case{1, 5, false}}) {
        world.prefs().SetInt("shadows", c.shadows);
        world.prefs().SetInt("quality", c.quality);
        PlayerRig p = Spawn({0, 50, 0});
        Frames(1);
        auto* camera = p.camera->GetComponent<engine::Camera>();
        EXPECT_EQ(camera->useOcclusionCulling, c.culling) << c.shadows << "/" << c.quality << " at start";
        // The slow tick follows a later change.
        world.prefs().SetInt("shadows", c.culling ? 1 : 0);
        // Flips each case: 0/3 becomes 1/4 and turns culling off, while 1/2 becomes 0/4 and turns
        // it on. OnSettingsChanged is not called, so only the controller's periodic check can pick
        // this up.
        world.prefs().SetInt("quality", 4);
        harness.RunFor(2.5f);
        EXPECT_EQ(camera->useOcclusionCulling, !c.culling) << c.shadows << "/" << c.quality << " after the tick";
        world.Destroy(*p.object);
        Frames(1);
    }
}

// ---- Mode presets ----

struct Movement {
    // The tables below fill these fields by position, so a changed order would still compile but
    // compare the wrong values.
    float groundLimit, airLimit, gravity, jumpHeight, groundAcceleration, airAcceleration;
    bool canDash, autoJump;
};

Movement MovementOf(const PlayerController& c) {
    return {c.groundLimit,        c.airLimit,        c.gravity, c.jumpHeight,
            c.groundAcceleration, c.airAcceleration, c.canDash, c.autoJump};
}

void ExpectMovement(const Movement& got, const Movement& want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.groundLimit, want.groundLimit) << what;
    EXPECT_FLOAT_EQ(got.airLimit, want.airLimit) << what;
    EXPECT_FLOAT_EQ(got.gravity, want.gravity) << what;
    EXPECT_FLOAT_EQ(got.jumpHeight, want.jumpHeight) << what;
    EXPECT_FLOAT_EQ(got.groundAcceleration, want.groundAcceleration) << what;
    EXPECT_FLOAT_EQ(got.airAcceleration, want.airAcceleration) << what;
    EXPECT_EQ(got.canDash, want.canDash) << what;
    EXPECT_EQ(got.autoJump, want.autoJump) << what;
}

void SetMode(int id) {
    // A negative id stands for no mode and clears the current one. Call this before Spawn, because
    // the preset is chosen when the player starts.
    if (id < 0) {
        NetworkManager::currentGameMode() = nullptr;
        return;
    }
    auto mode = std::make_shared<GameMode>();
    mode->id = id;
    NetworkManager::currentGameMode() = mode;
}

// The values a player keeps when no preset applies. The numbers in the tests above rest on them:
// 100 x 0.02 = 2 per step, a wish speed of 12 and a fall of 16 x 0.02 = 0.32 per step.
const Movement kTemplate{12, 1, 16, 6, 100, 100, false, true};

// The presets replace the template's values when the player starts; resting on
// the floor resets the air limit to its initial value, so both must be set.
TEST_F(MovementFixture, ModePresetsReplaceTheTemplateAtStart) {
    Floor(-50, 50);
    struct Case {
        int mode;
        bool bombRounds;
        Movement want;
    };
    for (const Case& c : {
             Case{PlayerController::kNoGameMode, false, kTemplate},
             Case{0, false, kTemplate},
             Case{7, false, {12, 3.5f, 32.12f, 6, 1900, 2000, false, true}},
             Case{11, false, {12, 1.4f, 17.12f, 9.6f, 100, 100, true, true}},
             Case{10, false, {12, 2.4f, 11.24f, 12, 800, 800, true, true}},
             Case{0, true, {15, 10, 24, 9, 1200, 60, false, false}},
             Case{7, true, {12, 3.5f, 32.12f, 6, 1900, 2000, false, true}}, // the mode's own preset wins
         }) {
        std::string what = "mode " + std::to_string(c.mode) + (c.bombRounds ? " in bomb rounds" : "");
        SetMode(c.mode);
        MapInfo::isVozaDaruzi() = c.bombRounds;
        PlayerRig p = Spawn({0, kFloorTop, 0});
        Settle();
        ExpectMovement(MovementOf(*p.controller), c.want, what);
        // The controller's own flag is not a plain copy of the map's: in mode 7 it stays false
        // even in bomb rounds, in line with that mode's preset winning.
        EXPECT_EQ(p.controller->isVozaDaruzi, c.bombRounds && c.mode != 7) << what;
        world.Destroy(*p.object);
        Frames(1);
    }
}

TEST_F(MovementFixture, ACustomMapSkipsTheModePresetAndTakesItsSettingsWhenTheyArrive) {
    Floor(-50, 50);
    // The loader has to exist before the player starts. Its presence makes the controller pass
    // over mode 7's preset, so the template's values are still there after settling.
    world.CreateGameObject("CustomMapLoader").AddComponent<CustomMapLoader>();
    SetMode(7);
    PlayerRig p = Spawn({0, kFloorTop, 0});
    Settle();
    ExpectMovement(MovementOf(*p.controller), kTemplate, "before the settings");

    MapSettings settings;
    settings.groundLimit = 20;
    settings.airLimit = 2;
    settings.gravity = 30;
    settings.allowDash = true;
    // The settings appear while the player is already running, and the controller has to notice
    // them by itself within the next half second.
    engine::World::CurrentStatics<MapBuilder::Statics>().currentMapSettings = settings;
    Settle();
    ExpectMovement(MovementOf(*p.controller), {20, 2, 30, 6, 600, 100, true, true}, "after the settings");
    EXPECT_FLOAT_EQ(p.controller->initialAirAcceleration, 100);
}

// ---- Spread and crosshair ----

TEST_F(MovementFixture, SpreadAndCrosshairSize) {
    Floor(-50, 50);
    struct Case {
        const char* what;
        float multiplier, staticAdd, recoil;
        bool crouch;
        int mode;
        float spread;
    };
    // The expected spread is (multiplier - 1) x 20 + multiplier x (static add + kick), where a
    // recoil of 2 counts as 10. Standing gives 10 + 1.5 x 14 = 31. Crouching keeps a tenth of the
    // multiplier's excess, 1.05, and gives 1 + 14.7 = 15.7.
    const Case cases[] = {
        {"plain rifle at rest", 1, 0, 0, false, -1, 0},
        {"unsteady weapon with recoil", 1.5f, 4, 2, false, -1, 0.5f * 20 + 1.5f * (4 + 10)},
        {"the same crouching", 1.5f, 4, 2, true, -1, 0.05f * 20 + 1.05f * (4 + 10)},
        {"trick mode has none", 1.5f, 4, 2, false, 10, 0},
    };
    float x = -8;
    for (const Case& c : cases) {
        PlayerRig p = Spawn({x, kFloorTop, 0});
        x += 4;
        Settle();
        p.controller->currentGameModeId = c.mode;
        p.weapon->instabilityMultiplier = c.multiplier;
        p.weapon->staticInstabilityAdd = c.staticAdd;
        // A kick held still: no return, the applied rotation on its target.
        p.recoil->returnSpeed = 0;
        p.recoil->currentRecoilCrazinessCrosshairMulti = 1;
        p.recoil->currentRotation = p.recoil->targetRotation = {-c.recoil, 0, 0};
        if (c.crouch) input().PressKey(KeyCode::LeftShift);
        Frames(3);
        EXPECT_NEAR(p.controller->currentInstability, c.spread, 1e-3f) << c.what;
        // The crosshair is the spread plus a base of 45, so it stays visible at 45 when the spread
        // is zero and reads 76 for a spread of 31.
        EXPECT_NEAR(p.crosshair->size, c.spread + 45, 1e-3f) << c.what;
        input().ReleaseKey(KeyCode::LeftShift);
        world.Destroy(*p.object);
        Frames(1);
    }
}

TEST_F(MovementFixture, SpreadWidensWithSpeedAndInTheAir) {
    Floor(-50, 50);
    PlayerRig p = Spawn({0, kFloorTop, -40});
    Settle();
    input().PressKey(KeyCode::W);
    harness.RunFor(1);
    EXPECT_NEAR(p.controller->currentInstability, p.controller->vel.magnitude() * 3, 1e-3f);
    input().ReleaseKey(KeyCode::W);
    input().PressKey(KeyCode::Space);
    // 0.1 s after the press the player is well off the floor, as a jump lasts about 0.75 s.
    Frames(6);
    ASSERT_FALSE(p.controller->onGround);
    // The air part sways with the clock, so the time is read right after the last frame; another
    // frame in between would shift the sine and break the match.
    float t = world.time().time;
    float expected = p.controller->vel.magnitude() * 3 + std::fabs(std::sin(t)) * 10 + 15;
    EXPECT_NEAR(p.controller->currentInstability, expected, 1e-3f);
}

TEST_F(MovementFixture, NoHeldWeaponIsReported) {
    PlayerRig p = Spawn({0, 50, 0});
    // Cleared after Spawn, which always wires a weapon, so the next frame is the first to find
    // none.
    p.shooter->currentLocalWeapon = nullptr;
    Frames(1);
    bool logged = false;
    for (const auto& e : world.log().Entries())
        logged |= e.level == engine::LogLevel::Error && e.message == "Shotter.currentLocalWeapon is null";
    EXPECT_TRUE(logged);
}

// ---- Aim assist on phones ----

struct AimAssistFixture : MovementFixture {
    void SetUp() override {
        // The base set-up clears isMobile, so it has to run before the flag is set.
        MovementFixture::SetUp();
        PlatformDetector::flags().isMobile = true;
    }
    // Another player standing at `feet`.
    Shooter& Opponent(Vector3 feet, int teamCode = TeamMember::kNoTeam) {
        auto& obj = world.CreateGameObject("Opponent");
        obj.SetLayer(kOthersLayer);
        obj.transform().SetPosition(feet);
        auto& s = obj.AddComponent<Shooter>();
        auto& team = obj.AddComponent<TeamMember>();
        team.thisTeamCode = teamCode;
        s.teamMember = team;
        return s;
    }
    PlayerRig Me(int teamCode = TeamMember::kNoTeam) {
        // The mask keeps every layer except the other players' one: ~(1 << 8) clears bit 8, while
        // walls on other layers still block the view.
        PlayerRig p = Spawn({0, 50, 0}, [](PlayerController& pc) { pc.obstacleMask = ~(1 << kOthersLayer); });
        auto& team = p.object->AddComponent<TeamMember>();
        team.thisTeamCode = teamCode;
        p.controller->teamMember = team;
        p.body->isKinematic = true; // hold still in the air
        return p;
    }
};

TEST_F(AimAssistFixture, TurnsTowardsAnOpponentButNotATeammateOrThroughAWall) {
    struct Case {
        const char* what;
        int myTeam, theirTeam;
        bool wall;
        bool turns;
    };
    // Equal team codes alone do not make teammates: two players without a team share kNoTeam and
    // are still opponents, while 2 and 2 are not.
    const Case cases[] = {
        {"opponent in sight", TeamMember::kNoTeam, TeamMember::kNoTeam, false, true},
        {"other team", 1, 2, false, true},
        {"teammate", 2, 2, false, false},
        {"behind a wall", TeamMember::kNoTeam, TeamMember::kNoTeam, true, false},
    };
    for (const Case& c : cases) {
        PlayerRig me = Me(c.myTeam);
        // Eye height on the aim point, a little to the right: about 2.9 degrees off.
        Shooter& them = Opponent({0.5f, 50 + 1.7f - PlayerController::PLAYER_HEIGHT, 10}, c.theirTeam);
        engine::GameObject* wall = c.wall ? &Box("Wall", {0, 50, 5}, {20, 20, 1}) : nullptr;
        Frames(1);
        // Sampled after the first frame, while the view is still about 2.9 degrees off and the
        // assist has turning left to do.
        bool inAction = PlayerController::aimAssistInAction();
        Frames(20);
        EXPECT_EQ(me.controller->InputRot().y > 0.01f, c.turns) << c.what;
        EXPECT_EQ(inAction, c.turns) << c.what;
        if (c.turns) {
            // The target lies atan(0.5 / 10) = 2.86 degrees to the right, so staying below 3 means
            // the turn ends on it.
            EXPECT_LT(me.controller->InputRot().y, 3) << c.what << ": it does not overshoot";
        }
        // Both players and the wall must be gone before the next case, or an old opponent could
        // attract the aim or an old wall could hide the new one.
        world.Destroy(*me.object);
        world.Destroy(them.gameObject());
        if (wall) world.Destroy(*wall);
        Frames(1);
    }
}

} // namespace
