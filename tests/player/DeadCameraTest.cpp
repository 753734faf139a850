/*
 * Plays deaths and returns to life across several connected clients, each with a world of its own.
 * PlayTogether brings the clients into one room and waits until they see each other,
 * WireDeathScreens prepares the victim's screens, and Kill deals the damage in the victim's
 * client. The tests then step frames and follow the death camera, its texts and the respawn, or
 * the switch to spectating in the battle royale and bomb modes. Many lookups are static and act on
 * the current world, so the helpers select the right client's world before they search.
 */
#include "player/DeadCamera.h"

#include "combat/Shooter.h"
#include "engine/AudioListener.h"
#include "engine/Camera.h"
#include "engine/Cursor.h"
#include "engine/GameObject.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/WaypointIndicator.h"
#include "front/ScreenTransition.h"
#include "modes/BackInCanvas.h"
#include "modes/BattleRoyaleBackInCanvas.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "modes/VozadaruziBackInCanvas.h"
#include "player/BattleRoyaleDeadCamera.h"
#include "player/Health.h"
#include "player/VozadaruziDeadCamera.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/CameraFacingBillboard.h"
#include "shell/PlatformDetector.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::GameObject;
using engine::KeyCode;
using services::realtime::NetworkView;
using test::GamePlayer;

std::vector<GameModePtr> Modes() {
    return {test::TestMode(0, "Free For All", 600), test::TestMode(7, "Parkour", 600)};
}

// Creates the child in the parent's own world, so it does not depend on which client is current.
engine::Text& Label(GameObject& parent, const std::string& name) {
    GameObject& child = parent.world().CreateGameObject(name);
    child.transform().SetParent(&parent.transform(), false);
    return child.AddComponent<engine::Text>();
}

struct DeadCameraFixture : test::GameClientsFixture {
    // The nickname is set because the tests compare it with the killer line and the spectating
    // text.
    GamePlayer& Add(const std::string& name) {
        GamePlayer& p = GameClientsFixture::Add(name, Modes(), true);
        p.Rooms().SetNickName(name);
        return p;
    }

    // Everyone in "arena", spawned and seen by the others.
    void PlayTogether(std::initializer_list<GamePlayer*> clients) {
        HostAndJoin(clients);
        // Own players first, since ViewOf gives -1 until a client has one. The loop after it waits
        // until each client finds a shooter for each player's view, itself included.
        for (GamePlayer* p : clients) ASSERT_TRUE(FramesUntil([&] { return p->MyPlayer() != nullptr; }));
        for (GamePlayer* p : clients)
            for (GamePlayer* q : clients) ASSERT_TRUE(FramesUntil([&] { return ShooterOf(*q, ViewOf(*p)) != nullptr; }));
    }

    // The view id is the link between clients: the copies of one player are found under the same
    // id in each world. Without a player object the result is -1.
    static int ViewOf(GamePlayer& p) {
        GameObject* mine = p.MyPlayer();
        return mine ? mine->GetComponent<NetworkView>()->ViewID() : -1;
    }
    // Returns p's copy of that player, not the owner's object. It leaves p's world current, so
    // code that needs another client must select it again.
    static Shooter* ShooterOf(GamePlayer& p, int viewId) {
        p.World().MakeCurrent();
        NetworkView* view = NetworkView::Find(viewId);
        return view ? view->GetComponent<Shooter>() : nullptr;
    }
    static services::realtime::Player* PlayerIn(GamePlayer& p, int viewId) {
        p.World().MakeCurrent();
        // The player number is the view id divided by 1000 without the remainder, so view 2001
        // belongs to player 2.
        return p.Rooms().CurrentRoom()->GetPlayer(viewId / 1000);
    }

    // The death screens of p's client, as the match would register them, wired
    // into p's current player.
    static void WireDeathScreens(GamePlayer& p) {
        engine::World& w = p.World();
        w.MakeCurrent();
        auto& templates = engine::TemplateRegistry::Current();
        // The builder adds the component and its labels when the template is used, under the name
        // that the matching object further down also carries.
        templates.Register(BackInCanvas::TEMPLATE_NAME, [](GameObject& root) {
            auto& screen = root.AddComponent<BackInCanvas>();
            screen.backInTxt = Label(root, "BackInTxt");
            screen.byUsernameTxt = Label(root, "ByUsernameTxt");
        });
        templates.Register(BattleRoyaleBackInCanvas::TEMPLATE_NAME, [](GameObject& root) {
            auto& screen = root.AddComponent<BattleRoyaleBackInCanvas>();
            screen.spectatingTxt = Label(root, "SpectatingTxt");
            screen.damageTxt = Label(root, "DamageTxt");
        });
        templates.Register(VozadaruziBackInCanvas::TEMPLATE_NAME, [](GameObject& root) {
            auto& screen = root.AddComponent<VozadaruziBackInCanvas>();
            screen.spectatingTxt = Label(root, "SpectatingTxt");
            // The panel is the label's own object, so hiding the panel can be checked without a
            // separate one.
            screen.spectatingPanel = screen.spectatingTxt->gameObject();
            screen.damageTxt = Label(root, "DamageTxt");
        });
        Health* own = p.MyPlayer()->GetComponent<Health>();
        own->backInCanvas = &w.CreateGameObject(BackInCanvas::TEMPLATE_NAME);
        own->battleRoyaleBackInCanvas = &w.CreateGameObject(BattleRoyaleBackInCanvas::TEMPLATE_NAME);
        own->vozadaruziBackInCanvas = &w.CreateGameObject(VozadaruziBackInCanvas::TEMPLATE_NAME);
    }

    // `killer` (none: a death without attacker) kills `victim` through the victim's own copy.
    static void Kill(GamePlayer& victim, GamePlayer* killer) {
        int killerView = killer ? ViewOf(*killer) : -1;
        victim.World().MakeCurrent();
        Health* own = victim.MyPlayer()->GetComponent<Health>();
        // Lifts spawn protection, because the tests kill a player soon after he appears.
        own->spawnTime = Health::NEVER_PROTECTED;
        // The reason "Headshot" is shown again as scoreReceived on the death screen.
        own->TakeHealth(true, 500, "Headshot", killer ? PlayerIn(victim, killerView) : nullptr,
                        killer ? ShooterOf(victim, killerView) : nullptr, {});
    }

    static void UseComputer(GamePlayer& p, bool computer) {
        p.World().MakeCurrent();
        PlatformDetector::flags().isMobile = !computer;
        // A computer player dies with the pointer locked, else he died in a menu.
        engine::Cursor::SetLockState(computer ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    }

    // Gives nullptr when p's world has no such object, which the tests also use to check that a
    // camera or screen is gone.
    template <class T> static T* Find(GamePlayer& p) {
        p.World().MakeCurrent();
        return p.World().FindObjectOfType<T>();
    }
    static float Now(GamePlayer& p) { return p.World().time().time; }
};

TEST_F(DeadCameraFixture, TheCountdownBringsThePlayerBackAfterFourSecondsOnAComputerAndTwoOnAPhone) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});

    struct Path {
        bool computer;
        GamePlayer* killer;
        float back;
        std::vector<std::string> shown;
        std::string killerLine;
    };
    // The first number shown is one more than the seconds waited. The computer shows 5 down to 1
    // over four seconds, the phone 3 down to 1 over two. A death without a killer names "The
    // Void".
    for (const Path& path : {Path{true, &ann, 4, {"Back in: 5s", "Back in: 4s", "Back in: 3s", "Back in: 2s", "Back in: 1s"}, "ann"},
                             Path{false, nullptr, 2, {"Back in: 3s", "Back in: 2s", "Back in: 1s"}, "The Void"}}) {
        SCOPED_TRACE(path.computer ? "computer" : "phone");
        // The second path starts with the player respawned by the first, who may still be on his
        // way.
        ASSERT_TRUE(FramesUntil([&] { return ben.MyPlayer() != nullptr; }, 400));
        UseComputer(ben, path.computer);
        WireDeathScreens(ben);
        // A Ref turns false when its object is destroyed, so it can be tested after the death. A
        // plain pointer would be left dangling.
        engine::Ref<GameObject> body = ben.MyPlayer();
        // Read before the kill, so that the measured time covers the whole wait.
        float died = Now(ben);
        Kill(ben, path.killer);

        engine::Ref<DeadCamera> camera = Find<DeadCamera>(ben);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->transform().parent(), nullptr) << "the camera leaves the player object";
        BackInCanvas* screen = Find<BackInCanvas>(ben);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->byUsernameTxt->text, path.killerLine);
        EXPECT_EQ(screen->scoreReceived, "Headshot");
        engine::Ref<engine::Text> line = screen->backInTxt;
        // Starts with the text present right after the death, before a frame has run. The loop
        // below adds a text when it differs from the last one, so an unchanged line is not
        // repeated.
        std::vector<std::string> shown{line->text};
        Frames(1);
        EXPECT_FALSE(body) << "the player object is gone, the camera stays";
        float startY = camera->transform().position().y;
        float risen = 0;
        // The countdown, then the screen wipe covers the respawn.
        const float back = path.back + ScreenTransition::kSlideDuration;
        // Ends when the player is back, or after six seconds if he never returns. The line and the
        // camera are checked on each pass because both can vanish before the loop ends.
        while (!ben.MyPlayer() && Now(ben) - died < 6) {
            if (line && shown.back() != line->text) shown.push_back(line->text);
            if (camera) risen = camera->transform().position().y - startY;
            Frames(1);
        }
        // The tolerance of 0.05 is three frames at 60 per second.
        EXPECT_NEAR(Now(ben) - died, back, 0.05f);
        EXPECT_EQ(shown, path.shown);
        // The camera climbs 1.8 units per second. One frame is taken off the time because startY
        // was read one frame after the death.
        EXPECT_NEAR(risen, 1.8f * (back - 1.0f / 60), 0.1f) << "the camera rises while it waits";
        Frames(1);
        EXPECT_EQ(Find<DeadCamera>(ben), nullptr);
        EXPECT_EQ(Find<BackInCanvas>(ben), nullptr) << "the death screen goes with its camera";
    }
}

// The presses at 1.1 and 1.2 seconds lie on either side of the 1.15 second limit, on both kinds of
// device.
TEST_F(DeadCameraFixture, SpaceOrATouchRespawnsEarlyFromOnePointFifteenSecondsOnAndOnlyOnce) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});

    struct Case {
        bool computer;
        float pressAt;
        bool respawns;
    };
    for (const Case& c : {Case{true, 1.1f, false}, Case{true, 1.2f, true}, Case{false, 1.1f, false},
                          Case{false, 1.2f, true}}) {
        SCOPED_TRACE(std::string(c.computer ? "Space" : "touch") + " at " + std::to_string(c.pressAt));
        ASSERT_TRUE(FramesUntil([&] { return ben.MyPlayer() != nullptr; }, 400));
        Frames(2); // set up
        UseComputer(ben, c.computer);
        WireDeathScreens(ben);
        float died = Now(ben);
        Kill(ben, &ann);
        DeadCamera* camera = Find<DeadCamera>(ben);
        ASSERT_NE(camera, nullptr);
        // Compared with the killer's copy in ben's client, which is the one his camera can see.
        EXPECT_EQ(camera->spectate.get(), &ShooterOf(ben, ViewOf(ann))->transform()) << "the killer is watched";
        engine::Ref<engine::Text> line = camera->backInTxt;
        // Half a frame is subtracted so that float rounding cannot push the press one frame late.
        // For 1.2 the wait ends at the first frame from about 1.192 seconds on.
        ASSERT_TRUE(FramesUntil([&] { return Now(ben) - died >= c.pressAt - 0.5f / 60; }));

        engine::Input& input = ben.World().input();
        if (c.computer) input.TapKey(KeyCode::Space);
        else input.BeginTouch(0, {100, 100});
        // The press needs a frame in which it is read. The touch is ended after that, so it does
        // not carry over into the next case.
        Frames(1);
        if (!c.computer) input.EndTouch(0);
        Seconds(ScreenTransition::kSlideDuration + 2.0f / 60); // the wipe covers the respawn
        EXPECT_EQ(ben.MyPlayer() != nullptr, c.respawns);
        if (!c.respawns) {
            // rfind with position 0 checks the beginning of the text, so the countdown is still
            // running and the early press changed nothing.
            EXPECT_EQ(line->text.rfind("Back in: ", 0), 0u);
            // Lets the countdown finish, so that the next case begins with a living player.
            ASSERT_TRUE(FramesUntil([&] { return ben.MyPlayer() != nullptr; }, 400));
            continue;
        }
        // The countdown no longer runs: the player came back once.
        int respawns = ben.LogCount("Respawn=>SpawnPlayer");
        Seconds(4);
        EXPECT_EQ(ben.LogCount("Respawn=>SpawnPlayer"), respawns);
        EXPECT_EQ(ben.LogCount("myPlayer exist, but called Respawn()!"), 0);
    }
}

TEST_F(DeadCameraFixture, InParkourTheDeadPlayerIsBackAtOnce) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    // Set in ben's client, whose own death is handled there.
    ben.Net().SetCurrentGameMode(GameMode::PARKOUR_ID);
    WireDeathScreens(ben);
    Kill(ben, &ann);
    BackInCanvas* screen = Find<BackInCanvas>(ben);
    ASSERT_NE(screen, nullptr);
    // There are no countdown numbers here. The spawning text stands on the screen before a single
    // frame has run.
    EXPECT_EQ(screen->backInTxt->text, DeadCamera::SPAWNING_TEXT);
    // The respawn waits for the wipe and for the dead object to go.
    Seconds(ScreenTransition::kSlideDuration + 2.0f / 60);
    EXPECT_NE(ben.MyPlayer(), nullptr);
    EXPECT_EQ(ben.LogCount("myPlayer exist, but called Respawn()!"), 0);
}

struct SpectatingFixture : DeadCameraFixture {
    // The manager exists in p's world alone. The tests set its state directly, so the round stands
    // where they need it.
    template <class Manager> static Manager& StartMode(GamePlayer& p) {
        p.World().MakeCurrent();
        return p.World().CreateGameObject("ModeManager").AddComponent<Manager>();
    }
    // An empty string stands for a missing screen, so a comparison fails with a readable message
    // instead of using a null pointer.
    static std::string Spectating(GamePlayer& p) {
        auto* screen = Find<BattleRoyaleBackInCanvas>(p);
        return screen ? screen->spectatingTxt->text : "";
    }
    // p's copy of that player's name tag, wired to its team marker as the template would.
    static CameraFacingBillboard* NameTagIn(GamePlayer& p, int viewId) {
        // Must run while the watched player's copy exists in p's world, because the view is used
        // without a check. The link from TeamMember to the tag is what the spectating code needs
        // to mark it.
        p.World().MakeCurrent();
        GameObject& copy = NetworkView::Find(viewId)->gameObject();
        auto* tag = copy.GetComponentInChildren<CameraFacingBillboard>(true);
        copy.GetComponent<TeamMember>()->globalCanvas = tag;
        return tag;
    }
    // One frame follows the tap, so its effect can be read as soon as this returns.
    void Press(GamePlayer& p, KeyCode key) {
        p.World().input().TapKey(key);
        Frames(1);
    }
};

TEST_F(SpectatingFixture, ABattleRoyaleDeathSpectatesTheLivingInTurnAndWrapsAround) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    GamePlayer& dan = Add("dan");
    PlayTogether({&ann, &ben, &cat, &dan});
    StartMode<BattleRoyaleManager>(ben).currentGameState = BattleRoyaleManager::GameState::GameRunning;
    ann.World().MakeCurrent();
    // Set by ann in her own client, and the three frames carry it to ben. Damage is never set,
    // which is why its line on the screen stays empty.
    ASSERT_TRUE(ann.Rooms().LocalPlayer()->SetCustomProperties({{"kills", 3}}));
    Frames(3);
    WireDeathScreens(ben);
    // The tags are wired before the death, since spectating of the killer begins with it.
    CameraFacingBillboard* annTag = NameTagIn(ben, ViewOf(ann));
    CameraFacingBillboard* catTag = NameTagIn(ben, ViewOf(cat));
    CameraFacingBillboard* danTag = NameTagIn(ben, ViewOf(dan));
    Kill(ben, &ann);
    Frames(1);

    BattleRoyaleDeadCamera* camera = Find<BattleRoyaleDeadCamera>(ben);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(engine::Camera::main(), camera->myCamera.get()) << "it is the main camera now";
    EXPECT_EQ(ben.World().FindObjectOfType<engine::WaypointIndicator>()->mainCamera.get(), camera->myCamera.get())
        << "the waypoints are seen through it";
    EXPECT_EQ(camera->myCamera->fieldOfView, 60);
    // The camera object and its children hold exactly one camera, so no second view is drawn along
    // with it.
    EXPECT_EQ(camera->gameObject().GetComponentsInChildren<engine::Camera>(true).size(), 1u);
    EXPECT_NE(camera->GetComponent<engine::AudioListener>(), nullptr);
    const std::string prefix = BattleRoyaleBackInCanvas::SPECTATING_PREFIX;
    EXPECT_EQ(Spectating(ben), prefix + "ann");
    EXPECT_EQ(Find<BattleRoyaleBackInCanvas>(ben)->damageTxt->text, "Damage:\nKills:3") << "a missing number prints empty";

    // Switching: D goes on, once per half second; past the last it wraps; A goes back.
    struct Step {
        KeyCode key;
        float waitBefore;
        const char* watched;
    };
    // The living are ann, cat and dan, in that order, and watching starts with ann. D moves to
    // cat, and the second D comes 0.1 seconds later and is ignored. The right arrow gives dan,
    // Space wraps to ann, A wraps back to dan and the left arrow ends at cat.
    for (const Step& step : {Step{KeyCode::D, 0.6f, "cat"}, Step{KeyCode::D, 0.1f, "cat"}, Step{KeyCode::RightArrow, 0.5f, "dan"},
                             Step{KeyCode::Space, 0.6f, "ann"}, Step{KeyCode::A, 0.6f, "dan"}, Step{KeyCode::LeftArrow, 0.6f, "cat"}}) {
        SCOPED_TRACE(step.watched);
        Seconds(step.waitBefore);
        Press(ben, step.key);
        EXPECT_EQ(Spectating(ben), prefix + step.watched);
    }
    // The watched player's name tag knows it, and only his.
    EXPECT_FALSE(annTag->isBeingSpectated);
    EXPECT_TRUE(catTag->isBeingSpectated);
    EXPECT_FALSE(danTag->isBeingSpectated);

    // The follow view sits behind the watched player, above him.
    Seconds(1);
    engine::Transform& watched = *camera->spectate();
    engine::Vector3 offset = camera->transform().position() - watched.position();
    EXPECT_NEAR(offset.y, 3.35f, 0.05f);
    // A negative dot product with the forward direction means the camera is on the player's back
    // side.
    EXPECT_LT(engine::Vector3::Dot(offset, watched.forward()), 0.0f);

    // The watched player leaves: someone still alive is watched next.
    cat.World().MakeCurrent();
    // Cat's own client removes her object, and the following frames let ben's client learn of it.
    ASSERT_TRUE(cat.Rooms().Destroy(*cat.MyPlayer()));
    Frames(3);
    ASSERT_NE(camera->spectate(), nullptr);
    Shooter* next = camera->spectate()->GetComponent<Shooter>();
    ASSERT_NE(next, nullptr);
    int nextView = next->GetComponent<NetworkView>()->ViewID();
    // Which of the two comes next is left open. The view must belong to a player who still has an
    // object.
    EXPECT_TRUE(nextView == ViewOf(ann) || nextView == ViewOf(dan)) << nextView;
}

TEST_F(SpectatingFixture, ABombRoundDeathRespawnsBeforeTheFightAndSpectatesDuringIt) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    ann.World().MakeCurrent();
    ASSERT_TRUE(ann.Rooms().LocalPlayer()->SetCustomProperties({{"zarnstrikedamage", 150}, {"zarnstrikekills", 2}}));
    SearchAndDestroyManager& round = StartMode<SearchAndDestroyManager>(ben);
    using State = SearchAndDestroyManager::GameState;

    // ActionPhase comes last because ben stays dead in it, and the rest of the test goes on from
    // that death. The two earlier phases must bring him back, or the next pass could not kill him
    // again.
    for (State state : {State::WaitingForPlayers, State::BuyPhase, State::ActionPhase}) {
        SCOPED_TRACE(static_cast<int>(state));
        ASSERT_TRUE(FramesUntil([&] { return ben.MyPlayer() != nullptr; }, 400));
        round.currentGameState = state;
        WireDeathScreens(ben);
        Kill(ben, &ann);
        // Shorter than the ordinary countdown of two or four seconds, so a respawn within this
        // time did not come from it.
        Seconds(0.2f + ScreenTransition::kSlideDuration);
        bool spectating = state == State::ActionPhase;
        EXPECT_EQ(ben.MyPlayer() == nullptr, spectating);
        EXPECT_EQ(Find<VozadaruziDeadCamera>(ben) != nullptr, spectating);
    }

    // Spectating lasts until the round machine ends it.
    Seconds(6);
    EXPECT_EQ(ben.MyPlayer(), nullptr);
    auto* screen = Find<VozadaruziBackInCanvas>(ben);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->spectatingTxt->text, std::string(VozadaruziBackInCanvas::SPECTATING_PREFIX) + "ann");
    // The numbers are the two properties ann set at the start, 150 and 2.
    EXPECT_EQ(screen->damageTxt->text, "Damage:150\nKills:2");
    EXPECT_EQ(ben.World().FindObjectOfType<engine::WaypointIndicator>()->mainCamera.get(),
              Find<VozadaruziDeadCamera>(ben)->myCamera.get());
    // The end of the round hides the panel and empties the damage text, while the screen itself
    // stays and can still be read.
    round.currentGameState = State::RoundEnd;
    Frames(1);
    EXPECT_FALSE(screen->spectatingPanel->activeSelf());
    EXPECT_EQ(screen->damageTxt->text, "");

    // With nobody left to watch the camera waits above where the bomb was last seen.
    round.currentGameState = State::ActionPhase;
    round.lastKnownWorldBombPosition = {10, 0, 20};
    ann.World().MakeCurrent();
    // Ann was the last living player, since ben is dead. With her gone the camera has no target.
    ASSERT_TRUE(ann.Rooms().Destroy(*ann.MyPlayer()));
    Frames(3);
    VozadaruziDeadCamera* camera = Find<VozadaruziDeadCamera>(ben);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->spectate(), nullptr);
    // The camera stands at the bomb position plus (0.1, 8, 0.1), so (10, 0, 20) gives (10.1, 8,
    // 20.1).
    EXPECT_EQ(camera->transform().position(), (engine::Vector3{10.1f, 8, 20.1f}));
}

} // namespace
} // namespace zarn
