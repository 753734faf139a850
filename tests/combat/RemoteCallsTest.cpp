/*
 * Runs up to three game clients in one process and checks what a Shooter's remote calls do on the
 * clients that receive them, together with hit markers, teleports and the vehicle seat. Each
 * client has its own world, so helpers and tests call MakeCurrent before they act for a client. A
 * call leaves through Send or a Shooter method, Frames or Seconds give it time to arrive, and the
 * result is read from the receiver's copy of the player, found by view id. Two tests pass tables
 * of RelayCase rows to SendAll, where a row starts from the state the earlier rows left, so row
 * order is part of those tests.
 */
#include "combat/Shooter.h"

#include "combat/ExplosiveBarrel.h"
#include "combat/Hitmark.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "menus/ChatManager.h"
#include "player/ATV.h"
#include "player/CharacterAnimatorManager.h"
#include "player/Health.h"
#include "player/JumpPad.h"
#include "player/PlayerInput.h"
#include "rooms/MapInfo.h"
#include "services/realtime/NetworkView.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::GameObject;
using engine::Vector3;
using services::realtime::NetworkView;
using services::realtime::RpcTarget;
using services::realtime::Value;
using test::GamePlayer;

// Offset of the head's centre from the player's root. Subtracting it from a chosen world point
// gives the place where the root must stand for the head to be there.
constexpr Vector3 kHeadAt{0, 2.407f, 0};
constexpr float kHeadRadius = 0.3f;
constexpr Vector3 kEyeAt{0, 1.7f, 0};

// One call of a table: who sends it, its arguments, and whether Ben's copy of
// Ann changes (what it shows is read by `state`); a refused call may name the
// line it logs.
struct RelayCase {
    // Also names the default log prefix: without a `refusal`, SendAll counts lines holding
    // "Shooter.", this name and a colon.
    const char* method;
    bool fromOwner;
    Value::Array args;
    // True demands a visible change: a call that is accepted but sets the value already there
    // fails its row.
    bool applies;
    // Must be a key of the States map, because SendAll looks it up with at(), which throws on an
    // unknown key.
    const char* state;
    const char* refusal = nullptr;
};

using States = std::map<std::string, std::function<std::string()>>;

// Real players from the game's own template on the in-process rooms service.
struct RemoteCallsFixture : test::GameClientsFixture {
    // Hides the base class's Add, hence the qualified call: inside this struct the plain name
    // finds only this one-argument version.
    GamePlayer& Add(const std::string& name) {
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)}, true);
    }
    // The id is the same on every client, so it can be taken from the player's own client and used
    // to find the copies elsewhere.
    static int ViewOf(GamePlayer& p) { return p.MyViewId(); }
    // `whose` player as `on`'s client holds it; null once it is gone.
    static Shooter* CopyOn(GamePlayer& on, GamePlayer& whose) { return on.CopyOf<Shooter>(whose.MyViewId()); }
    // Takes an id saved earlier, which still works as a question once the player has died, as with
    // Ben in the first test.
    static Shooter* CopyOn(GamePlayer& on, int viewId) { return on.CopyOf<Shooter>(viewId); }
    // Leaves `p`'s world current, and some callers rely on that. The player must have spawned,
    // since neither pointer is checked.
    static Shooter& Mine(GamePlayer& p) {
        p.World().MakeCurrent();
        return *p.MyPlayer()->GetComponent<Shooter>();
    }
    // Find gets only an id, so the current world decides whose copy of the view speaks; that is
    // how Ben can send on Ann's view. It stays the current world afterwards. The ASSERT needs a
    // void function, and a failure leaves only this function, not the test that called it.
    static void Send(GamePlayer& from, int viewId, const std::string& method, Value::Array args) {
        from.World().MakeCurrent();
        ASSERT_TRUE(NetworkView::Find(viewId)->SendRpc(method, RpcTarget::All, std::move(args)));
    }
    // Returns -1 when `on` holds no copy of the player, so a missing player is never mistaken for
    // one with no health left.
    static int Hp(GamePlayer& on, int viewId) {
        Shooter* copy = CopyOn(on, viewId);
        return copy ? copy->GetComponent<Health>()->currentHealth : -1;
    }
    static int Shown(const Shooter& s) {
        int n = 0;
        for (const auto& mark : s.hitmarks) n += mark->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // Sends each call on Ann's view, from Ann or from Ben, and reads on Ben's client
    // whether it applied and that a refusal logged its line once; an applied call
    // logs nothing of its own.
    void SendAll(GamePlayer& ann, GamePlayer& ben, const States& states, const std::vector<RelayCase>& cases) {
        // The state is read before and after each call, so a row is judged by the change it makes
        // and not by a fixed value.
        for (const RelayCase& c : cases) {
            SCOPED_TRACE(std::string(c.method) + (c.fromOwner ? " from the owner " : " from another player ") +
                         Value(c.args).ToString());
            ben.World().MakeCurrent();
            const std::string before = states.at(c.state)();
            const std::string line = c.refusal ? c.refusal : "Shooter." + std::string(c.method) + ":";
            const int logged = ben.LogCount(line);
            Send(c.fromOwner ? ann : ben, ViewOf(ann), c.method, c.args);
            // Gives the call time to reach Ben and run there before his copy is read.
            Frames(2);
            // Send left the sender's world current, which is Ann's for an owner's call.
            ben.World().MakeCurrent();
            // States are compared as strings, which lets one table mix names, flags, counts and
            // numbers. Numbers pass through std::to_string, which keeps six decimals, so a smaller
            // change would not be seen.
            if (c.applies) EXPECT_NE(states.at(c.state)(), before);
            else EXPECT_EQ(states.at(c.state)(), before);
            // A refused row that names no line is checked by its state alone. An applied row must
            // leave the count of its default line as it was, and a row with `refusal` must raise
            // its count by exactly one.
            if (c.refusal || c.applies) {
                EXPECT_EQ(ben.LogCount(line), logged + (c.refusal ? 1 : 0));
            }
        }
    }
};

TEST_F(RemoteCallsFixture, AShotCountsTheSameEverywhereAndTwoDeadlyHitsTogetherKillAndCreditOnce) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    const int benId = ViewOf(ben);
    Shooter& annShooter = Mine(ann);
    for (const auto& mark : annShooter.hitmarks) mark->showText = true;

    // Ann's real shot at the head of her copy of Ben, ten metres ahead.
    Shooter& benOnAnn = *CopyOn(ann, benId);
    annShooter.transform().SetPosition({0, 500, 0});
    annShooter.transform().SetRotation(engine::Quaternion::identity());
    annShooter.cam->transform().SetPosition(Vector3{0, 500, 0} + kEyeAt);
    annShooter.cam->transform().SetRotation(engine::Quaternion::identity());
    // Puts the near side of the head ten metres from the eye: eye at (0, 501.7, 0), head centre at
    // (0, 501.7, 10.3), so the root goes to (0, 499.293, 10.3). Only Ann's copy of Ben is moved,
    // because her client resolves the shot, and no frame runs before Shoot that could move it
    // again.
    benOnAnn.transform().SetPosition(Vector3{0, 500, 0} + kEyeAt + Vector3{0, 0, 10 + kHeadRadius} - kHeadAt);
    // Ends the drawing delay, during which Shoot would refuse to fire.
    annShooter.changeWeaponTimer = 0;
    annShooter.Shoot(1);
    ASSERT_EQ(annShooter.lastHitTag, "Headshot");
    Frames(3);
    const int left = Hp(ann, benId);
    // Also fails if Ann has no copy of Ben, since Hp then gives -1.
    ASSERT_GT(left, 0);
    ASSERT_LT(left, 100);
    // The shooter's client works out the damage once and sends it with the call, so all three
    // copies must lose the same amount although the damage is rolled.
    EXPECT_EQ(Hp(ben, benId), left);
    EXPECT_EQ(Hp(cat, benId), left);
    ann.World().MakeCurrent();
    EXPECT_EQ(annShooter.hitmarks[0]->text(), "-" + std::to_string(100 - left));
    EXPECT_EQ(annShooter.hitmarks[0]->color().g, 1) << "a hit that does not kill is white";

    // Two deadly hits in one frame, each within what Ann's weapon deals.
    for (GamePlayer* p : {&ann, &ben, &cat}) CopyOn(*p, benId)->GetComponent<Health>()->currentHealth = 10;
    Value::Array at{Value(Vector3{0, 0, 0})};
    // With 15 damage against 10 health either call kills by itself. Both leave before a frame
    // runs, so the second reaches a player whom the first has already brought down.
    for (int i = 0; i < 2; ++i)
        Send(ann, ViewOf(ann), "RPCShoot", {Value(at), Value(at), Value(benId), Value(15), Value(0)});
    Frames(3);
    ann.World().MakeCurrent();
    ASSERT_TRUE(annShooter.onKilledUI);
    EXPECT_TRUE(annShooter.onKilledUI->gameObject().activeSelf()) << "the kill popup";
    EXPECT_EQ(annShooter.currentKillRow, 1) << "credited once";
    // Marker 0 is still showing the real shot, so the two deadly hits take markers 1 and 2.
    Hitmark& killMark = *annShooter.hitmarks[1];
    EXPECT_EQ(killMark.color().g, 0) << "the kill marker is red";
    EXPECT_FLOAT_EQ(killMark.transform().localScale().x, 1.6f);
    EXPECT_FLOAT_EQ(annShooter.hitmarks[2]->transform().localScale().x, 1) << "the late hit is no kill";
    // Waits for the copy to vanish instead of counting frames, as removal need not come in the
    // frame of the hit.
    EXPECT_TRUE(FramesUntil([&] { return CopyOn(ben, benId) == nullptr; })) << "Ben died on his own client";
    EXPECT_TRUE(FramesUntil([&] { return CopyOn(cat, benId) == nullptr; })) << "and Cat saw it";
    cat.World().MakeCurrent();
    int lines = 0;
    // Adds one for each chat entry that reports a kill. Cat took no part, so her chat shows what a
    // bystander is told.
    for (const auto& entry : ChatManager::Instance()->entries) lines += entry.message.find(" killed ") != std::string::npos;
    EXPECT_EQ(lines, 1);
    Seconds(1.1f);
    ann.World().MakeCurrent();
    EXPECT_EQ(Shown(annShooter), 0) << "markers go a second after their hit";
}

TEST_F(RemoteCallsFixture, ABusyMarkerPoolReusesTheFirstWhichItsEarlierTimerStillHides) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    Shooter& annShooter = Mine(ann);
    Health* benOnAnn = CopyOn(ann, ben)->GetComponent<Health>();
    ASSERT_EQ(annShooter.hitmarks.size(), 4u);
    // Hits fall at 0, 0.15, 0.30, 0.45 and 0.60 s. The first four take the four markers; the fifth
    // finds them all showing and goes back to marker 0.
    for (int i = 0; i < 5; ++i) {
        ann.World().MakeCurrent();
        annShooter.OnHitted(1, benOnAnn, "Bodyshot");
        Seconds(0.15f);
    }
    ann.World().MakeCurrent();
    EXPECT_EQ(Shown(annShooter), 4);
    // The clock moves from 0.75 to 1.10 s. The timer of the first hit ran out at 1.0 s and hides
    // marker 0, though the fifth hit took it at 0.60 s; marker 3, shown at 0.45 s, stays until
    // 1.45 s.
    Seconds(0.35f); // one second after the first hit
    ann.World().MakeCurrent();
    EXPECT_FALSE(annShooter.hitmarks[0]->gameObject().activeSelf());
    EXPECT_TRUE(annShooter.hitmarks[3]->gameObject().activeSelf());
}

TEST_F(RemoteCallsFixture, RelaysActOnlyOnTheOwnersCallsWithValuesInRange) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    ben.World().MakeCurrent();
    auto& pad = ben.World().CreateGameObject("Pad").AddComponent<JumpPad>();
    // The id is what RPCJumpPad sends, so 4 finds this pad and 12345 finds none.
    pad.id = 4;
    pad.jumpAudioSource = pad.gameObject().AddComponent<engine::AudioSource>();
    // RPCExplodeBarrel picks its barrel by object name, so this name has to match the one in the
    // rows.
    auto& barrel = ben.World().CreateGameObject("Barrel7").AddComponent<ExplosiveBarrel>();
    Shooter& copy = *CopyOn(ben, ann);
    CharacterAnimatorManager& anim = *copy.characterAnimatorManager;

    // The readers hold references to Ben's objects and read them anew at each call, so those
    // objects must live until the table has run.
    const States states{
        {"dance", [&] { return anim.currentDance; }},
        {"bool", [&] { return std::to_string(anim.animator->GetBool("umbrella")); }},
        {"layer", [&] { return std::to_string(anim.animator->GetLayerWeight(3)); }},
        {"head", [&] { return std::to_string(copy.head->localPosition().y); }},
        {"air", [&] { return std::to_string(anim.networkGrounded); }},
        {"pad", [&] { return std::to_string(pad.jumpAudioSource->playCount()); }},
        {"place", [&] { return std::to_string(copy.transform().position().x); }},
        {"neck", [&] { return std::to_string(copy.neckNetworkXRotation); }},
        {"barrel", [&] { return std::to_string(barrel.lastExplosion); }},
        {"ended", [&] { return std::to_string(ben.Match().matchEnded); }},
    };
    // NaN compares false with every number, so a check of the form x < 0 || x > 1 would let it
    // through. The rows that send it make sure that it is refused.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Read once, before the table, so that the same value can be sent and then compared exactly;
    // now + 1000 stands for a time still to come.
    const double now = ben.Now();
    // A refused row comes before the applied row with the same values. After it, a wrongly
    // accepted call would set what is already there and go unnoticed. RPCEndOfDance needs the
    // dance that the applied "Wave" row started.
    const std::vector<RelayCase> cases{
        {"RPCInitiateDance", false, {Value("Wave")}, false, "dance"},
        {"RPCInitiateDance", true, {Value(std::string(500, 'x'))}, false, "dance"},
        {"RPCInitiateDance", true, {Value(7)}, false, "dance"},
        {"RPCInitiateDance", true, {Value("Wave")}, true, "dance"},
        {"RPCEndOfDance", false, {}, false, "dance"},
        {"RPCEndOfDance", true, {}, true, "dance"},
        {"RPCSetAnimatorBoolForEveryone", false, {Value("umbrella"), Value(true)}, false, "bool"},
        {"RPCSetAnimatorBoolForEveryone", true, {Value("umbrella"), Value(1)}, false, "bool"},
        {"RPCSetAnimatorBoolForEveryone", true, {Value("umbrella"), Value(true)}, true, "bool"},
        {"RPCSetAnimatorLayerWeightForEveryone", true, {Value(99), Value(0.5f)}, false, "layer"},
        {"RPCSetAnimatorLayerWeightForEveryone", true, {Value(-1), Value(0.5f)}, false, "layer"},
        {"RPCSetAnimatorLayerWeightForEveryone", true, {Value(3), Value(nan)}, false, "layer"},
        {"RPCSetAnimatorLayerWeightForEveryone", true, {Value(3), Value(2.0f)}, false, "layer"},
        {"RPCSetAnimatorLayerWeightForEveryone", false, {Value(3), Value(0.5f)}, false, "layer"},
        {"RPCSetAnimatorLayerWeightForEveryone", true, {Value(3), Value(0.5f)}, true, "layer"},
        {"RPCSetCrouch", false, {Value(true)}, false, "head"},
        {"RPCSetCrouch", true, {Value(1)}, false, "head"},
        {"RPCSetCrouch", true, {Value(true)}, true, "head"},
        {"RPCSetAirState", false, {Value(false)}, false, "air"},
        {"RPCSetAirState", true, {Value(false)}, true, "air"},
        {"RPCJumpPad", true, {Value(12345)}, false, "pad"},
        {"RPCJumpPad", false, {Value(4)}, false, "pad"},
        {"RPCJumpPad", true, {Value(4)}, true, "pad"},
        {"RPCTeleportTo", true, {Value(Vector3{nan, 0, 0}), Value(engine::Quaternion::identity())}, false, "place"},
        {"RPCTeleportTo", false, {Value(Vector3{40, 0, 0}), Value(engine::Quaternion::identity())}, false, "place"},
        {Shooter::kNeckStream, true, {Value(1000)}, false, "neck"},
        {Shooter::kNeckStream, false, {Value(45)}, false, "neck"},
        {Shooter::kNeckStream, true, {Value(45)}, true, "neck"},
        {"RPCExplodeBarrel", true, {Value("NoSuchBarrel"), Value(now)}, false, "barrel"},
        {"RPCExplodeBarrel", false, {Value("Barrel7"), Value(static_cast<double>(nan))}, false, "barrel"},
        {"RPCExplodeBarrel", true, {Value("Barrel7"), Value(now + 1000)}, false, "barrel"},
        {"RPCExplodeBarrel", false, {Value("Barrel7"), Value(now)}, true, "barrel"}, // any sender
        {"RPCForceGameEndedForAll", false, {}, false, "ended"},
    };
    SendAll(ann, ben, states, cases);
    EXPECT_EQ(anim.currentDance, "");
    EXPECT_FLOAT_EQ(copy.head->localPosition().y, 1.83f) << "crouching lowers the head";
    // The barrel keeps the time carried by the call, not the later moment at which the call
    // arrived.
    EXPECT_EQ(barrel.lastExplosion, now);
    // Apart from the two barrel rows, where any sender may call, the table has ten rows sent by
    // Ben.
    EXPECT_GE(ben.LogCount("who does not own the view"), 10);
    EXPECT_GE(ben.LogCount("call ignored"), 10);
}

TEST_F(RemoteCallsFixture, RemoteCallsTakeOnlyWellFormedValuesInRangeAndLogEachRefusal) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    const int benId = ViewOf(ben);
    ben.World().MakeCurrent();
    Shooter& copy = *CopyOn(ben, ann);

    // "none" never changes, so its rows test only the logged line.
    const States states{
        {"weapon", [&] { return copy.currentGlobalWeapon ? copy.currentGlobalWeapon->gameObject().name() : ""; }},
        {"class", [&] { return std::to_string(copy.myClassIndex) + "/" + std::to_string(copy.mySkinIndex); }},
        {"ben", [&] { return std::to_string(Hp(ben, benId)); }},
        {"none", [] { return std::string(); }},
    };
    const Value one{Value::Array{Value(Vector3{0, 0, 0})}};
    // One point over the limit, so the row fails if the bound is ever off by one.
    const Value tooMany{Value::Array(Shooter::kMaxShotPoints + 1, Value(Vector3{0, 0, 0}))};
    const Value ben1{Value::IntArray{benId}};
    const Value benTwice{Value::IntArray{benId, benId}};
    // Round brackets make kMaxShotPoints + 1 copies of the id; braces, as in `benTwice`, would
    // list just the values written.
    const Value tooManyIds{Value::IntArray(Shooter::kMaxShotPoints + 1, benId)};
    const Value noIds{Value::IntArray{}};
    // The same id in a list of Values instead of an IntArray: the handler must refuse the wrong
    // list type even when its content would fit.
    const Value idsAsValues{Value::Array{Value(benId)}};
    constexpr const char* kShot = "Shooter.RPCShoot: malformed shot ignored";
    // The limit is 50 x 1.5 for a head = 75, times 1.07 for the highest roll = 80.25, rounded up
    // to 81. The text leaves out the damage sent, so it matches both the largest int and 82, the
    // first value over the limit.
    constexpr const char* kTooMuch = "is more than the weapon deals (81), shot ignored";
    constexpr const char* kWeapon = "Shooter.RPCSetWeapon: malformed call ignored";
    constexpr const char* kClass = "Shooter.RPCOnClassChanged: malformed call ignored";
    constexpr const char* kKill = "Shooter.RPCEnsureKill: malformed call ignored";
    constexpr const char* kBlast = "Shooter.RPCExplosiveDamage: malformed call ignored";
    constexpr const char* kBarrel = "Shooter.RPCBarrelExplosiveDamage: malformed call ignored";
    const Value none{Value::Array{}};
    const Value notPoints{Value::Array{Value(1)}};
    // The valid RPCSetWeapon must come before the two shots refused for their damage, since the
    // limit follows the weapon that Ben's copy of Ann holds. The applied hits add up to 55, so Ben
    // lives through the table and his health can be read to the end.
    const std::vector<RelayCase> cases{
        {"RPCShoot", true, {tooMany, tooMany, Value(benId), Value(20), Value(0)}, false, "ben", kShot},
        {"RPCShoot", true, {none, none, Value(benId), Value(20), Value(0)}, false, "ben", kShot},
        {"RPCShoot", true, {notPoints, one, Value(benId), Value(20), Value(0)}, false, "ben", kShot},
        {"RPCShoot", true, {one, one, Value(benId), Value(20)}, false, "ben", kShot},
        {"RPCShoot", true, {one, one, Value(benId), Value(20.0f), Value(0)}, false, "ben", kShot},
        {"RPCShoot", true, {one, one, Value(benId), Value(20), Value(0)}, true, "ben"},
        {"RPCSetWeapon", true, {Value(2)}, false, "weapon", kWeapon},
        {"RPCSetWeapon", true, {Value(2), Value("x")}, false, "weapon", kWeapon},
        {"RPCSetWeapon", true, {Value(2), Value(-1)}, true, "weapon"},
        // Ann now holds a knife: 50 damage, at most 81 with a headshot at the highest roll.
        {"RPCShoot", true, {one, one, Value(benId), Value(std::numeric_limits<int>::max()), Value(1)}, false, "ben",
         kTooMuch},
        {"RPCShoot", true, {one, one, Value(benId), Value(82), Value(1)}, false, "ben", kTooMuch},
        {"RPCOnClassChanged", true, {Value(1), Value(3)}, false, "class", kClass},
        {"RPCOnClassChanged", true, {Value(1), Value(true), Value(-1)}, false, "class", kClass},
        {"RPCOnClassChanged", true, {Value(1), Value(3), Value(-1)}, true, "class"},
        {Shooter::kEnsureKillRpc, true, {Value("ben")}, false, "ben", kKill},
        {Shooter::kEnsureKillRpc, true, {}, false, "ben", kKill},
        {"RPCExplosiveDamage", true, {Value(Health::MAX_AMOUNT + 1), Value(false), ben1}, false, "ben", kBlast},
        {"RPCExplosiveDamage", true, {Value(-5), Value(false), ben1}, false, "ben", kBlast},
        {"RPCExplosiveDamage", true, {Value(20), Value(false), noIds}, false, "ben", kBlast},
        {"RPCExplosiveDamage", true, {Value(20), Value(false), tooManyIds}, false, "ben", kBlast},
        {"RPCExplosiveDamage", true, {Value(20), Value(false), idsAsValues}, false, "ben", kBlast},
        {"RPCExplosiveDamage", true, {Value(20), Value(1), ben1}, false, "ben", kBlast},
        {"RPCExplosiveDamage", false, {Value(20), Value(false), ben1}, false, "ben",
         "Shooter.RPCExplosiveDamage: ignored a call from actor"},
        {"RPCExplosiveDamage", true, {Value(20), Value(false), ben1}, true, "ben"},
        {"RPCBarrelExplosiveDamage", true, {Value(Value::IntArray{15, Health::MAX_AMOUNT + 1}), Value(false), benTwice},
         false, "ben", kBarrel},
        {"RPCBarrelExplosiveDamage", true, {Value(Value::IntArray{ExplosiveBarrel::damage + 1}), Value(false), ben1},
         false, "ben", kBarrel},
        {"RPCBarrelExplosiveDamage", true, {Value(15), Value(false), ben1}, false, "ben", kBarrel},
        {"RPCBarrelExplosiveDamage", true, {Value(Value::IntArray{15}), Value(false), benTwice}, false, "ben", kBarrel},
        {"RPCBarrelExplosiveDamage", true, {Value(Value::IntArray{15}), Value(false), ben1}, true, "ben"},
        {"RPCEndOfDance", true, {Value(1)}, false, "none",
         "Shooter.RPCEndOfDance: unexpected arguments, call ignored"},
        {"RpcOnMouseUp", false, {}, false, "none", "Shooter.RpcOnMouseUp: ignored a call from actor"},
    };
    SendAll(ann, ben, states, cases);
    // Class and skin get different numbers, 1 and 3, so swapped arguments would show.
    EXPECT_EQ(copy.myClassIndex, 1) << "the values reach the handler in their order";
    EXPECT_EQ(copy.mySkinIndex, 3);
    // Only the three applied calls count: the shot, the blast and the barrel. Any refused call
    // that still did damage would break the sum.
    EXPECT_EQ(Hp(ben, benId), 100 - 20 - 20 - 15);
}

TEST_F(RemoteCallsFixture, ATeleportHidesThePlayerForTwoStepsOnEveryClient) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    Shooter& annShooter = Mine(ann);
    // Held across the whole teleport, so the same object has to be hidden and shown again, not
    // removed and replaced.
    GameObject& annOnBen = CopyOn(ben, ann)->gameObject();
    const Vector3 spot{30, 2, -7};
    ann.World().MakeCurrent();
    // Hides the owner's player within the call itself, before any frame has run; Ben's copy
    // follows when the call reaches him.
    annShooter.TeleportTo(spot, engine::Quaternion::identity());
    EXPECT_FALSE(annShooter.gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(annOnBen.activeSelf()) << "the others hide as the call arrives";
    Seconds(0.05f);
    EXPECT_FALSE(annShooter.gameObject().activeSelf());
    Seconds(0.05f);
    EXPECT_TRUE(annShooter.gameObject().activeSelf()) << "0.1 s on the owner's client";
    EXPECT_NEAR(annShooter.transform().position().x, spot.x, 1);
    // Both clients are checked at the same moment, between the two delays: the owner is back after
    // 0.1 s while the copy on Ben's client still waits for 0.2 s.
    EXPECT_FALSE(annOnBen.activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(annOnBen.activeSelf()) << "0.2 s on the others";
    EXPECT_NEAR(annOnBen.transform().position().x, spot.x, 1);
}

TEST_F(RemoteCallsFixture, TheDriverSitsInTheVehicleWithItsCameraAndCannotMoveOrShoot) {
    GamePlayer& ann = Add("ann");
    PlayTogether({&ann});
    Shooter& s = Mine(ann);
    GameObject& vehicle = ann.World().CreateGameObject("ATV");
    ATV& atv = vehicle.AddComponent<ATV>();
    GameObject& seat = ann.World().CreateGameObject("Seat");
    seat.transform().SetParent(&vehicle.transform(), false);
    atv.playerParentSit = seat.transform();
    atv.myCameraFollow = &ann.World().CreateGameObject("FollowCamera");
    // Starts switched off, so finding it active later proves that entering the vehicle turned it
    // on.
    atv.myCameraFollow->SetActive(false);

    s.SetMyVehicle(&atv);
    EXPECT_EQ(s.transform().parent(), &seat.transform());
    // The two flags are asked of PlayerInput as a whole, not of this player, so leaving the
    // vehicle has to clear them again.
    EXPECT_TRUE(PlayerInput::disableMovement());
    EXPECT_TRUE(PlayerInput::disableShooting());
    EXPECT_FALSE(s.cam->gameObject().activeSelf());
    EXPECT_TRUE(atv.myCameraFollow->activeSelf());
    EXPECT_FLOAT_EQ(s.characterAnimatorManager->animator->GetLayerWeight(2), 1);
    EXPECT_TRUE(s.characterAnimatorManager->animator->GetBool("atv"));

    // Null means getting out, and it has to undo what getting in did: the parent, both input
    // flags, the camera and the "atv" animator flag.
    s.SetMyVehicle(nullptr);
    EXPECT_EQ(s.transform().parent(), nullptr);
    EXPECT_FALSE(PlayerInput::disableMovement());
    EXPECT_FALSE(PlayerInput::disableShooting());
    EXPECT_TRUE(s.weaponCamera->gameObject().activeSelf());
    EXPECT_FALSE(s.characterAnimatorManager->animator->GetBool("atv"));
    EXPECT_FALSE(s.currentATV);
}

} // namespace
} // namespace zarn
