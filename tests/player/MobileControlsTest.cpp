/*
 * Checks the touch controls: stored button layouts, the finger that turns the view, portrait mode,
 * weapon slots, button presses and elements resized for phones. BuildControls stands in for the
 * authored template; Spawn instantiates it and runs one frame before a test looks at it. Raw
 * touches go in through the world's input, while presses and drags on buttons and sticks go
 * through the event system, so a test that needs both sends both. The last test uses a real match
 * client instead, to tie the slot buttons to the player's loadout.
 */
#include "player/MobileControls.h"

#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponCarrierData.h"
#include "catalogue/WeaponRecord.h"
#include "combat/Shooter.h"
#include "engine/Color.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Joystick.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Touch.h"
#include "engine/World.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/MobileGameButton.h"
#include "player/MobileUIElement.h"
#include "player/PlayerInput.h"
#include "shell/PlatformDetector.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace zarn;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSlots = 5;
// The Shoot and Jump positions are named because tests expect them back whenever no stored layout
// applies.
const Vector2 kShootTemplatePosition{-300, 200};
const Vector2 kJumpTemplatePosition{-150, 350};

engine::GameObject& ChildOf(engine::GameObject& parent, const std::string& name) {
    auto& obj = parent.world().CreateGameObject(name);
    obj.transform().SetParent(&parent.transform());
    return obj;
}

// The name is more than a label: the preference keys are built from it, such as
// "default_button_Shoot_x".
MobileGameButton& AddButton(engine::GameObject& root, const std::string& name, Vector2 position) {
    auto& obj = ChildOf(root, name);
    obj.AddComponent<engine::RectTransform>().anchoredPosition = position;
    return obj.AddComponent<MobileGameButton>();
}

// The touch controls as authored: joystick, buttons with their template
// positions, a dance button that is a visual joystick, and five weapon slots.
void BuildControls(engine::GameObject& root) {
    auto& controls = root.AddComponent<MobileControls>();
    auto& stick = ChildOf(root, "MoveJoystick");
    // A stick 200 wide has a reach of 100, so a drag of 100 to the side is full deflection.
    stick.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
    controls.moveJoystick = stick.AddComponent<engine::Joystick>();
    controls.shootButton = AddButton(root, "Shoot", kShootTemplatePosition);
    controls.jumpButton = AddButton(root, "Jump", kJumpTemplatePosition);
    controls.crouchButton = AddButton(root, "Crouch", {-400, 100});
    auto& dance = AddButton(root, "Dance", {-500, 100});
    dance.isVisualJoystick = true;
    auto& knob = ChildOf(dance.gameObject(), "Knob");
    dance.joystickMoveable = &knob.AddComponent<engine::RectTransform>();
    // The knob starts off centre, so a test can tell a position measured from its start from one
    // measured from zero.
    dance.joystickMoveable->anchoredPosition = {5, 5};
    controls.danceButton = dance;
    for (int i = 0; i < kSlots; ++i) {
        auto& slot = ChildOf(root, "Slot" + std::to_string(i));
        // Icon and name are children of a slot object, and it is the slot that gets hidden; tests
        // therefore look at the icon's parent.
        controls.weaponImages.push_back(&ChildOf(slot, "Icon").AddComponent<engine::Image>());
        controls.weaponTxts.push_back(&ChildOf(slot, "Name").AddComponent<engine::Text>());
    }
}

struct ControlsFixture : ::testing::Test {
    engine::World world;
    MobileControls* controls = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        // The platform flag is set before any controls are spawned, so they start up as on a
        // phone.
        PlatformDetector::flags().isMobile = true;
        engine::TemplateRegistry::Current().Register("MobileControls", BuildControls);
    }
    MobileControls& Spawn() {
        engine::GameObject* root = engine::TemplateRegistry::Current().Instantiate("MobileControls");
        controls = root->GetComponent<MobileControls>();
        // One frame lets the new components do their start-up work, such as placing the buttons.
        Frames(1);
        return *controls;
    }
    engine::Input& input() { return world.input(); }
    engine::EventSystem& ui() { return engine::EventSystem::Current(); }
    engine::PlayerPrefs& prefs() { return world.prefs(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    Vector2 PositionOf(const engine::Ref<MobileGameButton>& b) {
        return b->GetComponent<engine::RectTransform>()->anchoredPosition;
    }
};

} // namespace

TEST_F(ControlsFixture, StoredLayoutsAndTheLayoutVersion) {
    struct Row {
        const char* name;
        std::optional<int> storedVersion;
        std::optional<Vector2> storedDefault;
        Vector2 shown;
    };
    const Vector2 stored{40, 60};
    // A stored default counts only with version 4, so the row with version 3 falls back to the
    // template. A stored (0, 0) is treated like nothing stored, which means a button cannot be
    // kept at exactly that point.
    const Row rows[] = {
        {"fresh device", std::nullopt, std::nullopt, kShootTemplatePosition},
        {"current version, stored default", 4, stored, stored},
        {"old version", 3, stored, kShootTemplatePosition},
        {"current version, nothing stored", 4, std::nullopt, kShootTemplatePosition},
        {"current version, default stored as zero", 4, Vector2{0, 0}, kShootTemplatePosition},
    };
    for (const Row& row : rows) {
        // Every row gets a new world with empty preferences, so the template has to be registered
        // again for it.
        engine::World w;
        w.MakeCurrent();
        engine::TemplateRegistry::Current().Register("MobileControls", BuildControls);
        if (row.storedVersion) w.prefs().SetInt("mobileControlsVersion", *row.storedVersion);
        if (row.storedDefault) {
            w.prefs().SetFloat("default_button_Shoot_x", row.storedDefault->x);
            w.prefs().SetFloat("default_button_Shoot_y", row.storedDefault->y);
        }
        auto* c = engine::TemplateRegistry::Current().Instantiate("MobileControls")->GetComponent<MobileControls>();
        w.Step(kFrame);
        EXPECT_EQ(w.prefs().GetInt("mobileControlsVersion"), 4) << row.name;
        EXPECT_EQ(c->shootButton->GetComponent<engine::RectTransform>()->anchoredPosition, row.shown) << row.name;
        // The position shown is also written back as the stored default, whichever source it came
        // from.
        EXPECT_EQ((Vector2{w.prefs().GetFloat("default_button_Shoot_x"), w.prefs().GetFloat("default_button_Shoot_y")}),
                  row.shown)
            << row.name;
        // No row stores anything for Jump, so it ends at its template position even where Shoot
        // takes a stored one.
        EXPECT_EQ((Vector2{w.prefs().GetFloat("default_button_Jump_x"), w.prefs().GetFloat("default_button_Jump_y")}),
                  kJumpTemplatePosition)
            << row.name;
    }
}

TEST_F(ControlsFixture, ResettingAButtonForgetsItsEditedPosition) {
    prefs().SetInt("mobileControlsVersion", 4);
    prefs().SetFloat("default_button_Shoot_x", 40);
    prefs().SetFloat("default_button_Shoot_y", 60);
    // There are two sets of keys: "default_button_" holds the position that is used, "button_" the
    // edited one, which a reset only deletes.
    prefs().SetFloat("button_Shoot_x", 1);
    prefs().SetFloat("button_Shoot_y", 2);
    MobileControls& c = Spawn();
    EXPECT_EQ(PositionOf(c.shootButton), (Vector2{40, 60})) << "the edited position is never read";
    // The button is moved away by hand so the reset has something to undo. It returns to the
    // stored default (40, 60), not to the template position.
    c.shootButton->GetComponent<engine::RectTransform>()->anchoredPosition = {7, 7};
    c.shootButton->ResetPrefs();
    EXPECT_FALSE(prefs().HasKey("button_Shoot_x"));
    EXPECT_FALSE(prefs().HasKey("button_Shoot_y"));
    EXPECT_EQ(PositionOf(c.shootButton), (Vector2{40, 60}));
}

TEST_F(ControlsFixture, OnlyAFingerOnTheRightHalfTurnsTheView) {
    MobileControls& c = Spawn();
    input().BeginTouch(1, {300, 400}); // left half: the joystick's side
    Frames(1);
    input().MoveTouch(1, {340, 400});
    Frames(1);
    EXPECT_EQ(c.deltaLook, Vector2::zero());
    // An id of -1 means that no finger is turning the view.
    EXPECT_EQ(c.rightFingerId, -1);

    input().BeginTouch(2, {1500, 500});
    Frames(1);
    EXPECT_EQ(c.rightFingerId, 2);
    input().MoveTouch(2, {1520, 490});
    // Both fingers move in the same frame, but only finger 2 counts: from (1500, 500) to (1520,
    // 490) gives (20, -10).
    input().MoveTouch(1, {380, 400});
    Frames(1);
    EXPECT_EQ(c.deltaLook, (Vector2{20, -10}));
    Frames(1);
    EXPECT_EQ(c.deltaLook, Vector2::zero()) << "a finger at rest turns nothing";

    // A third finger cannot take over while the look finger is down.
    input().BeginTouch(3, {1700, 500});
    Frames(1);
    EXPECT_EQ(c.rightFingerId, 2);
    input().EndTouch(2);
    Frames(1);
    // Finger 3 is still down on the right half but does not take over; a finger becomes the look
    // finger only as it touches down.
    EXPECT_EQ(c.rightFingerId, -1);
    input().EndTouch(3);
    Frames(2);
    input().BeginTouch(4, {1600, 300});
    Frames(1);
    EXPECT_EQ(c.rightFingerId, 4);
}

TEST_F(ControlsFixture, TheRightHalfFollowsARotatedScreen) {
    MobileControls& c = Spawn();
    // The middle moves with the width: at 1080 it is 540, so x 700 is on the right; at 1920 it is
    // 960, so the same x is on the left.
    engine::Screen::SetResolution(1080, 1920);
    input().BeginTouch(1, {400, 900}); // left of the upright screen's middle
    Frames(1);
    EXPECT_EQ(c.rightFingerId, -1);
    input().BeginTouch(2, {700, 900}); // right of it, though left of the old middle
    Frames(1);
    EXPECT_EQ(c.rightFingerId, 2);
    input().EndTouch(1);
    input().EndTouch(2);
    Frames(2);

    engine::Screen::SetResolution(1920, 1080);
    input().BeginTouch(3, {700, 500});
    Frames(1);
    EXPECT_EQ(c.rightFingerId, -1) << "turned back, x 700 is on the left again";
}

TEST_F(ControlsFixture, ACancelledLookFingerLetsAnotherFingerLook) {
    MobileControls& c = Spawn();
    input().BeginTouch(2, {1500, 500});
    Frames(1);
    input().MoveTouch(2, {1530, 500});
    Frames(1);
    ASSERT_EQ(c.rightFingerId, 2);
    // The system takes the finger away (a call, a gesture of the OS).
    c.ReadTouch({2, engine::TouchPhase::Canceled, {1530, 500}, {}});
    EXPECT_EQ(c.rightFingerId, -1);
    EXPECT_EQ(c.deltaLook, Vector2::zero());
    // The cancel was handed straight to ReadTouch, so the input still holds finger 2 and it has to
    // be lifted here.
    input().EndTouch(2);
    Frames(2);
    input().BeginTouch(5, {1400, 500});
    Frames(1);
    input().MoveTouch(5, {1410, 500});
    Frames(1);
    EXPECT_EQ(c.rightFingerId, 5);
    EXPECT_EQ(c.deltaLook, (Vector2{10, 0}));

    // Another finger's cancel changes nothing.
    c.ReadTouch({9, engine::TouchPhase::Canceled, {1000, 500}, {}});
    // Finger 9 never was the look finger, so its cancel must not release finger 5.
    EXPECT_EQ(c.rightFingerId, 5);
}

TEST_F(ControlsFixture, NoFingerOnTheScreenMeansNoMovementAndNoLook) {
    MobileControls& c = Spawn();
    auto& stick = c.moveJoystick->gameObject();
    // The touch and the stick's events are separate: the first tells the controls that a finger is
    // down, the second moves the stick. Both are needed for movement.
    input().BeginTouch(1, {200, 200});
    ui().Down(stick, {200, 200});
    ui().Drag(stick, {300, 200});
    input().MoveTouch(1, {300, 200});
    Frames(1);
    EXPECT_FLOAT_EQ(c.Horizontal, 1);
    EXPECT_FLOAT_EQ(c.Vertical, 0);
    // The finger leaves without the stick hearing of it.
    input().EndTouch(1);
    // No Up event was sent, so the stick still stands at full deflection. The movement has to be
    // zero because no touch is left.
    Frames(2);
    EXPECT_EQ(c.Horizontal, 0);
    EXPECT_EQ(c.Vertical, 0);
    EXPECT_EQ(c.deltaLook, Vector2::zero());
}

TEST_F(ControlsFixture, PortraitHidesJumpAndMovesShootWithinASecond) {
    MobileControls& c = Spawn();
    engine::Screen::SetResolution(1080, 1920);
    // The change of orientation need not show at once. 62 frames are just over one second, the
    // time within which the layout has to follow.
    Frames(62);
    EXPECT_FALSE(c.jumpButton->gameObject().activeSelf());
    EXPECT_EQ(PositionOf(c.shootButton), (Vector2{-450, 440}));
    EXPECT_EQ(c.shootButton->transform().localScale(), Vector3::one() * 1.3f);
    // A press grows the button from its portrait size.
    ui().Down(c.shootButton->gameObject());
    // The growth multiplies the portrait scale: 1.3 * 1.2 = 1.56. Growing from the landscape scale
    // would give 1.2 and make the button shrink when pressed.
    EXPECT_EQ(c.shootButton->transform().localScale(), Vector3::one() * (1.3f * 1.2f));
    // The press ends before the screen turns back, so its growth does not mix with the scales
    // checked next.
    ui().Up(c.shootButton->gameObject());

    engine::Screen::SetResolution(1920, 1080);
    Frames(62);
    EXPECT_TRUE(c.jumpButton->gameObject().activeSelf());
    EXPECT_EQ(PositionOf(c.shootButton), kShootTemplatePosition);
    EXPECT_EQ(c.shootButton->transform().localScale(), Vector3::one());
    // The scale that presses grow from must go back as well, or the next press in landscape would
    // start from 1.3.
    EXPECT_EQ(c.shootButton->initialLocalScale, Vector3::one());
}

TEST_F(ControlsFixture, BuyPhaseTapInTheMiddleHalfOpensTheBuyMenu) {
    struct Row {
        float x;
        SearchAndDestroyManager::GameState state;
        bool opens;
    };
    using State = SearchAndDestroyManager::GameState;
    // On a 1920 wide screen the middle half runs from 480 to 1440 and both edges are outside: 481
    // and 1439 open the menu, 480 and 1440 do not. Outside the buy phase even a tap at 960 does
    // nothing.
    const Row rows[] = {
        {960, State::BuyPhase, true},     {481, State::BuyPhase, true},  {1439, State::BuyPhase, true},
        {480, State::BuyPhase, false},    {1440, State::BuyPhase, false}, {100, State::BuyPhase, false},
        {1800, State::BuyPhase, false},   {960, State::ActionPhase, false},
    };
    MobileControls& c = Spawn();
    auto& bomb = world.CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>();
    int finger = 0;
    for (const Row& r : rows) {
        bomb.currentGameState = r.state;
        // The request is cleared for each row, so an earlier tap cannot pass for this one.
        bomb.isRequestingToOpenBuyMenu = false;
        input().BeginTouch(++finger, {r.x, 300});
        Frames(1);
        EXPECT_EQ(bomb.isRequestingToOpenBuyMenu, r.opens) << r.x;
        input().EndTouch(finger);
        Frames(2);
        // Taps on the right half can also claim the look finger, so it is released before the next
        // row.
        c.rightFingerId = -1;
    }
}

TEST_F(ControlsFixture, GunGameShowsOnlyTheFilledSlots) {
    // The catalogue has three weapons, so index 2 in a loadout is "Sniper" and -1 is an empty
    // slot.
    auto data = std::make_shared<WeaponCarrierData>();
    for (const char* name : {"Ak", "Deagle", "Sniper"}) {
        auto weapon = std::make_shared<WeaponRecord>();
        weapon->name = name;
        data->allWeapons.push_back(weapon);
    }
    world.CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>().data = data;
    MobileControls& c = Spawn();
    Shooter::selectedWeaponIndexes() = {2, 2, 2, -1, -1};
    // A leftover name in an empty slot shows that the update clears the text and does not merely
    // skip the slot.
    c.weaponTxts[4]->text = "Old";
    c.UpdateWeaponUIs(true);
    for (int i = 0; i < kSlots; ++i) {
        bool filled = i < 3;
        EXPECT_EQ(c.weaponImages[i]->transform().parent()->gameObject().activeSelf(), filled) << i;
        EXPECT_EQ(c.weaponImages[i]->color, filled ? engine::Color::white() : engine::Color::clear()) << i;
        EXPECT_EQ(c.weaponTxts[i]->text, filled ? "Sniper" : "") << i;
    }

    // Only the -1 hides its slot. Slots 3 and 4, hidden by the update before, must come back, even
    // though their indexes lie past the three weapons in this catalogue.
    Shooter::selectedWeaponIndexes() = {0, 1, -1, 3, 4};
    c.UpdateWeaponUIs(false);
    for (int i = 0; i < kSlots; ++i)
        EXPECT_EQ(c.weaponImages[i]->transform().parent()->gameObject().activeSelf(), i != 2) << i;
}

TEST_F(ControlsFixture, AVisualJoystickKnobStaysWithinReach) {
    MobileControls& c = Spawn();
    auto& dance = *c.danceButton;
    ASSERT_EQ(dance.defaultPosition, (Vector2{5, 5}));
    ui().Down(dance.gameObject(), {500, 500});
    // The drag is 250 to the right but the knob's reach is 100, so it stops at 5 + 100 = 105.
    ui().Drag(dance.gameObject(), {750, 500});
    Frames(1);
    EXPECT_EQ(dance.joystickMoveable->anchoredPosition, (Vector2{105, 5}));
    // The offset is measured from the point of the press: (30, 40) is 50 long and within reach, so
    // the knob goes to (5 + 30, 5 + 40).
    ui().Drag(dance.gameObject(), {530, 540});
    Frames(1);
    EXPECT_EQ(dance.joystickMoveable->anchoredPosition, (Vector2{35, 45}));
    ui().Up(dance.gameObject(), {530, 540});
    Frames(1);
    EXPECT_EQ(dance.joystickMoveable->anchoredPosition, Vector2::zero());

    // A vector that is too long keeps its direction: (300, 400) has length 500 and is scaled by
    // 100 / 500. One of exactly the maximum length stays as it is, and a zero vector gives zero.
    EXPECT_EQ(MobileGameButton::MaxVector({300, 400}, 100), (Vector2{60, 80}));
    EXPECT_EQ(MobileGameButton::MaxVector({60, 80}, 100), (Vector2{60, 80}));
    EXPECT_EQ(MobileGameButton::MaxVector({}, 100), Vector2::zero());
}

TEST_F(ControlsFixture, ButtonFlagsLastTheirFrameAndThePressGrowsTheButton) {
    MobileControls& c = Spawn();
    auto& shoot = *c.shootButton;
    // Two separate sprites, told apart by identity, show which state the icon is in.
    auto on = engine::Sprite::Create(nullptr, {}, {});
    auto off = engine::Sprite::Create(nullptr, {}, {});
    shoot.myImageIcon = &shoot.gameObject().AddComponent<engine::Image>();
    shoot.toggleOnSprite = on;
    shoot.defaultSprite = off;

    ui().Down(shoot.gameObject(), {100, 100});
    // The flags are set by the event itself, before a frame has run. getKeyDown and getKeyUp last
    // until the end of that frame, while getKey holds until the release.
    EXPECT_TRUE(shoot.getKeyDown);
    EXPECT_TRUE(shoot.getKey);
    EXPECT_TRUE(shoot.toggleIsOn());
    EXPECT_EQ(shoot.myImageIcon->sprite, on);
    EXPECT_EQ(shoot.transform().localScale(), Vector3::one() * 1.2f);
    Frames(1);
    EXPECT_FALSE(shoot.getKeyDown) << "cleared at the end of the press frame";
    EXPECT_TRUE(shoot.getKey);

    ui().Exit(shoot.gameObject());
    EXPECT_EQ(shoot.transform().localScale(), Vector3::one());
    EXPECT_TRUE(shoot.getKey) << "sliding off keeps the press";

    ui().Up(shoot.gameObject());
    EXPECT_TRUE(shoot.getKeyUp);
    EXPECT_FALSE(shoot.getKey);
    Frames(1);
    EXPECT_FALSE(shoot.getKeyUp);

    // The toggle flips on each press and not on release, so this second press turns it off again.
    ui().Down(shoot.gameObject());
    EXPECT_FALSE(shoot.toggleIsOn());
    EXPECT_EQ(shoot.myImageIcon->sprite, off);
    ui().Up(shoot.gameObject());
    Frames(10);
    EXPECT_FALSE(shoot.getKeyDown || shoot.getKeyUp || shoot.getKey);
}

TEST(MobileUIElementLayout, TouchDevicesEnlargeOrHideElementsOnce) {
    struct Row {
        bool phone;
        bool hide;
        Vector2 size;
        Vector3 scale;
        Vector2 sizeAfter;
        bool active;
    };
    // Phones enlarge the scale by half, from 2 to 3. An empty size leaves the rect at its 100 by
    // 100, and a hidden element is still scaled before it is switched off. Off the phone nothing
    // changes, not even with hide set.
    const Row rows[] = {
        {true, false, {}, Vector3{3, 3, 3}, {100, 100}, true},
        {true, false, {300, 80}, Vector3{3, 3, 3}, {300, 80}, true},
        {true, true, {}, Vector3{3, 3, 3}, {100, 100}, false},
        {false, true, {300, 80}, Vector3{2, 2, 2}, {100, 100}, true},
    };
    for (const Row& r : rows) {
        engine::World w;
        w.MakeCurrent();
        PlatformDetector::flags().isMobile = r.phone;
        auto& obj = w.CreateGameObject("Label");
        obj.transform().SetLocalScale(Vector3{2, 2, 2});
        auto& rect = obj.AddComponent<engine::RectTransform>();
        auto& element = obj.AddComponent<MobileUIElement>();
        element.hideForMobile = r.hide;
        element.mobileSizeDelta = r.size;
        w.Step(kFrame);
        EXPECT_EQ(obj.transform().localScale(), r.scale) << r.phone << r.hide;
        EXPECT_EQ(rect.sizeDelta, r.sizeAfter) << r.phone << r.hide;
        EXPECT_EQ(obj.activeSelf(), r.active) << r.phone << r.hide;
        if (!r.phone || r.hide) continue;
        // A second Start must give 3 again; scaling the already enlarged value would give 4.5.
        element.Start();
        EXPECT_EQ(obj.transform().localScale(), r.scale) << "the template scale is taken once";
    }
}

namespace {

struct PhoneMatchFixture : test::GameClientsFixture {};

TEST_F(PhoneMatchFixture, TheSlotButtonsShowTheLoadoutsIconsAndSelectTheirSlot) {
    test::GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)});
    HostAndJoin({&ann});
    ann.World().MakeCurrent();
    // Ann's first player was spawned before the flag was set. It is therefore removed below and
    // spawned again, so that the new one comes up with touch controls and with this loadout.
    PlatformDetector::flags().isMobile = true;
    Shooter::selectedWeaponIndexes() = {4, 1, -1, 2, -1};
    if (engine::GameObject* mine = ann.MyPlayer()) ann.Rooms().Destroy(*mine);
    // The old player gets two frames to disappear before the new one is spawned.
    Frames(2);
    ann.Net().SpawnPlayer();
    Seconds(1);
    ann.World().MakeCurrent();
    ASSERT_NE(ann.MyPlayer(), nullptr);
    MobileControls& controls = *ann.MyPlayer()->GetComponent<PlayerInput>()->currentMobileControls;
    const auto& weapons = WeaponCarrier::instance()->data->allWeapons;
    MobileGameButton* buttons[] = {controls.weapon1Button.get(), controls.weapon2Button.get(),
                                   controls.weapon3Button.get(), controls.weapon4Button.get()};
    // The loadout is read back after the spawn, so the icons are compared with what the player
    // really carries.
    const auto loadout = Shooter::selectedWeaponIndexes();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(buttons[i], nullptr);
        const engine::Image& icon = *controls.weaponImages[static_cast<std::size_t>(i)];
        EXPECT_EQ(icon.transform().parent(), &buttons[i]->transform()) << "the icon sits on its slot's button";
        const bool filled = loadout[static_cast<std::size_t>(i)] >= 0;
        EXPECT_EQ(buttons[i]->gameObject().activeSelf(), filled) << "an empty slot has no button to tap";
        if (!filled) continue;
        const WeaponRecord& weapon = *weapons[static_cast<std::size_t>(loadout[static_cast<std::size_t>(i)])];
        ASSERT_FALSE(weapon.icon.empty());
        EXPECT_EQ(icon.spriteName(), weapon.icon);
        EXPECT_EQ(controls.weaponTxts[static_cast<std::size_t>(i)]->text, weapon.name);
    }

    // A tap on a slot's button takes that slot.
    for (int slot : {1, 3, 0}) {
        SCOPED_TRACE(slot);
        ann.World().MakeCurrent();
        engine::EventSystem::Current().Down(buttons[slot]->gameObject());
        // A frame runs between press and release, so the game sees the press while it lasts.
        Frames(1);
        ann.World().MakeCurrent();
        engine::EventSystem::Current().Up(buttons[slot]->gameObject());
        Seconds(1);
        ann.World().MakeCurrent();
        EXPECT_EQ(Shooter::currentLocalWeaponIndex(), slot);
    }
}

} // namespace
