/*
 * Checks how a popup shows and closes, both at once and animated over frames of 1/60 s, and what
 * happens when one begins before the other has ended. A test makes an inactive panel under a
 * shared canvas, starts a show or close, steps frames and then reads alpha, position, active flag
 * and callback counts. A show takes 0.1 s, about 6 frames, and a close 0.15 s, about 9.
 */
#include "shell/Popup.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

struct PopupFixture : ::testing::Test {
    engine::World world;
    engine::GameObject* canvas = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        canvas = &world.CreateGameObject("Canvas");
    }
    Popup& MakePanel(const char* name) {
        engine::GameObject& go = world.CreateGameObject(name);
        go.transform().SetParent(&canvas->transform());
        Popup& p = go.AddComponent<Popup>();
        p.canvasGroup = &go.AddComponent<engine::CanvasGroup>();
        p.rectTransform = &go.AddComponent<engine::RectTransform>();
        // The panel starts hidden, so an active flag found later comes from Show.
        go.SetActive(false);
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
};

} // namespace

TEST_F(PopupFixture, WithoutAnimationsShowAndCloseAreImmediate) {
    world.prefs().SetInt("uiAnimations", 0);
    Popup& p = MakePanel("panel");
    int shown = 0, closed = 0;
    p.Show([&] { ++shown; });
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(p.canvasGroup->alpha, 1);
    EXPECT_EQ(p.rectTransform->anchoredPosition, p.startTo);
    p.Close([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(p.gameObject().activeSelf());
}

TEST_F(PopupFixture, AnimatedShowEndsAtItsPlaceAndCallsBackOnceFaded) {
    Popup& p = MakePanel("panel");
    int shown = 0;
    p.Show([&] { ++shown; });
    EXPECT_FLOAT_EQ(p.canvasGroup->alpha, 0);
    EXPECT_EQ(p.rectTransform->anchoredPosition, p.startFrom);
    // Three frames are 0.05 s, half of the show. Five more make 0.13 s, past its end.
    Frames(3);
    EXPECT_EQ(shown, 0);
    Frames(5); // 0.1 s show
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(p.canvasGroup->alpha, 1);
    EXPECT_EQ(p.rectTransform->anchoredPosition, p.startTo);
    p.Show();
    Frames(8);
    EXPECT_EQ(shown, 2) << "onShow stays set for a later plain Show";
}

TEST_F(PopupFixture, CloseTwiceCallsBackOnceAndShowWhileClosingIsDropped) {
    Popup& p = MakePanel("panel");
    p.Show();
    Frames(10);
    int closed = 0;
    p.Close([&] { ++closed; });
    p.Close([&] { ++closed; });
    EXPECT_TRUE(p.isClosing);
    p.Show();
    EXPECT_TRUE(p.isClosing);
    Frames(12); // 0.15 s close
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(p.isClosing);
    EXPECT_FALSE(p.gameObject().activeSelf()) << "the show during the close was dropped";
}

TEST_F(PopupFixture, ShowInterruptingCloseShowsAgainWithoutTheCloseCallback) {
    Popup& p = MakePanel("dialog");
    p.Show();
    Frames(10);
    int closed = 0, shown = 0;
    p.Close([&] { ++closed; });
    Frames(2);
    // Two frames into the close its fade is still running. The 20 frames that follow would let it
    // finish and hide the panel if it were not stopped here.
    p.ShowInterruptingClose([&] { ++shown; });
    Frames(20);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(p.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(p.canvasGroup->alpha, 1);
}

TEST_F(PopupFixture, CloseDuringShowStartsFromItsPlaceAndNeverCallsOnShow) {
    Popup& p = MakePanel("panel");
    int shown = 0;
    p.Show([&] { ++shown; });
    Frames(2);
    p.Close();
    // Close puts the panel at startTo at once, although the show had not brought it there yet, and
    // moves it on to endTo.
    EXPECT_EQ(p.rectTransform->anchoredPosition, p.startTo);
    Frames(20);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(p.gameObject().activeSelf());
    EXPECT_EQ(p.rectTransform->anchoredPosition, p.endTo);
}

TEST_F(PopupFixture, TheLastPanelShownIsInFront) {
    Popup& a = MakePanel("a");
    Popup& b = MakePanel("b");
    a.Show();
    b.Show();
    // Siblings are drawn in order, so the later child is in front. With two panels that is index
    // 1.
    EXPECT_EQ(canvas->transform().GetChild(1), &b.transform());
    a.Show();
    EXPECT_EQ(canvas->transform().GetChild(1), &a.transform());
}
