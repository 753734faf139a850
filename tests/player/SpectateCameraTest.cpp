/*
 * Puts one client into the spectator camera while a second client holds the networked copy, then
 * drives it with simulated keys, mouse and scroll wheel. Watch does the set-up and has to come
 * first: both join, the watcher's player is removed, and the camera is spawned in its place. Input
 * is set on one client's world and takes effect when frames run, so each check follows a known
 * number of frames. The tests cover flight, speed, look limits, the HUD toggle and pausing.
 */
#include "player/SpectateCamera.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "player/CursorController.h"
#include "rooms/MapInfo.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarn {
namespace {

using engine::KeyCode;
using engine::Vector3;
using test::GamePlayer;

struct SpectateCameraFixture : test::GameClientsFixture {
    // Both in "arena"; `watcher` gives up its player for the spectator camera.
    SpectateCamera* Watch(GamePlayer& watcher, GamePlayer& other) {
        HostAndJoin({&watcher, &other});
        EXPECT_TRUE(FramesUntil([&] { return watcher.MyPlayer() != nullptr; }));
        // The player has to be gone before the camera is spawned, because Mine looks the camera up
        // through MyPlayer and would otherwise find the old body.
        EXPECT_TRUE(watcher.Rooms().Destroy(*watcher.MyPlayer()));
        Frames(1);
        watcher.Net().SpawnSpectateCamera();
        Frames(3);
        return Mine(watcher);
    }
    static SpectateCamera* Mine(GamePlayer& p) {
        engine::GameObject* mine = p.MyPlayer();
        // Null when the client has no object of its own, and also when that object is a normal
        // player without this component.
        return mine ? mine->GetComponent<SpectateCamera>() : nullptr;
    }
    static SpectateCamera* CopyOf(GamePlayer& p, int viewId) {
        // View lookups work on the current world, and p's world stays current after the call.
        p.World().MakeCurrent();
        auto* view = services::realtime::NetworkView::Find(viewId);
        return view ? view->GetComponent<SpectateCamera>() : nullptr;
    }
    // Holds the keys for `frames` frames.
    void Hold(GamePlayer& p, std::initializer_list<KeyCode> keys, int frames) {
        for (KeyCode key : keys) p.World().input().PressKey(key);
        Frames(frames);
        for (KeyCode key : keys) p.World().input().ReleaseKey(key);
        // One more frame lets the camera see the keys released before the caller goes on.
        Frames(1);
    }
    void Scroll(GamePlayer& p, float notches, int frames) {
        for (int i = 0; i < frames; ++i) {
            p.World().input().mouseScrollDelta = {0, notches};
            Frames(1);
        }
    }
};

TEST_F(SpectateCameraFixture, TheOwnerFliesWithSmoothedKeysAndScrollsTheSpeedWithinItsBounds) {
    GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)});
    GamePlayer& ben = Add("ben", {test::TestMode(0, "Free For All", 600)});
    SpectateCamera* camera = Watch(ann, ben);
    ASSERT_NE(camera, nullptr);
    int viewId = camera->GetComponent<services::realtime::NetworkView>()->ViewID();
    SpectateCamera* seen = CopyOf(ben, viewId);
    ASSERT_NE(seen, nullptr) << "every client holds a copy";

    Scroll(ann, 1, 3);
    EXPECT_FLOAT_EQ(camera->speed, 14);
    // Far more than needed to reach the bottom. The four notches up that follow must count from
    // the minimum itself, which shows that the excess is not remembered.
    Scroll(ann, -1000, 1);
    EXPECT_FLOAT_EQ(camera->speed, SpectateCamera::MIN_SPEED);
    Scroll(ann, 1, 4);
    EXPECT_FLOAT_EQ(camera->speed, 8.1f);

    // Facing along +z, W moves forward; the axis eases in by a tenth of the gap per frame.
    ann.World().MakeCurrent();
    camera->transform().SetRotation(engine::Quaternion::identity());
    Vector3 start = camera->transform().position();
    ann.World().input().PressKey(KeyCode::W);
    Frames(2);
    // The first frame gives 0.1 and the second adds a tenth of the remaining 0.9, so 0.1 + 0.09 =
    // 0.19.
    EXPECT_NEAR(camera->currentVerticalAxis, 0.19f, 1e-4f);
    Frames(118);
    ann.World().input().ReleaseKey(KeyCode::W);
    Vector3 moved = camera->transform().position() - start;
    EXPECT_GT(moved.z, 10.0f);
    EXPECT_NEAR(moved.x, 0, 1e-3f);

    struct Case {
        std::vector<KeyCode> keys;
        float horizontal, third;
    };
    // A and D together do not cancel out: A wins with -1. E and Q do cancel to 0, and each alone
    // gives its full direction.
    for (const Case& c : {Case{{KeyCode::A, KeyCode::D}, -1, 0}, Case{{KeyCode::E, KeyCode::Q}, 0, 0},
                          Case{{KeyCode::E}, 0, 1}, Case{{KeyCode::Q}, 0, -1}}) {
        // Starts both axes at rest, so that a case does not inherit the value the previous one
        // eased to.
        camera->currentHorizontalAxis = camera->current3rdAxis = 0;
        for (KeyCode key : c.keys) ann.World().input().PressKey(key);
        // After 200 frames the gap has shrunk to 0.9 to the power of 200, far below the tolerance,
        // so the axis can be compared with its end value.
        Frames(200);
        EXPECT_NEAR(camera->currentHorizontalAxis, c.horizontal, 1e-3f);
        EXPECT_NEAR(camera->current3rdAxis, c.third, 1e-3f);
        for (KeyCode key : c.keys) ann.World().input().ReleaseKey(key);
        Frames(1);
    }

    // Another client's copy ignores that client's keys.
    Vector3 copyAt = seen->transform().position();
    Hold(ben, {KeyCode::W}, 30);
    EXPECT_EQ(seen->transform().position(), copyAt);
}

TEST_F(SpectateCameraFixture, LookIsClampedGTogglesTheHudAndALostLockPauses) {
    GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)});
    GamePlayer& ben = Add("ben", {test::TestMode(0, "Free For All", 600)});
    SpectateCamera* camera = Watch(ann, ben);
    ASSERT_NE(camera, nullptr);

    // A strong downward move runs into the pitch limit of 89 degrees, just short of straight down,
    // whereas the 30 sideways pass through unchanged.
    ann.World().input().SetAxis("Mouse Y", -500);
    ann.World().input().SetAxis("Mouse X", 30);
    Frames(1);
    EXPECT_FLOAT_EQ(camera->xRotation, 89);
    EXPECT_FLOAT_EQ(camera->yRotation, 30);

    engine::GameObject& hud = ann.Match().canvas->gameObject();
    ann.World().input().TapKey(KeyCode::G);
    Frames(1);
    EXPECT_FALSE(camera->uiShowing);
    EXPECT_FALSE(hud.activeSelf());
    ann.World().input().TapKey(KeyCode::G);
    Frames(1);
    EXPECT_TRUE(hud.activeSelf());

    ann.World().MakeCurrent();
    // Escape gives up the cursor lock, and the camera must be paused as soon as the call returns,
    // without waiting for a frame.
    CursorController::StaticOnEscape();
    EXPECT_TRUE(camera->isPaused);
    Vector3 at = camera->transform().position();
    Hold(ann, {KeyCode::W}, 30);
    EXPECT_EQ(camera->transform().position(), at) << "paused: no flight";
    ann.World().input().TapKey(KeyCode::G);
    Frames(1);
    EXPECT_FALSE(hud.activeSelf()) << "the HUD toggle still works while paused";
    ann.World().MakeCurrent();
    // Taking the lock back ends the pause at once, and the same keys that did nothing before must
    // move the camera again.
    CursorController::LockCursor(true);
    EXPECT_FALSE(camera->isPaused);
    Hold(ann, {KeyCode::W}, 30);
    EXPECT_NE(camera->transform().position(), at);
}

} // namespace
} // namespace zarn
