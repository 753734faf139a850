/*
 * Runs a shared quad bike on two simulated game clients, Ann's and Ben's, and checks that both
 * agree on who sits in it, who owns it and where it is. The clients' copies are separate objects
 * tied together by one view id, so the tests act on one client, let frames pass for the messages
 * to arrive, then look at the copies. Static state such as input and the looked-at bike is reached
 * through the current world, which is why a client's world is made current before its keys or
 * statics are touched. Refusals are checked twice over, by state that stays unchanged and by log
 * lines.
 */
#include "player/ATV.h"

#include "player/ATVInput.h"
#include "player/ArcadeVehicleController.h"
#include "player/RestartSceneTrigger.h"

#include "combat/Shooter.h"
#include "engine/BoxCollider.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "player/Health.h"
#include "player/PlayerInput.h"
#include "services/console/Console.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zarn {
namespace {

using engine::Vector3;
using services::realtime::NetworkView;
using services::realtime::RpcTarget;
using test::GamePlayer;

// Ann hosts a free-for-all with a quad bike of the room; Ben joins.
struct ATVFixture : test::GameClientsFixture {
    GamePlayer* ann = nullptr;
    GamePlayer* ben = nullptr;
    // View id shared by Ann's and Ben's copies of the bike; 0 until SetUp has made it.
    int bike = 0;

    void SetUp() override {
        ann = &Add("ann", {test::TestMode(0, "Free For All", 600)}, true);
        ben = &Add("ben", {test::TestMode(0, "Free For All", 600)}, true);
        PlayTogether({ann, ben});
        ann->World().MakeCurrent();
        // Made as an object of the room and not as Ann's own, so it starts with no driver behind
        // it and can outlive one who leaves. The call needs Ann's world to be current.
        engine::GameObject* made =
            ann->Rooms().InstantiateRoomObject(ATV::TEMPLATE_NAME, {10, 0.5f, 0}, engine::Quaternion::identity());
        ASSERT_NE(made, nullptr);
        bike = made->GetComponent<NetworkView>()->ViewID();
        // Ben's copy appears some frames after Ann's, and the helpers below dereference it, so no
        // test may start before it exists. A failed ASSERT in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(FramesUntil([&] { return ben->CopyOf<ATV>(bike) != nullptr; }));
        Frames(5);
    }

    // Needs the bike to exist on that client. Tests in which it may be destroyed ask CopyOf and
    // compare with nullptr instead.
    ATV& On(GamePlayer& p) { return *p.CopyOf<ATV>(bike); }
    // Null while the seat is empty, so the result serves both as a yes or no and as the driver's
    // identity.
    Shooter* SeatedOn(GamePlayer& p) { return On(p).playerInside.get(); }
    // Finds the object that client `on` holds for the player `whose`. The clients hold different
    // objects for one player, so a seated driver must be compared with the copy from the same
    // client.
    Shooter* CopyOfPlayer(GamePlayer& on, GamePlayer& whose) { return on.CopyOf<Shooter>(whose.MyViewId()); }
    // `p` looks at the bike and presses E.
    void PressE(GamePlayer& p, bool looking = true) {
        p.World().MakeCurrent();
        // The bike is set as looked at by hand, with no aiming. With `looking` false the value is
        // left as it was, which is enough for a driver getting out.
        if (looking) ATV::currentLookedAt() = &On(p);
        engine::Input::Current().TapKey(engine::KeyCode::E);
        Frames(1);
    }
    // The axis keeps its value over the following frames, so a test lets go by holding 0.
    void Hold(GamePlayer& p, const char* axis, float value) {
        p.World().MakeCurrent();
        engine::Input::Current().SetAxis(axis, value);
    }
    void BenEnters() {
        PressE(*ben);
        ASSERT_TRUE(FramesUntil([&] { return SeatedOn(*ann) && SeatedOn(*ben); }));
    }
};

TEST_F(ATVFixture, ADriverIsSeatedEverywhereAndTheBikeIsRefusedToASecondPlayerWhileDriven) {
    EXPECT_FALSE(On(*ann).componentsToControl[0]->enabled()) << "an empty bike does not drive";
    BenEnters();
    // One seat, two objects: on Ann's client it holds her copy of Ben, on Ben's client his own
    // player.
    EXPECT_EQ(SeatedOn(*ann), CopyOfPlayer(*ann, *ben));
    EXPECT_EQ(SeatedOn(*ben), CopyOfPlayer(*ben, *ben));
    EXPECT_EQ(CopyOfPlayer(*ann, *ben)->currentATV.get(), &On(*ann));
    EXPECT_TRUE(On(*ann).componentsToControl[0]->enabled());
    EXPECT_TRUE(ben->CopyOf<NetworkView>(bike)->IsMine());

    Frames(20); // past the wait between attempts
    // This attempt ends on Ann's own client, whose log gets the line, because her copy already has
    // a driver.
    PressE(*ann);
    Frames(5);
    EXPECT_GE(ann->LogCount("player inside!"), 1);

    // Asked past the local check, the driver's client still keeps the bike.
    ann->World().MakeCurrent();
    ASSERT_TRUE(ann->CopyOf<NetworkView>(bike)->RequestOwnership());
    // Ann pushes forward while her request is under way, so a wrongly granted bike would show up
    // in her Vertical.
    Hold(*ann, "Vertical", 1);
    Frames(10);
    EXPECT_GE(ben->LogCount("OnOwnershipRequest - Abort (playerinside)"), 1);
    EXPECT_TRUE(ben->CopyOf<NetworkView>(bike)->IsMine());
    EXPECT_EQ(SeatedOn(*ann), CopyOfPlayer(*ann, *ben));
    EXPECT_EQ(ann->CopyOf<ATVInput>(bike)->Vertical, 0) << "the refused player's keys steer nothing";
}

TEST_F(ATVFixture, BothCopiesMoveTheSameFromTheStreamedInput) {
    BenEnters();
    const Vector3 start = On(*ben).transform().position();
    Hold(*ben, "Vertical", 1);
    Hold(*ben, "Horizontal", 0.3f);
    Frames(90);
    // Letting go and running 30 more frames gives the last axis values time to reach Ann before
    // the positions are compared.
    Hold(*ben, "Vertical", 0);
    Hold(*ben, "Horizontal", 0);
    Frames(30);
    const Vector3 onBen = On(*ben).transform().position();
    const Vector3 onAnn = On(*ann).transform().position();
    // This check gives the next one its meaning, since two bikes that never moved would also be
    // close together.
    EXPECT_GT(Vector3::Distance(start, onBen), 2) << "the driver's copy moved";
    EXPECT_LT(Vector3::Distance(onBen, onAnn), 0.5f) << "the other copy followed the streamed axes";
    EXPECT_EQ(ann->CopyOf<ATVInput>(bike)->Vertical, 0);
}

TEST_F(ATVFixture, HostileStreamsAndExitsFromAnyoneButTheDriverAreRefused) {
    BenEnters();
    // Ann is not the owner: her exit call and her stream are dropped by every copy.
    ann->World().MakeCurrent();
    // A true result tells only that the call went out. The refusal happens where it is received,
    // so it is read from the unchanged seats below.
    ASSERT_TRUE(ann->CopyOf<NetworkView>(bike)->RPC("RPCExit", RpcTarget::All));
    ASSERT_TRUE(ann->CopyOf<NetworkView>(bike)->RPC(ATVInput::STREAM_METHOD, RpcTarget::Others, 1.0f, 1.0f, 0.0f));
    Frames(5);
    EXPECT_EQ(SeatedOn(*ben), CopyOfPlayer(*ben, *ben));
    EXPECT_EQ(SeatedOn(*ann), CopyOfPlayer(*ann, *ben));

    // The owner's values out of range are refused too.
    struct Case {
        float h, v, b;
    };
    // NaN makes ordered comparisons false, so it can slip past a range test that 5 and -7 would
    // fail. That is also why the copy is checked with isfinite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c : {Case{5, 0, 0}, Case{0, nan, 0}, Case{0, 0, -7}}) {
        ben->World().MakeCurrent();
        ASSERT_TRUE(ben->CopyOf<NetworkView>(bike)->RPC(ATVInput::STREAM_METHOD, RpcTarget::Others, c.h, c.v, c.b));
        Frames(3);
        ATVInput& copy = *ann->CopyOf<ATVInput>(bike);
        EXPECT_TRUE(std::isfinite(copy.Vertical));
        EXPECT_LE(std::fabs(copy.Horizontal), 1);
        EXPECT_LE(std::fabs(copy.Brake), 1);
    }
    // Three bad cases were sent, so at least three refusals must be in Ann's log.
    EXPECT_GE(ann->LogCount("__atvInput of view"), 3);
}

TEST_F(ATVFixture, EPutsTheDriverOutEverywhereAndTheBikeGoesQuiet) {
    BenEnters();
    Frames(20);
    PressE(*ben, false);
    ASSERT_TRUE(FramesUntil([&] { return !SeatedOn(*ann) && !SeatedOn(*ben); }));
    EXPECT_FALSE(CopyOfPlayer(*ann, *ben)->currentATV);
    EXPECT_FALSE(CopyOfPlayer(*ben, *ben)->currentATV);
    EXPECT_FALSE(On(*ann).componentsToControl[0]->enabled());
    EXPECT_TRUE(ben->CopyOf<NetworkView>(bike)->IsMine()) << "ownership stays with the last driver";

    Hold(*ben, "Vertical", 1);
    Frames(5);
    EXPECT_EQ(ben->CopyOf<ATVInput>(bike)->Vertical, 0) << "walking keys do not reach an empty bike";
    Hold(*ben, "Vertical", 0);

    // Ann may take it now, from Ben, the owner.
    Frames(20);
    // Ben still owns the empty bike, so this time his client has to give it up, not the room.
    PressE(*ann);
    ASSERT_TRUE(FramesUntil([&] { return SeatedOn(*ann) && SeatedOn(*ben); }));
    EXPECT_EQ(SeatedOn(*ben), CopyOfPlayer(*ben, *ann));
}

TEST_F(ATVFixture, OneAttemptPerThirdOfASecondAndNoneWhileDancing) {
    ben->World().MakeCurrent();
    PlayerInput& input = *ben->MyPlayer()->GetComponent<PlayerInput>();
    input.isDancing = true;
    PressE(*ben);
    // Ten frames leave time for a request to arrive, so a count of 0 means none was sent and not
    // that it is still on its way.
    Frames(10);
    EXPECT_EQ(ann->LogCount("OnOwnershipRequest"), 0) << "a dancer asks for nothing";
    EXPECT_FALSE(SeatedOn(*ann));

    input.isDancing = false;
    Frames(20);
    PressE(*ben);
    // Comes one frame after the first press, well inside the wait, and must not send a second
    // request.
    PressE(*ben);
    ASSERT_TRUE(FramesUntil([&] { return SeatedOn(*ann) && SeatedOn(*ben); }));
    // The extra frames would let a second request reach Ann's log before the exact count is taken.
    Frames(10);
    EXPECT_EQ(ann->LogCount("OnOwnershipRequest. no player inside. allow."), 1);
}

TEST_F(ATVFixture, FallingOffTheWorldKillsTheDriverAndTakesTheBikeAwayEverywhere) {
    BenEnters();
    ben->World().MakeCurrent();
    ArcadeVehicleController& wheels = *ben->CopyOf<ArcadeVehicleController>(bike);
    // Moves the body that the controller drives, far below the floor, in place of a real fall.
    wheels.rb->transform().SetPosition({10, -20, 0});
    Frames(5);
    ben->World().MakeCurrent();
    EXPECT_EQ(ben->MyPlayer(), nullptr) << "the driver died on its own client";
    ASSERT_TRUE(FramesUntil([&] { return !ann->CopyOf<ATV>(bike) && !ben->CopyOf<ATV>(bike); }));
}

TEST_F(ATVFixture, LavaBurnsTheBikeOnlyOnItsOwnersClient) {
    BenEnters();
    // Ann has to come first: Ben's copy belongs to the owner, and burning it removes the bike from
    // both clients.
    for (GamePlayer* p : {ann, ben}) {
        p->World().MakeCurrent();
        engine::GameObject& lava = p->World().CreateGameObject("Lava");
        lava.SetTag("Lava");
        auto& box = lava.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // The box sits far from everything, so physics cannot touch it and the direct call below
        // is the sole contact.
        box.center = {500, 500, 500};
        On(*p).OnTriggerEnter(box);
        if (p == ann) {
            Frames(5);
            ASSERT_NE(ann->CopyOf<ATV>(bike), nullptr) << "a copy that is not the owner's burns nothing";
            EXPECT_EQ(SeatedOn(*ann), CopyOfPlayer(*ann, *ben));
        }
    }
    ASSERT_TRUE(FramesUntil([&] { return !ann->CopyOf<ATV>(bike) && !ben->CopyOf<ATV>(bike); }));
    EXPECT_EQ(ben->MyPlayer(), nullptr) << "the driver burnt with it";
}

TEST_F(ATVFixture, APlayerNamingSomeoneElsesObjectIsNotSeated) {
    // Ann publishes Ben's object as hers, then takes the empty bike.
    ann->World().MakeCurrent();
    // This property tells the others which object is a player's own. Ann puts Ben's view id there
    // in place of hers.
    ann->Rooms().LocalPlayer()->SetCustomProperties({{"playerViewId", ben->MyViewId()}});
    Frames(5);
    PressE(*ann);
    // Waits until the ownership change shows on both clients. Otherwise the empty seats below
    // could just mean that the request was still on its way.
    ASSERT_TRUE(FramesUntil([&] { return ann->CopyOf<NetworkView>(bike)->OwnerActorNr() ==
                                         ann->Rooms().LocalPlayer()->ActorNumber() &&
                                         !ben->CopyOf<NetworkView>(bike)->IsRoomObject(); }));
    Frames(5);
    EXPECT_FALSE(SeatedOn(*ann));
    EXPECT_FALSE(SeatedOn(*ben));
    EXPECT_FALSE(CopyOfPlayer(*ben, *ben)->currentATV) << "Ben is not put on a bike he never asked for";
}

TEST_F(ATVFixture, WhenTheDriverLeavesTheBikeGoesBackToTheRoomEmptyAndCanBeTaken) {
    BenEnters();
    ben->World().MakeCurrent();
    ASSERT_TRUE(ben->Rooms().LeaveRoom());
    Frames(20);
    ASSERT_NE(ann->CopyOf<ATV>(bike), nullptr) << "the bike outlives its last driver";
    EXPECT_TRUE(ann->CopyOf<NetworkView>(bike)->IsMine()) << "the master controls it again";
    EXPECT_FALSE(SeatedOn(*ann));
    EXPECT_FALSE(On(*ann).componentsToControl[0]->enabled());
    PressE(*ann);
    // With the seat empty again Ann can get in, so Ben's leaving has left no stale driver behind.
    ASSERT_TRUE(FramesUntil([&] { return SeatedOn(*ann) != nullptr; }));
}

TEST_F(ATVFixture, ARestartTriggerReloadsOnlyForTheLocalPlayersOwnObject) {
    ann->World().MakeCurrent();
    engine::GameObject& trigger = ann->World().CreateGameObject("RestartTrigger");
    RestartSceneTrigger& restart = trigger.AddComponent<RestartSceneTrigger>();
    // Made at run time and not part of the scene, so it vanishes when the scene is loaded again
    // and serves as the sign of a reload.
    ann->World().CreateGameObject("Marker");
    Shooter* benOnAnn = CopyOfPlayer(*ann, *ben);
    ASSERT_NE(benOnAnn, nullptr);
    restart.OnTriggerEnter(*benOnAnn->gameObject().GetComponentInChildren<engine::Collider>());
    Frames(3);
    ann->World().MakeCurrent();
    EXPECT_NE(ann->World().Find("Marker"), nullptr) << "another player's copy passing through restarts nothing";
    restart.OnTriggerEnter(*ann->MyPlayer()->GetComponentInChildren<engine::Collider>());
    Frames(3);
    EXPECT_EQ(ann->World().Find("Marker"), nullptr) << "the scene was loaded again";
}

TEST_F(ATVFixture, TheConsoleReportsEveryBike) {
    BenEnters();
    ann->World().MakeCurrent();
    // A static call that reports on the current world, so Ann's is selected first, though the
    // owner it should name is Ben.
    const std::string report = ATV::GetATVInfos();
    EXPECT_NE(report.find("ATV Report:"), std::string::npos);
    EXPECT_NE(report.find("ATV ID: " + std::to_string(bike)), std::string::npos);
    EXPECT_NE(report.find(" - Owner: " + ben->Rooms().NickName() + " ("), std::string::npos);
    auto& console = ann->World().Statics<services::console::Console>();
    EXPECT_TRUE(console.Has("atv-info-all"));
}

} // namespace
} // namespace zarn
