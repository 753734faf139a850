/*
 * Steps a world frame by frame and checks what its audio sources did: play counts, the settings of
 * each play, and warnings in the log. The fixture fills a manager's sound list, and frames must
 * then pass, because the manager makes its sources one per frame and a name cannot play before its
 * turn. Clips played at a position are followed through the temporary object they create. The
 * manager is found through the current world, so tests that add a second world switch back before
 * they end.
 */
#include "shell/AudioManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "shell/AudioSourceRefferer.h"
#include "shell/AudioToIncludeInBuildFixWorkaround.h"
#include "shell/PlatformDetector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zarn;

namespace {

// A clip is just a name and a length in seconds here; the length decides how long a positional
// sound's object stays.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float length = 1) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip{name, length});
}

engine::WorldOptions DebugBuild() {
    engine::WorldOptions options;
    options.isDebugBuild = true; // so the developer log writes its warnings
    return options;
}

// A debug client with a manager whose sounds are named after their list position.
struct AudioFixture : ::testing::Test {
    engine::World world{DebugBuild()};
    // Null until MakeManager runs, so call that before Plays, which reads the list through this
    // pointer.
    AudioManager* audio = nullptr;

    void SetUp() override { world.MakeCurrent(); }

    // The mixer group and sounds are set after the component is added but before the first frame,
    // when the manager starts. Each entry has volume 0.5, pitch 1, no loop and no source yet.
    AudioManager& MakeManager(const std::vector<std::string>& names) {
        audio = &world.CreateGameObject("AudioManager").AddComponent<AudioManager>();
        audio->mixerGroup = std::make_shared<engine::AudioMixerGroup>(engine::AudioMixerGroup{"sfx"});
        for (const auto& n : names) audio->sounds.push_back({n, Clip(n), 0.5f, 1, false, {}});
        return *audio;
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // Compares only the end of the message, from "]:" on, so what precedes it does not matter.
    int Warnings(const std::string& name) {
        int count = 0;
        for (const auto& e : world.log().Entries())
            if (e.level == engine::LogLevel::Warning &&
                e.message.ends_with("]:Sound " + name + " not found!"))
                ++count;
        return count;
    }
    // Returns -1 when no entry of that name has a source, which keeps "cannot play yet" apart from
    // "has a source but never played", which is 0.
    int Plays(const std::string& name) const {
        for (const auto& s : audio->sounds)
            if (s.name == name && s.source) return s.source->playCount();
        return -1;
    }
    int ObjectsNamed(const std::string& name) const {
        int count = 0;
        for (const auto& o : world.Objects())
            if (o->name() == name) ++count;
        return count;
    }
};

} // namespace

TEST_F(AudioFixture, SourcesAreMadeOneAFrameSoLaterNamesWarnUntilTheirTurn) {
    MakeManager({"dash", "gethit", "hitted"});
    // Changed before the second frame creates this entry's source, so the source must pick up 0.8
    // and the loop flag.
    audio->sounds[1].pitch = 0.8f;
    audio->sounds[1].loop = true;
    Frames(1);
    audio->PlaySound("dash");
    audio->PlaySound("gethit");
    audio->PlaySound("hitted");
    EXPECT_EQ(Plays("dash"), 1);
    EXPECT_EQ(Warnings("gethit"), 1);
    EXPECT_EQ(Warnings("hitted"), 1);

    Frames(1);
    audio->PlaySound("gethit");
    audio->PlaySound("hitted");
    EXPECT_EQ(Plays("gethit"), 1);
    EXPECT_EQ(Warnings("hitted"), 2);

    // Only one source is still due, so five more frames also show that the number stops at three.
    Frames(5);
    ASSERT_EQ(audio->gameObject().GetComponents<engine::AudioSource>().size(), 3u);
    const engine::AudioSource& gethit = *audio->sounds[1].source;
    EXPECT_EQ(gethit.clip, audio->sounds[1].clip);
    EXPECT_FLOAT_EQ(gethit.volume, 0.5f);
    EXPECT_FLOAT_EQ(gethit.pitch, 0.8f);
    EXPECT_TRUE(gethit.loop);
    EXPECT_FALSE(gethit.playOnAwake);
    EXPECT_EQ(gethit.outputAudioMixerGroup, audio->mixerGroup);
}

// Both entries get a source, but the lookup stops at the first, so the counts are 2 and 0. The
// clip lasts a second and the replay comes two frames later, while it is still playing.
TEST_F(AudioFixture, FirstEntryOfANameWinsAndReplayingRestartsItsOneSource) {
    MakeManager({"hitted", "hitted"});
    Frames(3);
    audio->PlaySound("hitted");
    Frames(2);
    audio->PlaySound("hitted");
    EXPECT_EQ(audio->sounds[0].source->playCount(), 2);
    EXPECT_EQ(audio->sounds[1].source->playCount(), 0);
    EXPECT_TRUE(audio->sounds[0].source->isPlaying());
}

// The first play sets 1.5 on the source. Leaving the pitch out or passing -1 keeps what is there,
// so neither returns to the entry's own pitch of 1.
TEST_F(AudioFixture, AGivenPitchStaysOnTheSourceForLaterPlays) {
    MakeManager({"hitted"});
    Frames(1);
    audio->PlaySound("hitted", 1.5f);
    audio->PlaySound("hitted");
    audio->PlaySound("hitted", -1);
    const auto& plays = audio->sounds[0].source->plays();
    ASSERT_EQ(plays.size(), 3u);
    for (const auto& p : plays) EXPECT_FLOAT_EQ(p.pitch, 1.5f);
}

TEST_F(AudioFixture, OnMobileWebOnlyTheFirstFiveNamesGetASource) {
    PlatformDetector::flags().isMobileWeb = true;
    MakeManager({"s0", "s1", "s2", "s3", "s4", "s5", "s6"});
    // Twenty frames are far more than seven names need, so the two sources that are absent are due
    // to the limit and not to timing.
    Frames(20);
    EXPECT_EQ(audio->gameObject().GetComponents<engine::AudioSource>().size(), 5u);
    audio->PlaySound("s4");
    EXPECT_EQ(Plays("s4"), 1);
    for (int i = 0; i < 2; ++i) {
        audio->PlaySound("s5");
        audio->PlaySound("s6");
    }
    EXPECT_EQ(Warnings("s5"), 2);
    EXPECT_EQ(Warnings("s6"), 2);
}

TEST_F(AudioFixture, UnknownNamesWarnAndStopSoundStopsOnlyKnownOnes) {
    MakeManager({"defuse"});
    Frames(1);
    audio->PlaySound("Defuse");
    audio->StopSound("nope");
    EXPECT_EQ(Warnings("Defuse"), 1) << "names match exactly";
    EXPECT_EQ(Warnings("nope"), 1);

    audio->PlaySound("defuse");
    // Confirms that the sound is playing first; otherwise the check after StopSound would pass
    // without it doing anything.
    ASSERT_TRUE(audio->sounds[0].source->isPlaying());
    audio->StopSound("defuse");
    EXPECT_FALSE(audio->sounds[0].source->isPlaying());
}

// This second world uses default options instead of the debug ones, so the same unknown name
// leaves its log empty.
TEST_F(AudioFixture, TheWarningIsGatedLikeEveryDeveloperLogLine) {
    engine::World release;
    release.MakeCurrent();
    AudioManager& m = release.CreateGameObject("AudioManager").AddComponent<AudioManager>();
    release.Step(1.0f / 60);
    m.PlaySound("missing");
    EXPECT_TRUE(release.log().Entries().empty());
    // Makes the fixture's world current again before the local one is destroyed at the end of the
    // test.
    world.MakeCurrent();
}

TEST_F(AudioFixture, PlaySoundWithDelayWaitsScaledTime) {
    MakeManager({"purchased"});
    Frames(1);
    world.time().timeScale = 0.5f;
    audio->PlaySoundWithDelay("purchased", 1);
    Frames(90); // 1.5 s of real time, 0.75 s of game time
    EXPECT_EQ(Plays("purchased"), 0);
    // At half speed the one-second delay takes 120 frames. These bring the total to 130, about
    // 1.08 s of game time, so the sound has played.
    Frames(40);
    EXPECT_EQ(Plays("purchased"), 1);
}

// Each call must play exactly one sound, hence the sum of 300. An even draw gives about 100 per
// name, so the bound of 60 leaves wide room for chance. The empty list adds nothing.
TEST_F(AudioFixture, PlayRandomSoundReachesEveryNameOfTheList) {
    MakeManager({"a", "b", "c"});
    Frames(3);
    for (int i = 0; i < 300; ++i) audio->PlayRandomSound({"a", "b", "c"});
    EXPECT_EQ(Plays("a") + Plays("b") + Plays("c"), 300);
    for (const char* n : {"a", "b", "c"}) EXPECT_GT(Plays(n), 60) << n;
    audio->PlayRandomSound({});
    EXPECT_EQ(Plays("a") + Plays("b") + Plays("c"), 300);
}

TEST_F(AudioFixture, PlaySoundAtPositionLeavesNoObjectAfterTheClipLength) {
    MakeManager({});
    Frames(1);
    audio->PlaySoundAtPosition(Clip("boom", 2), {3, 4, 5}, 0.7f, 1.2f);
    engine::GameObject* temp = world.Find("AudioSource");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform().position(), (engine::Vector3{3, 4, 5}));
    auto* source = temp->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_FLOAT_EQ(source->pitch, 1.2f);
    EXPECT_EQ(source->outputAudioMixerGroup, audio->mixerGroup);

    // Ten steps of 0.19 s make 1.9 s, just short of the clip's 2 s; two more of 0.1 s pass it. At
    // pitch 1.2 the sound itself would end after about 1.67 s, so the object's life follows the
    // clip length, not the pitch.
    Frames(10, 0.19f);
    EXPECT_EQ(ObjectsNamed("AudioSource"), 1);
    Frames(2, 0.1f);
    EXPECT_EQ(ObjectsNamed("AudioSource"), 0);
}

TEST_F(AudioFixture, PlayRandomSoundFromArrayPlaysOneClipAndNothingForAnEmptyList) {
    MakeManager({});
    Frames(1);
    audio->PlayRandomSoundFromArray({}, {}, 1, 1);
    EXPECT_EQ(ObjectsNamed("AudioSource"), 0);
    std::vector<std::shared_ptr<engine::AudioClip>> clips{Clip("x"), Clip("y")};
    audio->PlayRandomSoundFromArray(clips, {}, 1, 1);
    ASSERT_EQ(ObjectsNamed("AudioSource"), 1);
    auto clip = world.Find("AudioSource")->GetComponent<engine::AudioSource>()->clip;
    // The choice is random, so either clip is accepted.
    EXPECT_TRUE(clip == clips[0] || clip == clips[1]);
}

TEST_F(AudioFixture, InstanceIsPerClientAndTheLatestStartedManagerTakesIt) {
    AudioManager& first = MakeManager({});
    EXPECT_EQ(AudioManager::instance(), nullptr) << "set when the manager starts";
    Frames(1);
    EXPECT_EQ(AudioManager::instance(), &first);

    engine::World other;
    other.MakeCurrent();
    // The first manager still exists, but it belongs to the other world, so this one has no
    // instance.
    EXPECT_EQ(AudioManager::instance(), nullptr);
    world.MakeCurrent();

    AudioManager& second = world.CreateGameObject("AudioManager2").AddComponent<AudioManager>();
    Frames(1);
    EXPECT_EQ(AudioManager::instance(), &second);
    // Destroying the holder leaves the instance null; the first manager, though still alive, does
    // not get it back.
    world.DestroyImmediate(second.gameObject());
    EXPECT_EQ(AudioManager::instance(), nullptr);
}

TEST_F(AudioFixture, RefferersPlayTheirNameOnEachEnableAndNeedNoManager) {
    engine::GameObject& speaker = world.CreateGameObject("Speaker");
    auto& refferer = speaker.AddComponent<AudioSourceRefferer>();
    refferer.soundName = "chatmessage";
    refferer.playOnEnable = true;
    refferer.Play(); // no manager yet: nothing happens

    MakeManager({"chatmessage"});
    Frames(1);
    // Enabling again plays once and the direct call once more, which makes 2. A third play would
    // mean that the call made before the manager existed had been kept for later.
    speaker.SetActive(false);
    speaker.SetActive(true);
    refferer.Play();
    EXPECT_EQ(Plays("chatmessage"), 2);

    refferer.playOnEnable = false;
    speaker.SetActive(false);
    speaker.SetActive(true);
    EXPECT_EQ(Plays("chatmessage"), 2);
}

TEST_F(AudioFixture, ThePreloadListKeepsTheFirstOneToWake) {
    auto& first = world.CreateGameObject("Preloads").AddComponent<AudioToIncludeInBuildFixWorkaround>();
    world.CreateGameObject("Preloads2").AddComponent<AudioToIncludeInBuildFixWorkaround>();
    Frames(1);
    EXPECT_EQ(AudioToIncludeInBuildFixWorkaround::instance(), &first);
    world.DestroyImmediate(first.gameObject());
    // No frame passes before the check, so the instance is taken on waking. The second list is
    // still alive but had already woken, so it does not step in.
    auto& third = world.CreateGameObject("Preloads3").AddComponent<AudioToIncludeInBuildFixWorkaround>();
    EXPECT_EQ(AudioToIncludeInBuildFixWorkaround::instance(), &third) << "a gone instance is taken by the next to wake";
}
