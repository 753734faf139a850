/*
 * Checks the small shell utilities by building objects in an engine world, stepping frames through
 * a harness and comparing what the objects then show. Most tests derive from one fixture whose
 * world is made current first, because static calls such as DelayUtility::Delay are given no
 * world. A test sets its components up, checks what waking alone did, then runs game time to just
 * before and just after the expected moment. The colour and sprite tests are plain functions of
 * their input and need no world. The name tag tests extend the fixture with a camera, a wall and a
 * tag, and move or recolour those between raycasts.
 */
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/BottomImageFxOpacityBasedOffColor.h"
#include "shell/CameraFacingBillboard.h"
#include "shell/ColorExtensions.h"
#include "shell/ColorExtensions2.h"
#include "shell/DelayUtility.h"
#include "shell/DestroyOnAnyKey.h"
#include "shell/RandomTextDisplayer.h"
#include "shell/ShowAfterTime.h"
#include "shell/Texture2DExtensions.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// One client world stepped frame by frame.
class ShellScene : public ::testing::Test {
protected:
    // Delay warnings are read from this world's log and delay objects from its object list, so the
    // world has to be current before a test body runs.
    ShellScene() {
        world.MakeCurrent();
        harness.Add(world);
    }

    // Makes an object with T whose fields are set before it wakes, as a scene's author sets them.
    template <class T>
    T& Make(const std::string& name, const std::function<void(T&)>& setup) {
        // The batch holds back waking until EndBatch, after setup has filled the fields. Tests
        // rely on this when they check a label or a hidden object straight after Make, with no
        // frame stepped.
        world.BeginBatch();
        T& component = world.CreateGameObject(name).AddComponent<T>();
        setup(component);
        world.EndBatch();
        return component;
    }

    engine::Text& MakeLabel() { return world.CreateGameObject("Label").AddComponent<engine::Text>(); }

    // Inactive objects count too: the pool test expects 2 while one of the two delay objects lies
    // idle.
    int CountObjectsNamed(const std::string& name) const {
        return static_cast<int>(std::count_if(world.Objects().begin(), world.Objects().end(),
                                              [&](const auto& obj) { return obj->name() == name; }));
    }

    // Declared before the harness, so it is destroyed after it; the harness is handed this world
    // in the constructor.
    engine::World world;
    test::Harness harness;
};

// --- DelayUtility ---

using DelayUtilityTest = ShellScene;

TEST_F(DelayUtilityTest, NonPositiveDelayWarnsAndRunsOnTheNextFrame) {
    int calls = 0;
    DelayUtility::Delay(0, [&] { ++calls; });
    DelayUtility::Delay(-1, [&] { ++calls; });
    // NaN makes every ordered comparison false, so a guard written as "delay <= 0" would let it
    // through, while "!(delay > 0)" catches it along with 0 and -1.
    DelayUtility::Delay(std::numeric_limits<float>::quiet_NaN(), [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "never at once, inside the caller";
    harness.StepFrames(1);
    EXPECT_EQ(calls, 3);
    // Two more seconds give a callback that was left registered the time to fire again.
    harness.RunFor(2);
    EXPECT_EQ(calls, 3) << "once each";
    EXPECT_EQ(DelayUtility::delayObjectPool().size(), 3u) << "their delay objects return to the pool";
    // Asserted first, since the loop below would pass without checking anything if the log were
    // empty.
    ASSERT_EQ(world.log().Entries().size(), 3u);
    for (const auto& entry : world.log().Entries()) {
        EXPECT_EQ(entry.level, engine::LogLevel::Warning);
        EXPECT_EQ(entry.message, "Delay time should be greater than 0.");
    }
}

TEST_F(DelayUtilityTest, OverlappingDelaysTakeTwoObjectsThatReturnToThePoolOldestFirst) {
    // One scene at index 0 is loaded and given a frame to settle, so that the second load further
    // down replaces a running scene while both delays are pending.
    world.scenes().SetBuildSettings({{"Game", {}}});
    world.scenes().LoadScene(0);
    harness.StepFrames(1);

    auto& pool = DelayUtility::delayObjectPool();
    int first = 0, second = 0, third = 0;
    DelayUtility::Delay(0.5f, [&] { ++first; });
    DelayUtility::Delay(1.0f, [&] { ++second; });
    ASSERT_EQ(CountObjectsNamed("DelayObject"), 2);
    world.scenes().LoadScene(0);
    harness.StepFrames(1);
    ASSERT_EQ(CountObjectsNamed("DelayObject"), 2) << "a delay must survive scene loads";

    // One frame plus 0.6 s has now passed since both delays began: beyond 0.5 s, short of 1.0 s.
    // Only the first may have run, and only its object may be in the pool.
    harness.RunFor(0.6f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    ASSERT_EQ(pool.size(), 1u);
    // Kept to recognise the object later. The next one to finish must queue behind it, and the
    // next Delay must take this one from the front.
    Ref<GameObject> oldest = pool.front();
    EXPECT_FALSE(oldest->activeSelf());

    harness.RunFor(0.5f);
    EXPECT_EQ(second, 1);
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.front(), oldest);

    // Reuse must also replace the stored callback. This object ran the first delay, so a leftover
    // callback would raise first to 2 and break the sum checked at the end.
    DelayUtility::Delay(0.2f, [&] { ++third; });
    EXPECT_EQ(CountObjectsNamed("DelayObject"), 2) << "an idle delay object is reused";
    EXPECT_TRUE(oldest->activeSelf());
    EXPECT_EQ(pool.size(), 1u);
    harness.RunFor(0.3f);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(first + second, 2) << "a finished delay never runs again";
}

TEST_F(DelayUtilityTest, WaitsOnScaledGameTime) {
    world.time().timeScale = 0.5f;
    bool called = false;
    DelayUtility::Delay(1.0f, [&] { called = true; });
    harness.RunFor(1.9f);
    EXPECT_FALSE(called) << "1.9 s of real time is only 0.95 s of game time";
    // Real time is now 2.1 s, which at half speed is 1.05 s of game time, just past the delay of
    // 1.
    harness.RunFor(0.2f);
    EXPECT_TRUE(called);
}

// --- Colour texts and sprites ---

TEST(ColorExtensionsTest, WritesRgbaHexTruncatedAndRounded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Color color;
        const char* truncated;
        const char* rounded;
    };
    // Each channel is limited to 0..1 and scaled by 255. For 0.5 that is 127.5, which truncates to
    // 127 (7F) and rounds to 128 (80). The row {2, -1, 0.5, 1.5} covers values outside the range:
    // 2 and 1.5 become FF and -1 becomes 00. A NaN channel has to come out as 00.
    const std::vector<Case> cases = {
        {{1, 0.5f, 0, 1}, "#FF7F00FF", "#FF8000FF"},
        {Color::black(), "#000000FF", "#000000FF"},
        {Color::white(), "#FFFFFFFF", "#FFFFFFFF"},
        {Color::clear(), "#00000000", "#00000000"},
        {{0.3f, 0.1f, 1, 1}, "#4C19FFFF", "#4C1AFFFF"}, // 76.5 rounds to even, 25.5 up to even
        {{2, -1, 0.5f, 1.5f}, "#FF007FFF", "#FF0080FF"},
        {{nan, 0, 0, 1}, "#000000FF", "#000000FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.truncated);
        EXPECT_EQ(ColorExtensions::ToHexString(c.color), c.truncated);
        EXPECT_EQ(ColorExtensions2::ToHex(c.color), c.rounded);
    }
}

TEST(Texture2DExtensionsTest, SpriteCoversTheWholeTextureAroundItsCentre) {
    // Width and height differ, so a sprite rectangle with the two swapped would fail.
    auto texture = std::make_shared<engine::Texture2D>(64, 32);
    auto sprite = Texture2DExtensions::ToSprite(texture);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(sprite->rect, engine::Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite->pivot, engine::Vector2(0.5f, 0.5f));
    // A null texture gives a null sprite.
    EXPECT_FALSE(Texture2DExtensions::ToSprite(nullptr));
}

// --- RandomTextDisplayer ---

using RandomTextDisplayerTest = ShellScene;

// With a single entry there is nothing to cycle to, so the same text has to stand through every
// change of turn.
TEST_F(RandomTextDisplayerTest, OneTextShowsForeverAndRestartsOnEnable) {
    engine::Text& label = MakeLabel();
    auto& displayer = Make<RandomTextDisplayer>("Tips", [&](RandomTextDisplayer& d) {
        d.texts = {"X"};
        d.displayText = label;
    });
    EXPECT_EQ(label.text, "X...");
    for (int second = 0; second < 30; ++second) {
        harness.RunFor(1);
        ASSERT_EQ(label.text, "X...");
    }

    // Disabling only the component leaves its object running: the displayer stops itself.
    displayer.SetEnabled(false);
    // Cleared so that a write by the disabled displayer would show; the old text standing there
    // would hide it.
    label.text.clear();
    harness.RunFor(10);
    EXPECT_EQ(label.text, "") << "a disabled displayer must stop";

    displayer.SetEnabled(true);
    // No frame is stepped after enabling, so the text must be written during the enable itself.
    EXPECT_EQ(label.text, "X...");
}

TEST_F(RandomTextDisplayerTest, EmptyListLeavesTheLabelAlone) {
    engine::Text& label = MakeLabel();
    // A preset text reveals any write, and an empty list must also not be indexed when the
    // displayer wakes or during the five seconds after.
    label.text = "kept";
    Make<RandomTextDisplayer>("Tips", [&](RandomTextDisplayer& d) { d.displayText = label; });
    harness.RunFor(5);
    EXPECT_EQ(label.text, "kept");
}

TEST_F(RandomTextDisplayerTest, CyclesTheShuffledListWithPausesScaledBySpeed) {
    constexpr float speed = 2;
    engine::Text& label = MakeLabel();
    auto& displayer = Make<RandomTextDisplayer>("Tips", [&](RandomTextDisplayer& d) {
        d.texts = {"A", "B", "C", "D"};
        d.textChangeSpeed = speed;
        d.displayText = label;
    });
    // Read after waking, when the list has already been shuffled, so its present order is the
    // order to expect on the label. Sorting a copy proves that no entry was lost or doubled.
    std::vector<std::string> order = displayer.texts;
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<std::string>{"A", "B", "C", "D"})) << "shuffled in place";

    // The first text is already on the label when Make returns, so it opens the record and the
    // first pause is counted from time 0.
    std::vector<std::string> shown{label.text};
    std::vector<float> pauses;
    float lastChange = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        harness.StepFrames(1);
        // A change is noticed only because neighbours in the cycle differ, which holds for four
        // distinct entries, also where the last wraps to the first.
        if (label.text == shown.back()) continue;
        shown.push_back(label.text);
        pauses.push_back(world.time().time - lastChange);
        lastChange = world.time().time;
    }

    ASSERT_GT(shown.size(), 100u);
    // The shuffle happens once, not per round: with four entries, text 5 must be order[1] again.
    for (size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i], order[i % order.size()] + "...") << "at " << i;

    const float frame = test::Harness::kFrame;
    int longPauses = 0;
    for (float pause : pauses) {
        // At speed 2 the bounds are 0.1 / 2 = 0.05 s and 4.9 / 2 = 2.45 s. The upper one gets an
        // extra frame because a change is seen only at a frame's end, and 1e-4 absorbs float error
        // in the summed time.
        EXPECT_GE(pause, 0.1f / speed - 1e-4f);
        EXPECT_LE(pause, (4.0f + 0.9f) / speed + frame + 1e-4f);
        // Anything above 0.9 / 2 = 0.45 s plus a frame counts as long.
        if (pause > 0.9f / speed + frame + 1e-4f) ++longPauses;
    }
    EXPECT_GT(longPauses, 0);
    // A quarter is twice the expected share, which leaves room for chance. With over 100 pauses,
    // having no long one at all would be rarer than one in 500,000 if the draws are independent.
    EXPECT_LT(longPauses, static_cast<int>(pauses.size()) / 4) << "a long pause comes about one time in eight";
}

// --- ShowAfterTime ---

using ShowAfterTimeTest = ShellScene;

TEST_F(ShowAfterTimeTest, RevealsAfterItsTimeAndHidesAgainOnDisable) {
    GameObject& a = world.CreateGameObject("A");
    GameObject& b = world.CreateGameObject("B");
    GameObject& gone = world.CreateGameObject("Gone");
    auto& shower = Make<ShowAfterTime>("Shower", [&](ShowAfterTime& s) {
        s.stuffToShow = {a, gone, b};
        s.afterTime = 3;
    });
    // The destroyed entry sits between the other two, so a loop that stopped at it would leave B
    // unhidden or unrevealed.
    world.DestroyImmediate(gone);
    auto shown = [&] { return a.activeSelf() && b.activeSelf(); };
    // Not the opposite of shown: if just one of the two objects is active, both checks are false
    // and the test fails either way.
    auto hidden = [&] { return !a.activeSelf() && !b.activeSelf(); };
    EXPECT_TRUE(hidden());

    harness.RunFor(2.9f);
    EXPECT_TRUE(hidden());
    harness.RunFor(0.2f);
    EXPECT_TRUE(shown());

    // Disable before the next reveal and enable again: only the new reveal may fire.
    shower.gameObject().SetActive(false);
    EXPECT_TRUE(hidden());
    shower.gameObject().SetActive(true);
    harness.RunFor(2);
    shower.gameObject().SetActive(false);
    // The second wait began 2 s before the disable, so its reveal would have come due during these
    // 2 s. The wait must then start afresh: still hidden at 2.9 s, shown at 3.1 s.
    harness.RunFor(2);
    EXPECT_TRUE(hidden()) << "a disabled shower must not reveal";
    shower.gameObject().SetActive(true);
    harness.RunFor(2.9f);
    EXPECT_TRUE(hidden());
    harness.RunFor(0.2f);
    EXPECT_TRUE(shown());
}

// --- Self-destroying objects ---

using DestroyTest = ShellScene;

TEST_F(DestroyTest, AnyKeyOrTouchDestroysTheObject) {
    struct Case {
        const char* name;
        std::function<void(engine::Input&)> press;
    };
    const std::vector<Case> cases = {
        {"touch", [](engine::Input& in) { in.touchCount = 1; }},
        {"key", [](engine::Input& in) { in.anyKeyDown = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A Ref turns false once its object is destroyed, which is how the test sees the end of
        // the splash.
        Ref<GameObject> splash = world.CreateGameObject("Splash").AddComponent<DestroyOnAnyKey>().gameObject();
        // Idle frames first, to show that the object does not go away without input.
        harness.StepFrames(10);
        ASSERT_TRUE(splash);
        c.press(world.input());
        harness.StepFrames(1);
        EXPECT_FALSE(splash);
        // A touch left set would destroy the next splash during its idle frames.
        world.input().touchCount = 0;
    }
}

// --- Name tags ---

// A camera looking down +Z at a name tag 20 m away, with a wall between them.
class NameTagTest : public ShellScene {
protected:
    static constexpr int wallLayer = 9;
    // The line of sight crosses the wall's plane at y 2.01: through the wall, and
    // just under it once the wall is squashed to a tenth of its height.
    static constexpr Vector3 wallPosition{0, 2.3f, 0};

    NameTagTest() {
        GameObject& camera = world.CreateGameObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        camera.transform().SetPosition({0, 2, -10});
        camera.transform().SetEulerAngles({10, 0, 0});
        cameraTransform = &camera.transform();

        wall = &world.CreateGameObject("Wall");
        wall->SetLayer(wallLayer);
        wall->transform().SetPosition(wallPosition);
        // Centred at y 2.3, a box 4 high spans 0.3 to 4.3. At a tenth of its height it spans only
        // 2.1 to 2.5.
        wall->AddComponent<engine::BoxCollider>().size = {4, 4, 1};

        fill = &world.CreateGameObject("HealthFill").AddComponent<engine::Image>();
        // The fill's colour marks the side: a red tag may be hidden by walls, a green one stays
        // visible.
        fill->color = Color::red();

        // The tag wakes at EndBatch with its mask, fill and both renderers in place. Renderer 0 is
        // "Name" and 1 is "Bar", the indexes Shown takes.
        world.BeginBatch();
        GameObject& tagObject = world.CreateGameObject("NameTag");
        tagObject.transform().SetPosition({0, 2.4f, 10});
        tag = &tagObject.AddComponent<CameraFacingBillboard>();
        tag->obstacleLayerMask = 1 << wallLayer;
        tag->healthFill = *fill;
        for (const char* part : {"Name", "Bar"}) {
            GameObject& renderer = world.CreateGameObject(part);
            renderer.transform().SetParent(&tagObject.transform());
            tag->renderers.emplace_back(renderer);
        }
        world.EndBatch();
    }

    bool Shown(size_t i) const { return tag->renderers[i]->activeSelf(); }

    engine::Transform* cameraTransform = nullptr;
    GameObject* wall = nullptr;
    engine::Image* fill = nullptr;
    CameraFacingBillboard* tag = nullptr;
};

TEST_F(NameTagTest, HostileTagBehindAWallHidesUntilTheWallStopsBlocking) {
    harness.StepFrames(1);
    // The tag copies the camera's rotation, here a pitch of 10 degrees, and is not turned towards
    // the camera's position.
    EXPECT_EQ(tag->transform().rotation(), cameraTransform->rotation()) << "the tag faces the way the camera looks";

    struct Case {
        const char* name;
        std::function<void()> clear;
        std::function<void()> restore;
    };
    auto& collider = *wall->GetComponent<engine::BoxCollider>();
    const std::vector<Case> cases = {
        {"moved away", [&] { wall->transform().SetPosition({50, 2, 0}); },
         [&] { wall->transform().SetPosition(wallPosition); }},
        {"layer outside the mask", [&] { wall->SetLayer(0); }, [&] { wall->SetLayer(wallLayer); }},
        {"collider disabled", [&] { collider.SetEnabled(false); }, [&] { collider.SetEnabled(true); }},
        {"object inactive", [&] { wall->SetActive(false); }, [&] { wall->SetActive(true); }},
        {"scaled down out of the line", [&] { wall->transform().SetLocalScale({1, 0.1f, 1}); },
         [&] { wall->transform().SetLocalScale(Vector3::one()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line of sight is tested once per interval, so stepping a whole interval includes a
        // test wherever in the cycle the case starts.
        harness.StepFrames(CameraFacingBillboard::raycastInterval);
        ASSERT_FALSE(Shown(0) || Shown(1)) << "hidden behind the wall";
        c.clear();
        harness.StepFrames(CameraFacingBillboard::raycastInterval);
        EXPECT_TRUE(Shown(0) && Shown(1));
        // Blocks the line again, so the next round must first see the tag hide before its own way
        // of clearing counts.
        c.restore();
    }
}

TEST_F(NameTagTest, FriendlyTagNeverHides) {
    fill->color = Color::green();
    // The wall still stands in the way. Checking after each frame catches a tag that vanishes for
    // a single frame.
    for (int frame = 0; frame < 4 * CameraFacingBillboard::raycastInterval; ++frame) {
        harness.StepFrames(1);
        ASSERT_TRUE(Shown(0) && Shown(1)) << "frame " << frame;
    }
}

TEST_F(NameTagTest, SpectatedTagAlwaysHidesItsFirstRenderer) {
    fill->color = Color::green();
    // With a green fill and no wall nothing else could hide a renderer, so the flag alone accounts
    // for the first one being off.
    wall->SetActive(false);
    tag->isBeingSpectated = true;
    harness.StepFrames(CameraFacingBillboard::raycastInterval);
    for (int frame = 0; frame < 4 * CameraFacingBillboard::raycastInterval; ++frame) {
        ASSERT_FALSE(Shown(0)) << "frame " << frame;
        ASSERT_TRUE(Shown(1)) << "frame " << frame;
        harness.StepFrames(1);
    }
}

TEST_F(NameTagTest, FallsBackToAnyCameraAndFollowsRenewAll) {
    cameraTransform->gameObject().SetTag("Untagged");
    harness.StepFrames(1);
    EXPECT_EQ(tag->cam.get(), cameraTransform) << "no main camera: any camera of the scene";

    GameObject& spectator = world.CreateGameObject("SpectatorCamera");
    spectator.transform().SetEulerAngles({0, 90, 0});
    // The spectator object has no Camera component: a transform is enough for RenewAll. Its yaw of
    // 90 degrees cannot be confused with the first camera's pitch.
    CameraFacingBillboard::RenewAll(&spectator.transform());
    harness.StepFrames(1);
    EXPECT_EQ(tag->transform().rotation(), spectator.transform().rotation());
}

// --- BottomImageFxOpacityBasedOffColor ---

using BottomImageFxTest = ShellScene;

TEST_F(BottomImageFxTest, BackingShowsOnlyUnderVisibleText) {
    engine::Text& label = MakeLabel();
    auto& backing = world.CreateGameObject("Backing").AddComponent<engine::Image>();
    backing.color = {0.2f, 0.4f, 0.6f, 1};
    auto& fx = world.CreateGameObject("Fx").AddComponent<BottomImageFxOpacityBasedOffColor>();
    fx.refText = label;
    fx.sp = backing;

    struct Case {
        const char* text;
        bool labelActive;
        float alpha;
    };
    // The cases run in order on the same objects. The backing starts opaque, so the first must
    // lower alpha to 0.45, and the fourth must bring it back after two blanks. Whitespace counts
    // as no text.
    const std::vector<Case> cases = {
        {"Reloading", true, 0.45f}, {"", true, 0},         {" \t\n", true, 0},
        {"Reloading", true, 0.45f}, {"Reloading", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'" + (c.labelActive ? "" : " inactive"));
        label.text = c.text;
        label.gameObject().SetActive(c.labelActive);
        harness.StepFrames(1);
        EXPECT_FLOAT_EQ(backing.color.a, c.alpha);
        // Compares the whole colour, since only alpha may change and the authored red, green and
        // blue must survive.
        EXPECT_EQ(backing.color, Color(0.2f, 0.4f, 0.6f, c.alpha));
    }
}

} // namespace
} // namespace zarn
