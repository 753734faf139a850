/*
 * Checks that player values go to the local preferences while signed out and to the account's
 * cache and database while signed in. Signing in sets both the auth client's account and the
 * store's uid; tests then step the world by hand, because database answers and delayed writes
 * arrive as frames pass. The store's uid, cache and coin lock sit behind static accessors, so
 * tests can plant values there directly. Committed writes land in the fixture's list with their
 * real time, which lets tests check path, value and delay together.
 */
#include "data/PlayerDataStore.h"

#include "catalogue/WeaponCarrier.h"
#include "data/CloudClient.h"
#include "data/NewEncryptor.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "services/cloud/Backend.h"
#include "services/cloud/DatabaseClient.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "shell/DebugNew.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zarn;

namespace {

// A store on the real account database; every committed write is recorded
// with the real time it reached the database.
struct StoreFixture : ::testing::Test {
    struct Write {
        std::string path;
        std::string value;
        float at;
    };
    // Declared first so that it is destroyed last, after the backend that is attached to it.
    engine::World world;
    services::cloud::Backend cloud{{":memory:", 1000}};
    std::vector<Write> writes;
    std::map<std::string, std::string> uids; // by account name

    void SetUp() override {
        world.MakeCurrent();
        cloud.Attach(world);
        world.CreateGameObject("CloudClient").AddComponent<CloudClient>();
        cloud.OnWritten().Add([this](const std::string& path, const std::string& json) {
            // The database hands over JSON, and reading it as a string strips the quotes, so a
            // stored "40" is recorded as 40. A bare JSON number would throw here, which also pins
            // that numbers are stored as strings.
            writes.push_back({path, nlohmann::json::parse(json).get<std::string>(), world.time().unscaledTime});
        });
        // Three frames: 0.05 * 60 + 0.5 is 3.5, cut to 3. The log text expected in
        // DeleteKeySignedOutOnlyLogs contains the clock value these frames produce, so another
        // wait here changes that string.
        RunFor(0.05f);
    }
    // Signs the auth client in as `name` (made on first use) and the store with
    // that account, as a sign-in does; an empty name signs the store out.
    std::string SignIn(const std::string& name) {
        // This branch changes just the store's uid. It neither flushes nor signs the auth client
        // out, so a test that needs either does it itself.
        if (name.empty()) return PlayerDataStore::MYUID() = "";
        // Must come before the auth client switches, so that delayed values of the previous
        // account are sent while that account is still signed in.
        PlayerDataStore::FlushPendingWrites();
        auto& db = services::cloud::DatabaseClient::Of(world);
        auto task = uids.count(name) ? db.SignInWithEmailAndPasswordAsync(name + "@test.io", "secret1")
                                     : db.CreateUserWithEmailAndPasswordAsync(name + "@test.io", "secret1");
        world.Step(1.0f / 60);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.Exception();
        uids[name] = task.Result().uid;
        return PlayerDataStore::MYUID() = task.Result().uid;
    }
    // Call SignIn for the name first. For an unknown name the map lookup inserts an empty uid,
    // which gives a wrong path and also makes a later SignIn take the existing-account branch.
    std::string Path(const std::string& name, const std::string& key) { return "users/" + uids[name] + "/" + key; }
    void RunFor(float seconds) {
        // Rounds to whole frames, so 6.9 seconds are 414 steps and 0.1 seconds are 6.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) world.Step(1.0f / 60);
    }
};

} // namespace

TEST_F(StoreFixture, SignedOutCoinsArePlainIntegersInTheLocalStore) {
    std::vector<std::string> results;
    PlayerDataStore::lockCoins() = true; // does not apply signed out
    // Signed out, the answer comes inside the call: no frame is stepped before the results are
    // checked.
    PlayerDataStore::SetInt("coins", 120, [&](const std::string& r) { results.push_back(r); });
    EXPECT_EQ(world.prefs().GetInt("coins"), 120);
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 120);
    EXPECT_EQ(results, std::vector<std::string>{"Success"});
    EXPECT_TRUE(writes.empty());
}

// Coins are written under another key, tekg2, enciphered with the account's uid. Callers keep
// asking for "coins" and get the plain number back, so the cipher stays hidden behind SetInt and
// GetInt.
TEST_F(StoreFixture, SignedInCoinsAreStoredOnlyAsCipherText) {
    std::string uid = SignIn("A");
    std::vector<std::string> results;
    PlayerDataStore::SetInt("coins", 120, [&](const std::string& r) { results.push_back(r); });
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 120) << "the cache answers at once";
    auto& cache = PlayerDataStore::localUserData();
    EXPECT_EQ(cache.count("coins"), 0u);
    ASSERT_EQ(cache.count("tekg2"), 1u);
    EXPECT_EQ(NewEncryptor::Decrypt(cache["tekg2"], uid), "120");
    // One frame brings the write to the database, while its callback needs further frames.
    // Stepping exactly once lets the test look at the state in between.
    world.Step(1.0f / 60);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, Path("A", "tekg2"));
    EXPECT_EQ(writes[0].value, cache["tekg2"]);
    EXPECT_FALSE(cloud.Peek(Path("A", "coins"))) << "the record never gets a coins field";
    EXPECT_TRUE(results.empty()) << "the answer arrives on a later frame";
    RunFor(0.1f);
    EXPECT_EQ(results, std::vector<std::string>{"Success"});
}

TEST_F(StoreFixture, LockedCoinsRefuseTheWriteAndKeepTheBalance) {
    SignIn("A");
    PlayerDataStore::SetInt("coins", 50);
    PlayerDataStore::lockCoins() = true;
    std::vector<std::string> results;
    PlayerDataStore::SetInt("coins", 5, [&](const std::string& r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<std::string>{"Failed"});
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 50);
    RunFor(0.1f);
    // The single write is the earlier balance of 50. The refused 5 changed neither cache nor
    // database, and its answer came without a frame.
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(StoreFixture, BalanceEncipheredForAnotherAccountReadsAsTheDefault) {
    SignIn("A");
    PlayerDataStore::localUserData()["tekg2"] = NewEncryptor::Encrypt("900", "uid-B");
    // The default is 7 so that a fallback can be told from both the planted 900 and a plain zero.
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 7), 7);
}

TEST_F(StoreFixture, BurstOfStatisticWritesBecomesOneDelayedWriteOfTheLastValue) {
    SignIn("A");
    // At this scale 7 real seconds are 2.8 scaled ones. A delay counted in scaled time would last
    // 17.5 real seconds and miss the window checked below.
    world.time().timeScale = 0.4f; // debounce runs on real time
    std::vector<std::string> calls;
    for (int i = 1; i <= 3; ++i) {
        // The loop counter is captured by value because the callback runs after the loop has
        // ended.
        PlayerDataStore::SetInt("TotalKills", i, [&, i](const std::string& r) { calls.push_back(std::to_string(i) + r); });
        EXPECT_EQ(PlayerDataStore::GetInt("TotalKills", 0), i);
        if (i < 3) RunFor(2.0f);
    }
    float lastCall = world.time().unscaledTime;
    // The calls fall at 0, 2 and 4 seconds. Silence until 10.9 shows that each call restarts the
    // delay, since the first call's own 7 seconds ended long before.
    RunFor(6.9f);
    EXPECT_TRUE(writes.empty());
    RunFor(0.3f);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, Path("A", "TotalKills"));
    EXPECT_EQ(writes[0].value, "3");
    EXPECT_NEAR(writes[0].at - lastCall, 7.0f, 0.05f);
    RunFor(0.1f);
    // The callbacks of the replaced calls 1 and 2 are never run; just the call whose value was
    // written gets an answer.
    EXPECT_EQ(calls, std::vector<std::string>{"3Success"});
}

// Matching ignores case but needs the whole key: "totalkill", one letter short, gets no delay. A
// delay of 0 means the value is not held back, as for the coin key tekg2.
TEST(PlayerDataStoreDebounce, DelaysByLowerCasedKey) {
    struct Case {
        const char* key;
        float delay;
    };
    for (auto [key, delay] : {Case{"TotalKills", 7}, Case{"assists", 7}, Case{"totalHeadshots", 7},
                              Case{"ChickensKilled", 7}, Case{"playTime", 10}, Case{"tekg2", 0}, Case{"coins", 0},
                              Case{"zp", 0}, Case{"tek1g1", 0}, Case{"totalkill", 0}})
        EXPECT_EQ(PlayerDataStore::DEBOUNCE_TIME(key), delay) << key;
}

TEST_F(StoreFixture, PendingWriteGoesToTheAccountItWasMadeFor) {
    SignIn("A");
    PlayerDataStore::SetInt("totalScore", 40);
    // SignIn flushes and then steps one frame, so A's 40 is already written when B's value is set.
    // B's 5 starts its own 7 second delay.
    SignIn("B"); // another account signs in before the delay is over
    PlayerDataStore::SetInt("totalScore", 5);
    ASSERT_EQ(writes.size(), 1u) << "A's pending write is owed to A, not dropped";
    EXPECT_EQ(writes[0].path, Path("A", "totalScore"));
    EXPECT_EQ(writes[0].value, "40");
    RunFor(7.5f);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].path, Path("B", "totalScore"));
    EXPECT_EQ(writes[1].value, "5");
    // Peek returns the raw JSON, hence the inner quotes. A's record still holds 40 after B's
    // write.
    EXPECT_EQ(cloud.Peek(Path("A", "totalScore")), "\"40\"");

    writes.clear();
    SignIn("A");
    PlayerDataStore::SetInt("totalDeaths", 3);
    PlayerDataStore::FlushPendingWrites(); // what sign-out does while A is still signed in
    SignIn("");
    // No frame has passed since the flush, so the write is still on its way when the auth client
    // signs out.
    services::cloud::DatabaseClient::Of(world).SignOut();
    RunFor(0.1f);
    ASSERT_EQ(writes.size(), 1u) << "queued before the sign-out, it still counts for A";
    EXPECT_EQ(writes[0].path, Path("A", "totalDeaths"));
    RunFor(8.0f);
    EXPECT_EQ(writes.size(), 1u) << "a flushed write is not written again";
}

// A refusal by the database does not roll the cache back, unlike locked coins, where the new value
// never reaches the cache. The player keeps seeing ABC although it was not saved.
TEST_F(StoreFixture, RefusedWriteReportsFailedAndKeepsTheCachedValue) {
    SignIn("A");
    cloud.FailNext(services::cloud::Backend::Operation::Write, "refused");
    std::string result;
    PlayerDataStore::SetString("clan", "ABC", [&](const std::string& r) { result = r; });
    RunFor(0.1f);
    EXPECT_EQ(result, "Failed");
    EXPECT_EQ(PlayerDataStore::GetString("clan", ""), "ABC");
}

TEST_F(StoreFixture, SignedInReadsOfAbsentNullAndMalformedValues) {
    SignIn("A");
    auto& cache = PlayerDataStore::localUserData();
    cache["clanNull"] = "null";
    // Not a whole number, so the read gives the default 1000 instead of cutting the text to 12.
    cache["elo"] = "12.5";
    cache["hat"] = "999";
    cache["emote"] = "-4";
    // With a first size of 5 the highest hat index is 4, so 999 is read as 4. A negative emote
    // index is raised to 0.
    WeaponCarrier::Sizes() = {5, 3};
    EXPECT_EQ(PlayerDataStore::GetString("clan", ""), "");
    EXPECT_EQ(PlayerDataStore::GetString("clanNull", ""), "");
    EXPECT_FALSE(PlayerDataStore::HasKey("accountCreateDate"));
    EXPECT_FALSE(PlayerDataStore::HasKey("clanNull"));
    EXPECT_EQ(PlayerDataStore::GetInt("elo", 1000), 1000);
    EXPECT_EQ(PlayerDataStore::GetInt("hat", 0), 4);
    EXPECT_EQ(PlayerDataStore::GetInt("emote", 1), 0);

    SignIn("");
    world.prefs().SetInt("hat", 999);
    world.prefs().SetInt("emote", -4);
    EXPECT_EQ(PlayerDataStore::GetInt("hat", 0), 4) << "signed out, the stored index is clamped too";
    EXPECT_EQ(PlayerDataStore::GetInt("emote", 1), 0);
}

TEST_F(StoreFixture, SetIntsAnswersOnceWhenItsWritesHaveAnswered) {
    std::vector<std::string> results;
    auto keep = [&](const std::string& r) { results.push_back(r); };
    PlayerDataStore::SetInts({"a", "b"}, {1, 2}, keep);
    EXPECT_EQ(results, std::vector<std::string>{"Success"}) << "signed out the writes are done at once";
    EXPECT_EQ(world.prefs().GetInt("b"), 2);

    SignIn("A");
    struct Case {
        int refused;
        const char* answer;
    };
    // Two writes with zero, one or two refusals still give one combined answer, and a single
    // refusal is enough to make it Failed.
    for (auto [refused, answer] : {Case{0, "Success"}, Case{1, "Failed"}, Case{2, "Failed"}}) {
        results.clear();
        for (int i = 0; i < refused; ++i) cloud.FailNext(services::cloud::Backend::Operation::Write, "refused");
        PlayerDataStore::SetInts({"a", "b"}, {1, 2}, keep);
        EXPECT_TRUE(results.empty()) << "no answer before the database has answered";
        RunFor(0.1f);
        EXPECT_EQ(results, std::vector<std::string>{answer}) << refused << " refused";
    }
    PlayerDataStore::lockCoins() = true;
    results.clear();
    PlayerDataStore::SetInts({"coins", "a"}, {9, 1}, keep);
    RunFor(0.1f);
    EXPECT_EQ(results, std::vector<std::string>{"Failed"}) << "a refused coin write counts";
    int total = 0;
    PlayerDataStore::AddInt("a", 4, total);
    // The key holds 1 from the writes above, so adding 4 gives 5, handed back through the
    // reference argument.
    EXPECT_EQ(total, 5);
}

TEST_F(StoreFixture, DeleteKeySignedOutOnlyLogs) {
    DebugNew::debugOverrideEnable() = true;
    world.prefs().SetInt("x", 1);
    PlayerDataStore::DeleteKey("x");
    EXPECT_TRUE(world.prefs().HasKey("x"));
    ASSERT_EQ(world.log().Entries().size(), 1u);
    EXPECT_EQ(world.log().Entries()[0].message, "[DebugNew:0.050000004]:Can't DeleteKey'x'! not logged in!");
}

TEST_F(StoreFixture, DeletingAKeyDropsItsDelayedWrite) {
    // Attached before the delete, because a signed-in DeleteKey reaches the database side as a
    // call on this page.
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Current().Attach(page);
    SignIn("A");
    PlayerDataStore::SetInt("totalKills", 9);
    PlayerDataStore::DeleteKey("totalKills");
    EXPECT_EQ(PlayerDataStore::GetInt("totalKills", 0), 0);
    EXPECT_FALSE(PlayerDataStore::HasPendingWrite("totalKills"));
    PlayerDataStore::Logout(); // flushes what is still pending
    // Longer than the 7 second delay of this key, so a delayed write that survived the delete
    // would show up.
    RunFor(8.0f);
    EXPECT_TRUE(writes.empty()) << "the delayed write would put the deleted value back";
    ASSERT_EQ(page->CallsTo("deleteAtPath").size(), 1u);
}

TEST_F(StoreFixture, AsynchronousReadsSignedOutAnswerFromTheLocalStore) {
    world.prefs().SetInt("kills", 9);
    int got = -1;
    // Starting from "unset" tells a callback that delivered an empty string from one that never
    // ran.
    std::string text = "unset";
    PlayerDataStore::GetRealInt("kills", [&](int v) { got = v; });
    PlayerDataStore::GetRealString("missing", [&](const std::string& v) { text = v; });
    EXPECT_EQ(got, 9);
    EXPECT_EQ(text, "");
}

TEST_F(StoreFixture, SignedInDeleteAndSignOutGoThroughTheHostingPage) {
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Current().Attach(page);
    std::string uid = SignIn("A");
    PlayerDataStore::localUserData()["clan"] = "ABC";
    PlayerDataStore::DeleteKey("clan");
    EXPECT_EQ(PlayerDataStore::GetString("clan", ""), "") << "a deleted value does not read back";
    EXPECT_FALSE(PlayerDataStore::HasKey("clan"));
    PlayerDataStore::Logout();
    EXPECT_FALSE(PlayerDataStore::IsLoggedIn());
    ASSERT_EQ(page->Calls().size(), 2u);
    EXPECT_EQ(page->Calls()[0].function, "deleteAtPath");
    // The page is given the path with a leading slash, unlike the paths recorded for database
    // writes.
    EXPECT_EQ(page->Calls()[0].args, std::vector<services::host::HostArg>{"/users/" + uid + "/clan"});
    EXPECT_EQ(page->Calls()[1].function, "LogoutUser");
}
