/*
 * Checks how KeybindManager loads, falls back, captures and resets key bindings, and how it
 * removes an idle player from a room. The binding tests drive one manager in a bare world, writing
 * codes into the preferences and then calling LoadBindings through the label hand-over. The idle
 * tests first enter an offline room, let simulated time pass and watch whether the client is still
 * in it. The last two run whole game clients, to see the kick from the kicked player's screen and
 * from another player's. Static accessors follow the current world, so a world is made current
 * before they are used.
 */
#include "player/KeybindManager.h"

#include "editor/MapBuilder.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/PlayerPrefs.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/ChickenController.h"
#include "modes/SearchAndDestroyManager.h"
#include "rooms/CurrentRoom.h"
#include "rooms/HostPanel.h"
#include "services/realtime/Player.h"
#include "services/realtime/PlayerTeams.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Types.h"
#include "shell/AlltimeUIManager.h"
#include "shell/OverlayTemplate.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace zarn;
using engine::KeyCode;

namespace {

constexpr float kFrame = 1.0f / 60;

// Each test gets its own world and so its own preferences. The manager already exists when a test
// body begins, so codes a test stores afterwards reach the table only through another load.
struct KeybindFixture : ::testing::Test {
    engine::World world;
    KeybindManager* keys = nullptr;
    engine::GameObject* panel = nullptr;
    std::vector<engine::Text*> labels;

    void SetUp() override {
        world.MakeCurrent();
        keys = &world.CreateGameObject("Keys").AddComponent<KeybindManager>();
    }
    engine::PlayerPrefs& prefs() { return world.prefs(); }
    engine::Input& input() { return world.input(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    // What the settings panel does when it refreshes.
    void HandOverLabels() {
        // The panel starts hidden, so finding it active later shows that a capture opened it.
        panel = &world.CreateGameObject("WaitingForKeyPanel");
        panel->SetActive(false);
        keys->waitingForKeyPanel = panel;
        for (int i = 0; i < KeybindManager::kKeyCount; ++i)
            labels.push_back(&world.CreateGameObject("Key" + std::to_string(i)).AddComponent<engine::Text>());
        keys->keyTexts.assign(labels.begin(), labels.end());
        // This second load is what picks up codes the test stored after SetUp, and it fills the
        // label texts, which the manager did not have when it was created.
        keys->LoadBindings();
    }
};

} // namespace

// The expected codes are written out as numbers instead of being read from defaultKeys, so a
// changed default shows up here. The numbers matter because they are what the preferences hold.
TEST_F(KeybindFixture, FreshDeviceUsesTheDefaultTableAndShowsTheEngineNames) {
    struct Row {
        int code;
        const char* name;
    };
    const Row rows[KeybindManager::kKeyCount] = {
        {323, "Mouse0"}, {324, "Mouse1"}, {32, "Space"},     {114, "R"},  {49, "Alpha1"},
        {50, "Alpha2"},  {51, "Alpha3"},  {102, "F"},        {304, "LeftShift"}, {9, "Tab"},
        {98, "B"},       {96, "BackQuote"}, {52, "Alpha4"}};
    HandOverLabels();
    for (int i = 0; i < KeybindManager::kKeyCount; ++i) {
        EXPECT_EQ(static_cast<int>(KeybindManager::currentKeys()[i]), rows[i].code) << i;
        EXPECT_EQ(labels[i]->text, rows[i].name) << i;
        EXPECT_FALSE(prefs().HasKey("Keybinding" + std::to_string(i))) << "loading stores nothing";
    }
}

// Slot 8 defaults to LeftShift (304). The stored 99 must replace it as it stands, both in the
// table and on the label.
TEST_F(KeybindFixture, StoredCodesWinAndAreUsedUnchanged) {
    prefs().SetInt("Keybinding8", 99); // C
    HandOverLabels();
    EXPECT_EQ(KeybindManager::currentKeys()[8], KeyCode::C);
    EXPECT_EQ(labels[8]->text, "C");

    // A new scene's manager reads the store again.
    KeybindManager::SetKeyBindingStatic(1, KeyCode::LeftShift);
    EXPECT_EQ(prefs().GetInt("Keybinding1", 0), 304);
    world.DestroyImmediate(keys->gameObject());
    // The table is static and outlives the destroyed manager. Putting the defaults back leaves the
    // preferences as the only place from which LeftShift and C can return.
    KeybindManager::currentKeys() = KeybindManager::defaultKeys;
    // Nobody calls LoadBindings here: adding the component must be enough to load the stored
    // codes.
    world.CreateGameObject("Keys").AddComponent<KeybindManager>();
    EXPECT_EQ(KeybindManager::currentKeys()[1], KeyCode::LeftShift);
    EXPECT_EQ(KeybindManager::currentKeys()[8], KeyCode::C);

    // A reset writes every slot's default to the preferences, also over the 99 in slot 8, rather
    // than deleting the entries.
    KeybindManager::instance()->ResetToDefaults();
    for (int i = 0; i < KeybindManager::kKeyCount; ++i)
        EXPECT_EQ(prefs().GetInt("Keybinding" + std::to_string(i), 0), static_cast<int>(KeybindManager::defaultKeys[i]))
            << i;
}

TEST_F(KeybindFixture, AStoredNumberThatIsNoKeyFallsBackToTheActionsDefault) {
    struct Row {
        int action;
        int stored;
        KeyCode loaded;
    };
    // Numbers that belong to no key give the action's own default: 330 is one past Mouse6 (329),
    // so action 2 gets Space. Numbers that do belong to a key stay, even at the edges, such as 309
    // and 329. A stored 0 is the key None and is not taken for a missing entry, so action 9 does
    // not go back to Tab.
    const Row rows[] = {
        {3, 1234, KeyCode::R},           {0, -5, KeyCode::Mouse0},        {2, 330, KeyCode::Space},
        {7, 128, KeyCode::F},            {9, 0, KeyCode::None},           {10, 309, KeyCode::RightCommand},
        {12, 329, KeyCode::Mouse6},
    };
    for (const Row& r : rows) prefs().SetInt(KeybindManager::PrefsKey(r.action), r.stored);
    HandOverLabels();
    for (const Row& r : rows) {
        EXPECT_EQ(KeybindManager::currentKeys()[r.action], r.loaded) << r.stored;
        EXPECT_EQ(labels[r.action]->text, engine::KeyCodeName(r.loaded)) << r.stored;
    }
}

TEST_F(KeybindFixture, CaptureBindsTheLowestKeyDownAndEscapeCancels) {
    struct Case {
        const char* name;
        std::vector<KeyCode> pressed;
        KeyCode bound; // None: the capture is cancelled
    };
    // The lowest code wins whatever the order of pressing: G (103) beats T (116), and Alpha9 (57)
    // beats Mouse1 (324). Escape is checked apart from that order, as Tab (9) is lower and still
    // does not get bound.
    const Case cases[] = {
        {"one key", {KeyCode::G}, KeyCode::G},
        {"two keys: the lower code", {KeyCode::T, KeyCode::G}, KeyCode::G},
        {"a key below the mouse buttons", {KeyCode::Mouse1, KeyCode::Alpha9}, KeyCode::Alpha9},
        {"a mouse button", {KeyCode::Mouse2}, KeyCode::Mouse2},
        {"escape alone", {KeyCode::Escape}, KeyCode::None},
        {"escape with a lower key", {KeyCode::Escape, KeyCode::Tab}, KeyCode::None},
    };
    HandOverLabels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys->ResetToDefaults();
        // The reset has just stored a code for every slot. Without this delete, the cancelled
        // cases could not show that a cancel stores nothing.
        prefs().DeleteKey("Keybinding7");
        keys->ChangeKeyBinding(7);
        ASSERT_TRUE(panel->activeSelf());
        Frames(1);
        EXPECT_TRUE(keys->waitingForKey) << "nothing pressed, still waiting";

        // All keys of a case go down before the one step, so the capture sees them in the same
        // frame and has to choose.
        for (KeyCode key : c.pressed) input().TapKey(key);
        Frames(1);
        EXPECT_FALSE(keys->waitingForKey);
        EXPECT_FALSE(panel->activeSelf());
        if (c.bound == KeyCode::None) {
            EXPECT_EQ(KeybindManager::currentKeys()[7], KeyCode::F);
            EXPECT_FALSE(prefs().HasKey("Keybinding7"));
        } else {
            EXPECT_EQ(KeybindManager::currentKeys()[7], c.bound);
            EXPECT_EQ(labels[7]->text, engine::KeyCodeName(c.bound));
            EXPECT_EQ(prefs().GetInt("Keybinding7", 0), static_cast<int>(c.bound));
        }
    }

    // The last case was cancelled, so slot 7 still holds F and H would show if the capture were
    // still listening.
    input().TapKey(KeyCode::H);
    Frames(1);
    EXPECT_EQ(KeybindManager::currentKeys()[7], KeyCode::F) << "a key after the capture binds nothing";
}

// ---- Idle kick ----

namespace {

// Puts the client into an offline room of that name, a party when asked.
void EnterRoom(engine::World& world, bool party = false) {
    // An ASSERT that fails in this helper ends only the helper. The calling test runs on, with the
    // failure recorded.
    auto& rooms = services::realtime::RealtimeClient::Of(world);
    if (!rooms.OfflineMode()) {
        ASSERT_TRUE(rooms.SetOfflineMode(true)); // connects to a local master by itself
        world.Step(kFrame);
    }
    services::realtime::RoomOptions options;
    // The room property "Lobby" is what makes the room a party; it has to be in the options when
    // the room is created.
    if (party) options.customRoomProperties = {{"Lobby", true}};
    ASSERT_TRUE(rooms.CreateRoom("room-7", options));
    world.Step(kFrame);
    ASSERT_TRUE(rooms.InRoom());
}

// A client in a match room (scene 1) whose menu scene (0) carries its own overlay.
struct IdleFixture : ::testing::Test {
    engine::World world;
    KeybindManager* keys = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        // The template must be registered before the scene loads, because both scenes build their
        // overlay from it.
        RegisterOverlayTemplate(engine::TemplateRegistry::Current());
        auto withOverlay = [](engine::World&) { engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager"); };
        world.scenes().SetBuildSettings({{"Lobby", withOverlay}, {"Match", withOverlay}});
        world.scenes().LoadScene(1);
        world.Step(kFrame);
        // The manager is added after the match scene is up, so it belongs to that scene and is
        // gone once the menu loads.
        keys = &world.CreateGameObject("Keys").AddComponent<KeybindManager>();
        EnterRoom(world);
    }
    void RunFor(float seconds) {
        // Steps are a quarter second, which a float holds exactly, so the count does not drift:
        // RunFor(119) makes 476 steps.
        for (float t = 0; t < seconds; t += 0.25f) world.Step(0.25f);
    }
    // Being outside a room counts as kicked, so this means something only after EnterRoom has
    // succeeded.
    bool Kicked() const { return !CurrentRoom::InRoom(); }
    AlltimeUIManager& Overlay() { return *AlltimeUIManager::instance(); }
};

} // namespace

TEST_F(IdleFixture, TwoMinutesIdleLeaveTheRoomAndOfferTheSameRoomBack) {
    auto& chicken = world.CreateGameObject("Chicken").AddComponent<ChickenController>();
    // The reference turns false once the object is destroyed, so it can still be asked after the
    // kick.
    engine::Ref<engine::GameObject> chickenObject(&chicken.gameObject());
    RunFor(119);
    EXPECT_FALSE(Kicked());

    // At half speed a 0.25 s step adds 0.125 s of game time. The kick must still come by the 121st
    // second of game time, and it must set the scale back to 1. The bound of 122 ends the loop if
    // no kick comes.
    world.time().timeScale = 0.5f;
    while (!Kicked() && world.time().time < 122) world.Step(0.25f);
    EXPECT_TRUE(Kicked());
    EXPECT_LT(world.time().time, 121);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(chickenObject) << "the side game's chickens go with the room";
    EXPECT_EQ(Overlay().loadingTransitionTxt->text, "AFK. Disconnecting...");

    RunFor(1);
    EXPECT_EQ(world.scenes().GetActiveScene().buildIndex, 0);
    EXPECT_EQ(Overlay().dialogTitleTxt->text, "AFK Timeout");
    EXPECT_EQ(Overlay().dialogTxt->text, "Kicked: AFK Timeout. Join Back?");
    RunFor(0.5f);
    engine::EventSystem::Current().Click(*world.Find("PositiveButton"));
    // The positive button asks for the room by the name EnterRoom gave it.
    EXPECT_EQ(engine::World::CurrentStatics<HostPanel::Statics>().requestedRoomName, "room-7");
}

TEST_F(IdleFixture, TheNextMapsManagerGivesTheFullTwoMinutesFromItsOwnStart) {
    // The first match's manager goes with its scene; the next map's wakes minutes into the run.
    world.Destroy(keys->gameObject());
    // Destroy takes effect with the step, so the old manager is gone before the long wait.
    world.Step(kFrame);
    RunFor(300);
    keys = &world.CreateGameObject("NextMapKeys").AddComponent<KeybindManager>();
    // The world's clock is past 300 s by now. Idle time counted from zero would kick at once;
    // counted from the new manager's start it reaches 119 s here and 121 s after the next run.
    RunFor(119);
    EXPECT_FALSE(Kicked()) << "kicked on the next map's first frames";
    RunFor(2);
    EXPECT_TRUE(Kicked());
}

TEST_F(IdleFixture, AnyInputRestartsTheIdleTime) {
    struct Case {
        const char* name;
        std::function<void(engine::Input&)> act;
        bool counts;
    };
    // The mouse axes count in both directions, but 0.05 is too small while 0.2 is enough. The case
    // that gets kicked has to stay last, since the loop cannot go on after it.
    const Case cases[] = {
        {"a key", [](engine::Input& in) { in.TapKey(KeyCode::W); }, true},
        {"a mouse button", [](engine::Input& in) { in.TapKey(KeyCode::Mouse0); }, true},
        {"a touch", [](engine::Input& in) { in.BeginTouch(0, {10, 10}); }, true},
        {"the scroll wheel", [](engine::Input& in) { in.mouseScrollDelta = {0, -1}; }, true},
        {"the mouse along x", [](engine::Input& in) { in.SetAxis("Mouse X", -0.2f); }, true},
        {"the mouse along y", [](engine::Input& in) { in.SetAxis("Mouse Y", 0.2f); }, true},
        {"a mouse tremble", [](engine::Input& in) { in.SetAxis("Mouse X", 0.05f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no idle time, whatever the one before left behind.
        keys->lastInputTime = world.time().time;
        RunFor(100);
        c.act(world.input());
        world.Step(kFrame);
        // The finger is lifted so that it does not go on counting as input during the wait.
        world.input().EndTouch(0);
        world.Step(kFrame);
        // Without the input the idle time would be 100 + 30 = 130 s, over the limit; with it, only
        // about 30 s.
        RunFor(30);
        EXPECT_EQ(Kicked(), !c.counts);
        if (Kicked()) return; // the menu scene has no manager left to test with
    }
}

TEST(IdleKick, PartiesPlaytestsAndWaitingModesNeverKick) {
    struct Case {
        const char* name;
        std::function<void(engine::World&)> arrange;
        bool party = false;
    };
    const Case cases[] = {
        {"a party room", [](engine::World&) {}, true},
        {"a map-editor playtest", [](engine::World&) { MapBuilder::isPlaytestingRn() = true; }},
        {"bomb defuse waiting for players",
         [](engine::World& w) { w.CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>(); }},
        {"battle royale waiting for players",
         [](engine::World& w) { w.CreateGameObject("Royale").AddComponent<BattleRoyaleManager>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World client;
        client.MakeCurrent();
        client.CreateGameObject("Keys").AddComponent<KeybindManager>();
        EnterRoom(client, c.party);
        c.arrange(client);
        // 300 steps of one second are more than twice the idle limit.
        for (int i = 0; i < 300; ++i) client.Step(1);
        EXPECT_TRUE(CurrentRoom::InRoom());
    }
}

// The same manager does not kick while it waits for players; here the buy phase makes the match
// count as running.
TEST_F(IdleFixture, BombDefuseUnderWayKicks) {
    world.CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>().currentGameState =
        SearchAndDestroyManager::GameState::BuyPhase;
    RunFor(121);
    EXPECT_TRUE(Kicked());
}

namespace {

// A game client idling in a match on the in-process rooms service.
struct IdleInMatch : test::GameClientsFixture {};

// The overlay the player looks at shows `text` on its loading panel.
bool OverlayShows(const std::string& text) {
    AlltimeUIManager* ui = AlltimeUIManager::instance();
    if (!ui || !ui->alltimeCanvas || !ui->loadingPanel || !ui->loadingTransitionTxt) return false;
    // The text alone proves little, as it can be set on a panel nobody sees. The canvas, the panel
    // and its alpha must all let it show.
    return ui->alltimeCanvas->enabled() && ui->loadingPanel->gameObject().activeInHierarchy() && ui->loadingPanel->alpha > 0 &&
           ui->loadingTransitionTxt->text == text;
}

} // namespace

TEST_F(IdleInMatch, TheKickedPlayerSeesDisconnectingUntilTheMenuIsBack) {
    test::GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)});
    const std::string menuScene = ann.Scene();
    PlayInto(ann, 0);
    Seconds(1);
    ann.World().MakeCurrent();
    auto* keys = ann.World().FindObjectOfType<KeybindManager>();
    ASSERT_NE(keys, nullptr);
    // Moving the last input back to one second beyond the limit makes the kick due at the next
    // check, without simulating two minutes.
    keys->lastInputTime = ann.World().time().time - KeybindManager::kIdleKickSeconds - 1;

    int shownFrames = 0;
    for (int i = 0; i < 120 && ann.Scene() != menuScene; ++i) {
        Frames(1);
        // Each client has its own world, so ann's is made current again before the static overlay
        // lookup.
        ann.World().MakeCurrent();
        if (OverlayShows("AFK. Disconnecting...")) ++shownFrames;
    }
    EXPECT_EQ(ann.Scene(), menuScene);
    // The fade of 0.2 s is 12 frames; the first only starts it from transparent.
    EXPECT_GE(shownFrames, 11) << "shown for the whole fade";
    Frames(5);
    ann.World().MakeCurrent();
    ASSERT_NE(AlltimeUIManager::instance(), nullptr);
    EXPECT_EQ(AlltimeUIManager::instance()->dialogTitleTxt->text, "AFK Timeout");
    EXPECT_FALSE(ann.Rooms().InRoom());
}

TEST_F(IdleInMatch, TheOthersSeeTheKickedPlayerLeaveItsTeamBeforeTheRoom) {
    test::GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)});
    test::GamePlayer& ben = Add("ben", {test::TestMode(0, "Free For All", 600)});
    HostAndJoin({&ann, &ben});
    Seconds(1);
    ann.World().MakeCurrent();
    // The actor number is taken while ann is still in the room, as it is how ben's client finds
    // her later.
    const int annActor = ann.Rooms().LocalPlayer()->ActorNumber();
    services::realtime::Hashtable team;
    team.Set(services::realtime::PlayerTeams::kTeamKey, services::realtime::Value(std::uint8_t{1}));
    ASSERT_TRUE(ann.Rooms().LocalPlayer()->SetCustomProperties(team));
    // Looks at ann through ben's copy of the room, and gives null once she has left it. It leaves
    // ben's world current.
    auto annOnBen = [&]() -> const services::realtime::Player* {
        ben.World().MakeCurrent();
        return ben.Room().GetPlayer(annActor);
    };
    // Ben must have seen the team first; otherwise a missing team later would prove nothing.
    ASSERT_TRUE(FramesUntil([&] { return annOnBen() && annOnBen()->CustomProperties().Contains(services::realtime::PlayerTeams::kTeamKey); }));

    ann.World().MakeCurrent();
    auto* keys = ann.World().FindObjectOfType<KeybindManager>();
    ASSERT_NE(keys, nullptr);
    keys->lastInputTime = ann.World().time().time - KeybindManager::kIdleKickSeconds - 1;
    bool sawTeamless = false;
    for (int i = 0; i < 120 && annOnBen(); ++i) {
        Frames(1);
        // The player is looked up again after every frame, because she may have left the room
        // during it.
        const services::realtime::Player* seen = annOnBen();
        if (seen && !seen->CustomProperties().Contains(services::realtime::PlayerTeams::kTeamKey)) sawTeamless = true;
    }
    EXPECT_TRUE(sawTeamless);
    EXPECT_EQ(annOnBen(), nullptr) << "the player with no time to live in the room is gone";
}
