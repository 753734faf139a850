/*
 * Feeds keyboard, mouse, axis, button and touch input into a world and checks what a behaviour's
 * Update reads frame by frame. Most cases give the reader a function that turns the input into a
 * short string, then call Frame, which applies the changes, steps the world once and returns the
 * string recorded in that step. One-frame state is cleared or moved on after the step, so the
 * Frame calls of a case depend on their order. Cases that leave the reader without a function
 * query the input directly and must not step the world. The key code table and the cursor lock are
 * checked without the fixture.
 */
#include "engine/Cursor.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/MonoBehaviour.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes what the game would read in each frame's Update.
class Reader : public MonoBehaviour {
public:
    // Has to be set before the first step: calling an empty std::function throws
    // std::bad_function_call.
    std::function<std::string(const Input&)> read;
    std::vector<std::string> frames;
    // Reads through Input::Current() and not the fixture's reference, so the strings match only if
    // the stepped world's input is the current one.
    void Update() override { frames.push_back(read(Input::Current())); }
};

class InputTest : public ::testing::Test {
protected:
    // Declared first, because members are initialised in declaration order and the two references
    // below are taken from it.
    World world;
    Input& input = world.input();
    Reader& reader = world.CreateGameObject("reader").AddComponent<Reader>();

    // Runs one frame after `drive` and returns what Update read in it.
    std::string Frame(const std::function<void()>& drive = [] {}) {
        // The change comes before the step, so Update sees it in this same frame. back() needs
        // Update to have run, so the reader has to stay enabled and active.
        drive();
        world.Step(1.0f / 60);
        return reader.frames.back();
    }

    // Matches by substring, so the text has to be specific: only the first word tells "Axis Fire1"
    // from "Button Fire1".
    int Warnings(const std::string& text) {
        int n = 0;
        for (const auto& e : world.log().Entries())
            if (e.level == LogLevel::Warning && e.message.find(text) != std::string::npos) ++n;
        return n;
    }
};

// Gives each query a fixed place: down, held, up. A fresh press reads "DH-", a key kept down
// "-H-", and the frame of its release "--U".
std::string KeyState(const Input& in, KeyCode key) {
    std::string s;
    s += in.GetKeyDown(key) ? 'D' : '-';
    s += in.GetKey(key) ? 'H' : '-';
    s += in.GetKeyUp(key) ? 'U' : '-';
    return s;
}

} // namespace

TEST_F(InputTest, KeysGoDownAreHeldAndComeUpInTheirOwnFrames) {
    // The string holds A, then Space, then the two any-key flags. Held ends in the frame where up
    // appears, so a release reads "--U" and sets neither flag.
    reader.read = [](const Input& in) {
        return KeyState(in, KeyCode::A) + " " + KeyState(in, KeyCode::Space) + (in.anyKeyDown ? " any-down" : "") +
               (in.anyKey() ? " any" : "");
    };
    EXPECT_EQ(Frame([&] { input.PressKey(KeyCode::A); }), "DH- --- any-down any");
    EXPECT_EQ(Frame(), "-H- --- any");
    EXPECT_EQ(Frame([&] { input.PressKey(KeyCode::A); }), "-H- --- any") << "pressing a held key is no new press";
    EXPECT_EQ(Frame([&] { input.ReleaseKey(KeyCode::A); }), "--U ---");
    EXPECT_EQ(Frame(), "--- ---");
    EXPECT_EQ(Frame([&] { input.TapKey(KeyCode::Space); }), "--- DH- any-down any");
    EXPECT_EQ(Frame(), "--- --U") << "a tap is released at the end of its frame";
    EXPECT_EQ(Frame(), "--- ---");
}

TEST_F(InputTest, MouseButtonsAreTheMouseKeys) {
    // Three groups for buttons 0 to 2. In the last frame both "--U" have different causes: button
    // 0 comes up from the tap one frame earlier, button 1 from the explicit release.
    reader.read = [](const Input& in) {
        std::string s;
        for (int b = 0; b < 3; ++b)
            s += std::string(in.GetMouseButtonDown(b) ? "D" : "-") + (in.GetMouseButton(b) ? "H" : "-") +
                 (in.GetMouseButtonUp(b) ? "U" : "-") + " ";
        // A button number with no reading has to count as not held, so no expected string contains
        // the "7".
        return s + (in.GetMouseButton(7) ? "7" : "");
    };
    EXPECT_EQ(Frame([&] { input.PressKey(KeyCode::Mouse1); }), "--- DH- --- ");
    EXPECT_EQ(Frame([&] { input.TapKey(KeyCode::Mouse0); }), "DH- -H- --- ");
    EXPECT_EQ(Frame([&] { input.ReleaseKey(KeyCode::Mouse1); }), "--U --U --- ");
}

TEST_F(InputTest, PerFrameFieldsClearAfterTheFrame) {
    // Casting to int makes std::to_string print "3" and not "3.000000".
    reader.read = [](const Input& in) {
        return in.inputString + "|" + std::to_string(static_cast<int>(in.mouseScrollDelta.y)) + "|" +
               std::to_string(static_cast<int>(in.mousePosition.x)) + "|" + (in.anyKeyDown ? "down" : "");
    };
    EXPECT_EQ(Frame([&] {
                  input.inputString = "ab";
                  input.mouseScrollDelta = {0, 3};
                  input.mousePosition = {100, 50, 0};
                  input.anyKeyDown = true;
              }),
              "ab|3|100|down");
    EXPECT_EQ(Frame(), "|0|100|") << "the mouse stays where it is";
}

TEST(KeyCode, ValuesAndNamesAreTheEngines) {
    struct Case {
        KeyCode code;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {KeyCode::A, 97, "A"},         {KeyCode::Space, 32, "Space"},     {KeyCode::LeftControl, 306, "LeftControl"},
        {KeyCode::Mouse0, 323, "Mouse0"}, {KeyCode::F1, 282, "F1"},        {KeyCode::Alpha1, 49, "Alpha1"},
        {KeyCode::Escape, 27, "Escape"}, {KeyCode::BackQuote, 96, "BackQuote"}, {KeyCode::LeftShift, 304, "LeftShift"},
        {KeyCode::Keypad0, 256, "Keypad0"}, {KeyCode::UpArrow, 273, "UpArrow"}, {KeyCode::F12, 293, "F12"},
        {KeyCode::Mouse6, 329, "Mouse6"}, {KeyCode::Z, 122, "Z"},          {KeyCode::LeftCommand, 310, "LeftCommand"},
    };
    // Three directions for each entry: enumerator to number, enumerator to name, and name back to
    // enumerator.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.code), c.value);
        EXPECT_EQ(KeyCodeName(c.code), c.name);
        EXPECT_EQ(KeyCodeFromName(c.name), c.code);
    }
    // A second name for 310. Parsing accepts both names, while KeyCodeName prints just
    // LeftCommand.
    EXPECT_EQ(KeyCodeFromName("LeftApple"), KeyCode::LeftCommand);
    EXPECT_EQ(KeyCodeFromName("Fire1"), KeyCode::None);
    // A value without a name prints as its number, which is how the loop below tells named values
    // from the rest.
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(1000)), "1000");
    // Every named value reads back as itself: no name is listed under a wrong value.
    for (int v = 0; v < 512; ++v) {
        std::string name = KeyCodeName(static_cast<KeyCode>(v));
        if (name != std::to_string(v)) {
            EXPECT_EQ(static_cast<int>(KeyCodeFromName(name)), v) << name;
        }
    }
}

// No step is run: the axes answer to a key press at once. Cutting to four characters turns 1 into
// "1.00" and -1 into "-1.0".
TEST_F(InputTest, MovementAxesFollowKeysAndTheLargerOfKeysAndStick) {
    auto axes = [&] {
        return std::to_string(input.GetAxisRaw("Horizontal")).substr(0, 4) + " " +
               std::to_string(input.GetAxis("Vertical")).substr(0, 4);
    };
    EXPECT_EQ(axes(), "0.00 0.00");
    input.PressKey(KeyCode::D);
    input.PressKey(KeyCode::UpArrow);
    EXPECT_EQ(axes(), "1.00 1.00");
    // Each pair mixes a letter key with an arrow key, so both sets have to feed the same axis for
    // the sum to be 0.
    input.PressKey(KeyCode::LeftArrow);
    input.PressKey(KeyCode::S);
    EXPECT_EQ(axes(), "0.00 0.00") << "opposite keys cancel";
    input.ReleaseKey(KeyCode::D);
    input.ReleaseKey(KeyCode::UpArrow);
    // The key gives -1 and the stick 0.5. The larger magnitude wins, so the axis reads -1 and not
    // the sum, -0.5.
    input.SetAxis("Horizontal", 0.5f);
    EXPECT_EQ(axes(), "-1.0 -1.0") << "the keys outweigh a half-pushed stick";
    // With no horizontal key down the stick's 0.5 shows through. S is still held, so Vertical
    // stays at -1.
    input.ReleaseKey(KeyCode::LeftArrow);
    EXPECT_EQ(axes(), "0.50 -1.0");
}

// Mouse movement is a change per frame and falls back to 0 after the step, while RT, set in the
// same frame, still reads 1 in the next.
TEST_F(InputTest, SetAxesHoldButMouseMovementLastsOneFrame) {
    reader.read = [](const Input& in) {
        return std::to_string(in.GetAxis("Mouse X")).substr(0, 4) + " " + std::to_string(in.GetAxis("RT")).substr(0, 4);
    };
    EXPECT_EQ(Frame([&] {
                  input.SetAxis("Mouse X", -2.5f);
                  input.SetAxis("RT", 1);
              }),
              "-2.5 1.00");
    EXPECT_EQ(Frame(), "0.00 1.00");
}

TEST_F(InputTest, ButtonsFollowPressesAndTheirKeys) {
    // Jump is reached through Space as well as by name. In the second frame its "--U" is the
    // delayed release of the tap, next to Pause's new press.
    reader.read = [](const Input& in) {
        std::string s;
        for (const char* b : {"Jump", "Pause"})
            s += std::string(in.GetButtonDown(b) ? "D" : "-") + (in.GetButton(b) ? "H" : "-") +
                 (in.GetButtonUp(b) ? "U" : "-") + " ";
        return s;
    };
    EXPECT_EQ(Frame([&] { input.TapKey(KeyCode::Space); }), "DH- --- ");
    EXPECT_EQ(Frame([&] { input.PressButton("Pause"); }), "--U DH- ");
    EXPECT_EQ(Frame([&] { input.ReleaseButton("Pause"); }), "--- --U ");
    EXPECT_EQ(Frame([&] { input.PressButton("Jump"); }), "DH- --- ");
}

TEST_F(InputTest, UnknownAxesAndButtonsReadNothingAndWarnOncePerName) {
    // Three rounds use the same unknown names, yet one warning each is expected. Axes and buttons
    // are recorded apart: Fire1 is reported once as an axis and once as a button.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input.GetAxis("Fire1"), 0.0f);
        EXPECT_FALSE(input.GetButtonDown("Fire1"));
        input.PressButton("Crouch");
    }
    // Scrolling is read from mouseScrollDelta, so this name is an unknown axis too.
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Warnings("Axis Fire1"), 1);
    EXPECT_EQ(Warnings("Button Fire1"), 1);
    EXPECT_EQ(Warnings("Button Crouch"), 1);
    EXPECT_EQ(Warnings("Axis Mouse ScrollWheel"), 1);
    EXPECT_FALSE(input.anyKeyDown) << "an unknown button presses nothing";
}

TEST_F(InputTest, TouchesBeginMoveRestEndAndLeave) {
    reader.read = [](const Input& in) {
        std::string s = std::to_string(in.touchCount);
        for (int i = 0; i < in.touchCount; ++i) {
            Touch t = in.GetTouch(i);
            // Indexed by the numeric value of TouchPhase, so the names have to keep the order of
            // the enum.
            const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            s += " " + std::to_string(t.fingerId) + ":" + phases[static_cast<int>(t.phase)] + "@" +
                 std::to_string(static_cast<int>(t.position.x)) + "d" +
                 std::to_string(static_cast<int>(t.deltaPosition.x));
        }
        return s;
    };
    EXPECT_EQ(Frame([&] { input.BeginTouch(3, {10, 10}); }), "1 3:Began@10d0");
    // The delta is the movement since the last frame: 25 - 10 = 15.
    EXPECT_EQ(Frame([&] { input.MoveTouch(3, {25, 10}); }), "1 3:Moved@25d15");
    EXPECT_EQ(Frame(), "1 3:Stationary@25d0");
    // An ended touch stays listed for one more frame, hence two touches. Finger 4 moved before its
    // first frame, so it still shows Began, at its latest place and with a delta of 0.
    EXPECT_EQ(Frame([&] {
                  input.EndTouch(3);
                  input.BeginTouch(4, {100, 0});
                  input.MoveTouch(4, {105, 0});
              }),
              "2 3:Ended@25d0 4:Began@105d0");
    EXPECT_EQ(Frame([&] { input.EndTouch(4); }), "1 4:Ended@105d0");
    EXPECT_EQ(Frame(), "0");
    EXPECT_EQ(Frame([&] {
                  input.BeginTouch(5, {1, 1});
                  input.EndTouch(5);
              }),
              "1 5:Began@1d0")
        << "a tap inside one frame still shows its Began";
    EXPECT_EQ(Frame(), "1 5:Ended@1d0");
    EXPECT_EQ(Frame(), "0");
}

TEST_F(InputTest, ReadingATouchThatIsNotThereWarnsAndStartsNothing) {
    input.BeginTouch(0, {5, 5});
    // Index 1 lies past the single touch and -1 below the range. Canceled is a phase that code
    // waiting for Began passes over. Unlike unknown names, each bad read warns, which makes two.
    Touch missing = input.GetTouch(1);
    EXPECT_EQ(missing.fingerId, Touch::kNoFinger);
    EXPECT_EQ(missing.phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(-1).fingerId, Touch::kNoFinger);
    EXPECT_EQ(Warnings("GetTouch"), 2);
}

TEST(Cursor, LosingTheLockFreesTheCursorAndTellsOnlyThatClient) {
    World a, b;
    int lostA = 0, lostB = 0;
    // The static Cursor functions act on the current world, so MakeCurrent has to come before each
    // group of calls.
    a.MakeCurrent();
    Cursor::lockLost().Add([&] {
        ++lostA;
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::None) << "already unlocked when told";
    });
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    b.MakeCurrent();
    Cursor::lockLost().Add([&] { ++lostB; });
    Cursor::SetLockState(CursorLockMode::Locked);

    a.MakeCurrent();
    Cursor::SimulateLockLost();
    EXPECT_EQ(lostA, 1);
    // Losing the lock also undoes the SetVisible(false) from above.
    EXPECT_TRUE(Cursor::visible());
    Cursor::SimulateLockLost();
    EXPECT_EQ(lostA, 1) << "an unlocked cursor has no lock to lose";
    // The loss happened while a was current, so b keeps its lock and its handler has not run.
    b.MakeCurrent();
    EXPECT_EQ(lostB, 0);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
}
