/*
 * Covers the account rules that can be decided without a server, then the start-up path when no
 * database is there. Validation, start balance and record flattening are plain static calls judged
 * by their return value. The start-up test puts the component into a world, steps one frame and
 * reads the outcome from its status, from the log and from the answer a sign-in gets.
 */
#include "data/CloudClient.h"

#include "data/JsonAndDictionary.h"
#include "data/PlayerDataStore.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "services/cloud/DatabaseClient.h"
#include "shell/DebugNew.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zarn;

TEST(AccountValidation, FirstBrokenRuleWinsWithTheLoginOrSignUpMessage) {
    // One name and password pair with the message expected at login and the one expected at
    // sign-up. An empty message means the pair is accepted.
    struct Case {
        const char* name;
        const char* password;
        const char* login;
        const char* signUp;
    };
    const char* forbiddenName = "Detected forbidden characters in the Username";
    const char* forbiddenNameWords = "Detected forbidden characters/words in the Username";
    const char* forbiddenPassword = "Detected forbidden characters in the Password";
    const char* forbiddenPasswordWords = "Detected forbidden characters/words in the Password";
    // Fifteen characters pass as a name and sixteen do not. The name is judged before the
    // password, so "A.B" with "sec ret1" reports the name. Sign-up is stricter than login: "Bo*b"
    // may log in but cannot be registered. Passwords have a narrower forbidden set than names,
    // since "pa*s.s|w" passes with characters that a name may not hold at sign-up.
    const Case cases[] = {
        {"B", "1", "Username is too short", "Username is too short"},
        {"Bob_Fifteen_Chr", "secret1", "", ""},
        {"Bob_Sixteen_Chrs", "secret1", "Username is too long", "Username is too long"},
        {"Bob", "12345", "Password is too short", "Password is too short"},
        {"A.B", "secret1", forbiddenName, forbiddenNameWords},
        {"Bo*b", "secret1", "", forbiddenNameWords},
        {"Bo b", "secret1", forbiddenName, forbiddenNameWords},
        {"Bo|b", "secret1", forbiddenName, forbiddenNameWords},
        {"Bo`b", "secret1", forbiddenName, forbiddenNameWords},
        {"Bo,b", "secret1", forbiddenName, forbiddenNameWords},
        {"Bo/b", "secret1", forbiddenName, forbiddenNameWords},
        {"Bøb", "secret1", forbiddenName, forbiddenNameWords},
        {"Bob", "sec ret1", forbiddenPassword, forbiddenPasswordWords},
        {"Bob", "sec/ret1", forbiddenPassword, forbiddenPasswordWords},
        {"Bob", "sec\"ret1", forbiddenPassword, forbiddenPasswordWords},
        {"A.B", "sec ret1", forbiddenName, forbiddenNameWords},
        {"Bob!%^&()_+-=[]", "pa*s.s|w", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerDataStore::UsernamePasswordError(c.name, c.password, false), c.login) << c.name;
        EXPECT_EQ(PlayerDataStore::UsernamePasswordError(c.name, c.password, true), c.signUp) << c.name;
    }
}

TEST(AccountRecord, StartBalanceByChannel) {
    EXPECT_EQ(PlayerDataStore::StartBalance(SdkType::Vanilla), 100);
    EXPECT_EQ(PlayerDataStore::StartBalance(SdkType::Poki), 50);
    EXPECT_EQ(PlayerDataStore::StartBalance(SdkType::Standalone), 0);
    // No value is a different answer from the 0 of Standalone, so callers have to test for it
    // before using the balance.
    for (SdkType other : {SdkType::CrazyGames, SdkType::Android, SdkType::iOS, SdkType::SisterSite})
        EXPECT_EQ(PlayerDataStore::StartBalance(other), std::nullopt);
}

TEST(AccountRecord, FlatteningMergesPublicAndTheLaterKeyWins) {
    engine::World world;
    world.MakeCurrent();
    // Members of "public" move up to the top level, so elo occurs twice and the later 3500
    // replaces 3600. Numbers, booleans and null turn into text, while nested objects and lists
    // (deep, friends, list) are left out.
    auto flat = JsonAndDictionary::ConvertToDictionary(
        R"({"uid":"u1","elo":"3600","public":{"elo":"3500","myUsername":"Bob","n":7,"b":true,"z":null,"deep":{"x":"1"}},)"
        R"("friends":{"u2":true},"list":[1,2],"pfp":4,"ratio":1.5})");
    EXPECT_EQ(flat, (JsonAndDictionary::Dictionary{{"uid", "u1"}, {"elo", "3500"}, {"myUsername", "Bob"}, {"n", "7"},
                                                   {"b", "true"}, {"z", "null"}, {"pfp", "4"}, {"ratio", "1.5"}}));
    // The same two values in the opposite order: now the outer elo comes last and wins, so
    // position decides and not nesting.
    flat = JsonAndDictionary::ConvertToDictionary(R"({"public":{"elo":"3500"},"elo":"3600"})");
    EXPECT_EQ(JsonAndDictionary::GetValue(flat, "elo"), "3600");
    EXPECT_EQ(JsonAndDictionary::GetValue(flat, "clan"), std::nullopt);
    EXPECT_EQ(JsonAndDictionary::ToJson({{"a", "1"}, {"b", "x\"y"}}), R"({"a":"1","b":"x\"y"})");
}

TEST(AccountStartUp, WithoutADatabaseTheCheckSaysSoAndSignInIsRefused) {
    engine::World world;
    world.MakeCurrent();
    DebugNew::debugOverrideEnable() = true;
    world.CreateGameObject("CloudClient").AddComponent<CloudClient>();
    // The component gets one frame to do its start-up work before its instance and status are
    // read.
    world.Step(1.0f / 60);
    ASSERT_TRUE(CloudClient::Instance());
    EXPECT_EQ(CloudClient::Instance()->dependencyStatus, services::cloud::DependencyStatus::UnavailableOther);
    const auto& log = world.log().Entries();
    ASSERT_FALSE(log.empty());
    // Only part of the message is searched for, because the log puts a bracketed prefix before it.
    EXPECT_NE(log.back().message.find("]:Zarn Cloud initialization failed with dependency status: UnavailableOther"),
              std::string::npos)
        << log.back().message;
    std::vector<std::string> answers;
    // The refusal has to arrive within the call, as no frame follows it.
    PlayerDataStore::UsernameLogin("Bob", "secret1", [&](const std::string& r) { answers.push_back(r); });
    EXPECT_EQ(answers, std::vector<std::string>{"Failed - the auth client is missing"});
    EXPECT_FALSE(PlayerDataStore::IsLoggedIn());
}
