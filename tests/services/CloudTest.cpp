/*
 * Exercises the account database from the client's calls down to the stored file: access rules,
 * sign-in, sessions, limits on values, crashes and damage. A client call returns a Task at once,
 * and a step of the client's world brings its answer, so a result is read only after stepping.
 * Peek and WriteAsService go straight to the Backend, which lets a test check or prepare stored
 * values without the rules for clients. Tests on the fixture share one in-memory Backend among
 * several worlds; those about the file itself open a Backend on a temporary folder, close it and
 * open it again.
 */
#include "services/cloud/Backend.h"

#include "engine/World.h"
#include "services/cloud/CloudPath.h"
#include "services/cloud/CloudStore.h"
#include "services/cloud/DatabaseClient.h"
#include "services/sqlite/SqliteDatabase.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace services::cloud;

namespace {

// A file that cannot be opened reads as an empty string rather than an error. Binary mode keeps
// the bytes exact, which the comparison of a damaged store with its kept copy depends on.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Logged(engine::World& world, const std::string& text) {
    auto& entries = world.log().Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
        return e.level == engine::LogLevel::Warning && e.message.find(text) != std::string::npos;
    });
}

// The process id keeps test runs in parallel processes apart, and a leftover from an earlier run
// with the same id is removed. The folder itself is not created here.
std::filesystem::path TempFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("zarn-cloud-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

// Worlds signed in to one database, each stepped by hand.
struct CloudFixture : ::testing::Test {
    // Declared before worlds, so it is destroyed after them. The 1000 comes back as the second
    // field of the stored password hashes.
    std::unique_ptr<Backend> cloud = std::make_unique<Backend>(BackendSettings{":memory:", 1000});
    std::vector<std::unique_ptr<engine::World>> worlds;

    DatabaseClient& NewClient() {
        worlds.push_back(std::make_unique<engine::World>());
        worlds.back()->MakeCurrent();
        return cloud->Attach(*worlds.back());
    }
    void Step() {
        for (auto& w : worlds) w->Step(1.0f / 60);
    }
    // The request was already made when the argument was evaluated; this steps the worlds once and
    // expects that single frame to bring the answer. The check is non-fatal, so callers still get
    // the task back, finished or not.
    template <class T> Task<T> Done(Task<T> task) {
        Step();
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
    // A client signed in to a new account; its uid.
    std::string SignedUp(DatabaseClient& client, const std::string& email) {
        auto task = Done(client.CreateUserWithEmailAndPasswordAsync(email, "secret1"));
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.Exception();
        return task.Result().uid;
    }
};

} // namespace

TEST_F(CloudFixture, AccessRulesLetAnAccountUseItsRecordAndReadOthersPublicPart) {
    auto& ann = NewClient();
    auto& bob = NewClient();
    auto& guest = NewClient();
    const std::string a = SignedUp(ann, "ann@x.io");
    SignedUp(bob, "bob@x.io");
    ASSERT_TRUE(Done(ann.SetRawJsonValueAsync("users/" + a, R"({"uid":"a","public":{"elo":"3500"}})"))
                    .IsCompletedSuccessfully());

    struct Case {
        DatabaseClient* who;
        bool write;
        std::string path;
        bool allowed;
    };
    // The rows run in order on one database. Ann's writes change what is stored: coins is added as
    // 9 and public/elo goes from 3500 to 9, and the refused writes by bob and guest must leave
    // both alone.
    const Case cases[] = {
        {&ann, false, "users/" + a, true},
        {&ann, true, "users/" + a + "/coins", true},
        {&ann, true, "users/" + a + "/public/elo", true},
        {&bob, false, "users/" + a + "/public", true},
        {&bob, false, "users/" + a + "/public/elo", true},
        {&bob, false, "users/" + a, false},
        {&bob, false, "users/" + a + "/uid", false},
        {&bob, true, "users/" + a + "/coins", false},
        {&bob, true, "users/" + a + "/public/elo", false},
        {&ann, false, "users", false},
        {&ann, true, "clans/ABC", false},
        {&ann, false, "clans/ABC", false},
        {&guest, false, "users/" + a + "/public", false},
        {&guest, true, "users/" + a + "/coins", false},
    };
    for (const Case& c : cases) {
        // Exception gives an empty string for a task that succeeded, so one comparison covers both
        // allowed and refused rows. SetValueAsync stores its argument as a JSON string, 9 becoming
        // "9" with the quotes.
        std::string error = c.write ? Done(c.who->SetValueAsync(c.path, "9")).Exception()
                                    : Done(c.who->GetValueAsync(c.path)).Exception();
        EXPECT_EQ(error, c.allowed ? "" : Backend::PermissionDenied) << c.path << (c.write ? " write" : " read");
    }
    EXPECT_EQ(cloud->Peek("users/" + a + "/public/elo"), "\"9\"") << "only the owner's write landed";
    EXPECT_EQ(cloud->Peek("users/" + a), R"({"uid":"a","public":{"elo":"9"},"coins":"9"})") << "in the order written";
}

TEST_F(CloudFixture, TheBanAndTheBadgesAreTheServicesToWrite) {
    auto& ann = NewClient();
    const std::string a = SignedUp(ann, "ann@x.io");
    const std::string record = "users/" + a;
    cloud->WriteAsService(record + "/banned", R"("1")");
    cloud->WriteAsService(record + "/verifiedgreen", R"("1")");
    cloud->WriteAsService(record + "/public/banned", R"("1")");

    struct Case {
        std::string path, json;
        bool allowed;
    };
    // Refusal covers the key itself, a path below it such as banned/since, and removal by null.
    // Keys match as whole names: verifiedBadge begins like verified and is still allowed.
    const Case cases[] = {
        {record + "/verified", R"("1")", false},
        {record + "/verifiedyellow", R"("1")", false},
        {record + "/verifiedgreen", "null", false},
        {record + "/cc", R"("1")", false},
        {record + "/banned", R"("0")", false},
        {record + "/banned/since", R"("today")", false},
        {record + "/public/verified", R"("1")", false},
        {record + "/public/banned", "null", false},
        {record + "/verifiedBadge", R"("1")", true},
        {record + "/public/elo", R"("1")", true},
        // A whole part: the rest lands, the service's keys stay as stored.
        {record + "/public", R"({"elo":"2","banned":"0"})", true},
        {record, R"({"uid":"x","verified":"1","banned":"0","public":{"verified":"1"}})", true},
        {record, "null", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Done(ann.SetRawJsonValueAsync(c.path, c.json)).Exception(), c.allowed ? "" : Backend::PermissionDenied)
            << c.path << " " << c.json;
    // The last row's null removes the account's own values, uid included, but leaves the three the
    // service wrote. The public object survives because one of them is inside it.
    EXPECT_EQ(cloud->Peek(record), R"({"banned":"1","verifiedgreen":"1","public":{"banned":"1"}})");

    cloud->WriteAsService(record + "/banned", R"("0")");
    EXPECT_EQ(Done(ann.GetValueAsync(record + "/banned")).Result().GetRawJsonValue(), R"("0")")
        << "the account reads what the service wrote";
    EXPECT_THROW(cloud->WriteAsService("rooms/ABC", "{}"), std::invalid_argument);
}

TEST_F(CloudFixture, OnlyTheSessionsAccountActsInAClanRemoval) {
    auto& ann = NewClient();
    auto& bob = NewClient();
    auto& guest = NewClient();
    const std::string a = SignedUp(ann, "ann@x.io");
    const std::string b = SignedUp(bob, "bob@x.io");
    const std::string clan = "clans/WOLF";
    // Restores the same three-member clan before each row, since an allowed removal changes it.
    // The cat entry is a plain member key with no account behind it.
    auto reset = [&] {
        cloud->WriteAsService(clan, R"({"name":"WOLF","leader":")" + a + R"(","members":{")" + a + R"(":true,")" + b +
                                        R"(":true,"cat":true}})");
    };
    struct Case {
        const char* what;
        DatabaseClient* who;
        std::string member, newLeader;
        bool allowed;
        std::string leader;
        std::vector<std::string> members;
    };
    // Nothing in the arguments tells the callers apart: bob in the first row and the guest in the
    // third send exactly what ann sends when kicking, cat and a, and only ann succeeds. When bob
    // leaves and names himself leader, he is removed but ann keeps the lead.
    const Case cases[] = {
        {"a member forging the leader's uid", &bob, "cat", a, false, a, {a, b, "cat"}},
        {"a member making itself leader", &bob, "cat", b, false, a, {a, b, "cat"}},
        {"no session", &guest, "cat", a, false, a, {a, b, "cat"}},
        {"a member leaving, naming a leader", &bob, b, b, true, a, {a, "cat"}},
        {"the leader kicking", &ann, "cat", a, true, a, {a, b}},
        {"the leader leaving, handing on", &ann, a, b, true, b, {b, "cat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        auto task = Done(c.who->CallFunctionAsync(Backend::RemovePlayerFromClan, {"WOLF", c.member, c.newLeader, "ID"}));
        EXPECT_EQ(task.IsCompletedSuccessfully(), c.allowed) << task.Exception();
        if (!c.allowed) {
            EXPECT_EQ(task.Exception(), Backend::PermissionDenied);
        }
        auto record = nlohmann::json::parse(cloud->Peek(clan).value_or("{}"));
        EXPECT_EQ(record["leader"], c.leader);
        std::vector<std::string> members;
        for (auto& [uid, _] : record["members"].items()) members.push_back(uid);
        std::sort(members.begin(), members.end());
        std::vector<std::string> expected = c.members;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(members, expected);
    }
    EXPECT_EQ(Done(ann.SetValueAsync(clan + "/leader", a)).Exception(), Backend::PermissionDenied)
        << "a clan changes only through the function";
}

TEST(CloudPathTest, ValidPathsAndTheReasonsForRefusal) {
    struct Case {
        std::string path;
        bool valid;
    };
    // A segment may hold spaces, commas, underscores and hyphens. Empty segments are refused
    // wherever they fall, which rules out leading, trailing and doubled slashes as well as the
    // empty path. The length rows sit on both sides of MaxSegmentLength: exactly the limit passes,
    // one more fails.
    const Case cases[] = {
        {"users/u1/tekg2", true},
        {"users/u1/dailyCase_March 1st, 2024", true},
        {"users/u1/pfp-bg", true},
        {"", false},
        {"/users/u1", false},
        {"users/u1/", false},
        {"users//u1", false},
        {"users/../u2", false},
        {"users/u1/a.b", false},
        {"users/u1/a#b", false},
        {"users/u1/a$b", false},
        {"users/u1/a[0]", false},
        {"users/u1/a\\b", false},
        {"users/u1/a\nb", false},
        {"users/u1/\xC3\xA9", false},
        {"users/" + std::string(CloudPath::MaxSegmentLength, 'x'), true},
        {"users/" + std::string(CloudPath::MaxSegmentLength + 1, 'x'), false},
        {std::string(CloudPath::MaxLength + 1, 'x'), false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CloudPath::Split(c.path, error).has_value(), c.valid) << c.path;
        EXPECT_EQ(error.empty(), c.valid) << c.path;
    }
    // Starts at one segment and adds MaxDepth more, so the path is one segment too deep; with a
    // limit of 3 it would be a/a/a/a.
    std::string deep = "a";
    for (size_t i = 1; i <= CloudPath::MaxDepth; ++i) deep += "/a";
    std::string error;
    EXPECT_FALSE(CloudPath::Split(deep, error));
}

TEST_F(CloudFixture, SignUpSignInAndBadPathsAnswerWithTheServiceMessages) {
    auto& client = NewClient();
    SignedUp(client, "Ann@X.io");
    auto& other = NewClient();
    EXPECT_EQ(Done(other.CreateUserWithEmailAndPasswordAsync("ann@x.io", "secret2")).Exception(), Backend::EmailInUse);
    EXPECT_EQ(Done(other.CreateUserWithEmailAndPasswordAsync("new@x.io", "12345")).Exception(), Backend::WeakPassword);
    EXPECT_EQ(Done(other.CreateUserWithEmailAndPasswordAsync("no-at-sign", "secret1")).Exception(), Backend::BadEmail);
    // A wrong password and an unknown address get the same message, so the answer does not tell
    // whether an account exists.
    EXPECT_EQ(Done(other.SignInWithEmailAndPasswordAsync("ann@x.io", "secret2")).Exception(),
              Backend::WrongCredentials);
    EXPECT_EQ(Done(other.SignInWithEmailAndPasswordAsync("nobody@x.io", "secret1")).Exception(),
              Backend::WrongCredentials);
    EXPECT_FALSE(other.CurrentUser());
    auto signedIn = Done(other.SignInWithEmailAndPasswordAsync("ANN@x.io", "secret1"));
    ASSERT_TRUE(signedIn.IsCompletedSuccessfully());
    EXPECT_EQ(signedIn.Result().email, "Ann@X.io");
    EXPECT_EQ(other.CurrentUser()->uid, client.CurrentUser()->uid);

    const std::string own = "users/" + signedIn.Result().uid;
    EXPECT_NE(Done(other.SetValueAsync(own + "/../x", "1")).Exception(), "");
    EXPECT_NE(Done(other.SetRawJsonValueAsync(own + "/x", "{not json")).Exception(), "");
    EXPECT_FALSE(cloud->Peek(own));
}

TEST(CloudPasswords, StoredOnlyAsSaltedSlowHashes) {
    auto folder = TempFolder("hash");
    const std::string file = Backend::StoreFileIn(folder);
    {
        // The block ends before the file is read, so this Backend is closed by the time CloudStore
        // opens the same file. Each world needs its own step for its sign-up to be answered.
        Backend cloud({file, 1000});
        engine::World one, two;
        auto& a = cloud.Attach(one);
        auto& b = cloud.Attach(two);
        a.CreateUserWithEmailAndPasswordAsync("a@x.io", "hunter22");
        b.CreateUserWithEmailAndPasswordAsync("b@x.io", "hunter22");
        one.Step(0.016f);
        two.Step(0.016f);
    }
    CloudStore store(file);
    auto a = store.FindAccountByEmail("a@x.io");
    auto b = store.FindAccountByEmail("b@x.io");
    ASSERT_TRUE(a && b);
    // Calling rfind with position 0 is a starts-with test. The 1000 given to the Backend is kept
    // with the hash, so Verify needs nothing but the password and the stored text.
    EXPECT_EQ(a->passwordHash.rfind("pbkdf2-sha256$1000$", 0), 0u) << a->passwordHash;
    EXPECT_EQ(a->passwordHash.find("hunter22"), std::string::npos);
    EXPECT_NE(a->passwordHash, b->passwordHash) << "each account has its own salt";
    EXPECT_TRUE(PasswordHasher::Verify("hunter22", a->passwordHash));
    EXPECT_FALSE(PasswordHasher::Verify("hunter23", a->passwordHash));
    EXPECT_FALSE(PasswordHasher::Verify("hunter22", "pbkdf2-sha256$1000$zz$zz"));
    std::filesystem::remove_all(folder);
}

TEST(CloudDurability, ACrashInABurstOfWritesLosesNoAcknowledgedWrite) {
    auto folder = TempFolder("crash");
    const std::string file = Backend::StoreFileIn(folder);
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    // The fork comes before this test opens a Backend, as an SQLite connection must not be carried
    // into a child process.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes one value a frame and reports each acknowledged one; dies in
        // the middle of the burst without closing anything.
        ::close(acks[0]);
        Backend cloud({file, 1000});
        engine::World world;
        world.MakeCurrent();
        auto& client = cloud.Attach(world);
        auto signUp = client.CreateUserWithEmailAndPasswordAsync("crash@x.io", "secret1");
        world.Step(0.016f);
        const std::string record = "users/" + signUp.Result().uid + "/";
        int acknowledged = 0;
        // Three writes a frame give k0 to k119 over 40 frames. The first 20 frames acknowledge 60,
        // so the 61st comes with k60 at the start of frame 21. Reaching the end of the loop means
        // the crash never happened, and the child exits with 1.
        for (int i = 0; i < 40; ++i) {
            for (int k = 0; k < 3; ++k)
                client.SetValueAsync(record + "k" + std::to_string(i * 3 + k), std::to_string(i * 3 + k))
                    .ContinueWithOnMainThread([&](const Task<Written>& done) {
                        if (!done.IsCompletedSuccessfully()) return;
                        // The count goes into the pipe before the exit check, so the parent also
                        // hears of number 61. The _exit then skips destructors, leaving the
                        // Backend no chance to close or flush.
                        ++acknowledged;
                        (void)!::write(acks[1], &acknowledged, sizeof acknowledged);
                        if (acknowledged == 61) ::_exit(0); // two more writes of this frame are still queued
                    });
            world.Step(0.016f);
        }
        ::_exit(1);
    }
    ::close(acks[1]);
    int acknowledged = 0;
    // Reading ends when no process holds the write end, which is why the parent closed its own
    // copy above; otherwise this loop would wait for ever. The last complete number read is the
    // final count.
    for (int n; ::read(acks[0], &n, sizeof n) == sizeof n;) acknowledged = n;
    ::close(acks[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(acknowledged, 61);

    Backend reopened({file, 1000});
    engine::World world;
    world.MakeCurrent();
    auto& client = reopened.Attach(world);
    auto signIn = client.SignInWithEmailAndPasswordAsync("crash@x.io", "secret1");
    world.Step(0.016f);
    ASSERT_TRUE(signIn.IsCompletedSuccessfully());
    const std::string record = "users/" + signIn.Result().uid + "/";
    // This counts on answers coming in the order of the writes, so that 61 acknowledgements stand
    // for k0 to k60. Each value is stored as a JSON string, hence the quotes around the number.
    for (int i = 0; i < acknowledged; ++i)
        EXPECT_EQ(reopened.Peek(record + "k" + std::to_string(i)), "\"" + std::to_string(i) + "\"") << i;
    std::filesystem::remove_all(folder);
}

TEST_F(CloudFixture, ASessionOutlivesTheWorldOnlyUntilItSignsOut) {
    auto folder = TempFolder("session");
    // Each call is a new start of the game on the same data folder, and a kept session is back by
    // the time the dependency check has answered. Earlier worlds stay in the list, so first can
    // still be used later.
    auto start = [&] {
        engine::WorldOptions options;
        options.dataFolder = folder.string();
        worlds.push_back(std::make_unique<engine::World>(options));
        worlds.back()->MakeCurrent();
        auto& client = cloud->Attach(*worlds.back());
        Done(client.CheckAndFixDependenciesAsync());
        return &client;
    };
    DatabaseClient* first = start();
    const std::string uid = SignedUp(*first, "kept@x.io");
    DatabaseClient* second = start();
    ASSERT_TRUE(second->CurrentUser());
    EXPECT_EQ(second->CurrentUser()->uid, uid);

    // The write and the sign-out both happen before the next frame, so the session counts as of
    // the call, not as of the answer.
    auto write = second->SetValueAsync("users/" + uid + "/last", "1");
    second->SignOut(); // the write was made signed in
    EXPECT_TRUE(Done(write).IsCompletedSuccessfully());
    EXPECT_EQ(Done(second->SetValueAsync("users/" + uid + "/last", "2")).Exception(), Backend::PermissionDenied);
    EXPECT_FALSE(start()->CurrentUser());
    EXPECT_EQ(Done(first->SetValueAsync("users/" + uid + "/last", "3")).Exception(), Backend::PermissionDenied)
        << "signing out ended the session everywhere it was kept";
    std::filesystem::remove_all(folder);
}

TEST(CloudDependencies, AvailableOnlyWithADatabase) {
    engine::World world;
    world.MakeCurrent();
    auto& client = DatabaseClient::Of(world);
    auto lonely = client.CheckAndFixDependenciesAsync();
    world.Step(0.016f);
    EXPECT_EQ(lonely.Result(), DependencyStatus::UnavailableOther);
    auto cloud = std::make_unique<Backend>(BackendSettings{":memory:", 1000});
    cloud->Attach(world);
    auto served = client.CheckAndFixDependenciesAsync();
    world.Step(0.016f);
    EXPECT_EQ(served.Result(), DependencyStatus::Available);
    // The read is still waiting when its database is destroyed. The next frame has to fault the
    // task, or its caller would wait for ever.
    auto read = client.GetValueAsync("users/x");
    cloud.reset();
    world.Step(0.016f);
    EXPECT_TRUE(read.IsFaulted()) << "a request to a database that went away fails";
}

TEST_F(CloudFixture, ValuesNestedTooDeepOrTooLargeAreRefusedToTheWriter) {
    auto& ann = NewClient();
    engine::World& annWorld = *worlds.back();
    const std::string a = SignedUp(ann, "ann@x.io");
    const std::string path = "users/" + a + "/v";
    // Repeats open, puts inner in the middle and repeats close: depth 2 with arrays gives [[]],
    // and with the k objects around 1 it gives {"k":{"k":1}}.
    auto nested = [](int depth, const std::string& open, const std::string& close, const std::string& inner = "") {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += inner;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // Default settings supply the limits, while the messages below spell out 64 and 1048576, so a
    // changed default fails these checks too.
    const BackendSettings limits;
    const std::string tooDeep = "Value for " + path + " is nested deeper than 64 levels";
    const std::string tooLarge = "Value for " + path + " is larger than 1048576 bytes";
    struct Case {
        const char* what;
        std::string json;
        std::string refusal; // empty when the write lands
    };
    // Depth counts arrays and objects together, so 64 objects inside one array make 65 levels.
    // Brackets in a string do not count, even after an escaped quote. The size includes the
    // quotes: the limit minus 2 letters, plus 2 quotes, is exactly 1048576 bytes.
    const Case cases[] = {
        {"a hundred thousand arrays", nested(100000, "[", "]"), tooDeep},
        {"arrays at the limit", nested(limits.maxValueDepth, "[", "]"), ""},
        {"objects in an array, one level past it", "[" + nested(limits.maxValueDepth, R"({"k":)", "}", "1") + "]", tooDeep},
        {"brackets inside a text", "\"" + std::string(100000, '[') + "\\\"{\"", ""},
        {"fifty megabytes", "\"" + std::string(50 << 20, 'x') + "\"", tooLarge},
        {"the size at the limit", "\"" + std::string(limits.maxValueBytes - 2, 'x') + "\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share one path, so a refused row must find the value of the last accepted one still
        // there, or nothing on the first row.
        const auto before = cloud->Peek(path);
        auto written = Done(ann.SetRawJsonValueAsync(path, c.json));
        EXPECT_EQ(written.Exception(), c.refusal);
        if (c.refusal.empty()) {
            EXPECT_EQ(cloud->Peek(path)->size(), c.json.size());
        } else {
            EXPECT_EQ(cloud->Peek(path), before) << "nothing of a refused value is stored";
            EXPECT_TRUE(Logged(annWorld, c.refusal));
        }
    }
    EXPECT_THROW(cloud->WriteAsService(path, nested(100000, "[", "]")), std::invalid_argument);
    EXPECT_TRUE(Done(ann.SetValueAsync("users/" + a + "/coins", "250")).IsCompletedSuccessfully())
        << "the database still serves";
}

TEST_F(CloudFixture, ASignInEndsOnlyTheSessionThatClientHeld) {
    auto laptop = TempFolder("laptop");
    auto phone = TempFolder("phone");
    // A start of the game on a device: a new client that resumes the kept session, if any.
    auto run = [&](const std::filesystem::path& device) -> DatabaseClient& {
        engine::WorldOptions options;
        options.dataFolder = device.string();
        worlds.push_back(std::make_unique<engine::World>(options));
        worlds.back()->MakeCurrent();
        auto& client = cloud->Attach(*worlds.back());
        Done(client.CheckAndFixDependenciesAsync());
        return client;
    };
    auto kept = [](const std::filesystem::path& device) { return ReadFile(device / "cloud-session"); };

    const std::string uid = SignedUp(run(laptop), "ann@x.io");
    std::vector<std::string> laptopTokens{kept(laptop)};
    ASSERT_TRUE(Done(run(phone).SignInWithEmailAndPasswordAsync("ann@x.io", "secret1")).IsCompletedSuccessfully());
    const std::string phoneToken = kept(phone);
    // Each round is a fresh start that holds the laptop's session before signing in again, so each
    // sign-in has one to replace. With the sign-up that makes 51 tokens, of which just the last
    // may be live.
    for (int i = 0; i < 50; ++i) {
        auto& client = run(laptop);
        ASSERT_TRUE(Done(client.SignInWithEmailAndPasswordAsync("ann@x.io", "secret1")).IsCompletedSuccessfully());
        laptopTokens.push_back(kept(laptop));
    }
    int live = 0;
    for (const std::string& token : laptopTokens) live += cloud->SessionUid(token).has_value();
    EXPECT_EQ(live, 1) << "each sign-in on the laptop ended the one before";
    EXPECT_EQ(cloud->SessionUid(laptopTokens.back()), uid);
    EXPECT_EQ(cloud->SessionUid(phoneToken), uid) << "the phone stays signed in";

    // This start resumes the laptop's session. The failed attempt has to be checked before bob
    // signs up, because that sign-up ends the same token.
    auto& failed = run(laptop);
    EXPECT_FALSE(Done(failed.SignInWithEmailAndPasswordAsync("ann@x.io", "wrong!!")).IsCompletedSuccessfully());
    EXPECT_EQ(cloud->SessionUid(laptopTokens.back()), uid) << "a failed sign-in ends nothing";
    auto& other = run(laptop);
    SignedUp(other, "bob@x.io");
    EXPECT_FALSE(cloud->SessionUid(laptopTokens.back())) << "an account made on the laptop replaces its session";
    std::filesystem::remove_all(laptop);
    std::filesystem::remove_all(phone);
}

TEST_F(CloudFixture, SessionsEndAfterTheirLifetimeWithoutAStart) {
    // The Backend reads the time through this variable, captured by reference, so adding to now
    // ages the sessions without waiting.
    auto now = std::chrono::system_clock::time_point{std::chrono::sys_days{std::chrono::year{2026} / 3 / 9}};
    BackendSettings settings{":memory:", 1000};
    settings.clock = [&now] { return now; };
    cloud = std::make_unique<Backend>(settings);
    auto device = TempFolder("lifetime");
    auto run = [&]() -> DatabaseClient& {
        engine::WorldOptions options;
        options.dataFolder = device.string();
        worlds.push_back(std::make_unique<engine::World>(options));
        worlds.back()->MakeCurrent();
        auto& client = cloud->Attach(*worlds.back());
        Done(client.CheckAndFixDependenciesAsync());
        return client;
    };
    auto& first = run();
    const std::string uid = SignedUp(first, "ann@x.io");
    const auto day = std::chrono::days(1);
    now += 29 * day;
    EXPECT_TRUE(run().CurrentUser()) << "a start within the lifetime resumes";
    // The next start comes 58 days after the sign-up. It shows renewal as long as sessionLifetime
    // is at least 29 days and less than 58; outside that range the two checks would fail or prove
    // nothing.
    now += 29 * day;
    EXPECT_TRUE(run().CurrentUser()) << "and the start renewed it";
    now += settings.sessionLifetime + std::chrono::seconds(1);
    EXPECT_FALSE(run().CurrentUser()) << "a session left for longer has ended";
    EXPECT_EQ(Done(first.SetValueAsync("users/" + uid + "/coins", "1")).Exception(), Backend::PermissionDenied)
        << "also for a client that still holds it";
    std::filesystem::remove_all(device);

    // A store from before sessions expired: the sessions it kept have ended.
    auto folder = TempFolder("old-sessions");
    const std::string file = Backend::StoreFileIn(folder);
    {
        // The table holds a hash and a uid but no time, so the new Backend has to cope with a
        // layout lacking it. The block closes this connection before the Backend opens the file.
        services::sqlite::SqliteDatabase old(file, "old store");
        old.Execute("CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL);"
                    "INSERT INTO sessions VALUES ('ab', 'u1');");
    }
    EXPECT_NO_THROW(Backend({file, 1000}));
    std::filesystem::remove_all(folder);
}

TEST_F(CloudFixture, SignInHashesAsMuchForAnUnknownAddressAsForAKnownOne) {
    auto& ann = NewClient();
    SignedUp(ann, "ann@x.io");
    auto& other = NewClient();
    struct Case {
        const char* email;
        const char* password;
        bool succeeds;
    };
    const Case cases[] = {
        {"nobody@x.io", "secret1", false},
        {"ann@x.io", "secret2", false},
        {"ann@x.io", "secret1", true},
    };
    for (const Case& c : cases) {
        // Hashing is the slow part of a sign-in, so a refusal without it would be noticeably
        // quicker for unknown addresses. Counting hashes instead of measuring time keeps the check
        // exact: one per attempt, whatever the outcome.
        const int before = cloud->PasswordHashes();
        auto task = Done(other.SignInWithEmailAndPasswordAsync(c.email, c.password));
        EXPECT_EQ(task.IsCompletedSuccessfully(), c.succeeds) << c.email;
        EXPECT_EQ(cloud->PasswordHashes() - before, 1) << c.email << " " << c.password;
    }
}

TEST(CloudDamage, ADamagedStoreIsKeptAsideAndTheDatabaseStartsEmpty) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"truncated", [](const std::string& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); }},
        {"overwritten with garbage",
         [](const std::string& file) {
             std::string junk(std::filesystem::file_size(file), '\0');
             // The bytes are the same on each run, and as many as the file had, so the content is
             // wrong but not the size.
             for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 7919 % 251);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << junk;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto folder = TempFolder("damaged");
        const std::string file = Backend::StoreFileIn(folder);
        {
            Backend cloud({file, 1000});
            engine::World world;
            world.MakeCurrent();
            auto& client = cloud.Attach(world);
            auto signUp = client.CreateUserWithEmailAndPasswordAsync("ann@x.io", "secret1");
            world.Step(0.016f);
            // The 200000 characters make the store span many pages, so cutting the file in half
            // takes real content away.
            client.SetValueAsync("users/" + signUp.Result().uid + "/big", std::string(200000, 'x'));
            world.Step(0.016f);
            EXPECT_FALSE(cloud.StoreDamage());
        }
        c.damage(file);
        // Read before the next Backend opens the path, since that one moves the file aside and
        // puts a fresh store in its place.
        const std::string damaged = ReadFile(file);

        std::unique_ptr<Backend> cloud;
        ASSERT_NO_THROW(cloud = std::make_unique<Backend>(BackendSettings{file, 1000}));
        ASSERT_TRUE(cloud->StoreDamage());
        const auto& damage = *cloud->StoreDamage();
        EXPECT_EQ(damage.path, file);
        const std::string prefix = file + ".damaged-";
        ASSERT_EQ(damage.keptAs.rfind(prefix, 0), 0u) << damage.keptAs;
        const std::string stamp = damage.keptAs.substr(prefix.size());
        EXPECT_TRUE(stamp.size() == 15 && stamp[8] == '-' &&
                    std::all_of(stamp.begin(), stamp.end(), [](char d) { return d == '-' || std::isdigit(d); }))
            << stamp;
        EXPECT_EQ(ReadFile(damage.keptAs), damaged) << "the damaged file is kept as it was";
        EXPECT_NE(damage.message.find(damage.keptAs), std::string::npos) << damage.message;

        engine::World world;
        world.MakeCurrent();
        auto& client = cloud->Attach(world);
        // The damage was found before this world existed, so the warning reaches its log through
        // Attach.
        EXPECT_TRUE(Logged(world, damage.message));
        // The address was already registered before the damage; that it can be registered again
        // shows the old account is not in the fresh store.
        auto again = client.CreateUserWithEmailAndPasswordAsync("ann@x.io", "secret1");
        world.Step(0.016f);
        EXPECT_TRUE(again.IsCompletedSuccessfully()) << "the fresh store serves: " << again.Exception();
        cloud.reset();
        EXPECT_FALSE(Backend({file, 1000}).StoreDamage()) << "the fresh store opens clean";
        std::filesystem::remove_all(folder);
    }
    // A directory at the store's path cannot be opened as a database file. The constructor throws
    // and leaves it where it is, instead of moving it aside as damaged.
    auto folder = TempFolder("unopenable");
    std::filesystem::create_directories(folder / "cloud.sqlite3");
    EXPECT_THROW(Backend({(folder / "cloud.sqlite3").string(), 1000}), std::runtime_error)
        << "a store that cannot be opened at all is not damage";
    EXPECT_TRUE(std::filesystem::is_directory(folder / "cloud.sqlite3"));
    std::filesystem::remove_all(folder);
}
