/*
 * Drives the event reporter and the leaderboard calls against a web API living in the same
 * process, then checks row parsing and sorting without a request. Static calls send requests
 * through the current router, and answers arrive while the world is stepped, so the networked
 * tests run some frames before they look at the API's store or at what the panel hook collected.
 * SetUp makes the world current first and only then attaches the API to the current router.
 */
#include "data/AnalyticsManager.h"
#include "data/PlayerDataStore.h"

#include "engine/GameObject.h"
#include "engine/WebRequestRouter.h"
#include "engine/World.h"
#include "services/webapi/FormData.h"
#include "services/webapi/WebApiService.h"
#include "shell/DebugNew.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zarn;
using services::webapi::WebApiService;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A client on the in-process web API.
struct WebApiClient : ::testing::Test {
    engine::World world;
    WebApiService api;

    void SetUp() override {
        world.MakeCurrent();
        api.Attach(engine::WebRequestRouter::Current());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

// Drops everything but the numbers, so the sort test compares the order alone.
std::vector<float> Values(const std::vector<LeaderboardSlot>& rows) {
    std::vector<float> values;
    for (auto& row : rows) values.push_back(row.Value);
    return values;
}

} // namespace

TEST_F(WebApiClient, EventsReachTheApiOncePerRunWhenAsked) {
    AnalyticsManager::ReportEvent("early", false);
    Frames(3);
    EXPECT_EQ(api.store().EventCount("early"), 0) << "no analytics component has woken yet";

    world.CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    // Each name is reported three times. The true flag limits a name to one stored event per run,
    // so the counts end at 1 and 3.
    for (int i = 0; i < 3; ++i) {
        AnalyticsManager::ReportEvent("Zarn_Vanilla", true);
        AnalyticsManager::ReportEvent("reward_shop", false);
    }
    Frames(3);
    EXPECT_EQ(api.store().EventCount("Zarn_Vanilla"), 1);
    EXPECT_EQ(api.store().EventCount("reward_shop"), 3);
}

TEST_F(WebApiClient, LeaderboardComesFromTheApiByStat) {
    api.SetStat("u1", "totalKills", 12);
    api.SetStat("u2", "totalKills", 30);
    // This user has only the other stat, so the row must be missing from the kills board and stand
    // alone on the score board.
    api.SetStat("u3", "totalScore", 99);
    world.CreateGameObject(PlayerDataStore::HOST_OBJECT_NAME).AddComponent<PlayerDataStore>();
    std::vector<std::vector<LeaderboardSlot>> shown;
    PlayerDataStore::panelHooks().leaderboards = [&](const std::vector<LeaderboardSlot>& rows, int) {
        shown.push_back(rows);
    };

    PlayerDataStore::GetLeaderboard("Clan Members"); // clan boards rank by kills
    PlayerDataStore::GetLeaderboard("totalScore");
    Frames(5);
    ASSERT_EQ(shown.size(), 2u);
    auto clans = shown[0];
    // The result is read from clans itself, so SortLB has to order the given vector in place.
    // Sorting first also keeps the check independent of the order in which the API lists the two
    // rows.
    PlayerDataStore::SortLB(clans, false);
    EXPECT_EQ(clans, (std::vector<LeaderboardSlot>{{"u2", 30, false}, {"u1", 12, false}}));
    EXPECT_EQ(shown[1], (std::vector<LeaderboardSlot>{{"u3", 99, false}}));

    PlayerDataStore::GetLeaderboard("bad stat!"); // the API refuses it: nothing reaches the panel
    Frames(5);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(WebApiClient, TheStatNameTravelsAsOneQueryValue) {
    std::vector<std::string> queries;
    engine::WebRequestRouter::Current().Register("https://zarn.io/api/getleaderboard",
                                                 [&](const engine::WebRequestMessage& m) {
                                                     queries.push_back(m.query());
                                                     return engine::WebResponse{200, {}, "[]"};
                                                 });
    world.CreateGameObject(PlayerDataStore::HOST_OBJECT_NAME).AddComponent<PlayerDataStore>();
    // The name holds a space and an ampersand. Without escaping, the query would split into two
    // fields, stat and admin, and the count of one below would fail.
    PlayerDataStore::GetLeaderboard("total Kills&admin=1");
    Frames(3);
    ASSERT_EQ(queries.size(), 1u);
    auto fields = services::webapi::FormData::FromUrlEncoded(queries[0]);
    ASSERT_TRUE(fields) << queries[0];
    ASSERT_EQ(fields->parts().size(), 1u) << queries[0];
    EXPECT_EQ(fields->parts()[0].name, "stat");
    EXPECT_EQ(fields->parts()[0].value, "total Kills&admin=1");
}

TEST_F(WebApiClient, LeaderboardSubmissionAnswersThatNothingWasSent) {
    DebugNew::debugOverrideEnable() = true;
    std::vector<std::string> answers;
    PlayerDataStore::SetPointsToLeaderboards({{"Elo", 3600}}, [&](const std::string& r) { answers.push_back(r); });
    // No frame is stepped before this check, so the callback has to run inside the call.
    EXPECT_EQ(answers, std::vector<std::string>{"Failed"});
    ASSERT_FALSE(world.log().Entries().empty());
    EXPECT_NE(world.log().Entries().back().message.find("SetPointsToLeaderboards is disabled for now!"),
              std::string::npos);
    PlayerDataStore::SetPointsToLeaderboards({{"Wins", 1}}, {}); // callers may pass none
}

TEST(LeaderboardRows, AnswersBecomeRowsInServerOrder) {
    engine::World world;
    world.MakeCurrent();
    struct Row {
        const char* answer;
        std::vector<LeaderboardSlot> rows;
    };
    // The value may sit under differing keys and may be text: "4" becomes 4, while the "Gold"
    // before it is passed over. With no usable number the row keeps 0, and with no uid the name
    // stays empty. An answer that is a single object or not JSON gives no rows instead of an
    // error.
    const Row rows[] = {
        {R"([{"uid":"a","totalScore":5},{"uid":"b","totalScore":7.5}])", {{"a", 5}, {"b", 7.5f}}},
        {R"([{"name":"x","uid":"c","rank":"Gold","kills":"4"}])", {{"c", 4}}},
        {R"([{"uid":"d","note":"none"},{"score":3}])", {{"d", 0}, {"", 3}}},
        {R"({"uid":"a","score":1})", {}},
        {"<html>", {}},
    };
    for (const Row& r : rows) EXPECT_EQ(PlayerDataStore::ConvertNewLeaderboardData(r.answer), r.rows) << r.answer;
}

TEST(LeaderboardRows, SortHighestFirstOrReversed) {
    std::vector<LeaderboardSlot> rows{{"a", 5}, {"b", 9}, {"c", 7}};
    EXPECT_EQ(Values(PlayerDataStore::SortLB(rows, false)), (std::vector<float>{9, 7, 5}));
    EXPECT_EQ(Values(PlayerDataStore::SortLB(rows, true)), (std::vector<float>{5, 7, 9}));
}
