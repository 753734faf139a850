/*
 * Checks the tween service by stepping a world frame by frame and reading what setter lambdas,
 * transforms and handles show afterwards. A test creates its tweens first, lets the harness run
 * for some seconds, then compares locals the callbacks captured by reference. Calls on Tweens name
 * no world: they act on the current one, which the fixture sets and the two-world test switches by
 * hand. Values read mid-flight get a tolerance because time moves in whole frames, while end
 * values are mostly compared exactly.
 */
#include "services/tween/Tweens.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace services::tween {
namespace {

using engine::Vector3;
using zarn::test::Harness;

// Doubles as the tolerance for timing: something due at time T shows on the first frame at or
// after T, so less than one frame late.
constexpr float kFrame = Harness::kFrame;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        // Has to come before any tween is made, since a tween goes to the world that is current
        // when it is created.
        world.MakeCurrent();
        harness.Add(world);
    }

    // Declared before the harness, so it is destroyed after the harness that was given it.
    engine::World world;
    Harness harness;
};

// ---- Eases -------------------------------------------------------------------

const char* const kEaseNames[] = {
    "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart", "InQuint", "OutQuint",    "InOutQuint",
    "InExpo",     "OutExpo",   "InOutExpo",  "InCirc",       "OutCirc",  "InOutCirc", "InElastic",   "OutElastic",
    "InOutElastic", "InBack",  "OutBack",    "InOutBack",    "InBounce", "OutBounce", "InOutBounce",
};

TEST(EaseTest, EveryEaseRunsUnbrokenFromZeroToOne) {
    for (const char* name : kEaseNames) {
        SCOPED_TRACE(name);
        auto ease = EaseFromName(name);
        ASSERT_TRUE(ease.has_value());
        EXPECT_EQ(Evaluate(*ease, 0), 0.0f);
        // Exact on purpose: power, sine and elastic formulas easily leave a rounding error at the
        // ends, and none is tolerated here.
        EXPECT_EQ(Evaluate(*ease, 1), 1.0f);
        // No jumps anywhere, the halves of the InOut curves included.
        for (float t = 0; t < 1; t += 0.01f) {
            // The circular eases have an infinite slope at one end, yet over this step they move
            // only about sqrt(2h) = 0.0045. That stays under the limit of 0.01, so steep curves
            // pass and a break between two pieces fails.
            float h = 1e-5f;
            EXPECT_NEAR(Evaluate(*ease, t), Evaluate(*ease, t + h), 0.01f) << "at " << t;
        }
    }
    // Names match by exact case, and a miss is an empty optional rather than a default ease.
    EXPECT_FALSE(EaseFromName("outQuad").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Points that can be worked out by hand: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, OutExpo at
    // 0.5 is 1 - 2^-5 = 0.96875, and InBounce mirrors OutBounce, 1 - 0.765625 = 0.234375. InBack
    // dips below 0 and OutElastic passes 1, so Evaluate must not clamp its result.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutExpo, 0.5f, 0.96875f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

// ---- Delayed calls -----------------------------------------------------------

TEST_F(TweenTest, DelayedCallRunsOnRealOrScaledTime) {
    world.time().timeScale = 0.4f;
    float realAt = -1;
    float scaledAt = -1;
    // Runs on real time by default; the false in the next call ties that one to scaled time. At a
    // scale of 0.4 a scaled second lasts 1 / 0.4 = 2.5 real seconds, hence the two expected times
    // and a run of 3 seconds.
    Tweens::DelayedCall(1.0f, [&] { realAt = world.time().unscaledTime; });
    Tweens::DelayedCall(1.0f, [&] { scaledAt = world.time().unscaledTime; }, false);

    harness.RunFor(3.0f);

    // The small allowance below the due time covers rounding in the summed frame times.
    EXPECT_GE(realAt, 1.0f - 1e-4f);
    EXPECT_LT(realAt, 1.0f + kFrame);
    EXPECT_GE(scaledAt, 2.5f - 1e-4f);
    EXPECT_LT(scaledAt, 2.5f + kFrame);
}

TEST_F(TweenTest, KilledDelayedCallNeverRuns) {
    int ran = 0;
    // One call is ended through its handle, the other two through the id they share.
    Tween hint = Tweens::DelayedCall(0.5f, [&] { ++ran; }).SetId("hint");
    Tweens::DelayedCall(0.5f, [&] { ++ran; }).SetId("respawn");
    Tweens::DelayedCall(0.5f, [&] { ++ran; }).SetId("respawn");
    harness.RunFor(0.25f);
    EXPECT_TRUE(Tweens::IsTweening("hint"));

    hint.Kill();
    // Ids need not be unique: Kill ends each tween carrying the id and returns how many there
    // were, so a repeat gives 0.
    EXPECT_EQ(Tweens::Kill("respawn"), 2);
    harness.RunFor(1.0f);

    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(hint.IsActive());
    EXPECT_FALSE(Tweens::IsTweening("hint"));
    EXPECT_EQ(Tweens::Kill("respawn"), 0);

    // A default-constructed handle refers to no tween. Setters must still chain on it, and ending
    // it must neither fail nor run the callback it was given.
    Tween empty;
    empty.SetDelay(1).OnComplete([&] { ++ran; }).Kill();
    empty.Complete();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(ran, 0);
}

// ---- Value tweens ------------------------------------------------------------

TEST_F(TweenTest, ValueTweenLandsExactlyOnItsEndAndCompletesOnce) {
    std::vector<float> values;
    int completed = 0;
    int killed = 0;
    Tween fade = Tweens::Float(1.7f, 0.7f, 0.5f, [&](float v) { values.push_back(v); })
                     .SetDelay(0.25f)
                     .OnComplete([&] {
                         // The last setter call comes before OnComplete, so the callback can
                         // already read the end value.
                         ++completed;
                         EXPECT_EQ(values.back(), 0.7f);
                     })
                     .OnKill([&] { ++killed; });

    harness.RunFor(0.2f);
    EXPECT_TRUE(values.empty());
    harness.RunFor(0.3f); // half way through, past the straight line: the default ease is OutQuad
    ASSERT_FALSE(values.empty());
    // Of the 0.5 s run, 0.25 s have followed the delay. OutQuad at 0.5 is 0.75, and the range is
    // one unit downwards, so the value is 1.7 - 0.75 = 0.95.
    EXPECT_NEAR(values.back(), 1.7f - 0.75f, 0.02f);
    // Elapsed leaves the delay out: 0.5 s have passed, 0.25 s count.
    EXPECT_NEAR(fade.Elapsed(), 0.25f, kFrame);

    harness.RunFor(1.0f);
    EXPECT_EQ(values.back(), 0.7f);
    EXPECT_EQ(completed, 1);
    // Finishing normally ends the tween too, so OnKill runs once after a completion as well.
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(fade.IsActive());
    size_t seen = values.size();
    harness.StepFrames(5);
    EXPECT_EQ(values.size(), seen);
}

TEST_F(TweenTest, LoopTypes) {
    // Each loop lasts 0.5 s, so at 0.6 s the tween is 0.1 / 0.5 = 0.2 into its second. Restart
    // shows 0.2, Yoyo runs backwards and shows 1 - 0.2 = 0.8, Incremental adds the first loop and
    // shows 1.2. At the end Yoyo rests at 0 after an even number of loops and at 1 after an odd
    // one; Incremental rests at the loop count.
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float early;  // 0.1 s into the second loop
        float end;
    };
    const Case cases[] = {
        {"restart", 3, LoopType::Restart, 0.2f, 1},
        {"yoyo even", 2, LoopType::Yoyo, 0.8f, 0},
        {"yoyo odd", 3, LoopType::Yoyo, 0.8f, 1},
        {"incremental", 3, LoopType::Incremental, 1.2f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = -1;
        int completed = 0;
        Tween t = Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completed; });
        // Duration covers all loops by default, while Elapsed(false) below counts within the
        // current loop only.
        EXPECT_FLOAT_EQ(t.Duration(), 0.5f * c.loops);
        harness.RunFor(0.6f);
        EXPECT_NEAR(value, c.early, 0.02f);
        EXPECT_NEAR(t.Elapsed(false), 0.1f, 1e-3f);
        harness.RunFor(0.5f * c.loops);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, TransformAndValueTweensReachTheirEnds) {
    auto& box = world.CreateGameObject("box").transform();
    auto& spinner = world.CreateGameObject("spinner").transform();
    engine::Color tint = engine::Color::white();
    engine::Vector2 anchor{0, 0};
    // Three tweens share this transform at once. They drive position, scale and rotation, and none
    // may displace another.
    Tweens::LocalMove(box, {1.3f, -2.7f, 0.1f}, 0.5f);
    Tweens::Scale(box, 1.5f, 0.5f);
    Tweens::Rotate(box, {0, 90, 0}, 0.5f);
    // Takes twice as long as the others, so it is caught mid-turn when they finish.
    Tweens::LocalRotate(spinner, {0, 0, 360}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    // In this form the start value comes from the getter and each new value goes through the
    // setter, so a type without a tween function of its own can be animated.
    Tweens::To([&] { return tint; }, [&](engine::Color c) { tint = c; }, engine::Color::clear(), 0.5f);
    Tweens::To([&] { return anchor; }, [&](engine::Vector2 v) { anchor = v; }, engine::Vector2{0.3f, 0.9f}, 0.5f);

    harness.RunFor(0.5f);
    EXPECT_EQ(box.localPosition(), (Vector3{1.3f, -2.7f, 0.1f}));
    EXPECT_EQ(box.localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_TRUE(box.rotation() == engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(tint, engine::Color::clear());
    EXPECT_EQ(anchor, (engine::Vector2{0.3f, 0.9f}));
    // Half way round, which the shortest path to 360 would never pass.
    EXPECT_TRUE(spinner.localRotation() == engine::Quaternion::Euler(0, 0, 180));
}

TEST_F(TweenTest, ShakeMovesAroundAndEndsWhereItStarted) {
    auto& camera = world.CreateGameObject("camera").transform();
    const Vector3 start{1, 2, 3};
    camera.SetLocalPosition(start);
    float widest = 0;
    // OnUpdate runs after the position was written, so it can record the largest distance from the
    // start.
    Tweens::ShakePosition(camera, 0.5f, 0.3f).OnUpdate([&] {
        widest = std::max(widest, Vector3::Distance(camera.localPosition(), start));
    });

    harness.RunFor(1.0f);

    // The lower bound shows that the camera moved at all; the upper one is the strength of 0.3
    // passed in.
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, 0.3f + 1e-4f);
    // Exact, because an offset left behind would add up over repeated shakes.
    EXPECT_EQ(camera.localPosition(), start);
}

TEST_F(TweenTest, PauseHoldsAndCompleteOrKillEndIt) {
    float value = 0;
    int completed = 0;
    Tween t = Tweens::Float(0, 4, 1, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
    harness.RunFor(0.25f);
    t.Pause();
    float held = value;
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // A paused tween is still active but is not counted as playing.
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    harness.RunFor(1.0f);
    EXPECT_EQ(value, held);

    t.Play();
    t.Complete();
    // The first call already finished the tween, so this one must not run OnComplete again.
    t.Complete();
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());

    // An endless tween completes the loop it is in.
    Tween endless = Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; }).SetLoops(Tween::kInfiniteLoops);
    EXPECT_TRUE(std::isinf(endless.Duration()));
    harness.RunFor(0.6f);
    // Passing true completes before killing. With 0.1 s of the second loop done, the value jumps
    // to that loop's end, 1, since an endless tween has no last loop to jump to.
    endless.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(endless.IsActive());

    Tween quiet = Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
    harness.RunFor(0.1f);
    // A plain Kill leaves the value where it is and skips OnComplete, so the count stays at the 1
    // from the first tween.
    quiet.Kill();
    EXPECT_LT(value, 1.0f);
    EXPECT_EQ(completed, 1);
}

// ---- Sequences ---------------------------------------------------------------

TEST_F(TweenTest, SequenceWithIntervalCallbackAndYoyoLoops) {
    float value = -1;
    int called = 0;
    int completed = 0;
    // One pass lasts 1 s: interval to 0.5, callback, then the tween to 1.0. The yoyo pass runs it
    // in reverse, so the value falls from 1.0 to 1.5 s, the callback comes up again at 1.5 and the
    // interval fills the rest to 2.0.
    Sequence seq = Tweens::NewSequence()
                       .AppendInterval(0.5f)
                       .AppendCallback([&] { ++called; })
                       .Append(Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear))
                       .SetLoops(2, LoopType::Yoyo)
                       .OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    EXPECT_EQ(Tweens::PlayingCount(), 1); // the nested tween runs only through the sequence

    harness.RunFor(0.4f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(value, -1); // not reached yet, so not started
    harness.RunFor(0.35f);
    EXPECT_EQ(called, 1);
    EXPECT_NEAR(value, 0.5f, 0.02f);
    harness.RunFor(0.5f); // on the way back
    EXPECT_NEAR(value, 0.5f, 0.02f);
    EXPECT_EQ(called, 1);
    // Time is now 1.75 s, so the reversed pass has crossed the callback at 1.5 and left the value
    // at its start.
    harness.RunFor(0.5f); // back past the callback, into the interval
    EXPECT_EQ(called, 2);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 0);

    harness.RunFor(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequencePlacesTweensAndRestartsFromTheStart) {
    auto& box = world.CreateGameObject("box").transform();
    float joined = 0;
    float inserted = 0;
    int marks = 0;
    // Within a pass the first move runs from 0.25 to 0.75 s. Join starts together with it and ends
    // at 0.5, the second move follows until 1.25, and Insert places its tween at 1.0 whatever was
    // appended before, which stretches the pass to 1.5 s.
    Sequence seq = Tweens::NewSequence()
                       .AppendInterval(0.25f)
                       .Append(Tweens::LocalMove(box, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
                       .Join(Tweens::Float(0, 1, 0.25f, [&](float v) { joined = v; }))
                       .Append(Tweens::LocalMove(box, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
                       .Insert(1.0f, Tweens::Float(0, 1, 0.5f, [&](float v) { inserted = v; }))
                       .InsertCallback(0, [&] { ++marks; })
                       .SetLoops(2, LoopType::Restart);
    EXPECT_FLOAT_EQ(seq.Duration(false), 1.5f);

    harness.RunFor(0.55f);
    EXPECT_EQ(joined, 1.0f);
    // (0.55 - 0.25) / 0.5 = 0.6 of the first move.
    EXPECT_NEAR(box.localPosition().x, 0.6f, 0.02f);
    harness.RunFor(0.4f); // the second move starts from where the first left the box
    // At 0.95 s the second move is (0.95 - 0.75) / 0.5 = 0.4 along from x = 1. Reading its start
    // when the sequence was built would have begun it at 0.
    EXPECT_NEAR(box.localPosition().x, 1.4f, 0.02f);
    EXPECT_EQ(inserted, 0.0f);
    harness.RunFor(0.65f); // in the second loop's interval: back at the very start
    EXPECT_EQ(box.localPosition().x, 0.0f);
    // The callback placed at 0 runs again as the second loop begins.
    EXPECT_EQ(marks, 2);

    harness.RunFor(1.5f);
    EXPECT_EQ(box.localPosition().x, 2.0f);
    EXPECT_EQ(inserted, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

// ---- Targets, worlds and callbacks -------------------------------------------

TEST_F(TweenTest, TweenOfADestroyedObjectStopsWithoutTouchingIt) {
    auto& crate = world.CreateGameObject("crate");
    auto& other = world.CreateGameObject("other");
    int updates = 0;
    int completed = 0;
    int killed = 0;
    bool sequenceCalledBack = false;
    Tween move = Tweens::Move(crate.transform(), {5, 0, 0}, 1.0f)
                     .OnUpdate([&] { ++updates; })
                     .OnComplete([&] { ++completed; })
                     .OnKill([&] { ++killed; });
    // A plain value tween knows nothing of the object its lambda uses. SetTarget ties it to the
    // crate, so it stops with the crate instead of calling the lambda on a destroyed object.
    Tweens::Float(0, 1, 1.0f, [&](float v) { crate.transform().SetLocalScale({v, v, v}); }).SetTarget(crate);
    Tweens::NewSequence()
        .Append(Tweens::LocalRotate(crate.transform(), {0, 90, 0}, 1.0f))
        .AppendCallback([&] { sequenceCalledBack = true; });
    Tweens::Scale(other.transform(), 2.0f, 1.0f);
    Tweens::Rotate(other.transform(), {0, 45, 0}, 1.0f);

    harness.RunFor(0.25f);
    EXPECT_GT(updates, 0);
    world.Destroy(crate);
    // Lets the destruction take effect; updates are compared only from here on.
    harness.StepFrames(1);
    int seen = updates;
    harness.RunFor(1.0f);

    EXPECT_EQ(updates, seen);
    EXPECT_EQ(completed, 0);
    // Losing the target ends a tween as a kill, not as a completion.
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(sequenceCalledBack); // the sequence itself goes on; only its crate tween is skipped

    Tweens::Scale(other.transform(), 1.0f, 1.0f);
    Tweens::Rotate(other.transform(), {0, 0, 0}, 1.0f);
    // The first two tweens on this transform finished during the run, so the count covers only the
    // two just made.
    EXPECT_EQ(Tweens::Kill(other.transform()), 2);
}

TEST(TweenWorldsTest, EachWorldRunsItsOwnTweens) {
    engine::WorldOptions optionsA;
    optionsA.name = "a";
    engine::WorldOptions optionsB;
    optionsB.name = "b";
    engine::World a(optionsA);
    engine::World b(optionsB);
    float inA = 0;
    float inB = 0;
    a.MakeCurrent();
    Tweens::Float(0, 1, 0.5f, [&](float v) { inA = v; }).SetId("fade");
    b.MakeCurrent();
    Tweens::Float(0, 1, 0.5f, [&](float v) { inB = v; }).SetId("fade");

    Harness onlyA;
    onlyA.Add(a);
    // Steps a although b was made current last: running tweens belong to their own world, not to
    // the current one.
    onlyA.RunFor(1.0f);
    EXPECT_EQ(inA, 1.0f);
    EXPECT_EQ(inB, 0.0f);

    // Lookups by id go to the current world, so the same id finds b's waiting tween here and
    // nothing in a below.
    b.MakeCurrent();
    EXPECT_TRUE(Tweens::IsTweening("fade"));
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    a.MakeCurrent();
    EXPECT_FALSE(Tweens::IsTweening("fade"));
    EXPECT_EQ(Tweens::KillAll(), 0);
}

TEST(TweenWorldsTest, HandleOutlivingItsWorldIsInert) {
    Tween kept;
    int killed = 0;
    {
        engine::World w;
        w.MakeCurrent();
        // The handle lives outside the block, so it is still held when the world and its tweens
        // are gone.
        kept = Tweens::Float(0, 1, 1, [](float) {}).OnKill([&] { ++killed; });
        w.Step(kFrame);
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Complete();
    kept.Kill();
    // Destroying a world drops its tweens without running OnKill.
    EXPECT_EQ(killed, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensMidTick) {
    int selfUpdates = 0;
    int selfKills = 0;
    // Declared first and assigned after, because the callback captures the handle by reference and
    // only runs once the assignment is done.
    Tween self;
    self = Tweens::Float(0, 1, 1, [](float) {})
               .OnUpdate([&] {
                   if (++selfUpdates == 3) self.Kill();
               })
               .OnKill([&] { ++selfKills; });

    // Kills a sibling due in the same frame but not yet run, and starts a burst of new tweens.
    bool siblingRan = false;
    // Sized up front: the tweens below keep references to its elements, which a resize would leave
    // dangling.
    std::vector<float> burst(12, -1);
    Tween sibling;
    // Created before its sibling and due on the same frame, so it runs first and must still be
    // able to stop it. The twelve tweens it adds join while the tick is under way.
    Tweens::DelayedCall(0.1f, [&] {
        sibling.Kill();
        for (float& v : burst) Tweens::Float(0, 1, 0.2f, [&v](float x) { v = x; });
    });
    sibling = Tweens::DelayedCall(0.1f, [&] { siblingRan = true; });

    // Completes itself from its own update.
    float jumped = 0;
    int jumpCompletes = 0;
    Tween jumper;
    // Complete is called from inside an update, yet the value must reach 10 and OnComplete must
    // run just once.
    jumper = Tweens::Float(0, 10, 1, [&](float v) { jumped = v; })
                 .OnUpdate([&] { jumper.Complete(); })
                 .OnComplete([&] { ++jumpCompletes; });

    // A sequence that kills itself from its own callback.
    int after = 0;
    Sequence seq;
    // Both callbacks are due at time 0. After the first kills the sequence, the second must be
    // skipped although it belongs to the same tick.
    seq = Tweens::NewSequence()
              .AppendCallback([&] { seq.Kill(); })
              .AppendCallback([&] { ++after; })
              .AppendInterval(1);

    harness.RunFor(1.0f);

    EXPECT_EQ(selfUpdates, 3);
    EXPECT_EQ(selfKills, 1);
    EXPECT_FALSE(siblingRan);
    EXPECT_EQ(std::count(burst.begin(), burst.end(), 1.0f), 12);
    EXPECT_EQ(jumped, 10.0f);
    EXPECT_EQ(jumpCompletes, 1);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(seq.IsActive());
    // The burst was done after about 0.3 s, so nothing may be left playing.
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

} // namespace
} // namespace services::tween
