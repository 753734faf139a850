/*
 * Runs coroutines and timers on a real World, stepped by hand, and checks on which frame each one
 * resumes. Runner's routines append frame numbers to a shared vector, so one comparison checks
 * both timing and order. The fixture makes its world current before any component exists, then
 * slows game time to 0.4, so a 0.1 s step advances game time by only 0.04 s. Tests start their
 * routines or timers first and then step, which makes the expected frame numbers plain arithmetic
 * on those two figures.
 */
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

class Runner : public MonoBehaviour {
public:
    std::vector<int> frames; // frame numbers at which marks were reached

    Routine WaitGame(float s) {
        co_await WaitForSeconds{s};
        frames.push_back(Time::Current().frameCount);
    }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        frames.push_back(Time::Current().frameCount);
    }
    Routine Steps() {
        frames.push_back(Time::Current().frameCount);
        co_await NextFrame{};
        frames.push_back(Time::Current().frameCount);
        co_await WaitForEndOfFrame{};
        frames.push_back(Time::Current().frameCount);
    }
    // The -1 can't be mistaken for a frame number, so its position shows when the parent resumed
    // relative to the child's own mark.
    Routine Outer() {
        co_await WaitGame(0.1f);
        frames.push_back(-1);
    }
};

struct Fixture : ::testing::Test {
    World w;
    Runner* runner = nullptr;
    void SetUp() override {
        w.MakeCurrent();
        runner = &w.CreateGameObject("runner").AddComponent<Runner>();
        w.time().timeScale = 0.4f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(0.1f);
    }
};

} // namespace

TEST_F(Fixture, GameTimeWaitsStretchUnderTimeScaleAndRealTimeWaitsDoNot) {
    runner->StartCoroutine(runner->WaitGame(1.0f));  // 1 s of game time = 2.5 s real
    runner->StartCoroutine(runner->WaitReal(1.0f));  // 1 s real
    Frames(30);
    // Real time: 1.0 / 0.1 = 10 frames. Game time: 1.0 / 0.04 = 25 frames. The shorter wait lands
    // first although it was started second.
    EXPECT_EQ(runner->frames, (std::vector<int>{10, 25}));
}

TEST_F(Fixture, TimersFireOnGameTimeAndRepeat) {
    int once = 0, repeated = 0;
    // 0.2 / 0.04 = 5 frames, hence no call after four steps and one after the fifth.
    runner->Invoke("once", 0.2f, [&] { ++once; });          // 0.5 s real
    runner->InvokeRepeating("tick", 0.4f, 0.4f, [&] { ++repeated; }); // every 1 s real
    EXPECT_TRUE(runner->IsInvoking("tick"));
    Frames(4);
    EXPECT_EQ(once, 0);
    Frames(1);
    EXPECT_EQ(once, 1);
    Frames(25); // 3.0 s real
    // The period is 0.4 / 0.04 = 10 frames, so 30 steps give calls at 10, 20 and 30.
    EXPECT_EQ(repeated, 3);
    runner->CancelInvoke("tick");
    EXPECT_FALSE(runner->IsInvoking("tick"));
    Frames(20);
    EXPECT_EQ(repeated, 3);
}

TEST_F(Fixture, NextFrameAndEndOfFrameResumeWhereTheyShould) {
    w.Step(0.1f);
    runner->StartCoroutine(runner->Steps());
    Frames(2);
    // The first mark is made inside StartCoroutine, while the count is still 1. Both later marks
    // fall in the next step, since the end-of-frame wait finishes within the frame that began it.
    EXPECT_EQ(runner->frames, (std::vector<int>{1, 2, 2}));
}

TEST_F(Fixture, NestedRoutineFinishesBeforeItsParentGoesOn) {
    runner->StartCoroutine(runner->Outer());
    Frames(5);
    ASSERT_EQ(runner->frames.size(), 2u);
    EXPECT_EQ(runner->frames[1], -1);
}

TEST_F(Fixture, RoutinesAndTimersDieWithTheirComponent) {
    int fired = 0;
    runner->StartCoroutine(runner->WaitGame(0.1f));
    runner->Invoke("x", 0.1f, [&] { ++fired; });
    w.Destroy(runner->gameObject());
    // 0.1 s of game time is due by the third step, so ten steps leave ample room for a stray call
    // to show.
    Frames(10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(w.routines().RunningCount(), 0);
}

TEST_F(Fixture, StoppingManyRoutinesEndsEveryOne) {
    // Each waiting routine holds a guard; a routine that is skipped keeps it.
    struct Waiter : MonoBehaviour {
        Routine Wait(std::shared_ptr<int> guard) {
            co_await WaitForSeconds{100};
            ++*guard;
        }
    };
    auto guard = std::make_shared<int>(0);
    auto& a = w.CreateGameObject("a").AddComponent<Waiter>();
    auto& b = w.CreateGameObject("b").AddComponent<Waiter>();
    for (int i = 0; i < 3; ++i) {
        a.StartCoroutine(a.Wait(guard));
        b.StartCoroutine(b.Wait(guard));
    }
    a.StopAllCoroutines();
    EXPECT_EQ(w.routines().RunningCount(), 3) << "only b's routines are left";
    // Each coroutine frame holds its own copy of the by-value guard: three for b plus the local
    // one make 4.
    EXPECT_EQ(guard.use_count(), 4);
    w.routines().StopAll();
    EXPECT_EQ(w.routines().RunningCount(), 0);
    EXPECT_EQ(guard.use_count(), 1) << "every routine's frame is gone";
    EXPECT_EQ(*guard, 0);
}

TEST_F(Fixture, DeactivationStopsRoutinesButNotTimers) {
    int fired = 0;
    runner->StartCoroutine(runner->WaitGame(0.1f));
    runner->Invoke("x", 0.1f, [&] { ++fired; });
    runner->gameObject().SetActive(false);
    Frames(10);
    EXPECT_TRUE(runner->frames.empty());
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(runner->StartCoroutine(runner->WaitGame(0.1f))) << "an inactive object cannot start routines";
}

TEST_F(Fixture, StoppingARoutineFromInsideItself) {
    struct SelfStop : MonoBehaviour {
        RoutineHandle handle;
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            // The first wait lets StartCoroutine return and handle be assigned before it is read
            // here. The body is still executing during this call, and the following co_await is
            // where it ends for good.
            StopCoroutine(handle);
            co_await NextFrame{};
            ++after;
        }
    };
    auto& s = w.CreateGameObject("s").AddComponent<SelfStop>();
    s.handle = s.StartCoroutine(s.Run());
    Frames(5);
    EXPECT_EQ(s.after, 0);
    EXPECT_EQ(w.routines().RunningCount(), 0);
}
