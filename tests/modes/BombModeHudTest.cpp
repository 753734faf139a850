/*
 * Runs two or three game clients in one bomb defuse room and checks what the HUD shows: buy menu,
 * timer and money lines, banners, death screen, alive icons and sounds. Tests push a client
 * straight into a round state through InState, then act by key, click or direct call and read the
 * text and image components. Each client has its own world, and statics such as the loadout, the
 * money and the manager instance are reached through whichever world is current, so the right one
 * must be made current first. What another client should see is polled for over frames, since it
 * arrives later.
 */
#include "modes/SearchAndDestroyManager.h"

#include "catalogue/GameMode.h"
#include "catalogue/WeaponCarrier.h"
#include "engine/TemplateRegistry.h"
#include "rooms/TeamMember.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "combat/Shooter.h"
#include "engine/BoxCollider.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/PostProcessVolume.h"
#include "engine/World.h"
#include "modes/BuyMenuCanvas.h"
#include "modes/BuyPhaseMenu.h"
#include "modes/RoundEndNotification.h"
#include "modes/VozadaruziBackInCanvas.h"
#include "player/Health.h"
#include "rooms/MapInfo.h"
#include "services/realtime/Player.h"
#include "services/realtime/PlayerTeams.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::GameObject;
using State = SearchAndDestroyManager::GameState;
using Layout = BuyMenuCanvas::BuyLayout;
using services::realtime::Hashtable;
using test::GamePlayer;


// Any name but "t" yields the counter-terrorist code, so an empty name must be dealt with before
// this is called, as JoinTeam does.
services::realtime::Team TeamNamed(const std::string& name) {
    return {name, static_cast<std::uint8_t>(name == "t" ? TeamMember::T_CODE : TeamMember::CT_CODE)};
}

struct BombHudFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        GamePlayer& p = GameClientsFixture::Add(name, {test::TestMode(GameMode::BOMB_DEFUSE_ID, "Search And Destroy", 600)});
        p.Rooms().SetNickName(name);
        return p;
    }
    // Waits up to 600 frames per client for its own player to appear, because helpers such as
    // BuyArea read that player's position and need it to exist.
    void PlayTogether(std::initializer_list<GamePlayer*> clients) {
        HostAndJoin(clients, GameMode::BOMB_DEFUSE_ID);
        for (GamePlayer* p : clients) ASSERT_TRUE(FramesUntil([&] { return p->MyPlayer() != nullptr; }, 600));
    }
    static SearchAndDestroyManager& Manager(GamePlayer& p) {
        // Leaves p's world current as a side effect. After a helper call for another client the
        // current world is that client's, so a test that then uses statics directly must switch
        // back.
        p.World().MakeCurrent();
        return *SearchAndDestroyManager::Instance();
    }
    static BuyMenuCanvas& Menu(GamePlayer& p) { return *Manager(p).buyMenuCanvas->GetComponent<BuyMenuCanvas>(); }
    void JoinTeam(GamePlayer& p, const std::string& name) {
        p.World().MakeCurrent();
        auto& teams = p.Rooms().Teams();
        // An empty name leaves the team, a player already in a team switches, and one without a
        // team joins.
        if (name.empty()) teams.LeaveCurrentTeam();
        else if (teams.LocalTeam()) teams.SwitchTeam(TeamNamed(name));
        else teams.JoinTeam(TeamNamed(name));
        // The wait goes on until the service reports the wanted team, or no team for an empty
        // name, so the HUD is not read with the old side.
        ASSERT_TRUE(FramesUntil([&] {
            auto team = p.Rooms().Teams().LocalTeam();
            return name.empty() ? !team : team && team->name == name;
        }));
    }
    // The round machine's state as it would stand `roundTime` seconds into round `round`.
    void InState(GamePlayer& p, State state, double roundTime, int round = 1) {
        // The state is written to this client's manager alone, while the start time and round
        // number also go through the room.
        Manager(p).currentGameState = state;
        p.SetRoom({{"RoundStartTime", p.Now() - roundTime}, {"CurrentRound", round}});
        // Set directly too: the clock here starts at 0, and a start before it is refused from the room.
        Manager(p).roundStartTime = p.Now() - roundTime;
        // These frames let the manager react, so callers can read texts or the menu's state
        // straight after the call.
        Frames(2);
    }
    // A buy area where p's player stands.
    static GameObject& BuyArea(GamePlayer& p) {
        p.World().MakeCurrent();
        GameObject& area = p.World().CreateGameObject("BuyArea");
        area.SetLayer(engine::LayerMask::NameToLayer(SearchAndDestroyManager::BUY_AREA_LAYER));
        // Takes the player's position at the time of the call, so the player must exist by then.
        // The area stays until the caller destroys it, which matters when a later case has to be
        // outside.
        area.transform().SetPosition(p.MyPlayer()->transform().position());
        auto& box = area.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {6, 6, 6};
        return area;
    }
    void Press(GamePlayer& p, engine::KeyCode key) {
        p.World().input().TapKey(key);
        // The tap is handled during a frame, so the result can be checked as soon as this returns.
        Frames(1);
    }
    void Click(GamePlayer& p, int button) {
        // Both the event system and the menu lookup depend on the current world. The button number
        // counts from 0 on the page now shown, so the same number buys different things on
        // different pages.
        p.World().MakeCurrent();
        engine::EventSystem::Current().Click(Menu(p).buttons[static_cast<size_t>(button)]->gameObject());
        Frames(1);
    }
    static int Money(GamePlayer& p) {
        p.World().MakeCurrent();
        return SearchAndDestroyManager::Money();
    }
    static void SetMoney(GamePlayer& p, int money) {
        p.World().MakeCurrent();
        SearchAndDestroyManager::SetMoney(money);
    }
    static std::array<int, 5> Loadout(GamePlayer& p) {
        p.World().MakeCurrent();
        auto& l = Shooter::selectedWeaponIndexes();
        // Copies the five slots, so a loadout kept from before a purchase does not change along
        // with the live array. In these tests slot 0 takes the rifle and slots 3 and 4 the
        // grenades.
        return {l[0], l[1], l[2], l[3], l[4]};
    }
    static int WeaponIndex(GamePlayer& p, const std::string& name) {
        p.World().MakeCurrent();
        return WeaponCarrier::instance()->InstanceRealIndexOfWeaponByName(name);
    }
    static int MaxHealth(GamePlayer& p, int viewId) {
        Health* health = p.CopyOf<Health>(viewId);
        // Gives the value as client p sees it. The -1 for a view p has no copy of yet lets a
        // polling condition simply stay false.
        return health ? health->GetMaxHealth() : -1;
    }
    static bool Shown(GamePlayer& p, const std::string& error) {
        // Looks for the error as part of a shown message, so text around it does not matter.
        for (const std::string& shown : p.ShownErrors())
            if (shown.find(error) != std::string::npos) return true;
        return false;
    }
};

// Follows 5000 through three purchases: 3100 for the rifle leaves 1900, 200 for the grenade leaves
// 1700 and 650 for the armour leaves 1050. The rifle and the armour are also checked on ben's
// client.
TEST_F(BombHudFixture, InABuyAreaDuringTheBuyPhaseAWeaponAGrenadeAndArmourAreBoughtAndSeenByTheOthers) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    JoinTeam(ann, "t");
    InState(ann, State::BuyPhase, 1);
    BuyArea(ann);
    SetMoney(ann, 5000);
    const int annView = ann.MyViewId();
    // Ben's client must have its copy of ann before she buys, as the later checks read the rifle
    // and the health from that copy.
    ASSERT_TRUE(FramesUntil([&] { return ben.CopyOf<Shooter>(annView) != nullptr; }));

    Press(ann, engine::KeyCode::V);
    ASSERT_TRUE(Manager(ann).IsBuyMenuOpen());
    EXPECT_EQ(Menu(ann).currentLayout, Layout::Base);
    // The menu writes the balance without a thousands separator, unlike the HUD line checked at
    // the end of this test, "$1,050".
    EXPECT_EQ(Menu(ann).moneyTxt->text, "$5000");

    // Rifles, then the M4A4 at 3100 into the first slot.
    Click(ann, 0);
    ASSERT_EQ(Menu(ann).currentLayout, Layout::Rifle);
    Click(ann, 3);
    EXPECT_EQ(Money(ann), 1900);
    const int m4 = WeaponIndex(ann, "M4A4");
    EXPECT_EQ(Loadout(ann)[0], m4);
    EXPECT_EQ(Menu(ann).currentLayout, Layout::Base) << "a purchase goes back to the base page";
    ASSERT_TRUE(FramesUntil([&] {
        Shooter* copy = ben.CopyOf<Shooter>(annView);
        return copy && copy->currentGlobalWeapon && copy->currentGlobalWeapon->gameObject().name().find("M4A4") != std::string::npos;
    })) << "ben sees the bought rifle in ann's hands";

    // A flashbang at 200 into the first grenade slot; key 5 opens the grenade page.
    Press(ann, engine::KeyCode::Alpha5);
    ASSERT_EQ(Menu(ann).currentLayout, Layout::Grenade);
    Click(ann, 1);
    EXPECT_EQ(Money(ann), 1700);
    EXPECT_EQ(Loadout(ann)[3], WeaponIndex(ann, "Flashbang"));

    // Armour +10 at 650 on the extras page.
    Click(ann, 5);
    ASSERT_EQ(Menu(ann).currentLayout, Layout::Extras);
    Click(ann, 0);
    EXPECT_EQ(Money(ann), 1050);
    EXPECT_EQ(MaxHealth(ann, annView), 110);
    // The owner's client has the new limit at once; ben's client gets it over the network, hence
    // the wait.
    EXPECT_TRUE(FramesUntil([&] { return MaxHealth(ben, annView) == 110; }));
    Frames(1);
    EXPECT_EQ(Manager(ann).moneyTxt->text, "$1,050");
}

TEST_F(BombHudFixture, PurchasesThatCannotBePaidOrAreAlreadyOwnedTakeNoMoney) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    InState(ann, State::BuyPhase, 1);
    BuyArea(ann);
    const int annView = ann.MyViewId();
    const int ak = WeaponIndex(ann, "AK47");
    ann.World().MakeCurrent();
    // Slots 0 and 1 get the two weapons that the second and third case try to buy again.
    Shooter::selectedWeaponIndexes()[0] = ak;
    Shooter::selectedWeaponIndexes()[1] = WeaponIndex(ann, "Revolver");

    struct Case {
        const char* why;
        int money;
        std::vector<int> clicks; // from the base page
        const char* error;
    };
    // Each click list picks a page, then an item: {0, 3} is the rifle page and the M4A4, whose
    // 3100 cannot be paid from 1000. The other two cases have 5000, so that ownership decides and
    // not the balance.
    const std::vector<Case> cases{
        {"too little money", 1000, {0, 3}, BuyMenuCanvas::NOT_ENOUGH_CASH},
        {"a rifle already held", 5000, {0, 2}, BuyMenuCanvas::ALREADY_HAVE},
        {"the extras page's weapon already held", 5000, {5, 2}, BuyMenuCanvas::ALREADY_HAVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetMoney(ann, c.money);
        const auto before = Loadout(ann);
        // The click lists start from the base page, and the case before may have left another page
        // open.
        Menu(ann).Init(Layout::Base);
        for (int button : c.clicks) Click(ann, button);
        EXPECT_EQ(Money(ann), c.money);
        EXPECT_EQ(Loadout(ann), before);
        EXPECT_TRUE(Shown(ann, c.error)) << c.error;
        // Gives the message time to go away. The last two cases look for the same text, so one
        // left over from the second could pass for the third's.
        Seconds(4);
    }

    // A second grenade fills the second grenade slot; with both filled none is sold.
    SetMoney(ann, 5000);
    ann.World().MakeCurrent();
    Shooter::selectedWeaponIndexes()[3] = WeaponIndex(ann, "Flashbang");
    // The -1 marks the slot as empty. With slot 3 taken, the smoke grenade has to go into slot 4,
    // and its price of 300 leaves 4700.
    Shooter::selectedWeaponIndexes()[4] = -1;
    Menu(ann).Init(Layout::Grenade);
    Click(ann, 2);
    EXPECT_EQ(Loadout(ann)[4], WeaponIndex(ann, "Smoke Grenade"));
    EXPECT_EQ(Money(ann), 4700);
    Menu(ann).Init(Layout::Grenade);
    engine::Text* decoy = Menu(ann).buttons[0]->transform().Children().front()->GetComponent<engine::Text>();
    // The decoy costs 50 with 4700 at hand, so its price is grey rather than red, and the refusal
    // below comes from the full slots.
    EXPECT_EQ(decoy->text, "Decoy\n<size=70%><color=#696969>$50");
    Click(ann, 0);
    EXPECT_EQ(Money(ann), 4700);
    EXPECT_TRUE(Shown(ann, BuyMenuCanvas::TOO_MANY_GRENADES));
    Seconds(4);

    // The rifle's price shows red when it cannot be paid.
    SetMoney(ann, 1000);
    Menu(ann).Init(Layout::Rifle);
    engine::Text* caption = Menu(ann).buttons[3]->transform().Children().front()->GetComponent<engine::Text>();
    EXPECT_EQ(caption->text, "M4A4\n<size=70%><color=#f75454>$3100");

    // Armour as strong as the one worn is not sold again, nor weaker armour.
    SetMoney(ann, 5000);
    ann.World().MakeCurrent();
    // Raises the limit without a purchase, so the money stays at 5000. The +10 armour on button 0
    // would give 110, a step down from 120.
    ann.MyPlayer()->GetComponentInChildren<Health>(true)->OnMaxHpChanged(120);
    ASSERT_TRUE(FramesUntil([&] { return MaxHealth(ann, annView) == 120; }));
    for (int button : {0, 1}) {
        Menu(ann).Init(Layout::Extras);
        Click(ann, button);
        EXPECT_EQ(Money(ann), 5000);
        EXPECT_EQ(MaxHealth(ann, annView), 120);
    }

    // Without the local player nothing is bought and nothing is charged.
    ann.World().MakeCurrent();
    BuyMenuCanvas& menu = Menu(ann);
    ASSERT_TRUE(ann.Rooms().Destroy(*ann.MyPlayer()));
    Frames(2);
    ASSERT_EQ(ann.MyPlayer(), nullptr);
    ann.World().MakeCurrent();
    // Calls the purchase methods directly, past the buttons. The 5000 would cover both the 3100
    // rifle and the 650 armour, so an unchanged balance comes from the absent player and not from
    // the price.
    menu.BuyWeapon(0, menu.rifleBuys[3]);
    menu.BuyArmor(10, 650);
    EXPECT_EQ(Money(ann), 5000);
}

TEST_F(BombHudFixture, TheMenuOpensOnlyInABuyAreaAndUntilFiftySecondsIntoTheRound) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    struct Case {
        const char* why;
        State state;
        double roundTime;
        bool inArea;
        bool opens;
        bool byRequest = false; // the combat controller's or the touch controls' request instead of V
    };
    // The two action phase cases lie on either side of the 50 s limit, and 40 s leaves ample room
    // for the frames that pass before the key press.
    const std::vector<Case> cases{
        {"buy phase outside every buy area", State::BuyPhase, 2, false, false},
        {"buy phase in a buy area", State::BuyPhase, 2, true, true},
        {"a request in a buy area", State::BuyPhase, 2, true, true, true},
        {"a request outside every buy area", State::BuyPhase, 2, false, false, true},
        {"action phase at 40 s in a buy area", State::ActionPhase, 40, true, true},
        {"action phase after 50 s in a buy area", State::ActionPhase, 51, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        InState(ann, c.state, c.roundTime);
        GameObject* area = c.inArea ? &BuyArea(ann) : nullptr;
        // The area is made after the frames run by InState, so one more frame passes with it in
        // place before the menu is asked for.
        Frames(1);
        if (c.byRequest) {
            ann.World().MakeCurrent();
            // Raises a flag that the manager takes up on its next frame. The flag has to drop on a
            // refusal too, or the menu could open by itself once the player walks into an area.
            SearchAndDestroyManager::RequestToOpenBuyMenu();
            Frames(1);
        } else {
            Press(ann, engine::KeyCode::V);
        }
        EXPECT_EQ(Manager(ann).IsBuyMenuOpen(), c.opens);
        EXPECT_FALSE(Manager(ann).isRequestingToOpenBuyMenu) << "a request is used up either way";
        // Without closing the menu and removing the area, the next case would start with the menu
        // open or inside an area.
        Manager(ann).TryCloseBuyMenu();
        if (area) ann.World().Destroy(*area);
        Frames(1);
    }

    // Keys 1 to 6 click the page's buttons; escape goes back to the base page.
    InState(ann, State::BuyPhase, 2);
    // Opened directly, with no buy area in the world. The menu still stays open through the key
    // presses below, so the area counts for opening by key or request and not for staying open
    // here.
    Manager(ann).OpenBuyMenu();
    Press(ann, engine::KeyCode::Alpha3);
    EXPECT_EQ(Menu(ann).currentLayout, Layout::Heavy);
    EXPECT_TRUE(Menu(ann).goBackButton->activeSelf());
    Press(ann, engine::KeyCode::Escape);
    EXPECT_EQ(Menu(ann).currentLayout, Layout::Base);
    EXPECT_FALSE(Menu(ann).goBackButton->activeSelf());
    EXPECT_TRUE(Manager(ann).IsBuyMenuOpen());
    Manager(ann).TryCloseBuyMenu();

    // An open menu closes once the buy time is over.
    InState(ann, State::ActionPhase, 45);
    Manager(ann).OpenBuyMenu();
    Frames(1);
    ASSERT_TRUE(Manager(ann).IsBuyMenuOpen());
    // The two frames inside InState are enough for the manager to see 51 s and close the menu, so
    // no further step is needed.
    InState(ann, State::ActionPhase, 51);
    EXPECT_FALSE(Manager(ann).IsBuyMenuOpen());
    EXPECT_EQ(Manager(ann).notificationText, "Buy time ended.");
}

// Needs no clients, because MoneyText is static and gets the amount as its argument. The 1050 case
// checks that the group after the comma keeps its leading zero: "1,050" and not "1,50".
TEST(BombHudMoney, TheMoneyLineHasTheDollarSignAndThousandsSeparators) {
    const std::vector<std::pair<int, std::string>> cases{{14000, "$14,000"}, {0, "$0"}, {800, "$800"}, {1050, "$1,050"}};
    for (const auto& [amount, shown] : cases) EXPECT_EQ(SearchAndDestroyManager::MoneyText(amount), shown) << amount;
}

TEST_F(BombHudFixture, TheTimerLineFollowsThePhaseAndTheSide) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    struct Case {
        State state;
        const char* team;
        const char* line;
        const char* onBuyKey; // the banner the buy key shows, "" for none
    };
    // Banners are compared exactly, down to the full stop: "Buy time ended" in the action phase,
    // "Buy time ended." in the states after it. In the buy phase the key shows no banner, although
    // ann stands in no buy area.
    const std::vector<Case> cases{
        {State::WaitingForPlayers, "t", "Starting in: 01:39", "Buy time didn't start yet."},
        {State::BuyPhase, "t", "Buy Equipment: 00:06", ""},
        {State::ActionPhase, "t", "Plant the bomb: 01:59", "Buy time ended"},
        {State::ActionPhase, "ct", "Protect: 01:59", "Buy time ended"},
        {State::ActionPhase, "", "Action Phase: 01:59", "Buy time ended"},
        {State::BombPlanted, "t", "Protect the bomb: 00:12", "Buy time ended."},
        {State::BombPlanted, "ct", "Defuse the bomb", "Buy time ended."},
        {State::BombPlanted, "", "Bomb planted: 00:12", "Buy time ended."},
        {State::RoundEnd, "t", "Next Round in: 6", "Buy time ended."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        JoinTeam(ann, c.team);
        ann.World().MakeCurrent();
        // The times end in .5 so that the few frames before the check do not cross a whole second:
        // 120 - 20.5 leaves 99.5 s, which reads 01:39 and still does some frames later.
        ann.Match().matchStartServerTime = ann.Now() - 20.5;
        // 60.5 s is past the 50 s limit, so the buy key is refused in the action phase, while 3.5
        // s still falls within the buy phase.
        const double roundTime = c.state == State::BuyPhase ? 3.5 : 60.5;
        ann.SetRoom({{"StartAfterTime", 120.0f},
                     {"ExtraParams", services::realtime::Value::Array{engine::Vector3{}, ann.Now() - 12.5}}});
        // A frame in GameOver separates the cases, so neighbours with the same state, such as the
        // three action phase ones, still enter it anew.
        Manager(ann).currentGameState = State::GameOver;
        Frames(1);
        // Both times are set before InState runs its frames, so the timer line is already built
        // from them when the state is first shown.
        Manager(ann).lastBombPlantTime = ann.Now() - 12.5;
        Manager(ann).lastRoundEndTime = ann.World().time().time;
        InState(ann, c.state, roundTime, 3);
        EXPECT_EQ(Manager(ann).timerTxt->text, c.line);
        EXPECT_EQ(Manager(ann).currentRoundTxt->text, "Round 3");
        EXPECT_TRUE(Manager(ann).currentRoundTxt->gameObject().activeSelf());
        // Emptied before the key press, because text left from an earlier case could pass for this
        // one's banner.
        Manager(ann).notificationText.clear();
        Press(ann, engine::KeyCode::V);
        EXPECT_EQ(Manager(ann).notificationText, c.onBuyKey);
    }

    // The round end counts down to 0, then waits for the next round.
    Seconds(7);
    EXPECT_EQ(Manager(ann).timerTxt->text, "Starting New Round...");
    EXPECT_EQ(Manager(ann).currentTimerText, "");
    InState(ann, State::BuyPhase, 1, 0);
    EXPECT_FALSE(Manager(ann).currentRoundTxt->gameObject().activeSelf()) << "no round number before the first";
}

TEST_F(BombHudFixture, TheRoundEndBannerNamesTheWinnersMvpByTheDrawnReason) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("<size=400>ben</size>");
    GamePlayer& cat = Add("cat");
    PlayTogether({&ann, &ben, &cat});
    JoinTeam(ann, "t");
    JoinTeam(ben, "t");
    JoinTeam(cat, "ct");
    // ann's kills are of the wrong type and ben's damage beyond any match: both count 0.
    ann.World().MakeCurrent();
    // With both bad values counted as 0, ann leads in damage by 300 to 0 and ben in kills by 5 to
    // 0, and ben alone has planted. That gives three possible lines.
    ann.Rooms().LocalPlayer()->SetCustomProperties({{"kills", "lots"}, {"zarnstrikedamage", 300}});
    ben.World().MakeCurrent();
    ben.Rooms().LocalPlayer()->SetCustomProperties({{"kills", 5}, {"plantedBomb", 1}, {"zarnstrikedamage", 999999999}});
    // The banner is built on cat's client, which needs these frames to receive what the other two
    // have set.
    Frames(5);

    RoundEndNotification& banner = *Manager(cat).roundEndNotification;
    const std::vector<std::string> allowed{"MVP: ben for Getting the most kills", "MVP: ann for Dealing the most damage",
                                           "MVP: ben for Planting the bomb"};
    std::set<std::string> seen;
    // The reason is drawn again on each Init. If the three were equally likely, 40 draws would
    // miss a given one with a chance of (2/3)^40, about 1 in 11 million, so the set should end up
    // holding all three.
    for (int i = 0; i < 40; ++i) {
        cat.World().MakeCurrent();
        banner.Init("t");
        seen.insert(banner.title2Txt->text);
        EXPECT_EQ(banner.titleTxt->text, "<color=#FFDE70>Terrorists Win</color>");
    }
    for (const std::string& line : seen)
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), line), allowed.end()) << line;
    EXPECT_EQ(seen.size(), 3u) << "nobody defused, so that reason never stands";
    EXPECT_TRUE(banner.gameObject().activeSelf());
    Seconds(6.5f);
    EXPECT_FALSE(banner.gameObject().activeSelf()) << "the banner folds away on its own";

    // A side of one: its member, whatever the reason (a redraw may land on the other bomb reason).
    for (int i = 0; i < 20; ++i) {
        cat.World().MakeCurrent();
        banner.Init("ct");
        EXPECT_EQ(banner.titleTxt->text, "<color=#84C4FF>Counter-Terrorists Win</color>");
        // Searching from position 0 and expecting 0 tests the start of the line. The reason after
        // it is left open because it is drawn at random.
        EXPECT_EQ(banner.title2Txt->text.rfind("MVP: cat for ", 0), 0u) << banner.title2Txt->text;
    }
}

TEST_F(BombHudFixture, TheDeathScreenNamesTheKillerAndTheSpectatedPlayerCleaned) {
    GamePlayer& ann = Add("<size=300>ann</size>");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("   ");
    PlayTogether({&ann, &ben, &cat});
    JoinTeam(ann, "ct");
    JoinTeam(cat, "t");
    ben.World().MakeCurrent();
    GameObject* made = engine::TemplateRegistry::Current().Instantiate(VozadaruziBackInCanvas::TEMPLATE_NAME);
    ASSERT_NE(made, nullptr);
    auto& screen = *made->GetComponent<VozadaruziBackInCanvas>();
    // A view id carries its owner's actor number in the thousands: 2001 / 1000 gives actor 2.
    services::realtime::Player* annPlayer = ben.Rooms().CurrentRoom()->GetPlayer(ann.MyViewId() / 1000);
    services::realtime::Player* catPlayer = ben.Rooms().CurrentRoom()->GetPlayer(cat.MyViewId() / 1000);
    const std::string prefix = VozadaruziBackInCanvas::SPECTATING_PREFIX;

    struct Case {
        services::realtime::Player* killer;
        const char* hit;
        int classUsed;
        std::string byLine;
        std::string spectating;
        engine::Color colour;
    };
    // Cat's nickname is nothing but spaces, so the screen falls back to a guest name made from the
    // actor number.
    const std::string guest = "Guest_" + std::to_string(catPlayer->ActorNumber());
    // An empty hit reads as Body, a class of -1 drops the bracket altogether, and tags inside the
    // hit text are removed just as in names. The colour follows the killer's team.
    const std::vector<Case> cases{
        {annPlayer, "Headshot", 2, "ann<color=yellow> (Headshot)", prefix + "ann", VozadaruziBackInCanvas::CtColor()},
        {annPlayer, "", 2, "ann<color=yellow> (Body)", prefix + "ann", VozadaruziBackInCanvas::CtColor()},
        {annPlayer, "Headshot", -1, "ann", prefix + "ann", VozadaruziBackInCanvas::CtColor()},
        {catPlayer, "<size=900>x", 1, guest + "<color=yellow> (x)", prefix + guest, VozadaruziBackInCanvas::OtherColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byLine);
        int stepped = 0;
        // The screen holds a callback that refers to stepped, a local of this pass. The next Init
        // replaces it before ChangeSpectator is called again, and the Init with nullptr after the
        // loop replaces the last one.
        screen.Init(c.killer, c.hit, c.classUsed, [&](int move) { stepped += move; });
        EXPECT_TRUE(screen.killedByPanel->activeSelf());
        EXPECT_EQ(screen.byUsernameTxt->text, c.byLine);
        EXPECT_EQ(screen.spectatingTxt->text, c.spectating);
        EXPECT_EQ(screen.spectatingTxt->color, c.colour);
        screen.ChangeSpectator(1);
        EXPECT_EQ(stepped, 1);
    }
    screen.Init(nullptr, "", -1, nullptr);
    EXPECT_FALSE(screen.killedByPanel->activeSelf());

    // The spectated player's side colours the line.
    ben.World().MakeCurrent();
    // The name comes from the first argument and the colour from the view's owner, which is why
    // "cat" is shown below although her nickname is blank.
    screen.UpdateSpectatingText("<size=300>ann</size>", services::realtime::NetworkView::Find(ann.MyViewId()));
    EXPECT_EQ(screen.spectatingTxt->text, prefix + "ann");
    EXPECT_EQ(screen.spectatingTxt->color, VozadaruziBackInCanvas::CtColor());
    screen.UpdateSpectatingText("cat", services::realtime::NetworkView::Find(cat.MyViewId()));
    EXPECT_EQ(screen.spectatingTxt->color, VozadaruziBackInCanvas::OtherColor());
}

TEST_F(BombHudFixture, AKillInTheActionPhaseShowsTheKillersCleanedNameOnTheDeathScreen) {
    GamePlayer& ann = Add("<size=300>ann</size>");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    JoinTeam(ann, "ct");
    JoinTeam(ben, "t");
    const int annView = ann.MyViewId();
    ASSERT_TRUE(FramesUntil([&] { return ben.CopyOf<Shooter>(annView) != nullptr; }));
    // Set on ben's manager alone, because the death is dealt and its screen is shown on ben's own
    // client.
    Manager(ben).currentGameState = State::ActionPhase;
    ben.World().MakeCurrent();
    Health* own = ben.MyPlayer()->GetComponent<Health>();
    // Ben has just spawned, so protection after spawning must not swallow the hit. The 500 damage
    // is far above the usual 100 health and kills in one blow.
    own->spawnTime = Health::NEVER_PROTECTED;
    own->TakeHealth(true, 500, "Headshot", ben.Rooms().CurrentRoom()->GetPlayer(annView / 1000),
                    ben.CopyOf<Shooter>(annView), {});
    Seconds(2);
    ben.World().MakeCurrent();
    auto* screen = ben.World().FindObjectOfType<VozadaruziBackInCanvas>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->killedByPanel->activeSelf());
    // Checks the start of the line alone, since the part after the name depends on the hit and the
    // weapon used.
    EXPECT_EQ(screen->byUsernameTxt->text.rfind("ann", 0), 0u) << screen->byUsernameTxt->text;
    EXPECT_EQ(screen->byUsernameTxt->text.find("size=300"), std::string::npos) << screen->byUsernameTxt->text;
    EXPECT_EQ(screen->spectatingTxt->text, std::string(VozadaruziBackInCanvas::SPECTATING_PREFIX) + "ann");
    EXPECT_EQ(screen->spectatingTxt->color, VozadaruziBackInCanvas::CtColor());
}

TEST_F(BombHudFixture, TheBuyAndActionLooksAndTheRoundWindow) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    SearchAndDestroyManager& manager = Manager(ann);
    // Hold the rounds back: a buy phase would open the round window anew.
    manager.masterClientHasSentStartMesage = true;
    // A start time of 1000 s lies far beyond the roughly 15 s this test runs, so no countdown ends
    // in the middle of it.
    ann.SetRoom({{"StartAfterTime", 1000.0f}});
    auto grading = ann.World().Find("PPV")->GetComponent<engine::PostProcessVolume>()->profile->colorGrading;
    auto look = [&] { return std::vector<float>{grading->saturation, grading->contrast, grading->temperature, grading->brightness}; };

    // A duration of 0 sets the values with no frame in between, so they can be compared exactly;
    // the blended values further down are compared with float tolerance.
    manager.SetSaturation(true, 0);
    EXPECT_EQ(look(), (std::vector<float>{-80, 5, -25, -15})) << "the buy look at once";
    ann.World().MakeCurrent();
    manager.SetSaturation(false, 2.5f);
    // Half of the 2.5 s blend has passed, so the saturation must lie strictly between its two
    // ends. The 1.5 s that follow make 2.75 s in all, past the end of the blend.
    Seconds(1.25f);
    EXPECT_GT(grading->saturation, -80);
    EXPECT_LT(grading->saturation, 80);
    Seconds(1.5f);
    const std::vector<float> action = look();
    EXPECT_FLOAT_EQ(action[0], 80);
    EXPECT_FLOAT_EQ(action[1], 7.6f);
    EXPECT_FLOAT_EQ(action[2], 2);
    EXPECT_FLOAT_EQ(action[3], 6);

    ann.World().MakeCurrent();
    manager.buyPhaseWindow->Init(3, false);
    EXPECT_EQ(manager.buyPhaseWindow->teamTxt->text, "Counter-Terrorists");
    EXPECT_EQ(manager.buyPhaseWindow->roundTxt->text, "Round 3");
    Seconds(1);
    // Unfolding is read from the x scale one second after Init, and folding from the y scale
    // twelve seconds after it.
    EXPECT_FLOAT_EQ(manager.buyPhaseWindow->transform().localScale().x, 1);
    Seconds(11);
    EXPECT_FLOAT_EQ(manager.buyPhaseWindow->transform().localScale().y, 0) << "folded away";
}

TEST_F(BombHudFixture, TheAliveIconsBannerDefuseBarAndModeSounds) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    JoinTeam(ann, "t");
    JoinTeam(ben, "ct");
    const int annView = ann.MyViewId();
    // The alive count is made on ann's client, so her copy of ben must exist, or the
    // counter-terrorist row would have no lit icon.
    ASSERT_TRUE(FramesUntil([&] { return ann.CopyOf<Shooter>(ben.MyViewId()) != nullptr; }));
    Frames(5);
    SearchAndDestroyManager& manager = Manager(ann);
    auto alphas = [](const std::vector<engine::Ref<engine::Image>>& row) {
        std::vector<float> out;
        for (const auto& icon : row) out.push_back(icon->color.a);
        return out;
    };
    struct Case {
        int t, ct, exclude;
        std::vector<float> tRow, ctRow;
    };
    // A count of -1 makes the manager count the living itself: ann and ben give 1 per side, and
    // excluding ann's actor number takes her side to 0. The counts 3 and 0 are drawn as given.
    // Alpha 1 stands for alive and 0.2 for the rest.
    const std::vector<Case> cases{
        {-1, -1, -1, {1, 0.2f, 0.2f, 0.2f, 0.2f}, {1, 0.2f, 0.2f, 0.2f, 0.2f}},
        {-1, -1, annView / 1000, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, {1, 0.2f, 0.2f, 0.2f, 0.2f}},
        {3, 0, -1, {1, 1, 1, 0.2f, 0.2f}, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f}},
    };
    for (const Case& c : cases) {
        ann.World().MakeCurrent();
        manager.UpdateAlivePlayerImages(c.t, c.ct, c.exclude);
        EXPECT_EQ(alphas(manager.aliveTerrorImages), c.tRow) << c.t << " " << c.exclude;
        EXPECT_EQ(alphas(manager.aliveCounterTerrorImages), c.ctRow) << c.ct << " " << c.exclude;
    }

    ann.World().MakeCurrent();
    manager.ShowNotification("You have the bomb.", engine::Color::red());
    engine::Transform* banner = manager.notificationTxt->transform().parent();
    // The tinted image is found as the banner's second child, so this check depends on the order
    // of the children.
    EXPECT_EQ(banner->Children()[1]->GetComponent<engine::Image>()->color, engine::Color::red());
    Seconds(1);
    EXPECT_EQ(manager.notificationTxt->text, "You have the bomb.");
    EXPECT_FLOAT_EQ(banner->localScale().x, 1);
    // By now 5.5 s have passed since the notification was shown.
    Seconds(4.5f);
    EXPECT_FLOAT_EQ(banner->localScale().x, 0) << "gone after its hold";

    ann.World().MakeCurrent();
    // The first argument tells whether the local player is the one defusing. Three of 6.5 seconds
    // fill about 0.46 of the bar.
    manager.OnBombDefuseUpdate(true, 3, 6.5f);
    EXPECT_TRUE(manager.defusingImage->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(manager.defusingImage->fillAmount, 3 / 6.5f);
    EXPECT_EQ(manager.defusingTxt->text, "3.0/6.5");
    manager.OnStopDefuse();
    EXPECT_FALSE(manager.defusingImage->gameObject().activeSelf());
    EXPECT_EQ(manager.defusingTxt->text, "");
    manager.OnBombDefuseUpdate(false, 3, 6.5f);
    EXPECT_FALSE(manager.defusingImage->gameObject().activeSelf()) << "another player's defuse shows no bar";

    const auto& sounds = WeaponCarrier::instance()->data->vozadaruziSounds;
    // Entries 2 and 5 are read below, so the test stops here if the list is too short.
    ASSERT_GE(sounds.size(), 7u);
    SearchAndDestroyManager::PlaySound(2, 0);
    EXPECT_EQ(manager.audioSource->clip, sounds[2].clip);
    EXPECT_TRUE(manager.audioSource->isPlaying());
    SearchAndDestroyManager::PlaySound(5, 3);
    // The second sound is due 3 s after its call: at 2.5 s the first clip is still set, and at 3.5
    // s the second has replaced it.
    Seconds(2.5f);
    EXPECT_EQ(manager.audioSource->clip, sounds[2].clip) << "a delayed sound waits";
    Seconds(1);
    EXPECT_EQ(manager.audioSource->clip, sounds[5].clip);
}

} // namespace
} // namespace zarn
