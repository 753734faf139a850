#include "app/Bot.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "combat/Shooter.h"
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
