#include "app/Bot.h"

#include "engine/GameObject.h"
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

} // namespace
} // namespace zarn
