/*
 * Drives the menu widgets the way a player would, sending pointer events through the engine's
 * event system and reading back scales, colours, sprites, texts and play counts. Each test builds
 * its widget from bare objects in its own world, which must be current first, then steps frames of
 * 1/60 s until deferred setup or tweens are done. Fixtures for the animated button and the
 * carousel add the objects those widgets need. Where a widget reads its fields on waking, they are
 * filled inside a batch; elsewhere they are set after adding the component and before the next
 * frame.
 */
#include "shell/AnimatedButton.h"

#include "data/PlayerDataStore.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "services/host/HostPage.h"
#include "shell/AudioManager.h"
#include "shell/ButtonCallStaticFunction.h"
#include "shell/ButtonWithAnimator.h"
#include "shell/Carousel.h"
#include "shell/InfoPanel.h"
#include "shell/OnOffToggle.h"
#include "shell/PasswordEye.h"
#include "shell/UnbrokenEventTrigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace zarn;
using engine::Color;

namespace {

struct WidgetFixture : ::testing::Test {
    engine::World world;

    void SetUp() override { world.MakeCurrent(); }

    // Children keep the order in which they are made, and the button tests depend on it to find
    // the glow at index 0 and the label at index 1.
    engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject& go = world.CreateGameObject(name);
        if (parent) go.transform().SetParent(&parent->transform());
        return go;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
    static engine::EventSystem& Pointer() { return engine::EventSystem::Current(); }
};

// A button as the menus author it: its own image, an "fx" glow image as first
// child, a label, and an audio manager holding the pointer sounds.
const char* const kPointerSounds[] = {"button-pointer-enter", "button-pointer-exit", "button-pointer-down",
                                     "button-pointer-up"};

struct AnimatedButtonFixture : WidgetFixture {
    static constexpr Color red{1, 0, 0, 1};
    static constexpr Color blue{0, 0, 1, 1};
    static constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
    // At 1/60 s a frame, 0.05 s takes 3 frames and the waiting frame makes 4, so 5 leaves one to
    // spare.
    static constexpr int kTweenFrames = 5; // 0.05 s, plus the frame a tween waits to start

    // Null until MakeAudio runs, so Plays may be called only after it. Tests that leave it out
    // show that a button works without a manager.
    AudioManager* audio = nullptr;

    void MakeAudio() {
        audio = &Make("AudioManager").AddComponent<AudioManager>();
        for (const char* n : kPointerSounds)
            audio->sounds.push_back({n, std::make_shared<engine::AudioClip>(engine::AudioClip{n, 0.2f}), 1, 1, false, {}});
        // The frames let the manager finish its setup: Plays reads each count through the sound's
        // source, which has to exist by then.
        Frames(4);
    }
    // The starting colours all differ, so each one can be traced through the animations.
    // ignoreAnimations is set inside the batch because the button acts on it as early as waking.
    // The closing frame is needed because the button takes its colours one frame after being
    // enabled.
    AnimatedButton& MakeButton(const std::string& name, bool ignoreAnimations = false) {
        engine::GameObject& go = Make(name);
        go.AddComponent<engine::Image>().color = red;
        Make("fx-glow", &go).AddComponent<engine::Image>().color = blue;
        Make("Label", &go).AddComponent<engine::Text>().color = grey;
        world.BeginBatch();
        auto& button = go.AddComponent<AnimatedButton>();
        button.ignoreAnimations = ignoreAnimations;
        world.EndBatch();
        Frames(1);
        return button;
    }
    int Plays(const std::string& sound) const {
        for (const auto& s : audio->sounds)
            if (s.name == sound) return s.source->playCount();
        // An unknown name gives -1, which cannot be mistaken for a sound that never played.
        return -1;
    }
    static engine::Image& Glow(AnimatedButton& b) {
        return *b.transform().GetChild(0)->GetComponent<engine::Image>();
    }
    static engine::Text& Label(AnimatedButton& b) { return *b.transform().GetChild(1)->GetComponent<engine::Text>(); }
    static float Scale(engine::Component& c) { return c.transform().localScale().x; }
};

} // namespace

TEST_F(AnimatedButtonFixture, TakesItsAuthoredColoursAFrameAfterEnableAndWhitensItsLabels) {
    AnimatedButton& b = MakeButton("PlayButton");
    EXPECT_EQ(b.originalColor, red);
    EXPECT_EQ(b.originalColor2, blue);
    EXPECT_EQ(b.img2.get(), &Glow(b));
    EXPECT_EQ(Label(b).color, Color::white());

    // Without an "fx" first child, or with only one child, there is no second image.
    engine::GameObject& plain = Make("Plain");
    plain.AddComponent<engine::Image>();
    // This first child has an image but the wrong name, while the "fx" child of "Single" has the
    // right name but no sibling. Each misses one condition, so neither button may take a second
    // image.
    Make("Icon", &plain).AddComponent<engine::Image>();
    Make("Label", &plain).AddComponent<engine::Text>();
    engine::GameObject& single = Make("Single");
    Make("fx", &single).AddComponent<engine::Image>();
    auto& plainButton = plain.AddComponent<AnimatedButton>();
    auto& singleButton = single.AddComponent<AnimatedButton>();
    Frames(1);
    EXPECT_TRUE(plainButton.img);
    EXPECT_FALSE(plainButton.img2);
    EXPECT_FALSE(singleButton.img2);
}

TEST_F(AnimatedButtonFixture, EnterPressReleaseAndExitAnimateAndSoundInTurn) {
    MakeAudio();
    AnimatedButton& b = MakeButton("PlayButton");
    engine::GameObject& go = b.gameObject();

    Pointer().Enter(go);
    Frames(kTweenFrames);
    EXPECT_TRUE(b.pointerInside);
    // Scale tells the states apart: 1 at rest, 1.02 under the pointer and 0.94 while pressed.
    EXPECT_FLOAT_EQ(Scale(b), 1.02f);

    Pointer().Down(go);
    Frames(kTweenFrames);
    EXPECT_FLOAT_EQ(Scale(b), 0.94f);
    EXPECT_EQ(b.img->color, Color::white());
    EXPECT_EQ(Glow(b).color, Color::white());
    EXPECT_EQ(Label(b).color, Color::black());
    EXPECT_FLOAT_EQ(Scale(Label(b)), 1.1f);

    Pointer().Up(go);
    Frames(kTweenFrames);
    // The pointer is still inside, so release returns to the hover scale of 1.02 and not to 1,
    // while the colours go back to the authored ones.
    EXPECT_FLOAT_EQ(Scale(b), 1.02f);
    EXPECT_EQ(b.img->color, red);
    EXPECT_EQ(Glow(b).color, blue);
    EXPECT_EQ(Label(b).color, Color::white());
    EXPECT_FLOAT_EQ(Scale(Label(b)), 1);

    Pointer().Exit(go);
    Frames(kTweenFrames);
    EXPECT_FALSE(b.pointerInside);
    EXPECT_FLOAT_EQ(Scale(b), 1);

    for (const char* s : kPointerSounds) EXPECT_EQ(Plays(s), 1) << s;
}

TEST_F(AnimatedButtonFixture, ReleasedOutsideSettlesAsIfThePointerJustLeft) {
    MakeAudio();
    AnimatedButton& b = MakeButton("PlayButton");
    engine::GameObject& go = b.gameObject();
    Pointer().Enter(go);
    Pointer().Down(go);
    // Two frames are about 0.033 s, less than a 0.05 s tween, so exit and release arrive while the
    // press is still animating and must win over it.
    Frames(2);
    Pointer().Exit(go);
    Pointer().Up(go);
    Frames(kTweenFrames);
    EXPECT_FLOAT_EQ(Scale(b), 1);
    EXPECT_EQ(b.img->color, red);
    EXPECT_EQ(Label(b).color, Color::white());
    EXPECT_FLOAT_EQ(Scale(Label(b)), 1);
    // Exit sounds once when the pointer leaves and again at the release, which is treated as
    // another exit because the pointer is outside. The up sound still plays once.
    EXPECT_EQ(Plays("button-pointer-exit"), 2);
    EXPECT_EQ(Plays("button-pointer-up"), 1);
}

TEST_F(AnimatedButtonFixture, FieldsAndSlidersKeepTheirSoundsButSkipPressAnimations) {
    struct Case {
        const char* name;
        bool ignoreAnimations;
        bool pressAnimates;
        bool exitAnimates;
    };
    // The names matter: "InputSlot" and "volumeSlider" turn off the hover and press animations but
    // keep the colour reset on exit. The last row has an ordinary name, so only its flag can
    // switch everything off.
    const Case cases[] = {
        {"PlayButton", false, true, true},
        {"InputSlot", false, false, true},
        {"volumeSlider", false, false, true},
        {"PlayButton", true, false, false},
    };
    MakeAudio();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.ignoreAnimations ? " ignoring animations" : ""));
        AnimatedButton& b = MakeButton(c.name, c.ignoreAnimations);
        engine::GameObject& go = b.gameObject();
        Pointer().Enter(go);
        Frames(kTweenFrames);
        EXPECT_FLOAT_EQ(Scale(b), c.pressAnimates ? 1.02f : 1);
        Pointer().Down(go);
        Frames(kTweenFrames);
        // Black means the press was animated. Without that the label is white, as whitened on
        // enabling, unless animations are ignored, in which case it keeps its authored grey.
        EXPECT_EQ(Label(b).color, c.pressAnimates ? Color::black() : (c.ignoreAnimations ? grey : Color::white()));

        // Green is a colour the button never sets itself. If red is back after the exit, the
        // button restored it; if green remains, it left the image alone.
        b.GetComponent<engine::Image>()->color = Color::green();
        Pointer().Up(go);
        Pointer().Exit(go);
        Frames(kTweenFrames);
        EXPECT_EQ(b.GetComponent<engine::Image>()->color, c.exitAnimates ? red : Color::green());

        ++round;
        // The manager outlives the buttons, so counts add up: after round 3 each sound must have
        // played 3 times, whether or not the button animates.
        for (const char* s : kPointerSounds) EXPECT_EQ(Plays(s), round) << s;
        world.DestroyImmediate(go);
    }
}

TEST_F(AnimatedButtonFixture, AButtonDestroyedMidAnimationIsNeverTouchedAgain) {
    AnimatedButton& b = MakeButton("CloseButton"); // and no audio manager at all
    Pointer().Enter(b.gameObject());
    Pointer().Down(b.gameObject());
    Frames(2);
    // Destroyed two frames into its tweens. The frames that follow would run any tween still
    // holding the button, its image or its label.
    world.DestroyImmediate(b.gameObject());
    Frames(kTweenFrames);
    EXPECT_EQ(world.Find("CloseButton"), nullptr);
}

TEST_F(WidgetFixture, ButtonWithAnimatorResetsToNormalASecondAfterEnable) {
    engine::GameObject& go = Make("ShopButton");
    auto& animator = go.AddComponent<engine::Animator>();
    // Both triggers are set before the component exists, to stand for state left over from earlier
    // use.
    animator.SetTrigger("Pressed");
    animator.SetTrigger("Highlighted");
    go.AddComponent<ButtonWithAnimator>();
    Frames(54); // 0.9 s
    EXPECT_TRUE(animator.IsTriggerSet("Pressed"));
    // 54 + 12 = 66 frames make 1.1 s, so the reset at one second falls between the two sets of
    // checks.
    Frames(12);
    EXPECT_FALSE(animator.IsTriggerSet("Pressed"));
    EXPECT_FALSE(animator.IsTriggerSet("Highlighted"));
    EXPECT_TRUE(animator.IsTriggerSet("Normal"));
    EXPECT_TRUE(animator.enabled());

    Make("NoAnimator").AddComponent<ButtonWithAnimator>();
    // 70 frames are about 1.17 s, past the moment of the reset. There is nothing to compare: the
    // test passes if the missing animator is tolerated.
    Frames(70);
}

TEST_F(WidgetFixture, OnOffToggleMovesTheHandleAndSwapsSpritesWithTheState) {
    auto sprite = [](const char* name) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        return s;
    };
    for (bool removeAllListeners : {false, true}) {
        SCOPED_TRACE(removeAllListeners ? "authored listeners removed" : "authored listeners kept");
        engine::GameObject& go = Make("MusicToggle");
        auto& toggle = go.AddComponent<engine::Toggle>();
        // Set without notifying and before any listener is added, so authoredCalls counts only the
        // clicks below.
        toggle.SetIsOnWithoutNotify(true);
        auto& background = go.AddComponent<engine::Image>();
        engine::GameObject& handle = Make("Handle", &go);
        // The handle is authored on the left although the toggle is on, so the first frame has to
        // move it from -30 to 30. The y of 4 must stay as it is.
        handle.AddComponent<engine::RectTransform>().anchoredPosition = {-30, 4};
        int authoredCalls = 0;
        toggle.onValueChanged.Add([&](bool) { ++authoredCalls; });

        auto& onOff = go.AddComponent<OnOffToggle>();
        onOff.handleImage = &handle.AddComponent<engine::Image>();
        onOff.onBackgroundSprite = sprite("bg-on");
        onOff.offBackgroundSprite = sprite("bg-off");
        onOff.onHandleSprite = sprite("handle-on");
        onOff.offHandleSprite = sprite("handle-off");
        onOff.removeAllListeners = removeAllListeners;
        // The sprites and handle were assigned after AddComponent and outside a batch, so the
        // widget can pick them up only in this first frame.
        Frames(1);

        auto* rect = handle.GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{30, 4})) << "on sits right";
        EXPECT_EQ(background.spriteName(), "bg-on");
        EXPECT_EQ(onOff.handleImage->spriteName(), "handle-on");

        Pointer().Click(go);
        EXPECT_FALSE(toggle.isOn());
        EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{-30, 4}));
        EXPECT_EQ(background.spriteName(), "bg-off");
        EXPECT_EQ(onOff.handleImage->spriteName(), "handle-off");

        Pointer().Click(go);
        EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{30, 4}));
        // Two clicks reach the authored listener twice, or not at all if it was removed. The
        // handle and sprites follow in both rounds, so removal must not take away the widget's own
        // listener.
        EXPECT_EQ(authoredCalls, removeAllListeners ? 0 : 2);
        world.DestroyImmediate(go);
    }
}

TEST_F(WidgetFixture, OnOffToggleWithoutAToggleDoesNothing) {
    engine::GameObject& go = Make("Decoration");
    auto& onOff = go.AddComponent<OnOffToggle>();
    Frames(1);
    // Called directly, as a click would do it, to show that the handler copes with having no
    // toggle.
    onOff.OnClicked(true);
    EXPECT_FALSE(onOff.toggle);
}

struct CarouselFixture : WidgetFixture {
    Carousel* carousel = nullptr;
    engine::Button* left = nullptr;
    engine::Button* right = nullptr;
    engine::Text* text = nullptr;
    // Every notification in order, as index and name, so tests can check both how many were sent
    // and what the last one said.
    std::vector<std::pair<int, std::string>> changes;
    int authoredArrowClicks = 0;

    void MakeCarousel(int startIndex) {
        engine::GameObject& go = Make("DifficultyCarousel");
        text = &Make("Value", &go).AddComponent<engine::Text>();
        left = &Make("Left", &go).AddComponent<engine::Button>();
        right = &Make("Right", &go).AddComponent<engine::Button>();
        // These listeners are there to be discarded: the carousel must replace them with its own,
        // and the count shows whether one survived.
        for (auto* arrow : {left, right}) arrow->onClick.Add([this] { ++authoredArrowClicks; });
        world.BeginBatch();
        carousel = &go.AddComponent<Carousel>();
        carousel->carouselItems = {"Easy", "Normal", "Hard"};
        carousel->currentItemIndex = startIndex;
        carousel->carouselText = text;
        carousel->leftArrowButton = left;
        carousel->rightArrowButton = right;
        // Added inside the batch, before the carousel wakes, so that the notification of the
        // starting entry is recorded as well.
        carousel->OnValueChanged.Add([this](int i, std::string name) { changes.emplace_back(i, std::move(name)); });
        world.EndBatch();
    }
};

TEST_F(CarouselFixture, ArrowsWrapAroundBothWays) {
    MakeCarousel(0);
    Frames(1);
    // The starting entry is announced once by the first frame. Asserted because back() needs a
    // non-empty list.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.back(), (std::pair<int, std::string>{0, "Easy"}));

    // Left from index 0 wraps to 2, the last of three. Right then wraps from 2 to 0 and moves on
    // to 1, which makes four notifications with the initial one.
    Pointer().Click(left->gameObject());
    EXPECT_EQ(carousel->currentItemIndex, 2);
    EXPECT_EQ(carousel->currentItemName, "Hard");
    EXPECT_EQ(text->text, "Hard");
    EXPECT_EQ(changes.back(), (std::pair<int, std::string>{2, "Hard"}));

    Pointer().Click(right->gameObject());
    EXPECT_EQ(carousel->currentItemIndex, 0);
    Pointer().Click(right->gameObject());
    EXPECT_EQ(text->text, "Normal");
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(authoredArrowClicks, 0) << "the arrows' authored listeners are replaced";
}

TEST_F(CarouselFixture, WakingNamesTheAuthoredEntryAndSetItemRefusesIndexesOutside) {
    MakeCarousel(1);
    EXPECT_EQ(carousel->currentItemName, "Normal") << "named on wake, before the first frame";
    Frames(1);
    // Valid indexes are 0 to 2, so 3 is the first one too high and -1 the first too low. Both must
    // leave the index alone and send no notification.
    carousel->SetItem(3);
    carousel->SetItem(-1);
    EXPECT_EQ(carousel->currentItemIndex, 1);
    EXPECT_EQ(changes.size(), 1u);
    carousel->SetItem(2);
    EXPECT_EQ(text->text, "Hard");
    EXPECT_EQ(changes.back(), (std::pair<int, std::string>{2, "Hard"}));
}

TEST_F(WidgetFixture, InfoPanelInitFillsBothTextsAndShows) {
    // No frame is stepped after Init, so the panel has to reach full alpha within the call. The
    // preference is stored before the panel exists.
    world.prefs().SetInt("uiAnimations", 0);
    engine::GameObject& go = Make("InfoPanel");
    auto& panel = go.AddComponent<InfoPanel>();
    panel.canvasGroup = &go.AddComponent<engine::CanvasGroup>();
    panel.rectTransform = &go.AddComponent<engine::RectTransform>();
    panel.titleTxt = &Make("Title", &go).AddComponent<engine::Text>();
    panel.contentTxt = &Make("Content", &go).AddComponent<engine::Text>();
    // Init is called on an inactive object and has to activate it as well as fill in the texts.
    go.SetActive(false);

    panel.Init("RANKS", "Win matches to rank up.");
    EXPECT_TRUE(go.activeSelf());
    EXPECT_FLOAT_EQ(panel.canvasGroup->alpha, 1);
    EXPECT_EQ(panel.titleTxt->text, "RANKS");
    EXPECT_EQ(panel.contentTxt->text, "Win matches to rank up.");
}

TEST_F(WidgetFixture, PasswordEyeFlipsTheFieldBetweenHiddenAndShown) {
    engine::GameObject& fieldObj = Make("PasswordField");
    auto& field = fieldObj.AddComponent<engine::InputField>();
    field.textComponent = &Make("Text", &fieldObj).AddComponent<engine::Text>();
    field.SetText("hunter2");

    engine::GameObject& eyeObj = Make("Eye");
    engine::GameObject& eyeOn = Make("EyeOn", &eyeObj);
    engine::GameObject& eyeOff = Make("EyeOff", &eyeObj);
    // Batched so that the eye wakes with its field and both icons assigned, since hiding is
    // checked before any frame or click.
    world.BeginBatch();
    auto& eye = eyeObj.AddComponent<PasswordEye>();
    eye.eyeOn = eyeOn;
    eye.eyeOff = eyeOff;
    eye.relateToIf = field;
    world.EndBatch();

    // Checks that the flag, the icons, the content type and the drawn text agree. The "eye on"
    // icon goes with the hidden state. The mask has one asterisk per character, so "hunter2" gives
    // seven, and no frame is stepped before reading it.
    auto expectHiding = [&](bool hiding) {
        EXPECT_EQ(eye.isHiding, hiding);
        EXPECT_EQ(eyeOn.activeSelf(), hiding);
        EXPECT_EQ(eyeOff.activeSelf(), !hiding);
        EXPECT_EQ(field.contentType,
                  hiding ? engine::InputField::ContentType::Password : engine::InputField::ContentType::Standard);
        EXPECT_EQ(field.textComponent->text, hiding ? "*******" : "hunter2") << "redrawn at once";
    };
    expectHiding(true);
    Pointer().Click(eyeObj);
    expectHiding(false);
    Pointer().Click(eyeObj);
    expectHiding(true);
    // The third click reveals the text, then switching the object off and on must hide it again: a
    // shown password does not outlast the eye being disabled.
    Pointer().Click(eyeObj);
    eyeObj.SetActive(false);
    eyeObj.SetActive(true);
    expectHiding(true);
}

TEST_F(WidgetFixture, UnbrokenEventTriggerRelaysHoverAndLetsPressesThrough) {
    engine::GameObject& buttonObj = Make("ShopButton");
    auto& button = buttonObj.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    // The trigger sits on a child of the button, so a press on it has to be passed up to the
    // parent for the click to count.
    engine::GameObject& hover = Make("Hover", &buttonObj);
    auto& trigger = hover.AddComponent<UnbrokenEventTrigger>();
    std::vector<float> entered, exited;
    trigger.onEnter.Add([&](const engine::PointerEventData& e) { entered.push_back(e.position.x); });
    trigger.onExit.Add([&](const engine::PointerEventData& e) { exited.push_back(e.position.x); });

    // Enter and exit carry different positions, so the listeners prove that the event data is
    // handed on and that the two are not mixed up.
    Pointer().Enter(hover, {12, 0});
    Pointer().Click(hover);
    Pointer().Exit(hover, {40, 0});
    EXPECT_EQ(entered, std::vector<float>{12});
    EXPECT_EQ(exited, std::vector<float>{40});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetFixture, LogoutSignsOutReloadsThePageAndQuits) {
    // The scripted page records the calls made to it. It is attached before the click so that the
    // reload lands in that record.
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Current().Attach(page);
    // A signed-in user gives Logout something to undo, so the signed-out state checked below is
    // its doing.
    PlayerDataStore::MYUID() = "uid-1";
    engine::GameObject& go = Make("LogoutButton");
    auto& button = go.AddComponent<engine::Button>();
    auto& calls = go.AddComponent<ButtonCallStaticFunction>();
    button.onClick.Add([&] { calls.Logout(); });

    Pointer().Click(go);
    EXPECT_FALSE(PlayerDataStore::IsLoggedIn());
    ASSERT_EQ(page->CallsTo("reload").size(), 1u);
    // Sign-out may make page calls of its own, so reload is required to be the last entry and not
    // the only one.
    EXPECT_EQ(page->Calls().back().function, "reload") << "reloaded after the sign-out";
    EXPECT_TRUE(world.application().quitRequested);
}
