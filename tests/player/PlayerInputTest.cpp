/*
 * Drives the local player's input component in a small hand-built world and checks what its
 * queries answer, when it pauses, and how it changes the crosshair, health bar, touch controls and
 * key labels. Client builds the scene, spawns the player and steps frames; KeyboardClient goes on
 * until the game is resumed and firing is allowed. A test then changes a condition through a key,
 * a static flag or a mode manager and compares the answers. Many flags are reached through static
 * functions, and the tables rely on a new Client starting with them cleared. Where a press edge
 * matters, the query has to run in the right frame.
 */
#include "player/PlayerInput.h"

#include "combat/Shooter.h"
#include "engine/Cursor.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "menus/ChatManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/ATV.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CursorController.h"
#include "player/KeybindManager.h"
#include "player/MobileControls.h"
#include "player/MobileGameButton.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Types.h"
#include "shell/PlatformDetector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace zarn;
using engine::KeyCode;
using engine::Vector2;

namespace {

constexpr float kFrame = 1.0f / 60;

// The touch controls of the tests: every button the queries read, and no layout.
void BuildTouchControls(engine::GameObject& root) {
    auto& controls = root.AddComponent<MobileControls>();
    auto button = [&](const char* name) {
        auto& obj = root.world().CreateGameObject(name);
        // The buttons hang below the controls' root, so hiding the root hides them as well.
        obj.transform().SetParent(&root.transform());
        obj.AddComponent<engine::RectTransform>();
        return engine::Ref<MobileGameButton>(obj.AddComponent<MobileGameButton>());
    };
    controls.shootButton = button("Shoot");
    controls.jumpButton = button("Jump");
    controls.crouchButton = button("Crouch");
    controls.reloadButton = button("Reload");
    controls.danceButton = button("Dance");
    controls.pauseButton = button("Pause");
    controls.weapon1Button = button("Weapon1");
    controls.weapon2Button = button("Weapon2");
    controls.weapon3Button = button("Weapon3");
    controls.weapon4Button = button("Weapon4");
}

// One client with the local player object, its HUD pieces and a match scene's
// controller with a closed pause menu, on a computer or a phone.
struct Client {
    // The world owns the objects that the raw pointers below refer to, so none of them may be used
    // after this member is gone.
    engine::World world;
    engine::GameObject* player = nullptr;
    PlayerInput* input = nullptr;
    Shooter* shooter = nullptr;
    MapInfo* map = nullptr;
    engine::GameObject* crosshair = nullptr;
    engine::RectTransform* health = nullptr;
    std::vector<engine::Text*> labels;

    // The platform flag and the controls template are set before Spawn, because the input
    // component chooses between keyboard and touch when it comes up. The world is made current
    // before that, so the registry asked for is the one that belongs to this client.
    explicit Client(bool phone, const std::function<void(Client&)>& beforeSpawn = {}) {
        world.MakeCurrent();
        PlatformDetector::flags().isMobile = phone;
        engine::TemplateRegistry::Current().Register(PlayerInput::kMobileControlsTemplate, BuildTouchControls);
        auto& mapObj = world.CreateGameObject("MapInfo");
        map = &mapObj.AddComponent<MapInfo>();
        auto& pausePanel = world.CreateGameObject("GamePausedPanel");
        pausePanel.SetActive(false);
        map->gamePausedPanel = pausePanel;
        // At this point only the world and `map` are filled in; player, input, shooter and
        // crosshair are still null, so the callback must not touch them.
        if (beforeSpawn) beforeSpawn(*this);
        Spawn();
    }

    void Spawn() {
        // The batch spans the whole assembly, so that the components come to life with their
        // fields and children already in place.
        world.BeginBatch();
        player = &world.CreateGameObject("Player");
        shooter = &player->AddComponent<Shooter>();
        player->AddComponent<CharacterAnimatorManager>();
        input = &player->AddComponent<PlayerInput>();
        input->isMine = true;
        input->shooter = shooter;
        crosshair = &Child(*player, "Crosshair");
        // The crosshair is three objects deep, and CrosshairShown() follows exactly this chain of
        // first children.
        Child(Child(*crosshair, "Reticle"), "Dot");
        input->crosshairParentParent = crosshair;
        auto& healthObj = Child(*player, "Health");
        health = &healthObj.AddComponent<engine::RectTransform>();
        // Order matters here: Bar becomes child 0 and Label child 1, and the layout test reaches
        // the label by its index.
        Child(healthObj, "Bar").AddComponent<engine::RectTransform>();
        Child(healthObj, "Label").AddComponent<engine::RectTransform>();
        input->healthRectTransform = health;
        for (int i = 0; i < 3; ++i) {
            // `labels` and weaponKeyTxts hold the same three text objects in the same order, so a
            // test can read what the input component wrote.
            labels.push_back(&Child(*player, "Key" + std::to_string(i)).AddComponent<engine::Text>());
            input->weaponKeyTxts.push_back(labels.back());
        }
        world.EndBatch();
        // The static reports logLook() and logMove() find the input through this entry; resetting
        // it makes them answer that no PlayerInput was found.
        NetworkManager::state().myPlayer = player;
    }
    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        auto& obj = world.CreateGameObject(name);
        obj.transform().SetParent(&parent.transform());
        return obj;
    }
    engine::Input& keys() { return world.input(); }
    // Dereferences without a check, so it is for phone clients that have stepped at least a frame
    // and have not killed their controls.
    MobileControls& controls() { return *input->currentMobileControls; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Rounds to the nearest frame: 0.25 s gives 15 frames and 0.6 s gives 36. Without the added
    // half, a quotient slightly under 36 would be cut to 35.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    bool CrosshairShown() const {
        engine::Transform& root = crosshair->transform();
        // An inactive object at any of the three levels hides the dot, so a root that is active by
        // itself is not enough.
        return crosshair->activeSelf() && root.GetChild(0)->gameObject().activeSelf() &&
               root.GetChild(0)->GetChild(0)->gameObject().activeSelf();
    }
};

// A computer whose player has taken the pointer lock and waited out the fire guard.
struct KeyboardClient : Client {
    // The first frame leaves a computer paused, as it has no pointer lock yet. Resuming then
    // starts the short time in which firing is refused, and 0.6 s is longer than that, so tests
    // start with a player who can shoot.
    explicit KeyboardClient(const std::function<void(Client&)>& beforeSpawn = {}) : Client(false, beforeSpawn) {
        Frames(1);
        map->ResumeGame(false, true);
        Run(0.6f);
    }
};

// What every query answers in one frame.
struct Answers {
    // The expected rows below are filled in by position, so a change to this order shifts the
    // meaning of every table that uses it.
    bool move, moveForced, shoot, aim, jumpDown, jumpUp, slot1, slot4, reload, dance, inspect, crouch;
    bool operator==(const Answers&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Answers& a) {
    // Prints the digits in field order, so a failed row can be laid beside its line in the table.
    return os << a.move << a.moveForced << a.shoot << a.aim << a.jumpDown << a.jumpUp << a.slot1 << a.slot4
              << a.reload << a.dance << a.inspect << a.crouch;
}

Answers Ask(const PlayerInput& input) {
    bool down = false, up = false;
    // Shooting() returns whether fire is held and reports the press edge through `down`. The
    // `shoot` answer needs both, so a trigger held since an earlier frame would count as false.
    bool held = input.Shooting(down, up);
    // Movement is asked twice: with false it obeys pause, chat focus and the like, with true it
    // passes over them. That is why moveForced stays 1 in rows where move is 0.
    return {input.Movement(false) != Vector2::zero(),
            input.Movement(true) != Vector2::zero(),
            held && down,
            input.Aiming(),
            input.JumpDown(),
            input.JumpUp(),
            input.FirstWeaponDown(),
            input.ForthWeaponDown(),
            input.Reload(),
            input.Dance(),
            input.Inspect(),
            input.Crouch()};
}

struct Condition {
    const char* name;
    // Either function may be left empty. Scene objects that the player must find at its start
    // belong in `before`; flags and pauses belong in `apply`, since resuming the game in between
    // could undo them.
    std::function<void(Client&)> before; // runs before the player spawns
    std::function<void(Client&)> apply;  // runs once the player plays
    Answers expected;
};

} // namespace

TEST(PlayerInputQueries, KeyboardRefusalsAndGuards) {
    auto panel = [](Client& c) { c.map->gamePausedPanel->SetActive(true); };
    auto bombMode = [](Client& c) {
        auto& bomb = c.world.CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>();
        // A newly created object is active, which is what makes the buy menu count as open.
        bomb.buyMenuCanvas = &c.world.CreateGameObject("BuyMenu");
    };
    auto royale = [](Client& c) {
        c.world.CreateGameObject("BR").AddComponent<BattleRoyaleManager>().currentGameState =
            BattleRoyaleManager::GameState::GameRunning;
    };
    // With all keys down, the plain row has two zeros: jumpUp, as no key was released, and
    // inspect, which is refused while aiming. Rows that refuse aim but not the keys, such as the
    // vehicle, therefore turn inspect to 1. Chat and pause report jumpUp as 1 without a release,
    // so a jump in progress ends, while disabled movement leaves it at 0.
    const Condition rows[] = {
        {"nothing", {}, {}, {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1}},
        {"chat focused", {}, [](Client&) { PlayerInput::isChatFocused() = true; }, {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"paused", {}, [](Client& c) { c.input->OnPause(); }, {0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"movement disabled", {}, [](Client&) { PlayerInput::disableMovement() = true; },
         {0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1}},
        {"shooting disabled", {}, [](Client&) { PlayerInput::disableShooting() = true; },
         {1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1}},
        {"editing inventory", {}, [](Client&) { PlayerInput::editingInventory() = true; },
         {1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1}},
        {"pause menu open", {}, panel, {1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1}},
        {"buy menu open", bombMode, {}, {1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1}},
        {"just resumed", {}, [](Client& c) { c.input->OnResume(); }, {1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1}},
        {"in a vehicle", {},
         [](Client& c) { c.shooter->currentATV = &c.world.CreateGameObject("ATV").AddComponent<ATV>(); },
         {1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1}},
        {"battle royale before landing", royale, {}, {1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1}},
    };
    for (const Condition& row : rows) {
        KeyboardClient c(row.before);
        if (row.apply) row.apply(c);
        // The keys go down after the condition is applied and no frame is stepped before Ask, so
        // their press edges are still fresh.
        for (KeyCode key : {KeyCode::W, KeyCode::D, KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Space, KeyCode::Alpha1,
                            KeyCode::Alpha4, KeyCode::R, KeyCode::B, KeyCode::F, KeyCode::LeftShift})
            c.keys().PressKey(key);
        EXPECT_EQ(Ask(*c.input), row.expected) << row.name;
    }
}

TEST(PlayerInputQueries, TouchReadsTheControlsAndKeepsMovingWhilePausedOrChatting) {
    struct Row {
        const char* name;
        std::function<void(Client&)> apply;
        Answers expected;
    };
    // The paused row sets the field directly, because OnPause() would also hide the touch
    // controls. Unlike on the keyboard, move stays 1 there and with the chat focused; only
    // disabled movement turns it to 0.
    const Row rows[] = {
        {"nothing", {}, {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"chat focused", [](Client&) { PlayerInput::isChatFocused() = true; }, {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"paused", [](Client& c) { c.input->isPaused = true; }, {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"movement disabled", [](Client&) { PlayerInput::disableMovement() = true; },
         {0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        Client c(true);
        // Touch players also have to wait out the time after the start in which firing is refused.
        c.Run(0.6f);
        ASSERT_TRUE(c.input->currentMobileControls) << row.name;
        MobileControls& controls = c.controls();
        // Half a deflection on one axis is enough to make the movement non-zero.
        controls.Horizontal = 0.5f;
        // Every button goes down and up again within this frame.
        for (auto* button : {&controls.shootButton, &controls.jumpButton, &controls.crouchButton,
                             &controls.reloadButton, &controls.danceButton, &controls.weapon1Button,
                             &controls.weapon4Button}) {
            engine::EventSystem::Current().Down((*button)->gameObject());
            // Shoot and crouch stay down because they are asked about as held. The other buttons
            // are released at once, so jumpDown and jumpUp are both true in the same frame.
            if (button != &controls.shootButton && button != &controls.crouchButton)
                engine::EventSystem::Current().Up((*button)->gameObject());
        }
        if (row.apply) row.apply(c);
        EXPECT_EQ(Ask(*c.input), row.expected) << row.name;
        // The pause button is the control no row touches, so this must stay false whatever else
        // was pressed.
        EXPECT_FALSE(c.input->MobilePausedDown()) << row.name;
    }
}

TEST(PlayerInputQueries, LookRefusalsAndTheirConsoleReports) {
    struct Row {
        const char* report;
        std::function<void(Client&)> apply;
    };
    // The dancing row pauses the player too, yet looking is allowed: the pause counts against the
    // look only when no dance is under way.
    const Row rows[] = {
        {"You can look.", {}},
        {"can't look, editingInventory", [](Client&) { PlayerInput::editingInventory() = true; }},
        {"can't look, MapInfo.instance == null", [](Client& c) { c.world.DestroyImmediate(c.map->gameObject()); }},
        {"can't look, MapInfo.instance.gamePausedPanel is null", [](Client& c) { c.map->gamePausedPanel.Reset(); }},
        {"can't look, MapInfo.instance.gamePausedPanel.activeSelf",
         [](Client& c) { c.map->gamePausedPanel->SetActive(true); }},
        {"can't look, (isPaused && !isDancing), isPaused=True, isDancing=False",
         [](Client& c) { c.input->isPaused = true; }},
        {"You can look.", [](Client& c) { c.input->OnDanceStatus(false); }},
        {"can't look, isChatFocused", [](Client&) { PlayerInput::isChatFocused() = true; }},
        {"can't look, (SearchAndDestroyManager.Instance != null && SearchAndDestroyManager.Instance.IsBuyMenuOpen)",
         [](Client& c) {
             // The manager is added after the player has started, so the look check has to find it
             // at the time of the call.
             auto& bomb = c.world.CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>();
             bomb.buyMenuCanvas = &c.world.CreateGameObject("BuyMenu");
         }},
    };
    for (const Row& row : rows) {
        Client c(true);
        c.Frames(2);
        // The delta is written after the last frame step, so nothing can overwrite it before
        // Look() reads it.
        c.controls().deltaLook = {10, -20};
        if (row.apply) row.apply(c);
        EXPECT_EQ(PlayerInput::logLook(), row.report);
        // The look is the delta times 0.35: 10 becomes 3.5 and -20 becomes -7. A refusal gives
        // zero on both axes.
        Vector2 expected = std::string(row.report) == "You can look." ? Vector2{3.5f, -7} : Vector2{};
        EXPECT_NEAR(c.input->Look().x, expected.x, 1e-5f) << row.report;
        EXPECT_NEAR(c.input->Look().y, expected.y, 1e-5f) << row.report;
    }
    // A missing player is tested last and on a new client, since the report has no input component
    // left to ask.
    Client c(true);
    NetworkManager::state().myPlayer.Reset();
    EXPECT_EQ(PlayerInput::logLook(), "no PlayerInput found");
}

TEST(PlayerInputQueries, MoveReportNamesTheFirstReason) {
    KeyboardClient c;
    EXPECT_EQ(PlayerInput::logMove(), "You can move");
    // The conditions pile up and none is cleared, so each step also shows the order of the checks:
    // disabled movement comes before pause, and pause before chat focus.
    PlayerInput::isChatFocused() = true;
    EXPECT_EQ(PlayerInput::logMove(), "can't move, isChatFocused is True");
    c.input->isPaused = true;
    EXPECT_EQ(PlayerInput::logMove(), "can't move, isPaused is True");
    PlayerInput::disableMovement() = true;
    EXPECT_EQ(PlayerInput::logMove(), "can't move, disableMovement is True");
    // With three reasons still set, the missing player is reported ahead of them.
    NetworkManager::state().myPlayer.Reset();
    EXPECT_EQ(PlayerInput::logMove(), "no PlayerInput found");
}

TEST(PlayerInputPause, LosingTheLockPausesAndTheResumingClickDoesNotFire) {
    Client c(false);
    // One frame is needed for the input to notice that the pointer is not locked.
    c.Frames(1);
    EXPECT_TRUE(c.input->isPaused) << "a computer without the pointer lock starts paused";
    EXPECT_FALSE(c.crosshair->activeSelf());
    // The health bar moves with the pause: x is 126 while paused and 9.100708 while playing, with
    // y unchanged.
    EXPECT_EQ(c.health->anchoredPosition, (Vector2{126, 14.34131f}));

    c.map->ResumeGame(false, true);
    EXPECT_FALSE(c.input->isPaused);
    EXPECT_TRUE(c.CrosshairShown());
    EXPECT_EQ(c.health->anchoredPosition, (Vector2{9.100708f, 14.34131f}));
    bool down = false, up = false;
    // Pressed in the same frame as the resume, so the refusal comes from the guard time and not
    // from a pause, which is already over.
    c.keys().PressKey(KeyCode::Mouse0);
    EXPECT_FALSE(c.input->Shooting(down, up)) << "the click that resumed";
    // The button is released and pressed again after the wait, because `down` reports a new press
    // and not a button held all along.
    c.keys().ReleaseKey(KeyCode::Mouse0);
    c.Run(0.5f);
    c.keys().PressKey(KeyCode::Mouse0);
    EXPECT_TRUE(c.input->Shooting(down, up));
    EXPECT_TRUE(down);

    // A pause request takes the chat's focus along.
    auto& field = c.world.CreateGameObject("ChatInput");
    ChatManager::Instance()->chatInputField = field;
    // The field is selected before the escape request, so the pause meets a chat that has the
    // focus.
    engine::EventSystem::Current().SetSelectedGameObject(&field);
    CursorController::StaticOnEscape();
    EXPECT_TRUE(c.input->isPaused);
    EXPECT_TRUE(PlayerInput::isChatFocused());

    // A disabled input stops listening.
    c.input->SetEnabled(false);
    // Taking the lock would resume an enabled input; here the pause must remain.
    CursorController::LockCursor(true);
    EXPECT_TRUE(c.input->isPaused);
}

TEST(PlayerInputPause, EmotesPauseWithoutStoppingTheLook) {
    Client c(true);
    c.Frames(2);
    // The argument tells whether the dance is over: false begins the emote and pauses, true ends
    // it and resumes.
    c.input->OnDanceStatus(false);
    EXPECT_TRUE(c.input->isPaused);
    EXPECT_TRUE(c.input->isDancing);
    EXPECT_FALSE(c.crosshair->activeSelf());
    c.controls().deltaLook = {10, 0};
    // isPaused is true here, yet the look still gives 10 * 0.35 = 3.5.
    EXPECT_NEAR(c.input->Look().x, 3.5f, 1e-5f);
    c.input->OnDanceStatus(true);
    EXPECT_FALSE(c.input->isPaused) << "touch devices resume at once";
    EXPECT_TRUE(c.CrosshairShown());

    // With the pause menu open the crosshair stays hidden.
    c.input->OnDanceStatus(false);
    c.map->gamePausedPanel->SetActive(true);
    c.input->OnDanceStatus(true);
    // The dance has ended, but an open pause panel outranks it for the crosshair.
    EXPECT_FALSE(c.crosshair->activeSelf());

    // Pausing hides the touch controls, except in the bomb mode.
    c.input->OnPause();
    EXPECT_FALSE(c.controls().gameObject().activeSelf());
    c.input->OnResume();
    EXPECT_TRUE(c.controls().gameObject().activeSelf());
    // From here on the scene holds a bomb-mode manager, and the same OnPause() call leaves the
    // controls active.
    c.world.CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>();
    c.input->OnPause();
    EXPECT_TRUE(c.controls().gameObject().activeSelf());

    c.input->KillMobileControls();
    // The controls are gone after the next frame, not necessarily at the call itself.
    c.Frames(1);
    EXPECT_FALSE(c.input->currentMobileControls);
    // The queries must cope with a phone that has no controls: no pause press, and zero movement
    // even when forced.
    EXPECT_FALSE(c.input->MobilePausedDown());
    EXPECT_EQ(c.input->Movement(true), Vector2::zero());
}

TEST(PlayerInputCrosshair, ShownShortlyAfterStartUnlessHiddenOrInBattleRoyale) {
    struct Row {
        const char* name;
        std::function<void(Client&)> before;
        bool shown;
        bool movementFreed;
    };
    // The last two columns are independent. The bomb mode shows the crosshair but keeps movement
    // and shooting blocked, while a hidden-crosshair weapon does the opposite.
    const Row rows[] = {
        {"plain match", {}, true, true},
        {"hidden-crosshair weapon",
         [](Client& c) {
             // Style 3 is the one that stands for a weapon without a crosshair.
             c.world.CreateGameObject("Sniper").AddComponent<Weapon>().crosshairStyle = 3;
         },
         false, true},
        {"pause menu open", [](Client& c) { c.map->gamePausedPanel->SetActive(true); }, false, true},
        {"bomb mode", [](Client& c) { c.world.CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>(); },
         true, false},
        {"battle royale running",
         [](Client& c) {
             c.world.CreateGameObject("BR").AddComponent<BattleRoyaleManager>().currentGameState =
                 BattleRoyaleManager::GameState::GameRunning;
         },
         false, false},
    };
    for (const Row& row : rows) {
        Client c(true, row.before);
        // The weapon exists before the player, but the shooter gets it after the spawn and before
        // the first frame, in time for the delayed crosshair check.
        if (auto* weapon = c.world.FindObjectOfType<Weapon>()) c.shooter->currentLocalWeapon = weapon;
        // Crosshair and flags start in the opposite state, so a visible crosshair or a freed
        // player must be the work of the input's own start.
        c.crosshair->SetActive(false);
        PlayerInput::disableMovement() = PlayerInput::disableShooting() = true;
        // 15 frames, enough for the short delay after the start to pass.
        c.Run(0.25f);
        EXPECT_EQ(c.CrosshairShown(), row.shown) << row.name;
        EXPECT_EQ(!PlayerInput::disableMovement() && !PlayerInput::disableShooting(), row.movementFreed) << row.name;
    }
    Client c(true);
    c.Run(0.25f);
    c.input->OnGameEnded();
    EXPECT_FALSE(c.crosshair->activeSelf());
    // Landing brings the crosshair back even after the game's end has hidden it.
    c.input->Land();
    EXPECT_TRUE(c.CrosshairShown());
}

TEST(PlayerInputModes, BombModeTogglesAimWithARightClick) {
    KeyboardClient c([](Client& c) { c.world.CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>(); });
    EXPECT_FALSE(c.input->Aiming());
    c.keys().PressKey(KeyCode::Mouse1);
    // The toggle happens in the frame step, on the press edge, so a frame must pass between the
    // key and the question.
    c.Frames(1);
    EXPECT_TRUE(c.input->Aiming());
    c.Frames(30);
    EXPECT_TRUE(c.input->Aiming()) << "holding changes nothing";
    c.keys().ReleaseKey(KeyCode::Mouse1);
    // Letting go must not switch the aim off either; outside this mode aiming lasts as long as the
    // button is held.
    c.Frames(2);
    EXPECT_TRUE(c.input->Aiming());
    // The second press turns the aim off, and the third below turns it on again, so that
    // ResetAim() has something to clear.
    c.keys().TapKey(KeyCode::Mouse1);
    c.Frames(1);
    EXPECT_FALSE(c.input->Aiming());
    c.keys().TapKey(KeyCode::Mouse1);
    c.Frames(1);
    c.input->ResetAim();
    EXPECT_FALSE(c.input->Aiming());
}

TEST(PlayerInputModes, BattleRoyaleAltEditsTheInventoryWithoutPausing) {
    KeyboardClient c([](Client& c) {
        c.world.CreateGameObject("BR").AddComponent<BattleRoyaleManager>().currentGameState =
            BattleRoyaleManager::GameState::GameRunning;
    });
    // The objects in `alts` are shown while the inventory is edited, so the hint starts hidden to
    // make the change visible.
    auto& alt = c.world.CreateGameObject("InventoryHint");
    alt.SetActive(false);
    c.input->alts.push_back(alt);
    c.keys().PressKey(KeyCode::LeftAlt);
    c.Frames(1);
    EXPECT_TRUE(PlayerInput::editingInventory());
    EXPECT_TRUE(alt.activeSelf());
    // Freeing the cursor gives up the pointer lock, which would otherwise pause the game; the two
    // checks that follow show that it does not.
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_TRUE(CursorController::surpressNextEvent()) << "the page's lock loss must not pause";
    EXPECT_FALSE(c.input->isPaused);
    c.keys().ReleaseKey(KeyCode::LeftAlt);
    c.Frames(1);
    EXPECT_FALSE(PlayerInput::editingInventory());
    EXPECT_FALSE(alt.activeSelf());
    EXPECT_FALSE(engine::Cursor::visible());
}

TEST(PlayerInputModes, HealthAndAmmoLayoutPerMode) {
    auto ammoIcons = [](Client& c) {
        auto& ammo = c.Child(*c.player, "Ammo");
        for (int i = 0; i < 3; ++i) {
            auto& icon = c.Child(ammo, "Icon");
            // Icon and inner image both start red, so the white found later proves that the
            // recolouring reaches nested images too.
            icon.AddComponent<engine::Image>().color = engine::Color::red();
            c.Child(icon, "Inner").AddComponent<engine::Image>().color = engine::Color::red();
        }
        return &ammo;
    };
    {
        engine::GameObject* ammo = nullptr;
        Client c(true, [&](Client& c) { c.world.CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>(); });
        ammo = ammoIcons(c);
        c.input->ammoPanel = ammo;
        // The ammo panel is attached after the spawn, so Start() is called by hand to lay it out;
        // no frame has been stepped yet.
        c.input->Start();
        EXPECT_EQ(c.health->transform().localScale(), (engine::Vector3{0.5f, 0.5f, 1}));
        EXPECT_EQ(c.health->sizeDelta.x, 800);
        auto* label = c.health->transform().GetChild(1)->GetComponent<engine::RectTransform>();
        // The label is scaled in x and y, and its z scale ends up as 0, which the comparison
        // includes.
        EXPECT_EQ(label->transform().localScale(), (engine::Vector3{1.7f, 1.7f, 0}));
        EXPECT_EQ(ammo->transform().localScale(), engine::Vector3::one() * 0.7f);
        for (auto* image : ammo->GetComponentsInChildren<engine::Image>()) EXPECT_EQ(image->color, engine::Color::white());
    }
    {
        // The game state is left at its default: the layout depends on the manager being in the
        // scene, not on a running game.
        Client c(true, [](Client& c) { c.world.CreateGameObject("BR").AddComponent<BattleRoyaleManager>(); });
        c.Frames(1);
        EXPECT_EQ(c.health->pivot, (Vector2{0.5f, 0}));
        EXPECT_EQ(c.health->anchoredPosition, (Vector2{9.100708f, 15}));
        EXPECT_EQ(c.health->sizeDelta.x, 700);
        auto* label = c.health->transform().GetChild(1)->GetComponent<engine::RectTransform>();
        EXPECT_EQ(label->anchoredPosition, (Vector2{200, -52}));
    }
    {
        Client c(true);
        c.Frames(1);
        EXPECT_EQ(c.health->transform().localScale(), engine::Vector3::one()) << "other modes keep the template";
    }
}

TEST(PlayerInputKeys, TriggersGiveOnePressEdge) {
    KeyboardClient c;
    // 0.3 counts as a pull and 0.2 does not, so the threshold lies between them.
    c.keys().SetAxis("RT", 0.3f);
    c.keys().SetAxis("LT", 0.2f);
    // The axes are turned into held and edge states during the frame step, so a query before it
    // would miss the change.
    c.Frames(1);
    bool down = false, up = false;
    EXPECT_TRUE(c.input->Shooting(down, up));
    EXPECT_TRUE(down);
    EXPECT_FALSE(c.input->Aiming()) << "0.2 is below the trigger threshold";
    c.Frames(1);
    EXPECT_TRUE(c.input->Shooting(down, up));
    EXPECT_FALSE(down) << "the edge lasts one frame";
    // Both triggers change in the same frame, which shows that they are tracked apart from each
    // other.
    c.keys().SetAxis("RT", 0);
    c.keys().SetAxis("LT", 1);
    c.Frames(1);
    EXPECT_FALSE(c.input->Shooting(down, up));
    EXPECT_TRUE(c.input->Aiming());
    EXPECT_TRUE(c.input->ltDown);
}

TEST(PlayerInputKeys, ReloadKeyAlsoInspectsAndCrouchWaitsAfterEnabling) {
    KeyboardClient c;
    c.keys().PressKey(KeyCode::R);
    EXPECT_TRUE(c.input->Reload());
    // The same key answers both queries at once. Inspect is allowed because the aim button is not
    // held here.
    EXPECT_TRUE(c.input->Inspect());
    c.keys().PressKey(KeyCode::LeftShift);
    EXPECT_TRUE(c.input->Crouch());
    // Switching the component off and on starts the crouch wait again, although the key has been
    // down the whole time.
    c.input->SetEnabled(false);
    c.input->SetEnabled(true);
    EXPECT_FALSE(c.input->Crouch()) << "0.2 s after enabling";
    // 0.25 s is 15 frames, just past the 0.2 s wait. Crouch is true again without a new press, as
    // it follows the held key.
    c.Run(0.25f);
    EXPECT_TRUE(c.input->Crouch());
}

TEST(PlayerInputKeys, ArrowKeysShowTheWasdHintOnceBriefly) {
    KeyboardClient c;
    auto& hint = c.world.CreateGameObject("WASD");
    hint.SetActive(false);
    c.input->WASDtutorial = hint;
    // Time alone must not show the hint. The wait also takes the clock past the 2 s in which an
    // arrow press counts.
    c.Run(2.5f);
    EXPECT_FALSE(hint.activeSelf());
    c.keys().PressKey(KeyCode::UpArrow);
    c.Frames(1);
    EXPECT_TRUE(hint.activeSelf());
    // The arrow is still held, so it is W that hides the hint; it shows again below once both keys
    // are released.
    c.keys().PressKey(KeyCode::W);
    c.Frames(1);
    EXPECT_FALSE(hint.activeSelf()) << "WASD held";
    c.keys().ReleaseKey(KeyCode::W);
    c.keys().ReleaseKey(KeyCode::UpArrow);
    c.Run(1.5f);
    EXPECT_TRUE(hint.activeSelf()) << "an arrow within the last 2 s";
    c.keys().PressKey(KeyCode::UpArrow);
    // About 1.5 s have passed since the hint first showed, so 4 more make roughly 5.5 s. The arrow
    // is still down, yet the 5 s limit wins.
    c.Run(4);
    EXPECT_FALSE(hint.activeSelf()) << "5 s after it first showed";
}

TEST(PlayerInputKeys, ShortKeyNames) {
    // Both shift keys share one name, while control and alt keep their sides apart. Keys without a
    // short name give an empty string: F13, just past the last named function key, as well as
    // Space, Tab and the arrows.
    const std::pair<KeyCode, const char*> rows[] = {
        {KeyCode::Return, "RT"},       {KeyCode::Escape, "ES"},      {KeyCode::Alpha0, "0"},
        {KeyCode::Alpha9, "9"},        {KeyCode::F1, "F1"},          {KeyCode::F12, "F12"},
        {KeyCode::F13, ""},            {KeyCode::LeftShift, "SH"},   {KeyCode::RightShift, "SH"},
        {KeyCode::RightControl, "RC"}, {KeyCode::LeftControl, "LC"}, {KeyCode::RightAlt, "RA"},
        {KeyCode::LeftAlt, "LA"},      {KeyCode::Mouse0, "M0"},      {KeyCode::Mouse4, "M4"},
        {KeyCode::Mouse6, "M6"},       {KeyCode::A, "A"},            {KeyCode::Z, "Z"},
        {KeyCode::Space, ""},          {KeyCode::Tab, ""},           {KeyCode::Keypad1, ""},
        {KeyCode::UpArrow, ""},        {KeyCode::BackQuote, ""},
    };
    for (auto [key, text] : rows) EXPECT_EQ(PlayerInput::ConvertToShortString(key), text) << static_cast<int>(key);
}

TEST(PlayerInputKeys, WeaponLabelsFollowTheBindingsOrTheGunGameRung) {
    KeyboardClient c;
    auto texts = [&] {
        return std::vector<std::string>{c.labels[0]->text, c.labels[1]->text, c.labels[2]->text};
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"1", "2", "3"}));
    // Bindings 5 and 6 feed the second and third label, as the texts below show; the first label
    // keeps its default.
    KeybindManager::SetKeyBindingStatic(5, KeyCode::Mouse4);
    // Space has no short name, so its label goes blank instead of keeping the old "3".
    KeybindManager::SetKeyBindingStatic(6, KeyCode::Space);
    // The labels are rewritten by this call, so it has to follow the changed bindings.
    c.input->RefreshWeaponKeyTxts();
    EXPECT_EQ(texts(), (std::vector<std::string>{"1", "M4", ""}));

    auto gunGame = std::make_shared<GameMode>();
    gunGame->id = GameMode::GUN_GAME_ID;
    NetworkManager::currentGameMode() = gunGame;
    // In this mode the labels show the rung instead of the bindings, so the three of them read 7
    // although they are bound to different keys.
    Shooter::currentGunGameWeaponIndex() = 7;
    c.input->OnInventoryChanged();
    EXPECT_EQ(texts(), (std::vector<std::string>{"7", "7", "7"}));
}

