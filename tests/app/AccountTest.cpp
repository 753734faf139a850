/*
 * Runs whole game clients against one account database held in memory and checks what the player
 * data store answers, stores and shows. A test starts clients through the fixture, calls the
 * static store functions, steps the harness until answers arrive, and then compares them with the
 * raw database content read by Peek. The static calls work on the world that is current, so
 * MakeCurrent is repeated after frames are stepped and before the store is read again. Failures
 * are brought about with FailNext on the database, or with a failing writer on the device's
 * preferences.
 */
#include "data/CloudClient.h"

#include "app/Client.h"
#include "catalogue/CaseData.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponCarrierData.h"
#include "data/NewEncryptor.h"
#include "data/PlayerDataStore.h"
#include "data/PlayerValueWrites.h"
#include "economy/CasePanel.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/TemplateRegistry.h"
#include "engine/Random.h"
#include "menus/NameTag.h"
#include "services/cloud/DatabaseClient.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "services/cloud/Backend.h"
#include "services/realtime/Backend.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/ItemInspector.h"
#include "support/GameClients.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zarn;
using services::cloud::Backend;

namespace {

// Real game clients, started into their menu, on one account database.
struct AccountFixture : ::testing::Test {
    // The backends are declared before the players because members are destroyed in reverse order:
    // the clients, which were given pointers to both, go first.
    Backend cloud{{":memory:", 1000}};
    services::realtime::Backend rooms;
    test::Harness harness;
    // Held by pointer, so the references that Start returned stay good when a later Start makes
    // this vector grow.
    std::vector<std::unique_ptr<test::GamePlayer>> players;
    // Every user-changed event each client raised, as "name/isRegister".
    std::vector<std::vector<std::string>> events;

    // Adds one more client on the shared backends and returns it. Tests that look at the device's
    // store, or start again from it, pass a folder of their own.
    test::GamePlayer& Start(const std::string& dataFolder = "") {
        Client::Options options;
        options.name = "client" + std::to_string(players.size());
        options.rooms = &rooms;
        options.cloud = &cloud;
        options.dataFolder = dataFolder;
        auto player = std::make_unique<test::GamePlayer>();
        player->game = std::make_unique<Client>(options);
        harness.Add(player->World());
        players.push_back(std::move(player));
        events.emplace_back();
        auto& seen = events.back();
        PlayerDataStore::OnUserChanged().Add([&seen](const User& user, bool isRegister) {
            seen.push_back(user.displayName + "/" + (isRegister ? "new" : "old"));
        });
        // The listener is in place before these first frames, so a sign-in restored during
        // start-up is recorded too.
        harness.StepFrames(3);
        return *players.back();
    }

    // Runs a sign-in call in `p`'s world and steps until it answers; every
    // answer it got (one is expected), after a few frames more.
    std::vector<std::string> Answers(test::GamePlayer& p,
                                     const std::function<void(PlayerDataStore::SetCallback)>& call) {
        // Shared with the callback, which may still be called after this function has given up
        // waiting and returned.
        auto answers = std::make_shared<std::vector<std::string>>();
        p.World().MakeCurrent();
        call([answers](const std::string& r) { answers->push_back(r); });
        // Stops after 300 frames, so a call that gets no answer returns an empty list and fails
        // the comparison instead of hanging the run.
        for (int i = 0; i < 300 && answers->empty(); ++i) harness.StepFrames(1);
        // A second, unwanted answer would land in the list during these frames.
        harness.StepFrames(30);
        // Callers read the static store right after this returns, for example MYUID after
        // Register, and must get the values of `p`.
        p.World().MakeCurrent();
        return *answers;
    }
    std::vector<std::string> Register(test::GamePlayer& p, const std::string& name, const std::string& password) {
        return Answers(p, [&](auto then) { PlayerDataStore::UsernameRegister(name, password, then); });
    }
    std::vector<std::string> Login(test::GamePlayer& p, const std::string& name, const std::string& password) {
        return Answers(p, [&](auto then) { PlayerDataStore::UsernameLogin(name, password, then); });
    }
    using Answer = std::vector<std::string>;
};

// A list of one entry, so comparing with it checks the text and also that there was exactly one
// answer.
const AccountFixture::Answer kSuccess{"Success"};

} // namespace

// The first client signs up, saves 240 coins and signs out; a second client then signs in to the
// same account and must find the same uid and the same 240.
TEST_F(AccountFixture, SignUpSignOutAndSignInAgainOnANewWorldReadsTheSameBalance) {
    auto& first = Start();
    EXPECT_EQ(Register(first, "Bob", "secret1"), kSuccess);
    ASSERT_TRUE(PlayerDataStore::IsLoggedIn());
    const std::string uid = PlayerDataStore::MYUID();
    EXPECT_EQ(PlayerDataStore::currentUser().displayName, "Bob") << "the name comes from the e-mail";
    // The fallback passed here is 0, so 3500 can only be a value that the new account was given.
    EXPECT_EQ(PlayerDataStore::GetInt("elo", 0), 3500);
    EXPECT_FALSE(cloud.Peek("users/" + uid + "/tekg2")) << "the phone channel starts without a balance";
    // Peek returns the stored JSON text, so a string is compared together with its quotes.
    EXPECT_EQ(cloud.Peek("users/" + uid + "/public/myUsername"), "\"Bob\"");

    std::vector<std::string> stored;
    PlayerDataStore::SetInt("coins", 240, [&](const std::string& r) { stored.push_back(r); });
    harness.RunFor(5.5f); // and the session is counted
    first.World().MakeCurrent();
    EXPECT_EQ(stored, kSuccess);
    EXPECT_EQ(cloud.Peek("users/" + uid + "/sessions"), "\"1\"");
    PlayerDataStore::Logout();
    EXPECT_FALSE(PlayerDataStore::IsLoggedIn());
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 0) << "signed out reads the local store";
    // Signing out raises the event with an empty display name, which is why the second entry has
    // nothing before the slash.
    EXPECT_EQ(events[0], (std::vector<std::string>{"Bob/new", "/old"}));

    auto& second = Start();
    int coinsWhenAnswered = -1;
    auto answers = Answers(second, [&](auto then) {
        PlayerDataStore::UsernameLogin("Bob", "secret1", [&, then](const std::string& r) {
            // Read inside the callback on purpose. Answers steps 30 more frames before it returns,
            // so a balance read after it could not show whether Success came before or after the
            // record was loaded.
            coinsWhenAnswered = PlayerDataStore::GetInt("coins", -1);
            then(r);
        });
    });
    EXPECT_EQ(answers, kSuccess) << "one answer, after the record was read";
    EXPECT_EQ(coinsWhenAnswered, 240);
    EXPECT_EQ(PlayerDataStore::MYUID(), uid);
    EXPECT_EQ(events[1], std::vector<std::string>{"Bob/old"});
}

TEST_F(AccountFixture, SignInFailuresAreReportedAndLeaveTheStoreSignedOut) {
    auto& p = Start();
    ASSERT_EQ(Register(p, "Bob", "secret1"), kSuccess);
    PlayerDataStore::Logout();
    // The name differs from the first one only in its capital letter and is still refused, so
    // names that differ only in case count as one account.
    EXPECT_EQ(Register(p, "bob", "other12"),
              std::vector<std::string>{"Error: The email address is already in use by another account."});
    // A wrong password and an unknown name must give the same text, so the answer does not tell
    // whether the account exists.
    EXPECT_EQ(Login(p, "Bob", "wrong12"), std::vector<std::string>{"Error: Wrong email or password."});
    EXPECT_EQ(Login(p, "Nobody", "secret1"), std::vector<std::string>{"Error: Wrong email or password."});
    EXPECT_FALSE(PlayerDataStore::IsLoggedIn());
    auto shown = p.ShownErrors();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Wrong email or password."), shown.end());
}

// Covers the two places where a sign-in can break after the password was accepted: reading the
// record, and creating it. Both must end signed out, with an error as the answer.
TEST_F(AccountFixture, FailedRecordReadOrCreationIsReportedNotAnsweredWithSuccess) {
    auto& p = Start();
    ASSERT_EQ(Register(p, "Bob", "secret1"), kSuccess);
    const std::string uid = PlayerDataStore::MYUID();
    PlayerDataStore::SetInt("coins", 70);
    harness.StepFrames(3);
    PlayerDataStore::Logout();
    // Taken after the sign-out, so that the check below counts only what the failed sign-in
    // raises.
    size_t eventsBefore = events[0].size();

    cloud.FailNext(Backend::Operation::Read, "network down");
    EXPECT_EQ(Login(p, "Bob", "secret1"), std::vector<std::string>{"Error: Failed to get user data: network down"});
    EXPECT_FALSE(PlayerDataStore::IsLoggedIn());
    // The coins are stored encrypted with the uid under this key. Finding 70 there shows that the
    // failed read did not lead to a fresh record being written over the old one.
    EXPECT_EQ(cloud.Peek("users/" + uid + "/tekg2"), "\"" + NewEncryptor::Encrypt("70", uid) + "\"")
        << "a failed read is not taken for a missing record";
    EXPECT_EQ(events[0].size(), eventsBefore + 1) << "only the sign-out state is announced";
    EXPECT_EQ(events[0].back(), "/old");

    // This sign-up creates the account but not its record. That is why the later sign-in with the
    // same password succeeds, and why it is announced as "Ann/new" although it is a login.
    cloud.FailNext(Backend::Operation::Write, "disk full");
    EXPECT_EQ(Register(p, "Ann", "secret1"), std::vector<std::string>{"Error: Failed to set user data"});
    EXPECT_FALSE(PlayerDataStore::IsLoggedIn());
    EXPECT_EQ(Login(p, "Ann", "secret1"), kSuccess) << "the next sign-in makes the record";
    EXPECT_EQ(events[0].back(), "Ann/new");
}

// A record that is not a JSON object is not played on: its first write would
// replace it. The sign-in says so, and the record stays as it was.
TEST_F(AccountFixture, ARecordThatIsNotAnObjectIsReportedAndLeftAsItIs) {
    auto& p = Start();
    // Accounts stay in the database from one round to the next, so each round signs up under its
    // own name: Bob1, Bob2, Bob3.
    int n = 0;
    // An array, a number and a string: all three are valid JSON, so parsing alone would not reject
    // them.
    for (const std::string damaged : {"[1,2]", "42", "\"Bob\""}) {
        SCOPED_TRACE(damaged);
        const std::string name = "Bob" + std::to_string(++n);
        ASSERT_EQ(Register(p, name, "secret1"), kSuccess);
        const std::string uid = PlayerDataStore::MYUID();
        PlayerDataStore::Logout();
        // Replaces the whole record while nobody is signed in, so the next sign-in is the first to
        // read the damaged value.
        cloud.WriteAsService("users/" + uid, damaged);

        EXPECT_EQ(Login(p, name, "secret1"),
                  std::vector<std::string>{std::string("Error: ") + PlayerDataStore::RECORD_DAMAGED_TEXT +
                                           "the record is not a JSON object"});
        EXPECT_FALSE(PlayerDataStore::IsLoggedIn());
        auto shown = p.ShownErrors();
        // Matched by its beginning only, since the reason follows the fixed text.
        EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                               [](const std::string& text) { return text.starts_with(PlayerDataStore::RECORD_DAMAGED_TEXT); }),
                  shown.end())
            << testing::PrintToString(shown);
        harness.RunFor(6); // past the session count's write
        p.World().MakeCurrent();
        EXPECT_EQ(cloud.Peek("users/" + uid), damaged);
    }
}

// A write to the account that fails is shown to the player, with the database's reason.
TEST_F(AccountFixture, AnAccountWriteThatFailsIsShownToThePlayer) {
    auto& p = Start();
    ASSERT_EQ(Register(p, "Bob", "secret1"), kSuccess);
    // Lets the write of the session count go by first; otherwise the failure set up below could
    // hit that write instead of the coins.
    harness.RunFor(6);
    p.World().MakeCurrent();
    cloud.FailNext(Backend::Operation::Write, "disk full");
    std::vector<std::string> answers;
    PlayerDataStore::SetInt("coins", 70, [&](const std::string& r) { answers.push_back(r); });
    harness.StepFrames(10);
    // The caller is told only that the write failed. The database's reason reaches the player
    // through the shown error, and stays readable in SaveError until a later write succeeds.
    EXPECT_EQ(answers, std::vector<std::string>{"Failed"});
    auto shown = p.ShownErrors();
    // Counted rather than searched for, because one failed write must not be shown twice.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Progress could not be saved: disk full"), 1)
        << testing::PrintToString(shown);
    p.World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::SaveError(), "disk full");
    PlayerDataStore::SetInt("coins", 71);
    harness.StepFrames(10);
    p.World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::SaveError(), "") << "the next write went through";
}

// Values written together land in one write of the record, or, when it fails, not at all.
TEST_F(AccountFixture, ValuesWrittenTogetherAreStoredWholeOrNotAtAll) {
    auto& p = Start();
    ASSERT_EQ(Register(p, "Bob", "secret1"), kSuccess);
    // As above, the session count has to be written before a failure is set up and before the
    // record is compared as a whole.
    harness.RunFor(6);
    p.World().MakeCurrent();
    const std::string uid = PlayerDataStore::MYUID();
    PlayerDataStore::SetInt("coins", 500);
    harness.StepFrames(10);
    p.World().MakeCurrent();
    // Buys one hat2 and sets the balance to `coins`, with a note, as a single batch. It runs twice
    // with the same values: the first time the write fails, the second time it goes through.
    auto buy = [&](int coins) {
        PlayerValueWrites writes;
        writes.SetInt("coins", coins);
        // The failed first purchase must leave no hat2 behind, so both runs ask for 0 + 1 = 1. A
        // count of 2 after the second run would mean that the first had left something.
        writes.SetInt("hat2", writes.GetInt("hat2", 0) + 1);
        writes.SetString("note", "bought");
        auto answers = Answers(p, [&](auto then) { PlayerDataStore::WriteTogether(writes, then); });
        p.World().MakeCurrent();
        return answers;
    };
    // The whole record is kept as text, so a change to any key shows up, not just to the three in
    // the batch.
    const auto recordBefore = cloud.Peek("users/" + uid);
    cloud.FailNext(Backend::Operation::Write, "disk full");
    EXPECT_EQ(buy(100), std::vector<std::string>{"Failed"});
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 500);
    EXPECT_EQ(PlayerDataStore::GetInt("hat2", 0), 0);
    EXPECT_FALSE(PlayerDataStore::HasKey("note"));
    EXPECT_EQ(cloud.Peek("users/" + uid), recordBefore);
    auto shown = p.ShownErrors();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Progress could not be saved: disk full"), 1)
        << testing::PrintToString(shown);

    std::vector<std::string> committed;
    // Added after the failed attempt, so only paths from the successful one are collected.
    auto counted = cloud.OnWritten().Add([&](const std::string& path, const std::string&) { committed.push_back(path); });
    EXPECT_EQ(buy(100), kSuccess);
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 100);
    EXPECT_EQ(PlayerDataStore::GetInt("hat2", 0), 1);
    EXPECT_EQ(cloud.Peek("users/" + uid + "/hat2"), "\"1\"");
    EXPECT_EQ(cloud.Peek("users/" + uid + "/note"), "\"bought\"");
    const auto coins = cloud.Peek("users/" + uid + "/" + PlayerDataStore::COINS_KEY);
    ASSERT_TRUE(coins);
    // The stored value is a JSON string around the encrypted text. It has to be parsed to drop the
    // quotes before it can be decrypted with the uid.
    EXPECT_EQ(NewEncryptor::Decrypt(nlohmann::json::parse(*coins).get<std::string>(), uid), "100");
    // Removed because the listener refers to a local list, while the database belongs to the
    // fixture and outlives this test's body.
    cloud.OnWritten().Remove(counted);
    const std::string record = "users/" + uid + "/";
    // The order is compared as well: the coins are reported last, although the batch sets them
    // first. A fourth path would mean that something outside the batch was written.
    EXPECT_EQ(committed, (std::vector<std::string>{record + "hat2", record + "note", record + PlayerDataStore::COINS_KEY}));
    EXPECT_EQ(PlayerDataStore::SaveError(), "");
}

// Signed out, values written together are one save of the device's store; a save that fails keeps neither.
TEST_F(AccountFixture, ValuesWrittenTogetherOnTheDeviceAreOneSave) {
    // The process id keeps test runs going on at the same time out of each other's folder. The
    // folder is also cleared first, since a run stopped by a failed assertion does not reach the
    // clean-up at the end.
    const auto folder = std::filesystem::temp_directory_path() / ("zarn-together-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    auto& p = Start(folder.string());
    p.World().MakeCurrent();
    PlayerDataStore::SetInt("coins", 500);
    // The 500 must be saved before the writer is replaced, so that the failed save has an earlier
    // state to fall back to.
    ASSERT_TRUE(PlayerDataStore::SaveLocalValues());
    PlayerValueWrites writes;
    writes.SetInt("coins", 100);
    writes.SetInt("hat2", writes.GetInt("hat2", 0) + 1);
    // Takes the place of writing the file; the text it returns is treated as the reason for the
    // failure. Setting an empty writer further down brings back normal saving.
    p.World().prefs().SetWriter([](const std::filesystem::path&, const std::string&) { return std::string("No space left on device"); });
    std::vector<std::string> answers;
    PlayerDataStore::WriteTogether(writes, [&](const std::string& r) { answers.push_back(r); });
    // No frame has been stepped since the call: the device's store answers before WriteTogether
    // returns. The error on the screen does need the frames stepped below.
    EXPECT_EQ(answers, std::vector<std::string>{"Failed"});
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 500);
    EXPECT_FALSE(PlayerDataStore::HasKey("hat2"));
    harness.StepFrames(2);
    auto shown = p.ShownErrors();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Progress could not be saved: No space left on device"), shown.end())
        << testing::PrintToString(shown);

    p.World().MakeCurrent();
    p.World().prefs().SetWriter({});
    answers.clear();
    // The same batch is sent again. It holds finished values, 100 coins and one hat2, so a retry
    // does not count anything twice.
    PlayerDataStore::WriteTogether(writes, [&](const std::string& r) { answers.push_back(r); });
    EXPECT_EQ(answers, kSuccess);
    // A second preferences object reads the file itself, which shows that the values reached the
    // disk and not only the client's memory.
    engine::PlayerPrefs onDisk(folder / "prefs.json");
    EXPECT_EQ(onDisk.GetInt("coins"), 100);
    EXPECT_EQ(onDisk.GetInt("hat2"), 1);
    std::filesystem::remove_all(folder);
}

// Bob's client aims a write at Ann's uid and must be refused. Ann then makes the same kind of
// write to the same key and succeeds, so the refusal depends on who is signed in and not on the
// key.
TEST_F(AccountFixture, OneAccountCannotWriteAnothersRecord) {
    auto& ann = Start();
    ASSERT_EQ(Register(ann, "Ann", "secret1"), kSuccess);
    const std::string annUid = PlayerDataStore::MYUID();
    auto& bob = Start();
    ASSERT_EQ(Register(bob, "Bob", "secret1"), kSuccess);

    auto answers = Answers(bob, [&](auto then) { CloudClient::SetUserString(annUid, "clan", "PWN", then); });
    EXPECT_EQ(answers, std::vector<std::string>{"Failed"});
    EXPECT_FALSE(cloud.Peek("users/" + annUid + "/clan"));
    answers = Answers(ann, [&](auto then) { CloudClient::SetUserString(annUid, "clan", "ANN", then); });
    EXPECT_EQ(answers, kSuccess);
}

TEST_F(AccountFixture, LoginReportsTakeTheAccountOnlyFromTheAuthClient) {
    auto& p = Start();
    ASSERT_EQ(Register(p, "Bob", "secret1"), kSuccess);
    const std::string uid = PlayerDataStore::MYUID();
    harness.RunFor(1);
    p.World().MakeCurrent();
    DebugNew::debugOverrideEnable() = true;

    // A page report naming another account is not taken.
    PlayerDataStore::OnLoggedInGoogle("Eve|eve@x.io|pic|someone-else");
    harness.StepFrames(5);
    p.World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::MYUID(), uid);
    EXPECT_EQ(p.LogCount("ignored a login report"), 1);

    // Bars in the display name cannot shift the account id.
    PlayerDataStore::OnLoggedInGoogle("Bo|b|x@y.io|pic.png|" + uid);
    harness.StepFrames(5);
    p.World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::MYUID(), uid);
    EXPECT_EQ(PlayerDataStore::currentUser().displayName, "Bo|b");
    EXPECT_EQ(PlayerDataStore::currentUser().photoURL, "pic.png");
    EXPECT_EQ(PlayerDataStore::currentUser().email, "Bob@players.zarn.io") << "the e-mail comes from the auth client";
}

TEST_F(AccountFixture, TwoReportsOfOneSignInShareOneRecordRead) {
    auto& p = Start();
    ASSERT_EQ(Register(p, "Bob", "secret1"), kSuccess);
    harness.RunFor(1);
    p.World().MakeCurrent();
    User bob = PlayerDataStore::currentUser();
    std::vector<std::string> answers;
    // The digits put before the answers show which of the two calls was answered, and in what
    // order.
    PlayerDataStore::OnLoggedInGoogle(bob, [&](const std::string& r) { answers.push_back("1" + r); });
    harness.RunFor(0.3f);
    p.World().MakeCurrent();
    // Sent 0.3 seconds after the first report and for the same user. It must join the sign-in
    // already begun, yet still get an answer of its own.
    PlayerDataStore::OnLoggedInGoogle(bob, [&](const std::string& r) { answers.push_back("2" + r); });
    harness.RunFor(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"1Success", "2Success"}));
    // "Bob/new" comes from the sign-up, which leaves a single "Bob/old" for both reports.
    EXPECT_EQ(events[0], (std::vector<std::string>{"Bob/new", "Bob/old"})) << "one more sign-in, not two";
}

TEST_F(AccountFixture, ASignedInPlayerIsRestoredOnTheNextStart) {
    auto folder = std::filesystem::temp_directory_path() / ("zarn-restore-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto& first = Start(folder.string());
    ASSERT_EQ(Register(first, "Bob", "secret1"), kSuccess);
    const std::string uid = PlayerDataStore::MYUID();

    // Nobody signs in on this client; it finds the account through the folder that it shares with
    // the first one.
    auto& again = Start(folder.string());
    harness.RunFor(0.5f);
    again.World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::MYUID(), uid);
    EXPECT_EQ(events[1], std::vector<std::string>{"Bob/old"});
    // The world of `again` is current here, so it is this client that signs out and changes what
    // the folder keeps.
    PlayerDataStore::Logout();

    auto& later = Start(folder.string());
    // The same half second was enough for the restore above, so being signed out now does not just
    // mean that the check came too early.
    harness.RunFor(0.5f);
    later.World().MakeCurrent();
    EXPECT_FALSE(PlayerDataStore::IsLoggedIn()) << "a sign-out is kept too";
    std::filesystem::remove_all(folder);
}

TEST_F(AccountFixture, ValidationFailuresAnswerAtOnceWithoutAnAccount) {
    auto& p = Start();
    p.World().MakeCurrent();
    std::vector<std::string> answers;
    // Called directly and not through Answers, so the check below sees the answer before any frame
    // has been stepped.
    PlayerDataStore::UsernameRegister("A.B", "secret1", [&](const std::string& r) { answers.push_back(r); });
    EXPECT_EQ(answers, std::vector<std::string>{"Detected forbidden characters/words in the Username"});
    EXPECT_EQ(Login(p, "A", "secret1"), std::vector<std::string>{"Username is too short"});
    // "AB" is the refused name without its dot. Had the sign-up dropped the forbidden character
    // and gone on, this sign-in would find an account.
    EXPECT_EQ(Login(p, "AB", "secret1"), std::vector<std::string>{"Error: Wrong email or password."})
        << "the refused sign-up made no account";
}

TEST_F(AccountFixture, ABadgeShowsOnlyWhenTheAdminScreenGaveIt) {
    auto& first = Start();
    ASSERT_EQ(Register(first, "Mallory", "secret1"), kSuccess);
    const std::string uid = PlayerDataStore::MYUID();
    // Her own writes: through the game's store and, as a changed client would, straight to the database.
    PlayerDataStore::SetInt("verified", 1);
    // Goes past the player data store, so here the database itself has to turn the write down.
    services::cloud::DatabaseClient::Of(first.World()).SetValueAsync("users/" + uid + "/verifiedyellow", "1");
    harness.RunFor(2);
    EXPECT_FALSE(cloud.Peek("users/" + uid + "/verified"));
    EXPECT_FALSE(cloud.Peek("users/" + uid + "/verifiedyellow"));
    first.World().MakeCurrent();
    PlayerDataStore::Logout();

    auto& second = Start();
    // A new client has only the database to read from, so no value left in the first client's
    // memory can produce a badge.
    ASSERT_EQ(Login(second, "Mallory", "secret1"), kSuccess);
    EXPECT_EQ(NameTag::BadgePrefix(), "") << "a badge she gave herself is none";

    cloud.WriteAsService("users/" + uid + "/verifiedgreen", R"("1")");
    PlayerDataStore::Logout();
    // The badge was written behind the client's back; signing out and in again makes it read the
    // record anew.
    ASSERT_EQ(Login(second, "Mallory", "secret1"), kSuccess);
    EXPECT_EQ(NameTag::BadgePrefix(), "<sprite=2>");
}

namespace {

// The hosting page's clan function as a page script runs it: handed to the
// database as the page's signed-in account, the answer sent back with its id.
void ServeClanFunctions(test::GamePlayer& p) {
    auto page = std::make_shared<services::host::ScriptedPage>();
    // The handler runs later, when some other world may be current, so it keeps a pointer to the
    // world it belongs to.
    engine::World* world = &p.World();
    page->On(Backend::RemovePlayerFromClan, [world](const services::host::HostCall& call, services::host::ScriptedPage& self) {
        std::vector<std::string> args;
        for (const auto& arg : call.args) args.push_back(std::get<std::string>(arg));
        // The last argument is the id of the call, not something the clan function takes. A call
        // with "WOLF", "cat", a uid and the id is passed on with the first three only.
        const std::string id = args.back();
        args.pop_back();
        services::cloud::DatabaseClient::Of(*world).CallFunctionAsync(call.function, args).ContinueWithOnMainThread(
            [&self, id](const services::cloud::Task<std::string>& done) {
                // The answer goes back as the result or the error text, then "&" and the id, for
                // example "Success&" followed by the id, so that the store can find the callback
                // that is waiting for it.
                self.SendMessage(PlayerDataStore::HOST_OBJECT_NAME, "OnSetDataNew",
                                 (done.IsCompletedSuccessfully() ? done.Result() : done.Exception()) + "&" + id);
            });
    });
    services::host::HostPage::Of(p.World()).Attach(page);
}

} // namespace

TEST_F(AccountFixture, AClanMemberForgingTheLeadersUidCannotKick) {
    auto& annClient = Start();
    ASSERT_EQ(Register(annClient, "Ann", "secret1"), kSuccess);
    const std::string ann = PlayerDataStore::MYUID();
    auto& bobClient = Start();
    ASSERT_EQ(Register(bobClient, "Bob", "secret1"), kSuccess);
    const std::string bob = PlayerDataStore::MYUID();
    // The clan is set up directly, with Ann as its leader. "cat" is a member without an account,
    // there only to be removed.
    cloud.WriteAsService("clans/WOLF", R"({"name":"WOLF","color":"FF8800FF","leader":")" + ann +
                                           R"(","members":{")" + ann + R"(":true,")" + bob + R"(":true,"cat":true}})");
    // Each client gets a page of its own, so a call reaches the database under the account signed
    // in on that client.
    ServeClanFunctions(annClient);
    ServeClanFunctions(bobClient);
    // Asks, from the world of `p`, for a member to be removed and returns the answers received. It
    // gives up after 60 frames with an empty list, which fails the comparison.
    auto kick = [&](test::GamePlayer& p, std::vector<std::string> args) {
        auto answers = std::make_shared<std::vector<std::string>>();
        p.World().MakeCurrent();
        PlayerDataStore::CallSetDataFunc("removePlayerFromClan", [answers](const std::string& a) { answers->push_back(a); },
                                         args);
        for (int i = 0; i < 60 && answers->empty(); ++i) harness.StepFrames(1);
        return *answers;
    };
    // Reads the members afresh at each use; if there are none stored, it gives an empty object
    // instead of failing on the missing value.
    auto members = [&] { return nlohmann::json::parse(cloud.Peek("clans/WOLF/members").value_or("{}")); };

    // Bob sends what the leader's profile card sends: the clan, the member, the leader's uid.
    EXPECT_EQ(kick(bobClient, {"WOLF", "cat", ann}), std::vector<std::string>{Backend::PermissionDenied});
    EXPECT_TRUE(members().contains("cat"));
    EXPECT_EQ(cloud.Peek("clans/WOLF/leader"), "\"" + ann + "\"");

    // The arguments are the very same as in Bob's call; only the account that sends them differs.
    EXPECT_EQ(kick(annClient, {"WOLF", "cat", ann}), std::vector<std::string>{"Success"});
    EXPECT_FALSE(members().contains("cat"));
    EXPECT_TRUE(members().contains(bob));
}

// Checks that a class drawn at random, and one chosen by hand, are both read back correctly while
// signed in.
TEST_F(AccountFixture, ASignedInPlayersClassIsTheOneDrawnOrChosenOnTheDevice) {
    auto& p = Start();
    ASSERT_EQ(Register(p, "Bob", "secret1"), kSuccess);
    const std::string uid = PlayerDataStore::MYUID();
    WeaponCarrier* carrier = WeaponCarrier::instance();
    ASSERT_NE(carrier, nullptr);

    // A device that never kept a class, and a draw that gives one other than 0.
    p.World().prefs().DeleteKey("class");
    uint32_t seed = 1;
    // Looks for a seed whose first draw picks a class other than 0. A drawn 0 would look the same
    // as a class that was lost and read back as 0, and the test would prove nothing.
    for (;; ++seed) {
        engine::Random draw(seed);
        if (WeaponCarrier::initialClasses[draw.Range(0, 3)] != 0) break;
    }
    // Gives the game's own generator the seed that was found, so the draw in GetCurrentClass
    // repeats the one tried above. No other draw may come between these two lines.
    engine::Random::Current().InitState(seed);
    int drawn = -1, again = -1;
    carrier->GetCurrentClass(drawn);
    ASSERT_NE(drawn, 0);
    carrier->GetCurrentClass(again);
    EXPECT_EQ(again, drawn) << "the drawn class is kept, not read back as 0";
    // The account's copy of the class is written in the background and needs a few frames to reach
    // the database.
    harness.StepFrames(3);
    p.World().MakeCurrent();
    EXPECT_EQ(cloud.Peek("users/" + uid + "/class"), "\"" + std::to_string(drawn) + "\"")
        << "the account still marks that a class was drawn";

    carrier->SetClass(3);
    carrier->GetCurrentClass(again);
    EXPECT_EQ(again, 3) << "a chosen class is read back signed in";
}

// A crate's prize goes into the same write as its payment or claim: when that
// write fails, signed in or on the device, the player keeps the ZP, gets no
// item and no claim, and the reel never turns.
TEST_F(AccountFixture, ACratePrizeThatCannotBeSavedLeavesZpItemsAndTheClaimAsTheyWere) {
    // Used by the signed-out rounds and emptied before each round, so that no coins, items or
    // claims carry over.
    const auto folder = std::filesystem::temp_directory_path() / ("zarn-crate-" + std::to_string(getpid()));
    struct Case {
        bool signedIn, prepaid;
    };
    // Four rounds: the account's store or the device's, each with a crate paid for by the caller
    // and one paid for in the dialog.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << (c.signedIn ? "signed in" : "signed out") << (c.prepaid ? ", prepaid" : ", unpaid"));
        std::filesystem::remove_all(folder);
        auto& p = Start(c.signedIn ? "" : folder.string());
        if (c.signedIn) {
            // One database serves all the rounds, so the number of players started so far keeps
            // the account names apart.
            ASSERT_EQ(Register(p, "Crate" + std::to_string(players.size()), "secret1"), kSuccess);
        }
        // Lets the session count's write pass, so that the failure set up below hits the crate's
        // write.
        harness.RunFor(6);
        p.World().MakeCurrent();
        engine::TemplateRegistry::Current().Register(ItemInspector::kTemplateName, [](engine::GameObject&) {});
        PlayerDataStore::SetInt("coins", 500);
        harness.StepFrames(10);
        p.World().MakeCurrent();
        const auto& hats = WeaponCarrier::instance()->data->allHats;
        CaseData crate;
        crate.name = "Test Crate";
        crate.price = 100;
        // The crate holds only the first three hats, so whichever is drawn is covered by the check
        // over all hats below.
        for (int i = 0; i < 3; ++i) crate.items.push_back({10, hats[i], 1, 1, CaseItemData::OWN_RARITY});

        // The failure is placed where this round saves: in the database when signed in, in the
        // preferences file when signed out.
        if (c.signedIn) cloud.FailNext(Backend::Operation::Write, "disk full");
        else p.World().prefs().SetWriter([](const std::filesystem::path&, const std::string&) { return std::string("disk full"); });
        std::vector<bool> done;
        AlltimeUIManager& overlay = *AlltimeUIManager::instance();
        if (c.prepaid) {
            PlayerValueWrites with;
            // The payment is already worked out: 500 coins less the price of 100 leaves 400. It
            // travels with the claim, and the prize must join the same write.
            with.SetInt("coins", 400);
            with.SetInt("dailyCase_20261230", 1);
            overlay.OpenCase(crate, with, [&](bool written) { done.push_back(written); });
        } else {
            // The unpaid way goes through the screen as a player would: look at the crate, press
            // the button to open it, and accept the dialog.
            overlay.InspectItem(crate);
            engine::EventSystem::Current().Click(*p.World().Find("OpenButton"));
            overlay.DialogButtonClicked(true);
        }
        harness.StepFrames(10);
        p.World().MakeCurrent();
        if (!c.signedIn) p.World().prefs().SetWriter({});
        // Saving works again by now. If a button to open the crate is still there, pressing it
        // must not hand out the prize after all.
        if (engine::GameObject* open = p.World().Find("OpenButton")) engine::EventSystem::Current().Click(*open);
        harness.StepFrames(30);
        p.World().MakeCurrent();
        EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 500);
        for (const auto& hat : hats) EXPECT_EQ(hat->AmountHave(), 0) << hat->name;
        EXPECT_FALSE(PlayerDataStore::HasKey("dailyCase_20261230"));
        // The prepaid caller is told false exactly once, so it knows its payment was not taken.
        // The unpaid way passes no callback, so its list stays empty.
        EXPECT_EQ(done, c.prepaid ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(p.World().FindObjectOfType<CasePanel>(true), nullptr) << "closed without spinning";
        auto shown = p.ShownErrors();
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Progress could not be saved: disk full"), shown.end());
        if (c.signedIn) PlayerDataStore::Logout();
    }
    std::filesystem::remove_all(folder);
}
