/*
 * Checks how weapons are picked up, exchanged, swapped between slots and shown, with several
 * clients sharing one room. A pick is not applied when the key is pressed: it travels as an event
 * through the service, and each client decides on it when it comes back, so the tests press, step
 * frames and then compare the clients. The pickup objects are made separately on each client and
 * belong together by id. Loadout, pending pick and weapon in hand are static state of the current
 * world, so a test makes a world current before reading them.
 */
#include "combat/PickableWeapon.h"

#include "combat/InventorySwap.h"
#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "combat/WeaponGameplayIcon.h"
#include "engine/Animator.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CharacterSkinManager.h"
#include "player/CrosshairReticle.h"
#include "player/PlayerInput.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::GameObject;
using services::realtime::NetworkView;
using services::realtime::Value;
using test::GamePlayer;

constexpr int kAk47 = 4;
constexpr int kScout = 19;
constexpr int kRpg = 22;
constexpr int kKnife = 2;

// Clients in one room with the shipped player template; every client holds the
// same pickups, as one chest opening makes them everywhere.
struct PickupFixture : test::GameClientsFixture {
    // Clients in the order they were added. Drop and PlayAll walk this list, so a client added
    // later lacks the pickups dropped before it came.
    std::vector<GamePlayer*> all;

    GamePlayer& Add(const std::string& name) {
        GamePlayer& p = GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)});
        all.push_back(&p);
        return p;
    }
    // Clients enter one after another, with frames between them so that each is in the room before
    // the next follows. The last frames let the copies of all players appear everywhere.
    void PlayAll() {
        for (GamePlayer* p : all) {
            PlayInto(*p, 0);
            Frames(5);
        }
        Frames(10);
    }
    static Shooter& Mine(GamePlayer& p) { return *p.MyPlayer()->GetComponent<Shooter>(); }
    static int ViewOf(GamePlayer& p) { return p.MyViewId(); }
    // Returns a copy, and leaves the given player's world current as a side effect.
    static std::array<int, Shooter::kSlots> Loadout(GamePlayer& p) {
        p.World().MakeCurrent();
        return Shooter::selectedWeaponIndexes();
    }
    static void SetLoadout(GamePlayer& p, std::array<int, Shooter::kSlots> loadout) {
        p.World().MakeCurrent();
        Shooter::selectedWeaponIndexes() = loadout;
        // The static array alone changes neither the icons nor the weapon in hand. This call
        // refreshes them and puts slot 0 in hand, which the exchange tests rely on.
        Mine(p).UpdateWeaponUIAndSetIndex0();
    }

    // The pickup `id` offering `weapon` with `ammo`, on every client at the same place.
    void Drop(int id, int weapon, int ammo = -1, engine::Vector3 at = {3, 0.5f, 3}) {
        for (GamePlayer* p : all) {
            p->World().MakeCurrent();
            GameObject* object = engine::TemplateRegistry::Current().Instantiate(PickableWeapon::TEMPLATE_NAME);
            ASSERT_NE(object, nullptr);
            object->transform().SetPosition(at);
            auto* pickup = object->GetComponent<PickableWeapon>();
            pickup->id = id;
            pickup->Init({10, weapon, ammo});
        }
        Frames(1);
    }
    // A pickup already marked as picked counts as gone even if its object still exists. Null
    // therefore means taken or not present on this client. The world of the given player is
    // current afterwards.
    static PickableWeapon* PickupOn(GamePlayer& p, int id) {
        p.World().MakeCurrent();
        for (PickableWeapon* pickup : p.World().FindObjectsOfType<PickableWeapon>())
            if (pickup->id == id && !pickup->picked) return pickup;
        return nullptr;
    }
    // The player looks at the pickup and presses E, as the look ray and the key do.
    static void PressPick(GamePlayer& p, int id) {
        PickableWeapon* pickup = PickupOn(p, id);
        ASSERT_NE(pickup, nullptr) << p.World().name();
        // The lookup above has made this player's world current, so the pickup is set as the one
        // looked at on this client alone. The key press takes effect when the world is next
        // stepped; nothing is sent before that.
        PickableWeapon::current() = pickup;
        p.World().input().TapKey(engine::KeyCode::E);
    }
    // The third-person weapon `whose` player shows on `on`'s client.
    static std::string ShownWeapon(GamePlayer& on, GamePlayer& whose) {
        Shooter* copy = on.CopyOf<Shooter>(ViewOf(whose));
        return copy && copy->currentGlobalWeapon ? copy->currentGlobalWeapon->gameObject().name() : "";
    }
    // A weapon shown in the world is an instance of its template, and its object name carries this
    // suffix.
    static std::string Named(int weapon) { return Shooter::WeaponAt(weapon)->name + "(Clone)"; }
};

// Both keys are pressed before any frame is stepped, so both picks are on their way at once. One
// player must win, and the result must be the same on the third client, which took no part.
TEST_F(PickupFixture, TwoPlayersPickingOnePickupInOneFrameAgreeEverywhereWhoGotIt) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    PlayAll();
    for (GamePlayer* p : {&ann, &ben}) SetLoadout(*p, {kAk47, 1, kKnife, -1, -1});
    Drop(1, kRpg);

    PressPick(ann, 1);
    PressPick(ben, 1);
    Frames(10);

    // The service saw Ann's pick first: she has the launcher in her empty slot, Ben does not.
    EXPECT_EQ(Loadout(ann)[3], kRpg);
    EXPECT_EQ(Loadout(ben)[3], -1);
    for (GamePlayer* p : {&ann, &ben, &cat}) {
        EXPECT_EQ(PickupOn(*p, 1), nullptr) << p->World().name() << ": the pickup is gone";
        // The player's own client is left out, since the third-person weapon is what the others
        // see. Ben must still be seen with his AK47, which shows that his losing pick left no
        // trace.
        if (p != &ann) {
            EXPECT_EQ(ShownWeapon(*p, ann), Named(kRpg)) << p->World().name();
        }
        if (p != &ben) {
            EXPECT_EQ(ShownWeapon(*p, ben), Named(kAk47)) << p->World().name();
        }
        p->World().MakeCurrent();
        EXPECT_FALSE(PickableWeapon::isPickPending()) << p->World().name() << ": the losing pick is over too";
    }
}

// One pickup is followed through both outcomes: into an empty slot it disappears, and with full
// slots it stays and offers the weapon that was in hand, with the rounds left in it.
TEST_F(PickupFixture, APickFillsTheEmptySlotOrExchangesTheWeaponInHandWithItsMagazine) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayAll();
    // Slots 2 and 4 are both empty. The pick goes to 2, the lower one, and that slot also comes
    // into hand.
    SetLoadout(ann, {kAk47, 1, -1, 34, -1});
    Drop(1, kScout);
    PressPick(ann, 1);
    Frames(10);
    EXPECT_EQ(Loadout(ann), (std::array<int, Shooter::kSlots>{kAk47, 1, kScout, 34, -1}))
        << "into the first empty slot of 0 to 3";
    ann.World().MakeCurrent();
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 2);
    for (GamePlayer* p : {&ann, &ben}) EXPECT_EQ(PickupOn(*p, 1), nullptr) << p->World().name();

    // Every slot filled: Ann's AK47 with 17 rounds left goes down for the launcher.
    SetLoadout(ann, {kAk47, 1, kKnife, 34, -1});
    ann.World().MakeCurrent();
    Mine(ann).localWeaponAmmos[0] = 17;
    // The pick before this one was accepted a moment ago, and another one too soon after it would
    // be refused.
    Seconds(1); // past the pick window
    Drop(2, kRpg);
    PressPick(ann, 2);
    Frames(10);
    EXPECT_EQ(Loadout(ann)[0], kRpg);
    ann.World().MakeCurrent();
    EXPECT_EQ(Mine(ann).localWeaponAmmos[0], 1) << "the launcher's full magazine";
    for (GamePlayer* p : {&ann, &ben}) {
        // The exchanged pickup keeps its id, so the same lookup finds it on both clients. Weapon,
        // rounds and the three texts must all have been rewritten.
        PickableWeapon* left = PickupOn(*p, 2);
        ASSERT_NE(left, nullptr) << p->World().name() << ": an exchanged pickup stays";
        EXPECT_EQ(left->myData.weapon, kAk47) << p->World().name();
        EXPECT_EQ(left->myData.currentAmmo, 17) << p->World().name();
        EXPECT_EQ(left->weaponNameTxt->text, "AK47") << p->World().name();
        EXPECT_EQ(left->weaponAmmoTxt->text, "17") << p->World().name();
        EXPECT_EQ(left->weaponMiniTitleTxt->text, "AUTOMATIC WEAPON (Rifle)") << p->World().name();
        // Exactly one model may hang below the pickup: the launcher's has to go when the AK47's is
        // added.
        ASSERT_EQ(left->weaponParent->childCount(), 1) << p->World().name();
        EXPECT_EQ(left->weaponParent->GetChild(0)->gameObject().name(), "AK47(Clone)");
    }

    // A client that no longer holds Ann's object still sees what she dropped.
    GamePlayer& cat = Add("cat");
    PlayInto(cat, 0);
    Frames(10);
    Drop(3, kScout);
    NetworkView* annOnCat = cat.CopyOf<NetworkView>(ViewOf(ann));
    ASSERT_NE(annOnCat, nullptr);
    // With Ann's object gone, Cat cannot look up what Ann held. That the launcher still appears in
    // the pickup on Cat's client shows that the pick itself carries the weapon left behind.
    cat.World().Destroy(annOnCat->gameObject());
    Seconds(1);
    PressPick(ann, 3);
    Frames(10);
    for (GamePlayer* p : {&ann, &ben, &cat}) EXPECT_EQ(PickupOn(*p, 3)->myData.weapon, kRpg) << p->World().name();

    // Ben takes the AK47 back up with the magazine Ann left in it.
    SetLoadout(ben, {kScout, 1, kKnife, 34, -1});
    Seconds(1);
    PressPick(ben, 2);
    Frames(10);
    ben.World().MakeCurrent();
    EXPECT_EQ(Loadout(ben)[0], kAk47);
    EXPECT_EQ(Mine(ben).localWeaponAmmos[0], 17);
    EXPECT_EQ(PickupOn(ann, 2)->myData.weapon, kScout);
}

// Two players pick two pickups `gap` seconds apart while a third client stalls
// and then gets both picks in one frame.
struct PickWindowFixture : PickupFixture {
    // Both pickers have slot 3 empty, so an accepted pick shows there and its pickup is gone,
    // while a refused one leaves -1 and the pickup in place.
    void Run(float gap, bool secondAccepted) {
        GamePlayer& ann = Add("ann");
        GamePlayer& ben = Add("ben");
        GamePlayer& cat = Add("cat");
        PlayAll();
        for (GamePlayer* p : {&ann, &ben}) SetLoadout(*p, {kAk47, 1, kKnife, -1, -1});
        Drop(1, kRpg, -1, {3, 0.5f, 3});
        Drop(2, kScout, -1, {-3, 0.5f, 3});
        // Steps Ann and Ben alone. The time is turned into whole frames, and adding 0.5 rounds to
        // the nearest one, so a division that comes out slightly low does not lose a frame.
        auto stepPickers = [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds / test::Harness::kFrame + 0.5f); ++i)
                for (GamePlayer* p : {&ann, &ben}) p->World().Step(test::Harness::kFrame);
        };
        PressPick(ann, 1);
        stepPickers(gap);
        PressPick(ben, 2);
        // Gives the second pick time to reach the service, so that both are waiting for Cat when
        // she takes her single step below.
        stepPickers(0.2f);
        cat.World().Step(test::Harness::kFrame);
        Frames(5);

        EXPECT_EQ(Loadout(ann)[3], kRpg);
        EXPECT_EQ(Loadout(ben)[3], secondAccepted ? kScout : -1);
        for (GamePlayer* p : {&ann, &ben, &cat}) {
            EXPECT_EQ(PickupOn(*p, 1), nullptr) << p->World().name();
            // The pickup must be gone exactly when the pick was accepted, so one comparison covers
            // both runs.
            EXPECT_EQ(PickupOn(*p, 2) == nullptr, secondAccepted) << p->World().name();
        }
    }
};

// The window between accepted picks is measured on the service's clock, so the
// stalled client decides as the others do.
TEST_F(PickWindowFixture, ASecondPickWithinTheWindowIsRefusedOnEveryClient) { Run(0.3f, false); }
// Cat receives the two picks in the same frame. By her own time they would be 0 s apart and the
// second would be refused; by the service's time they are 0.8 s apart and she must accept both, as
// the others do.
TEST_F(PickWindowFixture, ASecondPickPastTheWindowIsAcceptedOnEveryClientEvenOneThatGetsBothInOneFrame) {
    Run(0.8f, true);
}

// Ben raises the pick event himself with bad content. The four values are the picker's view, the
// pickup, the weapon left behind and its rounds, with -1 twice when nothing is left.
TEST_F(PickupFixture, AForgedOrOutOfRangePickIsRefusedEverywhereWithALogLine) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayAll();
    for (GamePlayer* p : {&ann, &ben}) SetLoadout(*p, {kAk47, 1, kKnife, -1, -1});
    Drop(1, kRpg);
    const int annView = ViewOf(ann);
    const int benView = ViewOf(ben);
    // Each row breaks one rule and keeps the rest valid. Rounding Ben's view down to a full
    // thousand, for example 2001 to 2000, gives an id that belongs to no player's object.
    struct Case {
        const char* what;
        Value::Array content;
    } cases[] = {
        {"Ben picks in Ann's name", {annView, 1, -1, -1}},
        {"a view of nobody", {benView / 1000 * 1000, 1, -1, -1}},
        {"a weapon outside the catalogue left behind", {benView, 1, 4000, 5}},
        {"a negative weapon left behind", {benView, 1, -7, 5}},
        {"more rounds than the magazine holds", {benView, 1, kAk47, 31}},
        {"a magazine with nothing left behind", {benView, 1, -1, 12}},
        {"too short", {benView, 1}},
        {"not numbers", {std::string("x"), 1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log keeps growing over the cases, so the count is taken before each one and the
        // difference must be 1.
        const int annRefusals = ann.LogCount("PickableWeapon");
        ben.World().MakeCurrent();
        services::realtime::RaiseEventOptions toAll;
        // The event goes to its sender too, so Ben's client has to refuse his own pick just as
        // Ann's does.
        toAll.receivers = services::realtime::ReceiverGroup::All;
        ASSERT_TRUE(ben.Rooms().RaiseEvent(PickableWeapon::pickEventCode, Value(c.content), toAll));
        Frames(5);
        EXPECT_EQ(ann.LogCount("PickableWeapon") - annRefusals, 1) << "one refusal line";
        for (GamePlayer* p : {&ann, &ben}) EXPECT_NE(PickupOn(*p, 1), nullptr) << p->World().name();
        EXPECT_EQ(Loadout(ann)[3], -1);
        EXPECT_EQ(Loadout(ben)[3], -1);
    }
    // The window was not spent on a refusal: a real pick goes through at once.
    PressPick(ann, 1);
    Frames(10);
    EXPECT_EQ(Loadout(ann)[3], kRpg);
}

// Covers the time between sending a pick and its return. The sent pick names the weapon in hand,
// so changing slots meanwhile would make the answer apply to the wrong weapon.
TEST_F(PickupFixture, WhileAPickIsOnItsWayNoSwitchHappensAndItsResolutionFreesTheSwitches) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayAll();
    for (GamePlayer* p : {&ann, &ben}) SetLoadout(*p, {kAk47, 1, kKnife, -1, -1});
    // The delay on Ann's connection keeps her pick under way long enough to be observed.
    backend.SetLatency(ann.Rooms(), 0.2);
    Drop(1, kRpg);
    PressPick(ann, 1);
    // One frame of Ann's world alone is enough to handle the key and send the pick, but not for
    // the answer to come back.
    ann.World().Step(test::Harness::kFrame);
    ann.World().MakeCurrent();
    ASSERT_TRUE(PickableWeapon::isPickPending());
    Mine(ann).SetWeapon(1, false);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 0);
    EXPECT_EQ(ann.LogCount("Slow Down! PickableWeapon.isPickPending!"), 1);
    ann.World().MakeCurrent();
    // Calls the swap event directly, without the mouse. The loadout must stay as it was, since a
    // swap would also move the weapon in hand.
    InventorySwap::OnInventorySwap().Invoke(0, 1);
    EXPECT_EQ(Loadout(ann), (std::array<int, Shooter::kSlots>{kAk47, 1, kKnife, -1, -1})) << "nor a swap";
    Seconds(1);
    ann.World().MakeCurrent();
    EXPECT_FALSE(PickableWeapon::isPickPending());
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 3) << "the pick switched to its slot";
    Mine(ann).SetWeapon(1, false);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 1);

    // Another player's pick resolving first leaves Ann's pending: her pick still
    // offers the weapon in her hand.
    Seconds(1);
    // Ann got the launcher, so her slots are full and her next pick would be an exchange. Ben
    // still has slot 3 free, so his pickup disappears when his pick is accepted.
    Drop(4, kScout, -1, {6, 0.5f, 3});
    Drop(5, kScout, -1, {9, 0.5f, 3});
    PressPick(ann, 4);
    ann.World().Step(test::Harness::kFrame);
    PressPick(ben, 5);
    // Waits for Ben's pick to arrive on Ann's client. Her own is slowed by the delay, so at this
    // moment his is settled and hers is not.
    ASSERT_TRUE(FramesUntil([&] { return PickupOn(ann, 5) == nullptr; }));
    ann.World().MakeCurrent();
    EXPECT_TRUE(PickableWeapon::isPickPending());
    const int held = Shooter::currentLocalWeaponIndex();
    // Chooses a slot other than the one in hand, whichever that is. Asking for the same slot would
    // prove nothing.
    Mine(ann).SetWeapon(held == 0 ? 1 : 0, false);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), held);
    Seconds(1);
    ann.World().MakeCurrent();
    EXPECT_FALSE(PickableWeapon::isPickPending());

    // A pick that comes back to a client no longer holding its pickup resolves
    // nothing, yet it is over: the switches are free again.
    Drop(2, kScout);
    Drop(3, kScout, -1, {-3, 0.5f, 3});
    PressPick(ann, 2);
    ann.World().Step(test::Harness::kFrame);
    ann.World().MakeCurrent();
    ASSERT_TRUE(PickableWeapon::isPickPending());
    // The pickup is removed on Ann's client after her pick has left. The returning event finds no
    // object there, and the pending state must still be cleared or Ann could not change weapons
    // again.
    ann.World().Destroy(PickupOn(ann, 2)->gameObject());
    Seconds(1);
    ann.World().MakeCurrent();
    EXPECT_FALSE(PickableWeapon::isPickPending());
    Mine(ann).SetWeapon(0, false);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 0);
}

// Runs the real mouse events on the inventory. A swap exchanges two slots with their rounds, and
// the hand follows the weapon it holds, not the slot number.
TEST_F(PickupFixture, DraggingOneSlotOntoAnotherSwapsThemWithTheirMagazines) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayAll();
    SetLoadout(ann, {kAk47, 1, kKnife, -1, -1});
    ann.World().MakeCurrent();
    Shooter& shooter = Mine(ann);
    shooter.localWeaponAmmos[0] = 9;
    GameObject* inventory = shooter.playerInput->alts.front().get();
    ASSERT_NE(inventory, nullptr);
    // The inventory panel is opened first. Its children are the slots in order, so child i is slot
    // i.
    inventory->SetActive(true);
    auto slot = [inventory](int i) -> GameObject& { return inventory->transform().GetChild(i)->gameObject(); };
    auto& events = engine::EventSystem::Current();
    // The drop comes before the button is released, while the icon is still being dragged.
    // Released first, the drag would be over and the drop would have nothing to move.
    auto drag = [&](int from, int to) {
        events.Down(slot(from));
        events.Drag(slot(from), {100, 100});
        events.Drop(slot(to));
        events.Up(slot(from));
    };

    drag(0, 1);
    EXPECT_EQ(Loadout(ann), (std::array<int, Shooter::kSlots>{1, kAk47, kKnife, -1, -1}));
    ann.World().MakeCurrent();
    // The 9 rounds have moved with the AK47 from slot 0 to slot 1.
    EXPECT_EQ(shooter.localWeaponAmmos[1], 9);
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 1);
    EXPECT_EQ(slot(0).transform().childCount(), 2) << "the icon is back in its slot";
    Frames(3);
    EXPECT_EQ(ShownWeapon(ben, ann), Named(kAk47)) << "the others see the weapon now in hand";

    // A second drop within 0.3 s, and a drop with nothing dragged, swap nothing.
    ann.World().MakeCurrent();
    // Three frames after the first swap is still inside the 0.3 s. The lone drop that follows it
    // has no drag before it.
    drag(1, 2);
    events.Drop(slot(2));
    EXPECT_EQ(Loadout(ann), (std::array<int, Shooter::kSlots>{1, kAk47, kKnife, -1, -1}));
    Seconds(0.5f);
    ann.World().MakeCurrent();
    drag(1, 2);
    EXPECT_EQ(Loadout(ann), (std::array<int, Shooter::kSlots>{1, kKnife, kAk47, -1, -1}));

    // The empty slot 3 dragged onto the weapon in hand: the weapon moves and stays in hand.
    Seconds(0.5f);
    ann.World().MakeCurrent();
    // This time the empty slot is the one dragged. The AK47 moves from slot 2 to 3 with its 9
    // rounds, and the hand goes along; left on slot 2 it would hold nothing.
    drag(3, 2);
    EXPECT_EQ(Loadout(ann), (std::array<int, Shooter::kSlots>{1, kKnife, -1, kAk47, -1}));
    ann.World().MakeCurrent();
    EXPECT_EQ(Shooter::currentLocalWeaponIndex(), 3) << "the hand never holds an empty slot";
    EXPECT_EQ(shooter.localWeaponAmmos[3], 9);
}

// All five slots are filled, so that each style can be reached by changing slots.
TEST_F(PickupFixture, TheCrosshairTakesTheStyleOfTheWeaponInHand) {
    GamePlayer& ann = Add("ann");
    PlayAll();
    SetLoadout(ann, {kAk47, kKnife, kScout, kRpg, 18});
    ann.World().MakeCurrent();
    Shooter& shooter = Mine(ann);
    CrosshairReticle& crosshair = *shooter.crosshair;
    using Style = CrosshairReticle::CrosshairStyle;
    struct Case {
        int slot;
        Style style;
    };
    // Slot 0 is in hand at the start, so it is tested last and each case is a real change. For
    // each style just its own images may be on, and the hidden style leaves all four off.
    for (const Case& c : {Case{1, Style::Circular}, Case{2, Style::Hidden}, Case{3, Style::Rocket},
                          Case{4, Style::Shotgun}, Case{0, Style::Regular}}) {
        SCOPED_TRACE(c.slot);
        shooter.SetWeapon(c.slot, true);
        EXPECT_EQ(crosshair.style, static_cast<int>(c.style));
        EXPECT_EQ(crosshair.regularImages.front()->activeSelf(), c.style == Style::Regular);
        EXPECT_EQ(crosshair.shotgunImages.front()->activeSelf(), c.style == Style::Shotgun);
        EXPECT_EQ(crosshair.circularImage->activeSelf(), c.style == Style::Circular);
        EXPECT_EQ(crosshair.rocketImage->activeSelf(), c.style == Style::Rocket);
    }
}

} // namespace
} // namespace zarn

namespace zarn {
namespace {

// Checks both sides of a weapon change: the pose on Ben's copy of Ann, and the icons on Ann's own
// screen.
TEST_F(PickupFixture, OtherPlayersSeeTheHeldWeaponInThePoseOfItsKindAndTheOwnerSeesItsSlotMarked) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayAll();
    SetLoadout(ann, {kAk47, 1, kKnife, -1, -1});
    const int annView = ViewOf(ann);
    // Looks up Ben's copy afresh on each call and reads the state name of the layer that holds the
    // weapon pose.
    auto poseOnBen = [&] {
        Shooter* copy = ben.CopyOf<Shooter>(annView);
        return copy->characterAnimatorManager->animator->GetCurrentStateName(CharacterAnimatorManager::kHoldLayer);
    };
    struct Case {
        int slot;
        std::string pose; // the weapon kind's number
    };
    // The hand starts on slot 0, so the order 2, 1, 0 makes each case a change and the pose has to
    // move each time.
    for (const Case& c : {Case{2, "2"}, Case{1, "1"}, Case{0, "0"}}) {
        SCOPED_TRACE(c.slot);
        ann.World().MakeCurrent();
        Shooter& shooter = Mine(ann);
        shooter.SetWeapon(c.slot, false);
        Frames(3);
        EXPECT_EQ(poseOnBen(), c.pose);
        ann.World().MakeCurrent();
        // The icon of the slot in hand is solid and the other two filled slots are at half
        // strength. Slot 3 is empty and is checked on its own below.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shooter.weaponIcons[static_cast<size_t>(i)]->image->color.a, i == c.slot ? 1.0f : 0.5f) << i;
        EXPECT_FALSE(shooter.weaponIcons[3]->gameObject().activeSelf()) << "an empty slot shows no icon";
    }
}

// The hands belong to the first-person weapon and have to match the character's body. On the other
// client the weapon must come without them, or a second pair of hands would float beside the
// character.
TEST_F(PickupFixture, TheFirstPersonHandsWearTheCharactersBodyAndOthersSeeNoHands) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayAll();
    ann.World().MakeCurrent();
    Shooter& shooter = Mine(ann);
    shooter.SetWeapon(1, true);
    // The frames give the new weapon time to be set up and dressed before its hands are read.
    Frames(10);
    ann.World().MakeCurrent();
    ASSERT_TRUE(shooter.currentLocalWeapon);
    ASSERT_TRUE(shooter.currentLocalWeapon->handsMeshRenderer);
    auto* hands = shooter.currentLocalWeapon->handsMeshRenderer->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(hands, nullptr);
    CharacterSkinManager& skins = *shooter.characterSkinManager;
    // The picture the body wears, which the loader already holds from dressing the character.
    ASSERT_FALSE(skins.bodyMeshRenderers.empty());
    const auto& worn = skins.bodyMeshRenderers.front()->material->mainTexture;
    ASSERT_NE(worn, nullptr);
    // The same picture object is expected, not just an equal one. The material on the next line
    // must differ from the default one, because painting a shared material would recolour
    // everything else that uses it.
    EXPECT_EQ(hands->material->mainTexture, worn);
    EXPECT_NE(hands->material.get(), skins.defaultCharacterMaterial.get()) << "a copy of its own";
    Shooter* onBen = ben.CopyOf<Shooter>(ViewOf(ann));
    ASSERT_TRUE(onBen && onBen->currentGlobalWeapon);
    EXPECT_EQ(onBen->currentGlobalWeapon->GetComponentInChildren<engine::SkinnedMeshRenderer>(true), nullptr)
        << "the third-person copy drops its hands";
}

// Ann is given the bomb, given it again, and then loses it by planting. The bomb takes slot 2, and
// planting puts the knife back there.
TEST_F(PickupFixture, TheBombIsAnnouncedOnceAndItsPlantMovesTheRoundForEveryone) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayAll();
    ann.World().MakeCurrent();
    // The round manager is made in Ann's world alone and set to the action phase by hand. Ben has
    // none, so what he learns of the plant has to come through the room.
    auto& rounds = ann.World().CreateGameObject("SearchAndDestroyManager").AddComponent<SearchAndDestroyManager>();
    rounds.currentGameState = SearchAndDestroyManager::GameState::ActionPhase;
    Frames(1);
    ann.World().MakeCurrent();
    Shooter& shooter = Mine(ann);
    shooter.SetBomb(true, false);
    EXPECT_EQ(rounds.notificationText, "You have the bomb.");
    EXPECT_EQ(Loadout(ann)[2], Shooter::kBombWeapon);
    // The first announcement would still be standing. Emptied, it shows whether the second call
    // writes a new one.
    rounds.notificationText.clear();
    ann.World().MakeCurrent();
    shooter.SetBomb(true, false);
    EXPECT_EQ(rounds.notificationText, "") << "only a new bomb is announced";

    ann.World().MakeCurrent();
    shooter.SetBomb(false, true);
    Frames(5);
    EXPECT_EQ(Loadout(ann)[2], Shooter::kKnifeWeapon);
    // Read from Ben's view of the room properties, which shows that the new state has travelled
    // and is not just set on Ann's client. ASSERT guards the pointer before its value is read.
    const Value* state = ben.RoomTable().Find(std::string("GameState"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->AsInt(), static_cast<int>(SearchAndDestroyManager::GameState::BombPlanted));
    const Value* reason = ben.RoomTable().Find(std::string("GameStateChangeReason"));
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->AsString(),
              "Shooter.SetBomb(false), switching to a knife indicates of a bomb removal. Bomb removal is a sign of plant");
}

} // namespace
} // namespace zarn
