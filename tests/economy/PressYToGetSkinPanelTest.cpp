/*
 * Plays a timed skin offer on running game clients, from Init through the Y key and a rewarded ad
 * to the grant and the callback that ends it. The tests count calls of that callback, because a
 * press, an ad's answer and the countdown can each try to end the same offer. They also check what
 * is stored and what other clients see. Frames are stepped by hand, so the length of one frame
 * decides whether an ad was watched or skipped.
 */
#include "economy/PressYToGetSkinPanel.h"

#include "catalogue/CharacterSkin.h"
#include "catalogue/WeaponCarrier.h"
#include "data/PlayerDataStore.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "modes/MidgameReward.h"
#include "player/CharacterSkinManager.h"
#include "rooms/MapInfo.h"
#include "services/realtime/NetworkView.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace zarn {
namespace {

using test::GamePlayer;

// Clients have worlds of their own, and static lookups such as WeaponCarrier::instance() answer
// for the current one. Stepping frames can leave another world current, so the tests make theirs
// current again before reading.
struct OfferFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) { return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)}); }
    static PressYToGetSkinPanel& Offer(GamePlayer& p) { return *p.Match().pressYToGetSkinPanel; }
    // Needs a current world, since the item comes from that world's catalogue.
    static std::shared_ptr<MidgameReward> SkinReward(float showtime = 60) {
        auto reward = std::make_shared<MidgameReward>();
        reward->name = "DesertOpsOffer";
        reward->showtime = showtime;
        reward->itemToGive = WeaponCarrier::instance()->data->characterCustomSkins.at(0);
        return reward;
    }
    void PressY(GamePlayer& p) {
        p.World().MakeCurrent();
        p.World().input().TapKey(engine::KeyCode::Y);
        Frames(1);
    }
    void WatchAd() { harness.StepFrames(1, 6.0f); } // a rewarded ad counts once it ran 5 s
    // One second is short of the five an ad needs, so this ad fails.
    void SkipAd() { harness.StepFrames(1, 1.0f); }
};

TEST_F(OfferFixture, TheSkinTakenIsWornOnEveryClientAndTheOfferEndsOnce) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    const int annView = ann.MyViewId();
    ann.World().MakeCurrent();
    const CharacterSkin& skin = *WeaponCarrier::instance()->data->characterCustomSkins.at(0);
    int ended = 0;
    Offer(ann).Init(300, SkinReward(), [&] { ++ended; });
    Frames(2);

    PressY(ann);
    ann.World().MakeCurrent();
    SkipAd();
    ann.World().MakeCurrent();
    EXPECT_FALSE(Offer(ann).closed) << "a failed ad leaves the offer open";
    EXPECT_FALSE(Offer(ann).pressedY) << "and pressable";
    EXPECT_EQ(skin.AmountHave(), 0);

    Frames(2); // the ad unit loads again
    PressY(ann);
    WatchAd();
    Frames(5);
    ann.World().MakeCurrent();
    EXPECT_EQ(skin.AmountHave(), 1);
    EXPECT_EQ(PlayerDataStore::GetInt("skin", 0), skin.skinIndex);
    EXPECT_TRUE(Offer(ann).closed);
    // Ann's view is looked up in both worlds by the same id, which shows that the skin travelled
    // to Ben's copy of her.
    for (GamePlayer* p : {&ann, &ben}) {
        p->World().MakeCurrent();
        auto* look = services::realtime::NetworkView::Find(annView)->GetComponentInChildren<CharacterSkinManager>(true);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->currentUpdatedInstantCharacterSkinIndex, skin.skinIndex) << p->World().name();
    }

    // The press meets a closed offer, and 70 seconds outlast its 60 second countdown. Neither may
    // call back or grant again.
    PressY(ann);
    Seconds(70);
    ann.World().MakeCurrent();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(skin.AmountHave(), 1) << "granted once";
}

TEST_F(OfferFixture, AnAdAnsweredAfterTheTimeoutEndsTheOfferOnlyOnce) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    ann.World().MakeCurrent();
    int ended = 0;
    // With a showtime of 3, the single 6 second frame of the ad holds both the timeout and the
    // ad's answer.
    Offer(ann).Init(300, SkinReward(3), [&] { ++ended; });
    PressY(ann);
    WatchAd(); // the countdown runs out while the ad plays
    Seconds(1);
    ann.World().MakeCurrent();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(Offer(ann).closed);
}

TEST_F(OfferFixture, TheCountdownTakesTheShorterOfShowtimeAndTheMatchLessThreeSeconds) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    struct Case {
        double matchLeft;
        float showtime;
        float expected;
    };
    // The first row gives 30 - 3 = 27, below 60. The second compares 297 with 60 and takes 60. A
    // negative showtime is raised to 0, so that offer ends at once.
    for (const Case c : {Case{30, 60, 27}, Case{300, 60, 60}, Case{300, -5, 0}}) {
        ann.World().MakeCurrent();
        int ended = 0;
        Offer(ann).Init(c.matchLeft, SkinReward(c.showtime), [&] { ++ended; });
        EXPECT_FLOAT_EQ(Offer(ann).showtime, c.expected) << c.matchLeft << " " << c.showtime;
        Frames(1);
        ann.World().MakeCurrent();
        if (c.expected > 0) {
            // One frame has passed since Init, so the text is already one deltaTime behind the
            // starting value.
            EXPECT_EQ(Offer(ann).showtimeTxt->text, MapInfo::ToTimer(c.expected - ann.World().time().deltaTime, false));
        }
        Seconds(c.expected + 1);
        EXPECT_EQ(ended, 1) << c.matchLeft << " " << c.showtime;
    }
}

TEST_F(OfferFixture, ABrokenRewardGrantsNothingAndSwitchesNoClass) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    ann.World().MakeCurrent();
    PlayerDataStore::SetInt("coins", 40);
    // The amount is negative and the class index does not exist. The offer must still end once,
    // leaving the 40 coins and the class as they were.
    auto reward = SkinReward();
    reward->itemToGive = WeaponCarrier::instance()->data->zp;
    reward->amountToGive = -500;
    reward->forceSetClass = 999;
    const int classBefore = WeaponCarrier::currentClassIndex();
    int ended = 0;
    Offer(ann).Init(300, reward, [&] { ++ended; });
    PressY(ann);
    WatchAd();
    Frames(3);
    ann.World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 40);
    EXPECT_EQ(WeaponCarrier::currentClassIndex(), classBefore);
    EXPECT_EQ(ended, 1);
    EXPECT_GE(ann.LogCount("no class 999"), 1);
}

} // namespace
} // namespace zarn
