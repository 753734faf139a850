#include "app/Bot.h"

#include "combat/Shooter.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "player/CharacterAnimatorManager.h"
#include "player/Health.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>


namespace zarn {
namespace {

struct BotFixture : test::GameClientsFixture {};

TEST_F(BotFixture, ABotWalksItsPlayerAroundTheMapAndTheOtherClientSeesIt) {
    test::GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)});
    test::GamePlayer& bot = Add("bot", {test::TestMode(0, "Free For All", 600)});
    PlayInto(ann, 0);
    PlayInto(bot, 0);
    ASSERT_EQ(bot.Room().Name(), ann.Room().Name());
    Bot brain(bot.World(), 7);
    engine::GameObject* body = nullptr;
    bot.World().MakeCurrent();
    ASSERT_TRUE(NetworkManager::TryGetMyPlayer(body));
    engine::Vector3 start = body->transform().position();
    Seconds(4);
    engine::Vector3 now = body->transform().position();
    EXPECT_GT(engine::Vector3::Distance(start, now), 4) << "it walks";
    EXPECT_LT(now.y, 0.5f) << "on the floor";

    // Ann's copy of the bot follows it.
    int view = body->GetComponent<services::realtime::NetworkView>()->ViewID();
    ann.World().MakeCurrent();
    services::realtime::NetworkView* seen = services::realtime::NetworkView::Find(view);
    ASSERT_NE(seen, nullptr);
    EXPECT_LT(engine::Vector3::Distance(seen->transform().position(), now), 1.5f);
}

TEST_F(BotFixture, ABotTurnsToAPlayerInSightAndShootsIt) {
    test::GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)});
    test::GamePlayer& bot = Add("bot", {test::TestMode(0, "Free For All", 600)});
    PlayInto(ann, 0);
    PlayInto(bot, 0);
    Seconds(4); // past spawn protection
    engine::GameObject* annBody = nullptr;
    engine::GameObject* botBody = nullptr;
    ann.World().MakeCurrent();
    ASSERT_TRUE(NetworkManager::TryGetMyPlayer(annBody));
    bot.World().MakeCurrent();
    ASSERT_TRUE(NetworkManager::TryGetMyPlayer(botBody));
    // Ann stands fifteen metres to the bot's side, in the open.
    engine::Vector3 at = botBody->transform().position();
    annBody->transform().SetPosition({at.x + 15, 0, at.z});
    engine::Ref<engine::GameObject> annAlive(annBody);
    Bot brain(bot.World(), 3);
    Seconds(6);
    ann.World().MakeCurrent();
    bool hit = !annAlive || annAlive->GetComponent<Health>()->currentHealth < 100; // gone: shot dead
    EXPECT_TRUE(hit) << "the bot found Ann and shot her";
}

// A standing player fifteen metres off in the open, for each class the bots
// play: the rifle pulls against its kick, the scout fires as its finger lifts
// once scoped, the launcher's bot does not blow itself up with her.
struct ClassCase {
    const char* name;
    int classIndex;
    float distance;
};

class BotOfEachClass : public BotFixture, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(BotOfEachClass, KillsAStandingPlayerAndLivesOn) {
    const ClassCase& c = GetParam();
    test::GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)});
    test::GamePlayer& bot = Add("bot", {test::TestMode(0, "Free For All", 600)});
    bot.World().prefs().SetInt("class", c.classIndex);
    PlayInto(ann, 0);
    PlayInto(bot, 0);
    Seconds(4); // past spawn protection
    engine::GameObject* annBody = nullptr;
    engine::GameObject* botBody = nullptr;
    ann.World().MakeCurrent();
    ASSERT_TRUE(NetworkManager::TryGetMyPlayer(annBody));
    bot.World().MakeCurrent();
    ASSERT_TRUE(NetworkManager::TryGetMyPlayer(botBody));
    engine::Vector3 at = botBody->transform().position();
    annBody->transform().SetPosition({at.x + c.distance, 0, at.z});
    engine::Ref<engine::GameObject> annAlive(annBody);
    engine::Ref<engine::GameObject> botAlive(botBody);
    Bot brain(bot.World(), 3);
    ann.World().MakeCurrent();
    EXPECT_TRUE(FramesUntil([&] { return !annAlive; }, 60 * 12)) << c.name << ": the bot shot Ann dead";
    EXPECT_TRUE(botAlive) << c.name << ": the bot is still standing";
}

INSTANTIATE_TEST_SUITE_P(Classes, BotOfEachClass,
                         ::testing::Values(ClassCase{"Assault", 0, 25}, ClassCase{"Scout", 5, 20},
                                           ClassCase{"Rocketeer", 9, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two bots that meet in the open fight it out rather than circling each other.
TEST_F(BotFixture, TwoBotsThatMeetInTheOpenFightItOut) {
    test::GamePlayer& one = Add("one", {test::TestMode(0, "Free For All", 600)});
    test::GamePlayer& two = Add("two", {test::TestMode(0, "Free For All", 600)});
    PlayInto(one, 0);
    PlayInto(two, 0);
    Seconds(4);
    engine::GameObject* oneBody = nullptr;
    engine::GameObject* twoBody = nullptr;
    one.World().MakeCurrent();
    ASSERT_TRUE(NetworkManager::TryGetMyPlayer(oneBody));
    two.World().MakeCurrent();
    ASSERT_TRUE(NetworkManager::TryGetMyPlayer(twoBody));
    engine::Vector3 at = twoBody->transform().position();
    oneBody->transform().SetPosition({at.x + 8, 0, at.z + 4});
    engine::Ref<engine::GameObject> oneAlive(oneBody);
    engine::Ref<engine::GameObject> twoAlive(twoBody);
    Bot first(one.World(), 11);
    Bot second(two.World(), 12);
    EXPECT_TRUE(FramesUntil([&] { return !oneAlive || !twoAlive; }, 60 * 15)) << "one of them died";
}

TEST_F(BotFixture, ABotWithNobodyInSightDancesNowAndThenWhereTheOtherClientSeesIt) {
    test::GamePlayer& ann = Add("ann", {test::TestMode(0, "Free For All", 600)});
    test::GamePlayer& bot = Add("bot", {test::TestMode(0, "Free For All", 600)});
    PlayInto(ann, 0);
    PlayInto(bot, 0);
    Bot brain(bot.World(), 11);
    // Slow frames: the first emote comes within two and a half minutes. Ann's client counts the
    // emotes its copy of the bot starts, whichever copy the bot has after a respawn.
    int emotes = 0;
    bool dancing = false;
    for (int frame = 0; frame < 170 * 20; ++frame) {
        // Ann is nowhere the bot could see her.
        if (Shooter* annOnBot = bot.CopyOf<Shooter>(ann.MyViewId())) annOnBot->gameObject().SetActive(false);
        harness.StepFrames(1, 1.0f / 20);
        Shooter* botOnAnn = ann.CopyOf<Shooter>(bot.MyViewId());
        const bool now = botOnAnn && !botOnAnn->characterAnimatorManager->currentDance.empty();
        emotes += now && !dancing ? 1 : 0;
        dancing = now;
    }
    EXPECT_GE(emotes, 1) << "it danced";
    EXPECT_LE(emotes, 2) << "now and then, not all the time";
}

} // namespace
} // namespace zarn
