/*
 * Exercises the audio, animator, template and per-client parts of the engine without real playback
 * or rendering. Sound positions move only as a World is stepped, so the audio tests advance time
 * by hand and compare positions, play records and the moment a play ends. The animator tests set
 * values, read them back and compare the log of calls. The template tests use a probe component
 * that notes its surroundings on waking, which shows the order of building, parenting and waking.
 * Static calls such as those on Screen or AudioListener act on the current world, so tests with
 * two worlds switch with MakeCurrent() before asking.
 */
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/AudioListener.h"
#include "engine/AudioSource.h"
#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Clip(float length) { return std::make_shared<AudioClip>(AudioClip{"shot", length}); }

// A world with one source whose clip lasts a second; steps are quarters, exact in binary.
class AudioFixture : public ::testing::Test {
protected:
    World world;
    AudioSource& source = world.CreateGameObject("speaker").AddComponent<AudioSource>();

    // The clip arrives after the source has woken, so waking starts nothing and playCount() counts
    // only the plays a test asks for.
    void SetUp() override { source.clip = Clip(1); }
    void Advance(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest number of quarter steps: 0.75 gives
        // 3.5, cut to 3 steps. Times that are not multiples of 0.25 are therefore not hit exactly.
        for (int i = 0; i < static_cast<int>(seconds / 0.25f + 0.5f); ++i) world.Step(0.25f);
    }
};

} // namespace

TEST_F(AudioFixture, PlayRestartsFromTheStartAndRecordsEachStart) {
    source.pitch = 2;
    source.Play();
    Advance(0.25f);
    // A quarter second at pitch 2 covers half a second of clip.
    EXPECT_FLOAT_EQ(source.time(), 0.5f);

    source.pitch = 0.5f;
    source.volume = 0.3f;
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(source.time(), 0.25f) << "a restart plays at the new pitch";

    ASSERT_EQ(source.playCount(), 2);
    // Each record keeps the world time and settings of its own start, so the first still shows
    // pitch 2 after the source was changed and restarted.
    EXPECT_DOUBLE_EQ(source.plays()[0].time, 0);
    EXPECT_FLOAT_EQ(source.plays()[0].pitch, 2);
    EXPECT_DOUBLE_EQ(source.plays()[1].time, 0.25);
    EXPECT_FLOAT_EQ(source.plays()[1].pitch, 0.5f);
    EXPECT_FLOAT_EQ(source.plays()[1].volume, 0.3f);
}

TEST_F(AudioFixture, PlayLastsTheClipLengthOverPitchUnlessLooping) {
    struct Case {
        float pitch;
        bool loop;
        float lastPlayingAt;
        float endedAt; // < 0: never ends
    };
    // A play lasts clip length / |pitch|: the 1 s clip takes 0.5 s at pitch 2 or -2, and 2 s at
    // pitch 0.5. lastPlayingAt is one quarter step before the end.
    const Case cases[] = {
        {1, false, 0.75f, 1},
        {2, false, 0.25f, 0.5f},
        {-2, false, 0.25f, 0.5f},
        {0.5f, false, 1.75f, 2},
        {1, true, 0.75f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " looping" : ""));
        World w;
        AudioSource& s = w.CreateGameObject("speaker").AddComponent<AudioSource>();
        s.clip = Clip(1);
        s.pitch = c.pitch;
        s.loop = c.loop;
        s.Play();
        // The pitch is read at the start; changing it afterwards does not stretch this play.
        s.pitch = 1;
        double t = 0;
        // Takes an absolute time, since t carries over between calls: after stepTo(0.75f),
        // stepTo(1) runs a single step. The small margin keeps rounding from adding a step.
        auto stepTo = [&](float until) {
            while (t + 1e-9 < until) {
                w.Step(0.25f);
                t += 0.25;
            }
        };
        stepTo(c.lastPlayingAt);
        EXPECT_TRUE(s.isPlaying());
        if (c.endedAt < 0) {
            stepTo(100);
            EXPECT_TRUE(s.isPlaying());
            EXPECT_FLOAT_EQ(s.time(), 0) << "100 s into a 1 s loop is its start";
        } else {
            stepTo(c.endedAt);
            EXPECT_FALSE(s.isPlaying());
            EXPECT_FLOAT_EQ(s.time(), 0);
        }
    }
}

TEST_F(AudioFixture, NoClipOrStopMeansNotPlaying) {
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    // Taking the clip away in mid-play is enough to end it, with no call to Stop().
    source.clip = nullptr;
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, PlayDelayedStartsLate) {
    source.PlayDelayed(1);
    Advance(0.75f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0);
    // World time is now 1.25, a quarter second past the delayed start at 1. The next 0.75 s
    // reaches 2, where the clip runs out.
    Advance(0.5f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.25f);
    Advance(0.75f);
    EXPECT_FALSE(source.isPlaying()) << "the second of the clip starts counting at the delayed start";
    ASSERT_EQ(source.playCount(), 1);
    // The record holds the time the sound starts, not the time PlayDelayed() was called, which was
    // 0.
    EXPECT_DOUBLE_EQ(source.plays()[0].time, 1);
}

TEST_F(AudioFixture, PausingTheSourceOrTheListenerHoldsThePosition) {
    source.Play();
    Advance(0.5f);
    source.Pause();
    Advance(2);
    // Pausing the source itself makes isPlaying() false, unlike pausing the listener below, though
    // both freeze the position.
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    EXPECT_FLOAT_EQ(source.time(), 0.5f);

    AudioListener::SetPause(true);
    Advance(2);
    EXPECT_TRUE(source.isPlaying()) << "a paused listener keeps its sources playing";
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
    AudioListener::SetPause(false);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(source.time(), 0.75f);
    // Neither 2 s pause counts towards the clip: 0.5 + 0.25 + 0.25 s of actual play uses up its
    // one second.
    Advance(0.25f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, PlaysOnWakeWithAClipAndStopsWhenDisabled) {
    struct Case {
        bool playOnAwake;
        bool withClip;
        bool plays;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "playOnAwake " << c.playOnAwake << ", clip " << c.withClip);
        World w;
        // The batch holds back waking until EndBatch(), so playOnAwake and the clip are in place
        // when the source reads them. Without it the source would wake inside AddComponent(),
        // before either was set.
        w.BeginBatch();
        AudioSource& s = w.CreateGameObject("music").AddComponent<AudioSource>();
        s.playOnAwake = c.playOnAwake;
        if (c.withClip) s.clip = Clip(1);
        w.EndBatch();
        EXPECT_EQ(s.isPlaying(), c.plays);
        EXPECT_EQ(s.playCount(), c.plays ? 1 : 0);
        s.gameObject().SetActive(false);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST(Animator, ParametersKeepTheirKindAndTriggersStaySetUntilReset) {
    World w;
    Animator& a = w.CreateGameObject("hero").AddComponent<Animator>();
    a.SetBool("Run", true);
    a.SetFloat("Speed", 0.5f);
    a.SetInteger("Weapon", 3);
    a.SetTrigger("Normal");
    w.Step(0.1f);

    EXPECT_TRUE(a.GetBool("Run"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
    EXPECT_EQ(a.GetInteger("Weapon"), 3);
    EXPECT_FLOAT_EQ(a.GetFloat("Run"), 0) << "a bool is not readable as a float";
    EXPECT_FALSE(a.GetBool("Missing"));
    EXPECT_TRUE(a.IsTriggerSet("Normal")) << "nothing consumes a trigger";
    a.ResetTrigger("Normal");
    EXPECT_FALSE(a.IsTriggerSet("Normal"));

    // Only calls that change something are logged, in order; the getters and the step leave no
    // entry.
    EXPECT_EQ(a.calls(), (std::vector<std::string>{"SetBool Run true", "SetFloat Speed 0.5", "SetInteger Weapon 3",
                                                   "SetTrigger Normal", "ResetTrigger Normal"}));
}

TEST(Animator, StatesAndWeightsPerLayerUntilRebind) {
    World w;
    Animator& a = w.CreateGameObject("hero").AddComponent<Animator>();
    a.runtimeClips = {{"Idle", 2}, {"Reload", 1.5f}};
    EXPECT_FLOAT_EQ(a.ClipLength("Reload"), 1.5f);
    // An unknown clip name gives length 0 rather than an error.
    EXPECT_FLOAT_EQ(a.ClipLength("Jump"), 0);

    // Untouched layers start at weight 1 for the base layer and 0 for layer 1.
    EXPECT_FLOAT_EQ(a.GetLayerWeight(0), 1);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0);
    a.SetLayerWeight(1, 0.75f);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.75f);

    a.Play("Idle");
    a.CrossFade("Reload", 0.25f, 1);
    EXPECT_EQ(a.GetCurrentStateName(0), "Idle") << "layer -1 means the base layer";
    // The target of a cross-fade is the current state at once, without a step for the 0.25 fade.
    EXPECT_EQ(a.GetCurrentStateName(1), "Reload");
    // Play() accepts a state that has no entry in runtimeClips.
    a.Play("Aim", 1, 0.5f);
    EXPECT_EQ(a.GetCurrentStateName(1), "Aim");
    EXPECT_EQ(a.GetCurrentStateName(2), "");

    a.SetBool("Run", true);
    a.SetTrigger("Fire");
    a.Rebind();
    EXPECT_EQ(a.rebindCount(), 1);
    EXPECT_FALSE(a.GetBool("Run"));
    EXPECT_FALSE(a.IsTriggerSet("Fire"));
    EXPECT_EQ(a.GetCurrentStateName(0), "");
    // The log outlives Rebind(), which adds its own entry. Play("Idle") is logged with the layer
    // resolved to 0 and a start time of 0.
    EXPECT_EQ(a.calls(), (std::vector<std::string>{"SetLayerWeight 1 0.75", "Play Idle 0 0", "CrossFade Reload 0.25 1",
                                                   "Play Aim 1 0.5", "SetBool Run true", "SetTrigger Fire",
                                                   "Rebind"}));
}

namespace {

// What a template's component saw of its tree when it woke.
struct WakeView {
    // Starts at -1 so that a root that never woke differs from one that woke without children.
    int rootChildren = -1;
    std::string rootParent;
    int wakes = 0;
};

class TreeProbe : public MonoBehaviour {
public:
    // Must be set before Awake() runs, which uses it unchecked. The template can assign it after
    // AddComponent() only because Instantiate() delays waking.
    WakeView* view = nullptr;
    void Awake() override {
        view->rootChildren = transform().childCount();
        view->rootParent = transform().parent() ? transform().parent()->name() : "";
        view->wakes++;
    }
};

} // namespace

TEST(TemplateRegistry, BuildsTheWholeTreeUnderItsParentBeforeAnythingWakes) {
    World w;
    WakeView view;
    // The builder runs again for each instance and captures w and view by reference, so both must
    // outlive the calls to Instantiate(). All instances share one view, which is why wakes goes on
    // to 2.
    TemplateRegistry::Current().Register("Panel", [&](GameObject& root) {
        root.AddComponent<TreeProbe>().view = &view; // added before the child it looks for
        GameObject& child = w.CreateGameObject("Close");
        child.transform().SetParent(&root.transform(), false);
        root.transform().SetLocalPosition({0, 5, 0});
    });
    GameObject& canvas = w.CreateGameObject("Canvas");
    canvas.transform().SetPosition({10, 0, 0});

    GameObject* panel = TemplateRegistry::Current().Instantiate("Panel", &canvas.transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "Panel(Clone)");
    EXPECT_EQ(panel->transform().parent(), &canvas.transform());
    EXPECT_EQ(panel->transform().position(), Vector3(10, 5, 0)) << "the authored placement is local to the parent";
    EXPECT_EQ(view.wakes, 1);
    EXPECT_EQ(view.rootChildren, 1) << "the child existed when the root woke";
    EXPECT_EQ(view.rootParent, "Canvas") << "the instance was parented when it woke";

    // This overload takes a world position and rotation: the instance lands at (1, 2, 3) despite
    // the canvas at x = 10, and the template's own (0, 5, 0) is replaced.
    GameObject* placed = TemplateRegistry::Current().Instantiate("Panel", {1, 2, 3}, Quaternion::Euler(0, 90, 0),
                                                                 &canvas.transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(placed->transform().rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(view.wakes, 2);

    EXPECT_EQ(TemplateRegistry::Current().Instantiate("Missing"), nullptr);
    // An ASSERT, because back() on an empty log would be undefined behaviour.
    ASSERT_FALSE(w.log().Entries().empty());
    EXPECT_EQ(w.log().Entries().back().level, LogLevel::Error);
}

TEST(ClientFacts, ScreenClipboardListenerAndTemplatesArePerClient) {
    World a, b;
    a.MakeCurrent();
    Screen::SetResolution(800, 600);
    Clipboard::Set("room 42");
    AudioListener::SetVolume(0.25f);
    TemplateRegistry::Current().Register("Fake", [](GameObject&) {});
    Application::Current().OpenURL("https://example.org/help");

    // b existed while a was being changed, so its defaults show that nothing was written to shared
    // state.
    b.MakeCurrent();
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Clipboard::Get(), "");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_FALSE(TemplateRegistry::Current().Has("Fake"));
    EXPECT_TRUE(Application::Current().openedURLs.empty());

    // Going back shows that a's values were kept, not reset by the switch.
    a.MakeCurrent();
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_EQ(Clipboard::Get(), "room 42");
    EXPECT_TRUE(TemplateRegistry::Current().Has("Fake"));
    EXPECT_EQ(a.application().openedURLs, std::vector<std::string>{"https://example.org/help"});
}

TEST(ClientFacts, OnlyPhonesAreMobilePlatforms) {
    const std::pair<RuntimePlatform, bool> cases[] = {
        {RuntimePlatform::Android, true},       {RuntimePlatform::IPhonePlayer, true},
        {RuntimePlatform::WebGLPlayer, false},  {RuntimePlatform::WindowsPlayer, false},
        {RuntimePlatform::LinuxPlayer, false},
    };
    // An Application can stand alone here: the answer depends on its platform field, with no World
    // needed.
    Application app;
    for (auto [platform, mobile] : cases) {
        app.platform = platform;
        EXPECT_EQ(app.isMobilePlatform(), mobile) << static_cast<int>(platform);
    }
}
