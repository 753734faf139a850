/*
 * Checks a smoothed follower and an on-screen stick by driving them as a game would and reading
 * back where things end up. In the smoothing tests a body is moved, the component on a separate
 * model object chases it, and world.Step supplies the time. The stick tests never step their
 * world: they pass Down, Drag and Up to its EventSystem and read the direction and the handle
 * position straight after. Both fixtures keep references into their own world, and each test gets
 * a fresh one.
 */
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Joystick.h"
#include "engine/PositionSmoother.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// The world must stay the first member, because the references below it are initialised from it in
// declaration order.
class SmootherScene : public ::testing::Test {
protected:
    World world;
    GameObject& body = world.CreateGameObject("Body");
    GameObject& model = world.CreateGameObject("Model");
    PositionSmoother& smoother = model.AddComponent<PositionSmoother>();

    void SetUp() override { smoother.target = &body.transform(); }

    // Rounding keeps the frame count right when the product lands just under a whole number, where
    // a plain cast would drop a frame. 0.5 s at 60 fps gives 30 steps.
    void Run(float seconds, int fps) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * fps)); ++i) world.Step(1.0f / fps);
    }
};

} // namespace

TEST_F(SmootherScene, TrailsAMovingTargetThenSettlesOnIt) {
    float lastX = 0;
    for (int i = 1; i <= 30; ++i) {
        // The target advances 0.1 a frame and ends at 3.0, the value checked once the model has
        // caught up.
        body.transform().SetPosition(Vector3{i * 0.1f, 0, 0});
        world.Step(1.0f / 60);
        float x = model.transform().position().x;
        EXPECT_GT(x, lastX) << "frame " << i;
        EXPECT_LT(x, body.transform().position().x) << "the model lags, it does not jump, on frame " << i;
        lastX = x;
    }
    Run(1, 60);
    EXPECT_NEAR(model.transform().position().x, 3.0f, 1e-3f);
}

TEST_F(SmootherScene, LandsInTheSamePlaceAtAnyFrameRate) {
    // A second world lets the same second pass in 30 steps here and in 60 steps in the fixture.
    World slowWorld;
    GameObject& slowBody = slowWorld.CreateGameObject("Body");
    GameObject& slowModel = slowWorld.CreateGameObject("Model");
    auto& slow = slowModel.AddComponent<PositionSmoother>();
    slow.target = &slowBody.transform();
    // Gentle enough that a per-frame factor would visibly miss the mark after a second.
    smoother.smoothing = slow.smoothing = 2;
    // A gap of 4 stays under the teleport distance, so both models ease and neither snaps.
    body.transform().SetPosition(Vector3{4, 0, 0});
    slowBody.transform().SetPosition(Vector3{4, 0, 0});

    Run(1, 60);
    for (int i = 0; i < 30; ++i) slowWorld.Step(1.0f / 30);

    // The gap decays by e^(-smoothing * time), so 4 * (1 - e^-2) is about 3.459. A plain factor of
    // 2/60 a frame would reach about 3.477, and 2/30 about 3.495, both outside the tolerance.
    float expected = 4 * (1 - std::exp(-2.0f));
    EXPECT_NEAR(model.transform().position().x, expected, 1e-3f);
    EXPECT_NEAR(slowModel.transform().position().x, expected, 1e-3f);
}

TEST_F(SmootherScene, SnapsOnlyBeyondTheTeleportDistance) {
    body.transform().SetPosition(Vector3{0, 0, 4.9f});
    world.Step(1.0f / 60);
    EXPECT_LT(model.transform().position().z, 4.9f) << "within reach it eases";

    // Back to the origin, so that the gap is the full 5.1. What the first step already covered
    // could otherwise bring it under the limit.
    model.transform().SetPosition(Vector3{});
    body.transform().SetPosition(Vector3{0, 0, 5.1f});
    world.Step(1.0f / 60);
    EXPECT_EQ(model.transform().position(), (Vector3{0, 0, 5.1f}));
}

TEST_F(SmootherScene, StandsStillWhileDisabledOrWithoutATarget) {
    body.transform().SetPosition(Vector3{1, 2, 3});
    smoother.SetEnabled(false);
    Run(0.5f, 60);
    EXPECT_EQ(model.transform().position(), Vector3{});

    // Enabled again first, so that only the lost target can hold the model still.
    smoother.SetEnabled(true);
    world.DestroyImmediate(body);
    Run(0.5f, 60);
    EXPECT_EQ(model.transform().position(), Vector3{});
}

TEST_F(SmootherScene, ResetLocalPutsTheModelBackOnItsParent) {
    model.transform().SetParent(&body.transform());
    body.transform().SetPosition(Vector3{2, 0, 0});
    // This puts the model at (2.5, 1, 0) in the world. No step follows, so only ResetLocal can
    // bring it to (2, 0, 0).
    model.transform().SetLocalPosition(Vector3{0.5f, 1, 0});

    smoother.ResetLocal();

    EXPECT_EQ(model.transform().position(), (Vector3{2, 0, 0}));
}

namespace {

// A 200 x 100 stick: full tilt is 100 px sideways or 50 px up and down.
class JoystickScene : public ::testing::Test {
protected:
    World world;
    EventSystem& events = world.Statics<EventSystem>();
    GameObject& pad = world.CreateGameObject("Joystick");
    GameObject& knob = world.CreateGameObject("Handle");
    Joystick* stick = nullptr;
    RectTransform* knobRect = nullptr;
    // Away from zero, so that reading the pointer's position instead of its offset from the press
    // would show.
    const Vector2 press{300, 200};

    void SetUp() override {
        pad.AddComponent<RectTransform>().sizeDelta = Vector2{200, 100};
        knob.transform().SetParent(&pad.transform());
        knobRect = &knob.AddComponent<RectTransform>();
        stick = &pad.AddComponent<Joystick>();
        stick->handle = knobRect;
    }

    // Leaves the pointer down. Drag takes an absolute position, not a step from the last one.
    void DragBy(Vector2 offset) {
        events.Down(pad, press);
        events.Drag(pad, press + offset);
    }
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct DragCase {
    const char* what;
    Vector2 offset;
    float handleRange;
    float deadZone;
    Vector2 expected;
};

} // namespace

TEST_F(JoystickScene, ReadsTheDragOffsetInsideTheUnitCircle) {
    const float diag = std::sqrt(0.5f);
    // Offsets are divided by half the stick's size times the range, so 100 px at range 2 gives 100
    // / (100 * 2) = 0.5. The corner drag gives (2, 2), which is scaled back to length 1. With a
    // dead zone of 0.25, -10 / 50 = -0.2 reads as zero, while -15 / 50 = -0.3 comes through
    // without being rescaled.
    const DragCase cases[] = {
        {"half right", {50, 0}, 1, 0, {0.5f, 0}},
        {"each axis by its own half size", {-50, 25}, 1, 0, {-0.5f, 0.5f}},
        {"past the edge clamps", {300, 0}, 1, 0, {1, 0}},
        {"past a corner keeps the direction", {200, 100}, 1, 0, {diag, diag}},
        {"a wider range needs a longer drag", {100, 0}, 2, 0, {0.5f, 0}},
        {"inside the dead zone", {0, -10}, 1, 0.25f, {0, 0}},
        {"just past the dead zone", {0, -15}, 1, 0.25f, {0, -0.3f}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        stick->handleRange = c.handleRange;
        stick->deadZone = c.deadZone;
        DragBy(c.offset);
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-5f);
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-5f);
        EXPECT_NEAR(stick->Direction().magnitude(), c.expected.magnitude(), 1e-5f);
        events.Up(pad, press + c.offset);
    }
}

TEST_F(JoystickScene, HandleFollowsTheClampedOffsetAndLettingGoCentresIt) {
    DragBy(Vector2{30, -20});
    ExpectNear(knobRect->anchoredPosition, Vector2{30, -20});

    // Continues the same press: 400 / 50 = 8 is clamped to 1, which is 50 px for the knob.
    events.Drag(pad, press + Vector2{0, 400});
    ExpectNear(knobRect->anchoredPosition, Vector2{0, 50}); // the knob stops at the rim
    EXPECT_FLOAT_EQ(stick->Vertical(), 1);

    events.Up(pad, press + Vector2{0, 400});
    EXPECT_EQ(stick->Direction(), Vector2{});
    EXPECT_EQ(knobRect->anchoredPosition, Vector2{});

    events.Drag(pad, press + Vector2{50, 0});
    EXPECT_EQ(stick->Direction(), Vector2{}) << "a drag after letting go does not steer";
}

TEST_F(JoystickScene, CentresOnTheNewPressPoint) {
    DragBy(Vector2{100, 0});
    events.Up(pad);
    events.Down(pad, press + Vector2{100, 0});
    EXPECT_EQ(stick->Direction(), Vector2{});
    // 50 px from the second press. Measured from the first it would be 150 px and clamp to 1.
    events.Drag(pad, press + Vector2{150, 0});
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
}
