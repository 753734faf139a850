/*
 * Exercises the UI widgets on real objects in a World and compares their state with what their
 * listeners collected. Pointer input enters through the world's EventSystem, which starts at the
 * object it is given and climbs the parents until one takes that kind of event, so clicks on a
 * label reach the widget above it. The same clicks move the selection, and an input field gains
 * and loses its focus with them. Setters are also called directly, to tell changes that notify
 * from silent ones. The last test leaves events aside and checks rectangle geometry.
 */
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/RectTransformUtility.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes the pointer events it takes. It takes no drags, so those pass it by.
class Recorder : public MonoBehaviour, public PointerHandler {
public:
    std::vector<std::string> calls;
    // Kept only to compare identity with the object the press began on, which may be a child of
    // the one holding this recorder.
    GameObject* pressedOn = nullptr;

    void OnPointerDown(const PointerEventData&) override { calls.push_back("Down"); }
    void OnPointerUp(const PointerEventData&) override { calls.push_back("Up"); }
    void OnPointerClick(const PointerEventData& e) override {
        calls.push_back("Click");
        pressedOn = e.pointerPress.get();
    }
};

class ScrollArea : public Recorder {
public:
    // Taking drags is the one difference from Recorder, so a drag that climbs past a button ends
    // here.
    void OnDrag(const PointerEventData&) override { calls.push_back("Drag"); }
};

class UiScene : public ::testing::Test {
protected:
    World world;
    EventSystem& events = world.Statics<EventSystem>();

    // Gives each object a RectTransform, so tests can dereference that component without a check.
    // The world owns the object, and names may repeat.
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject& obj = world.CreateGameObject(name);
        obj.AddComponent<RectTransform>();
        if (parent) obj.transform().SetParent(&parent->transform());
        return obj;
    }
};

} // namespace

TEST_F(UiScene, ClickOnAButtonsLabelReachesTheButtonOnceAndSelectsIt) {
    GameObject& panel = Make("Panel");
    auto& scroller = panel.AddComponent<ScrollArea>();
    GameObject& buttonObj = Make("Play", &panel);
    auto& button = buttonObj.AddComponent<Button>();
    // Shares the button's object, to show that handling stops the climb at the object and not at
    // the first component on it.
    auto& beside = buttonObj.AddComponent<Recorder>();
    GameObject& label = Make("Label", &buttonObj);
    label.AddComponent<Text>().text = "Play";
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    // One Click call plays the whole gesture: Down, Up, then Click.
    events.Click(label);

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(beside.calls, (std::vector<std::string>{"Down", "Up", "Click"}));
    EXPECT_EQ(beside.pressedOn, &label) << "the event names the object the press began on";
    EXPECT_TRUE(scroller.calls.empty()) << "a handled event does not bubble further";
    EXPECT_EQ(events.currentSelectedGameObject(), &buttonObj);
    EXPECT_FALSE(button.isPointerDown());

    events.Drag(label);
    EXPECT_EQ(scroller.calls, (std::vector<std::string>{"Drag"}))
        << "a drag passes the button, which does not take drags, on to the panel";

    // With its listeners gone the button can still be clicked, but the count stays at 1.
    button.onClick.Clear();
    events.Click(label);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScene, BlockedButtonsReceiveNothingAndKeepTheSelection) {
    struct Case {
        const char* name;
        // Both objects are passed to both functions, so a case can switch the group or the button
        // through one signature.
        std::function<void(GameObject& group, GameObject& buttonObj)> block, unblock;
    };
    // Builds a block or unblock function from a pointer to a CanvasGroup flag. The value is
    // inverted because these flags mean "allowed": blocked = true writes false.
    auto flag = [](auto member, bool blocked) {
        return [member, blocked](GameObject& group, GameObject&) { group.GetComponent<CanvasGroup>()->*member = !blocked; };
    };
    const Case cases[] = {
        {"not interactable", [](GameObject&, GameObject& b) { b.GetComponent<Button>()->interactable = false; },
         [](GameObject&, GameObject& b) { b.GetComponent<Button>()->interactable = true; }},
        {"inactive", [](GameObject&, GameObject& b) { b.SetActive(false); },
         [](GameObject&, GameObject& b) { b.SetActive(true); }},
        {"inactive parent", [](GameObject& g, GameObject&) { g.SetActive(false); },
         [](GameObject& g, GameObject&) { g.SetActive(true); }},
        {"group not interactable", flag(&CanvasGroup::interactable, true), flag(&CanvasGroup::interactable, false)},
        {"group not blocking raycasts", flag(&CanvasGroup::blocksRaycasts, true),
         flag(&CanvasGroup::blocksRaycasts, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& group = Make("Group");
        group.AddComponent<CanvasGroup>();
        GameObject& buttonObj = Make("Button", &group);
        auto& button = buttonObj.AddComponent<Button>();
        auto& beside = buttonObj.AddComponent<Recorder>();
        int clicks = 0;
        button.onClick.Add([&] { ++clicks; });
        GameObject& other = Make("Other");
        // Something else is selected beforehand, so a blocked click that moved or cleared the
        // selection would be noticed.
        events.SetSelectedGameObject(&other);

        c.block(group, buttonObj);
        events.Click(buttonObj);
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(beside.calls.empty());
        EXPECT_EQ(events.currentSelectedGameObject(), &other);

        c.unblock(group, buttonObj);
        // Repeating the click on the same objects proves that the zero above came from the block
        // and not from a faulty setup.
        events.Click(buttonObj);
        EXPECT_EQ(clicks, 1) << "the same button works once unblocked";
        world.DestroyImmediate(group);
        world.DestroyImmediate(other);
    }
}

TEST_F(UiScene, ToggleClickFlipsAndNotifiesWithoutNotifyStaysSilent) {
    GameObject& obj = Make("Music");
    auto& toggle = obj.AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle.onValueChanged.Add([&](bool on) { seen.push_back(on); });

    events.Click(obj);
    events.Click(obj);
    // The second click already turned it off, so this changes nothing and must not notify. The
    // silent call after it does change the state, which is why two entries are seen while the
    // toggle ends up on.
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);

    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(UiScene, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // Values are clamped to the range, and whole numbers are rounded: 3.6 gives 4, and 42 in 5..10
    // gives 10. The tie 2.5 must give 2, as rounding halves to even does, where rounding half up
    // would give 3.
    const Case cases[] = {
        {0, 1, false, 1.5f, 1}, {0, 1, false, -2, 0}, {0, 1, false, 0.25f, 0.25f},
        {0, 10, true, 3.6f, 4}, {0, 10, true, 2.5f, 2}, {5, 10, true, 42, 10},
    };
    for (const Case& c : cases) {
        GameObject& obj = Make("Volume");
        auto& slider = obj.AddComponent<Slider>();
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        std::vector<float> seen;
        slider.onValueChanged.Add([&](float v) { seen.push_back(v); });
        slider.SetValue(c.set);
        // The same value again must not notify a second time.
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << "set " << c.set;
        // Where the expected value equals the minimum, as when -2 is clamped to 0, the slider
        // already stands there and no notification is due.
        EXPECT_EQ(seen, c.expected == c.min ? std::vector<float>{} : std::vector<float>{c.expected});
        // Moves the value back to the minimum while the number of notifications stays as it was.
        slider.SetValueWithoutNotify(c.min);
        EXPECT_EQ(seen.size(), c.expected == c.min ? 0u : 1u);
        EXPECT_FLOAT_EQ(slider.value(), c.min);
    }
}

TEST_F(UiScene, DropdownClampsToItsOptionsAndRefreshesItsCaption) {
    GameObject& obj = Make("Region");
    auto& dropdown = obj.AddComponent<Dropdown>();
    auto& caption = Make("Caption", &obj).AddComponent<Text>();
    dropdown.captionText = caption;
    dropdown.AddOptions({"EU", "US", "Asia"});
    std::vector<int> seen;
    dropdown.onValueChanged.Add([&](int v) { seen.push_back(v); });

    // Adding options is enough to fill the caption; no value has been set yet.
    EXPECT_EQ(caption.text, "EU");
    // Three options allow indexes 0 to 2, so 7 becomes 2, and -1 below becomes 0.
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption.text, "Asia");
    dropdown.SetValue(-1);
    EXPECT_EQ(dropdown.value(), 0);
    // Silent towards listeners only: the caption still has to follow, and 1 must not appear among
    // the seen values.
    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(caption.text, "US");
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));

    // The value was 1, which no longer names an option, so it falls back to 0 and the caption is
    // emptied.
    dropdown.ClearOptions();
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(caption.text, "");
}

TEST_F(UiScene, InputFieldTypingIsFilteredLimitedAndNeedsFocus) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
        int accepted; // characters, not bytes
    };
    using CT = InputField::ContentType;
    // A limit of 0 means no limit. "Jörg" counts as 4 characters although it takes 5 bytes in
    // UTF-8. Integers keep a minus only at the front, so "-12a3-4" becomes "-1234"; decimals keep
    // just the first point; a pin drops the minus as well; and alphanumeric input rejects the é
    // along with spaces and punctuation.
    const Case cases[] = {
        {CT::Standard, 0, "Zarn Pro!", "Zarn Pro!", 9},
        {CT::Standard, 4, "Jörg_99", "Jörg", 4},
        {CT::IntegerNumber, 0, "-12a3-4", "-1234", 5},
        {CT::DecimalNumber, 0, "-1.2.5x", "-1.25", 5},
        {CT::Pin, 0, "-12 ab34", "1234", 4},
        {CT::Alphanumeric, 0, "ab c_1!é", "abc1", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        GameObject& obj = Make("Field");
        auto& field = obj.AddComponent<InputField>();
        field.contentType = c.type;
        field.characterLimit = c.limit;
        int changes = 0;
        field.onValueChanged.Add([&](const std::string&) { ++changes; });

        // Typed once before focus and once after, so the change count below also proves that the
        // first attempt notified nobody.
        field.Type(c.typed);
        EXPECT_EQ(field.text(), "") << "an unfocused field ignores typing";

        field.ActivateInputField();
        field.Type(c.typed);
        EXPECT_EQ(field.text(), c.expected);
        EXPECT_EQ(changes, c.accepted) << "one change per accepted character";
    }
}

TEST_F(UiScene, InputFieldFocusEditAndPasswordLabel) {
    GameObject& obj = Make("Password");
    auto& field = obj.AddComponent<InputField>();
    auto& label = Make("Text", &obj).AddComponent<Text>();
    field.textComponent = label;
    field.contentType = InputField::ContentType::Password;
    field.characterLimit = 6;
    std::vector<std::string> selects, ends;
    field.onSelect.Add([&](const std::string& t) { selects.push_back(t); });
    field.onEndEdit.Add([&](const std::string& t) { ends.push_back(t); });

    // The cut counts characters, so the two-byte é takes one place of the six, and the label shows
    // one star for each character, not each byte.
    field.SetText("sécret-and-more");
    EXPECT_EQ(field.text(), "sécret") << "SetText cuts at the limit too";
    EXPECT_EQ(label.text, "******");

    // Emptied before the tap, because onSelect reports the text held when the focus arrives,
    // expected below as "".
    field.SetText("");
    events.Click(label.gameObject());
    EXPECT_TRUE(field.isFocused()) << "a tap on the field's text focuses it";
    EXPECT_EQ(events.currentSelectedGameObject(), &obj);
    field.Type("pw");
    EXPECT_EQ(label.text, "**");

    // The new object has no handler of its own. Clicking it still takes the selection away from
    // the field, and that ends the edit.
    events.Click(Make("Background"));
    EXPECT_FALSE(field.isFocused()) << "a tap elsewhere ends the edit";
    field.Type("x");
    EXPECT_EQ(field.text(), "pw");
    EXPECT_EQ(selects, (std::vector<std::string>{""}));
    EXPECT_EQ(ends, (std::vector<std::string>{"pw"}));

    // The second edit ends through Submit. Losing focus also ends an edit, so the size of 2 checks
    // that both together report just once.
    field.ActivateInputField();
    field.Submit();
    EXPECT_EQ(ends.size(), 2u) << "Enter ends the edit once";
    EXPECT_FALSE(field.isFocused());
}

TEST_F(UiScene, SelectionOfADestroyedObjectReadsNull) {
    GameObject& deferred = Make("Deferred");
    events.SetSelectedGameObject(&deferred);
    // Destroy takes effect during the next step, DestroyImmediate at once. After either, the event
    // system must report null and not a stale pointer.
    world.Destroy(deferred);
    world.Step(0.016f);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);

    events.SetSelectedGameObject(&Make("Immediate"));
    world.DestroyImmediate(*events.currentSelectedGameObject());
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(&EventSystem::Current(), &events) << "the event system is the world's own";
}

TEST_F(UiScene, ScreenPointMapsIntoANestedScaledRect) {
    GameObject& canvas = Make("Canvas");
    auto& root = *canvas.GetComponent<RectTransform>();
    root.anchoredPosition = {400, 300};
    root.sizeDelta = {800, 600};
    GameObject& stick = Make("Joystick", &canvas);
    auto& area = *stick.GetComponent<RectTransform>();
    // Anchored to the canvas's lower-left corner and pivoted on its own, so anchoredPosition is
    // the distance between those two corners.
    area.anchorMin = area.anchorMax = {0, 0};
    area.anchoredPosition = {100, 50};
    area.sizeDelta = {200, 100};
    area.pivot = {0, 0};
    stick.transform().SetLocalScale({2, 2, 1});

    Vector2 local;
    // (140, 70) less the corner at (100, 50) is (40, 20), and the scale of 2 turns that into (20,
    // 10).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(area, {140, 70}, local));
    EXPECT_FLOAT_EQ(local.x, 20) << "the corner sits at the canvas's lower-left plus (100, 50); scale halves";
    EXPECT_FLOAT_EQ(local.y, 10);

    // With the anchors spread over the full width, sizeDelta is added to the parent's size: 800 -
    // 100 = 700. The scale of 2 does not enter, since the rectangle is in local units.
    area.anchorMax = {1, 0};
    area.sizeDelta = {-100, 100};
    EXPECT_FLOAT_EQ(area.rect().width, 700) << "stretched anchors add the parent's width";
}
