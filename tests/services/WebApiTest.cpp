/*
 * Runs a web API service inside the test process and compares the status, body and stored data of
 * each exchange with fixed expectations. Helpers build a request and add its credential, the
 * fixture sends it through the router the service is attached to, and one world step must complete
 * it. The fixture's tests share a world, an adjustable clock and an in-memory store, so the world
 * has to be current before the service attaches. The last tests work without the fixture: one
 * reads a multipart body back, the others open stores on disk to check restarts, an ownerless
 * table and damaged files.
 */
#include "engine/WebRequest.h"
#include "engine/WebRequestRouter.h"
#include "engine/World.h"
#include "services/webapi/FormData.h"
#include "services/sqlite/SqliteDatabase.h"
#include "services/webapi/WebApiService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using services::webapi::FormData;
using services::webapi::WebApiService;
using nlohmann::json;

namespace {

constexpr const char* Api = "https://zarn.io/api";
// The two roles do not overlap: the approver's token is refused on the blacklist route, and the
// moderator's on approval and on the list of unapproved maps.
constexpr const char* ModeratorToken = "mod-token-123";
constexpr const char* ApproverToken = "approver-token-456";

// Signed-in players' access tokens and their accounts.
const std::map<std::string, std::string> Sessions = {
    {"author-session", "author_1"}, {"alice-session", "alice"}, {"bob-session", "bob"},
    {"u1-session", "u1"},           {"u2-session", "u2"},       {"u3-session", "u3"},
};

// Handed to the service as its way to turn a session token into an account. A token absent from
// the table gives nullopt, for which the tests expect 401 "Not signed in"; the moderator's token
// is such a case, since it belongs to no player.
std::optional<std::string> AccountOf(const std::string& token) {
    auto it = Sessions.find(token);
    return it == Sessions.end() ? std::nullopt : std::optional(it->second);
}

// The time is 23:59 UTC, the last minute of the day, so any shift forward shows up as a wrong
// date. Day(2026, 12, 5) must still read as 12/5, while a clock one hour ahead of UTC would
// already say 12/6.
std::chrono::system_clock::time_point Day(int y, unsigned m, unsigned d) {
    return std::chrono::sys_days{std::chrono::year{y} / m / d} + std::chrono::hours{23} + std::chrono::minutes{59};
}

// An empty token sends no credential.
WebRequest Authorized(WebRequest request, const std::string& token) {
    if (!token.empty()) request.SetBearerAuthorization(token);
    return request;
}

// The defaults form an upload that is accepted, so a test changes just the field it is about.
// createdBy and token are separate arguments because a test may claim an author the session does
// not sign in. The thumbnail starts with bytes that are not valid UTF-8, which shows that file
// parts are not treated as text.
WebRequest Upload(std::string title, std::string isPublic = "false", std::string thumbnail = "\xff\xd8jpeg",
                  std::string createdBy = "author_1", const std::string& token = "author-session") {
    // Each part is name, value, file name and content type; plain fields leave the last two empty.
    // The description holds a line break followed by two dashes, the way a multipart delimiter
    // begins, so a reader that splits on that alone would cut the field short.
    return Authorized(WebRequest::PostMultipart(std::string(Api) + "/uploadMap",
                                                {{"title", std::move(title), {}, {}},
                                                 {"description", "A map with\r\n--lines", {}, {}},
                                                 {"createdBy", std::move(createdBy), {}, {}},
                                                 {"isPublic", std::move(isPublic), {}, {}},
                                                 {"thumbnail", std::move(thumbnail), "thumbnail.jpg", "image/jpeg"},
                                                 {"mapFile", R"({"mapSettings":{"gameName":"Dust"}})", "map.json",
                                                  "application/json"}}),
                      token);
}

// uid is what the form claims and token is who is signed in, so the two can be made to disagree. A
// vote of "1" counts as a like, "0" and "-1" as a dislike, and other values are refused.
WebRequest Like(const std::string& uid, const std::string& mapId, const std::string& token,
                const std::string& vote = "1") {
    return Authorized(
        WebRequest::Post(std::string(Api) + "/likeMap", {{"valuestr", vote}, {"uid", uid}, {"mapId", mapId}}), token);
}

// Two different tokens are involved: token is the key the configuration is stored under, while
// session is the credential that says who stores it.
WebRequest SetConfig(const std::string& token, const std::string& config, const std::string& session) {
    return Authorized(
        WebRequest::PostJson(std::string(Api) + "/setMapConfig", json{{"token", token}, {"mapConfig", config}}.dump()),
        session);
}

// Members are destroyed in reverse order, so the service goes before the clock value its callback
// reads through this, and before the world. Keep service declared last.
struct WebApiTest : ::testing::Test {
    World world;
    std::chrono::system_clock::time_point now = Day(2026, 12, 5);
    // The settings are given by position. SQLite's ":memory:" store lives only as long as its
    // connection, and GoogleTest builds a new fixture for each test, so every test starts with
    // empty tables.
    WebApiService service{{WebApiService::DefaultAddress, ":memory:", ModeratorToken, ApproverToken,
                           [this] { return now; }, AccountOf}};

    // The router is looked up through Current(), so the world is made current first.
    void SetUp() override {
        world.MakeCurrent();
        service.Attach(WebRequestRouter::Current());
    }
    // One step is all a request gets: if it is not done by then, the expectation fails and names
    // the address. The request is still returned, so the caller's own checks run as well.
    WebRequest Call(WebRequest request) {
        request.Send();
        world.Step(0.1f);
        EXPECT_TRUE(request.isDone()) << request.url();
        return request;
    }
    // The text is appended to the base address as it stands, so it needs its leading slash and any
    // escapes already written out.
    WebRequest Get(const std::string& pathAndQuery) { return Call(WebRequest::Get(Api + pathAndQuery)); }
    // The false argument turns off parse exceptions: a body that is not JSON becomes a discarded
    // value, and the caller's comparison fails instead.
    json Body(const WebRequest& request) { return json::parse(request.text(), nullptr, false); }
    // The maps waiting for approval, as an approver lists them.
    json Unapproved(const std::string& range = "startIndex=0&endIndex=20") {
        const std::string address = std::string(Api) + "/getPopularMaps?" + range + "&showPublic=false";
        return Body(Call(Authorized(WebRequest::Get(address), ApproverToken)));
    }
    // The map is left unapproved, so it appears in Unapproved() but not in the public list. An
    // answer without an id gives an empty string.
    std::string UploadedMapId() {
        WebRequest upload = Call(Upload("Dust"));
        EXPECT_EQ(upload.responseCode(), 200) << upload.text();
        return Body(upload).value("id", "");
    }
};

} // namespace

TEST_F(WebApiTest, DateIsTheServersDayWithoutLeadingZeros) {
    WebRequest december = Get("/date");
    EXPECT_EQ(december.result(), WebRequest::Result::Success);
    EXPECT_EQ(december.text(), R"({"currentDate":"12/5/2026"})");
    EXPECT_EQ(december.GetResponseHeader("Content-Type"), "application/json");
    // The clock moves after the service was built, which shows that the date is worked out for
    // each request. The two dates cover a one-digit day (12/5) and a one-digit month (1/31).
    now = Day(2027, 1, 31);
    EXPECT_EQ(Call(WebRequest::Get("/api/date")).text(), R"({"currentDate":"1/31/2027"})") << "page-relative too";
}

TEST_F(WebApiTest, LeaderboardIsHighestFirstAndModeratorsCanBlacklist) {
    service.SetStat("alice", "elo", 1500);
    service.SetStat("bob", "elo", 1720);
    service.SetStat("carol", "elo", 980.5);
    // A second stat for the same player must not leak into the elo board.
    service.SetStat("alice", "totalKills", 99);
    service.SetStat("alice", "elo", 1600); // replaces, never duplicates

    WebRequest board = Get("/getleaderboard?stat=elo");
    ASSERT_EQ(board.responseCode(), 200);
    EXPECT_EQ(Body(board), json::parse(R"([{"uid":"bob","elo":1720},{"uid":"alice","elo":1600},
                                           {"uid":"carol","elo":980.5}])"));
    // A valid stat name that nobody has a value for is an empty list, not an error.
    EXPECT_EQ(Get("/getleaderboard?stat=wins").text(), "[]");

    const std::string blacklist = std::string(Api) + "/addToBlacklist";
    // No credential or a malformed one gives 401, a well-formed token without the moderator role
    // gives 403. "mod-token-12" is the real token less its last character, so matching a mere
    // prefix would be caught. A null authorization sends no header at all.
    struct Refusal {
        const char* authorization;
        long status;
        const char* body;
    } refusals[] = {
        {nullptr, 401, "Missing bearer token"},
        {"Bearer ", 401, "Malformed bearer token"},
        {"Basic mod-token-123", 401, "Malformed bearer token"},
        {"Bearer mod-token-12", 403, "Not allowed"},
        {"Bearer approver-token-456", 403, "Not allowed"},
    };
    for (const Refusal& r : refusals) {
        WebRequest request = WebRequest::Post(blacklist, {{"uid", "bob"}});
        if (r.authorization) request.SetRequestHeader("Authorization", r.authorization);
        WebRequest refused = Call(std::move(request));
        EXPECT_EQ(refused.responseCode(), r.status) << (r.authorization ? r.authorization : "none");
        EXPECT_EQ(refused.text(), r.body);
    }
    // Checked after the whole loop, so it covers all five refusals at once.
    EXPECT_FALSE(service.store().IsBlacklisted("bob"));

    WebRequest banned = Call(Authorized(WebRequest::Post(blacklist, {{"uid", "bob"}}), ModeratorToken));
    EXPECT_EQ(banned.responseCode(), 200);
    EXPECT_EQ(banned.text(), "Blacklisted bob");
    // bob led with 1720; once blacklisted he drops off the board and alice's 1600 moves to the
    // top.
    EXPECT_EQ(Body(Get("/getleaderboard?stat=elo"))[0]["uid"], "alice");
}

TEST_F(WebApiTest, ChatLinesAndUsageEventsAreStored) {
    // Quotes, a backslash, markup and non-ASCII letters all have to survive JSON escaping, parsing
    // and storage, because the stored line is compared byte for byte. No credential is sent with
    // it.
    const std::string line = "<color=white>Zed \"the\" \\ one</color>: <color=#e8e8e8>gg ünïcode";
    WebRequest sent = Call(WebRequest::PostJson(std::string(Api) + "/message", json{{"message", line}}.dump()));
    EXPECT_EQ(sent.responseCode(), 200);
    EXPECT_EQ(service.store().Messages(), std::vector<std::string>{line});

    // The same event is sent twice and must count as 2, so repeats add up instead of being merged.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Call(WebRequest::Post(std::string(Api) + "/track", {{"eventName", "reward_ClaimDailyCase"}}))
                      .responseCode(),
                  200);
    EXPECT_EQ(service.store().EventCount("reward_ClaimDailyCase"), 2);
}

TEST_F(WebApiTest, PublishedMapsArePrivateUntilAnApproverApproves) {
    WebRequest upload = Call(Upload("Dust", "true"));
    ASSERT_EQ(upload.responseCode(), 200) << upload.text();
    const std::string id = Body(upload).value("id", "");
    ASSERT_FALSE(id.empty());
    // The play route refuses an id of 21 characters, so an upload must not hand out one longer
    // than 20.
    EXPECT_LE(id.size(), 20u);
    EXPECT_EQ(service.store().MapFile(id), R"({"mapSettings":{"gameName":"Dust"}})");

    EXPECT_EQ(Get("/getPopularMaps?startIndex=0&endIndex=20&showPublic=true").text(), "[]")
        << "asking for a public map does not skip approval";
    json listed = Unapproved();
    ASSERT_EQ(listed.size(), 1u);
    // The whole object is compared, so an extra or missing field fails too. isPublic is false
    // although the upload asked for "true".
    EXPECT_EQ(listed[0], (json{{"id", id}, {"title", "Dust"}, {"description", "A map with\r\n--lines"},
                               {"createdBy", "author_1"}, {"thumbsUp", 0}, {"thumbsDown", 0}, {"playCount", 0},
                               {"isPublic", false}}));

    const std::string approve = std::string(Api) + "/approveMap";
    // Holding some role is not enough: the moderator's token is known but gets 403 here. The next
    // call has the right role and a map id that does not exist, which gives 404.
    EXPECT_EQ(Call(Authorized(WebRequest::Post(approve, {{"mapId", id}}), ModeratorToken)).responseCode(), 403);
    EXPECT_EQ(Call(Authorized(WebRequest::Post(approve, {{"mapId", "nosuchmap"}}), ApproverToken)).responseCode(),
              404);
    WebRequest approved = Call(Authorized(WebRequest::Post(approve, {{"mapId", id}}), ApproverToken));
    EXPECT_EQ(approved.responseCode(), 200);
    EXPECT_EQ(approved.text(), "Map approved");

    // u1 and u2 like, u3 dislikes, then u2 sends "-1", which replaces its earlier like: 2 up and 1
    // down become 1 up and 2 down. Only the first element spells out its type; the list's type is
    // deduced from it and the others convert.
    for (auto [uid, vote] : {std::pair<std::string, std::string>{"u1", "1"}, {"u2", "1"}, {"u3", "0"}, {"u2", "-1"}}) {
        WebRequest voted = Call(Like(uid, id, uid + "-session", vote));
        EXPECT_EQ(voted.responseCode(), 200);
        EXPECT_EQ(voted.text(), R"({"message":"Thanks for voting!"})");
    }
    EXPECT_EQ(Call(Like("u1", "gone", "u1-session")).text(), "Unknown map");
    // Plays are counted without signing in, and each call adds one.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Call(WebRequest::Post(std::string(Api) + "/playMap", {{"mapId", id}})).text(), "Play counted");

    // The same public listing that was empty before approval now returns the map, still without a
    // token.
    listed = Body(Get("/getPopularMaps?startIndex=0&endIndex=20&showPublic=true"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["isPublic"], true);
    EXPECT_EQ(listed[0]["thumbsUp"], 1) << "u2 changed its vote";
    EXPECT_EQ(listed[0]["thumbsDown"], 2);
    EXPECT_EQ(listed[0]["playCount"], 3);
}

// Plays end up as 1, 0 and 2 for ids 0, 1 and 2, so the expected order is ids[2], ids[0], ids[1].
// It differs from the upload order, which would otherwise pass by accident.
TEST_F(WebApiTest, PopularMapsArePagedMostPlayedFirst) {
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(UploadedMapId());
    for (int plays = 0; plays < 2; ++plays) Call(WebRequest::Post(std::string(Api) + "/playMap", {{"mapId", ids[2]}}));
    Call(WebRequest::Post(std::string(Api) + "/playMap", {{"mapId", ids[0]}}));

    // endIndex is exclusive: 0 to 2 returns two maps, and the next page starts at 2 without
    // repeating one. An end beyond the last map, like 20 here, just returns what is left.
    json first = Unapproved("startIndex=0&endIndex=2");
    json rest = Unapproved("startIndex=2&endIndex=20");
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(first[0]["id"], ids[2]);
    EXPECT_EQ(first[1]["id"], ids[0]);
    EXPECT_EQ(rest[0]["id"], ids[1]);
}

TEST_F(WebApiTest, MapConfigIsStoredUnderItsToken) {
    // The line break and the quotes must come back unchanged, as the reply is the stored text
    // itself and not a JSON wrapper around it. Reading needs the configuration's token but no
    // sign-in.
    const std::string map = "{\"objects\":[1,2],\n\"name\":\"Q\"}";
    WebRequest saved = Call(SetConfig("ab12c", map, "alice-session"));
    EXPECT_EQ(saved.responseCode(), 200);
    EXPECT_EQ(saved.text(), "Map configuration saved");
    WebRequest fetched = Get("/getMapConfig?token=ab12c");
    EXPECT_EQ(fetched.responseCode(), 200);
    EXPECT_EQ(fetched.text(), map);
    WebRequest missing = Get("/getMapConfig?token=zz99z");
    EXPECT_EQ(missing.responseCode(), 404);
    EXPECT_EQ(missing.text(), "Unknown token");
}

TEST_F(WebApiTest, PlayerWritesActOnlyForTheAccountTheirTokenSignsIn) {
    const std::string id = UploadedMapId();
    // alice claims the token first, so the cases below can try to take or rewrite it. The text is
    // not JSON, which shows that the configuration is stored without being parsed.
    ASSERT_EQ(Call(SetConfig("ab12c", "alice's map", "alice-session")).responseCode(), 200);
    const std::string api = Api;
    const std::string unapproved = api + "/getPopularMaps?startIndex=0&endIndex=20&showPublic=false";
    // make builds the request when its turn comes, using the locals it captured by reference. The
    // statuses tell the reasons apart: 401 when no account is signed in, 403 when the account or
    // role does not fit, 409 when the owner itself tries to replace a configuration that is
    // already set.
    struct Case {
        const char* what;
        std::function<WebRequest()> make;
        long status;
        const char* body;
    } cases[] = {
        {"like without a token", [&] { return Like("alice", id, ""); }, 401, "Missing bearer token"},
        {"like with a made-up token", [&] { return Like("alice", id, "alice-sessionX"); }, 401, "Not signed in"},
        {"like with the moderator's token", [&] { return Like("alice", id, ModeratorToken); }, 401, "Not signed in"},
        {"like under another uid", [&] { return Like("bob", id, "alice-session"); }, 403,
         "uid is not the signed-in account"},
        {"like under a made-up uid", [&] { return Like("fake_7", id, "alice-session"); }, 403,
         "uid is not the signed-in account"},
        {"upload without a token", [&] { return Upload("Dust", "false", "\xff\xd8jpeg", "author_1", ""); }, 401,
         "Missing bearer token"},
        {"upload as another player", [&] { return Upload("Dust", "false", "\xff\xd8jpeg", "author_1", "bob-session"); },
         403, "createdBy is not the signed-in account"},
        {"config without a token", [&] { return SetConfig("ab12c", "bob's map", ""); }, 401, "Missing bearer token"},
        {"config token of another account", [&] { return SetConfig("ab12c", "bob's map", "bob-session"); }, 403,
         "Token taken by another account"},
        {"config rewritten by its owner", [&] { return SetConfig("ab12c", "alice's new map", "alice-session"); }, 409,
         "Map configuration already set"},
        {"unapproved maps without a token", [&] { return WebRequest::Get(unapproved); }, 401, "Missing bearer token"},
        {"unapproved maps for a player", [&] { return Authorized(WebRequest::Get(unapproved), "alice-session"); }, 403,
         "Not allowed"},
        {"unapproved maps for a moderator", [&] { return Authorized(WebRequest::Get(unapproved), ModeratorToken); },
         403, "Not allowed"},
    };
    for (const Case& c : cases) {
        WebRequest request = Call(c.make());
        EXPECT_EQ(request.responseCode(), c.status) << c.what << ": " << request.text();
        EXPECT_EQ(request.text(), c.body) << c.what;
    }
    // These replies are not checked one by one; the vote counts at the end of the test would show
    // any that got through.
    for (int i = 0; i < 50; ++i) Call(Like("made_up_" + std::to_string(i), id, ""));
    EXPECT_EQ(Get("/getMapConfig?token=ab12c").text(), "alice's map");
    EXPECT_EQ(Unapproved().size(), 1u) << "no upload went through";
    EXPECT_EQ(Get("/getPopularMaps?startIndex=0&endIndex=20&showPublic=true").responseCode(), 200)
        << "approved maps stay open to all";

    // alice likes twice and bob dislikes once, so the counts must be 1 and 1. The second like is
    // still answered with 200, but it replaces the first instead of adding to it.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Call(Like("alice", id, "alice-session")).responseCode(), 200);
    EXPECT_EQ(Call(Like("bob", id, "bob-session", "0")).responseCode(), 200);
    EXPECT_EQ(service.store().FindMap(id)->thumbsUp, 1) << "a like counts once per account";
    EXPECT_EQ(service.store().FindMap(id)->thumbsDown, 1);
    EXPECT_EQ(service.store().FindMap(id)->createdBy, "author_1");
}

TEST_F(WebApiTest, BadRequestsGetAClearStatusAndChangeNothing) {
    // One stat and one map are put in place first, so that the checks after the loop can tell
    // whether a refused request added or altered a row.
    service.SetStat("alice", "elo", 1);
    const std::string id = UploadedMapId();
    const std::string api = Api;
    // One byte over the limit. The text is not JSON either, so the expected 413 means that size is
    // judged before content; parsing first would give 400.
    const std::string longText(WebApiService::MaxBodyBytes + 1, 'a');
    // Only the status is listed for each case; the loop below holds every body to the same general
    // rules.
    struct Case {
        const char* what;
        std::function<WebRequest()> make;
        long status;
    } cases[] = {
        {"unknown route", [&] { return WebRequest::Get(api + "/getSecrets"); }, 404},
        {"route prefix only", [&] { return WebRequest::Get(api + "/date/x"); }, 404},
        {"GET on a POST route", [&] { return WebRequest::Get(api + "/message"); }, 405},
        {"POST on a GET route", [&] { return WebRequest::Post(api + "/date", {}); }, 405},
        {"stat missing", [&] { return WebRequest::Get(api + "/getleaderboard"); }, 400},
        {"stat as SQL", [&] { return WebRequest::Get(api + "/getleaderboard?stat=elo'%20OR%201=1--"); }, 400},
        {"stat too long", [&] { return WebRequest::Get(api + "/getleaderboard?stat=" + std::string(65, 's')); }, 400},
        {"stat bad escape", [&] { return WebRequest::Get(api + "/getleaderboard?stat=%zz"); }, 400},
        {"blacklist uid with quote",
         [&] { return Authorized(WebRequest::Post(api + "/addToBlacklist", {{"uid", "x' --"}}), ModeratorToken); },
         400},
        {"blacklist without uid",
         [&] { return Authorized(WebRequest::Post(api + "/addToBlacklist", {}), ModeratorToken); }, 400},
        {"message not JSON", [&] { return WebRequest::PostJson(api + "/message", "{\"message\": "); }, 400},
        {"message array", [&] { return WebRequest::PostJson(api + "/message", R"(["hi"])"); }, 400},
        {"message a number", [&] { return WebRequest::PostJson(api + "/message", R"({"message":5})"); }, 400},
        {"message empty", [&] { return WebRequest::PostJson(api + "/message", R"({"message":""})"); }, 400},
        {"message control char", [&] { return WebRequest::PostJson(api + "/message", R"({"message":"a\u0000b"})"); },
         400},
        {"message too large", [&] { return WebRequest::PostJson(api + "/message", longText); }, 413},
        {"event bad UTF-8", [&] { return WebRequest::Post(api + "/track", {{"eventName", "ok\xc3"}}); }, 400},
        {"event missing", [&] { return WebRequest::Post(api + "/track", {{"event", "x"}}); }, 400},
        {"form bad escape",
         [&] {
             // PostJson serves to send a body written by hand, and the header then declares it a
             // form. "%2" lacks its second hex digit, so decoding has to fail instead of passing
             // the text through.
             WebRequest r = WebRequest::PostJson(api + "/track", "eventName=a%2");
             r.SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
             return r;
         },
         400},
        {"maps no range", [&] { return WebRequest::Get(api + "/getPopularMaps?showPublic=true"); }, 400},
        {"maps reversed",
         [&] { return WebRequest::Get(api + "/getPopularMaps?startIndex=5&endIndex=2&showPublic=true"); }, 400},
        {"maps negative",
         [&] { return WebRequest::Get(api + "/getPopularMaps?startIndex=-1&endIndex=2&showPublic=true"); }, 400},
        {"maps too many",
         [&] { return WebRequest::Get(api + "/getPopularMaps?startIndex=0&endIndex=5000&showPublic=true"); }, 400},
        {"maps not a number",
         [&] { return WebRequest::Get(api + "/getPopularMaps?startIndex=0x1&endIndex=2&showPublic=true"); }, 400},
        {"maps showPublic yes",
         [&] { return WebRequest::Get(api + "/getPopularMaps?startIndex=0&endIndex=2&showPublic=yes"); }, 400},
        {"play id too long", [&] { return WebRequest::Post(api + "/playMap", {{"mapId", std::string(21, 'a')}}); },
         400},
        {"play id path", [&] { return WebRequest::Post(api + "/playMap", {{"mapId", "../maps"}}); }, 400},
        {"play unknown map", [&] { return WebRequest::Post(api + "/playMap", {{"mapId", "nosuchmap"}}); }, 404},
        {"approve without token", [&] { return WebRequest::Post(api + "/approveMap", {{"mapId", id}}); }, 401},
        {"config token path", [&] { return SetConfig("../x", "{}", "alice-session"); }, 400},
        {"config missing map",
         [&] { return Authorized(WebRequest::PostJson(api + "/setMapConfig", R"({"token":"abc"})"), "alice-session"); },
         400},
        {"get config no token", [&] { return WebRequest::Get(api + "/getMapConfig"); }, 400},
        {"get config bad token", [&] { return WebRequest::Get(api + "/getMapConfig?token=a%20b"); }, 400},
        {"like vote 2", [&] { return Like("u1", id, "u1-session", "2"); }, 400},
        {"like vote text", [&] { return Like("u1", id, "u1-session", "up"); }, 400},
        {"like bad uid", [&] { return Like("a b", id, "u1-session"); }, 400},
        {"upload as JSON",
         [&] { return Authorized(WebRequest::PostJson(api + "/uploadMap", "{}"), "author-session"); }, 400},
        {"upload cut short",
         [&] {
             // The delimiter matches the declared boundary, but the body stops inside the part's
             // header, with no blank line, value or closing delimiter.
             WebRequest r = WebRequest::PostJson(api + "/uploadMap", "--b\r\nContent-Disposition: form-data; name=");
             r.SetRequestHeader("Content-Type", "multipart/form-data; boundary=b");
             return Authorized(std::move(r), "author-session");
         },
         400},
        {"upload one-part",
         [&] {
             // Well-formed multipart, so the refusal comes from the fields that are absent and not
             // from the parsing.
             return Authorized(WebRequest::PostMultipart(api + "/uploadMap", {{"title", "x", {}, {}}}),
                               "author-session");
         },
         400},
        {"upload empty title", [&] { return Upload(""); }, 400},
        {"upload isPublic maybe", [&] { return Upload("Dust", "maybe"); }, 400},
        {"upload empty thumbnail", [&] { return Upload("Dust", "false", ""); }, 400},
        {"upload huge thumbnail",
         [&] { return Upload("Dust", "false", std::string(WebApiService::MaxThumbnailBytes + 1, 'j')); }, 413},
    };
    for (const Case& c : cases) {
        WebRequest request = Call(c.make());
        EXPECT_EQ(request.responseCode(), c.status) << c.what << ": " << request.text();
        // An error status still means the server answered, which the client reports as
        // ProtocolError. The body must then be a short, non-empty reason.
        EXPECT_EQ(request.result(), WebRequest::Result::ProtocolError) << c.what;
        EXPECT_FALSE(request.text().empty()) << c.what;
        EXPECT_LT(request.text().size(), 100u) << c.what;
        // Both role tokens contain "token-", so a single search covers the two.
        EXPECT_EQ(request.text().find("token-"), std::string::npos) << c.what << " must not echo a token";
    }
    // From here on the seeded state is compared: no messages, the one map with no plays and still
    // private, and the one leaderboard row.
    EXPECT_TRUE(service.store().Messages().empty());
    EXPECT_EQ(Unapproved().size(), 1u);
    EXPECT_EQ(Body(Get("/getleaderboard?stat=elo")).size(), 1u);
    EXPECT_EQ(service.store().FindMap(id)->playCount, 0);
    EXPECT_FALSE(service.store().FindMap(id)->isPublic);
}

// SetStat is called directly, not over HTTP, so a refusal is an exception instead of a status. Uid
// and stat name are both checked, an empty uid included, and a NaN score is refused even under
// valid names.
TEST_F(WebApiTest, StatsRefuseNamesThatAreNotIdentifiers) {
    EXPECT_THROW(service.SetStat("a'b", "elo", 1), std::invalid_argument);
    EXPECT_THROW(service.SetStat("alice", "elo; DROP TABLE stats", 1), std::invalid_argument);
    EXPECT_THROW(service.SetStat("alice", "elo", std::nan("")), std::invalid_argument);
    EXPECT_THROW(service.SetStat("", "elo", 1), std::invalid_argument);
    EXPECT_EQ(Get("/getleaderboard?stat=elo").text(), "[]");
}

// The title holds a line that reads like a form boundary, so the writer must pick a boundary found
// in no part, or the reader would split the title in two. The thumbnail gives its length, 5,
// because the literal starts with a zero byte and would otherwise end up empty.
TEST(WebApiFormTest, MultipartPostsReadBackPartByPart) {
    World world;
    world.MakeCurrent();
    std::vector<WebFormPart> parts = {
        {"title", "a\r\n--zarn-form-boundary-0\r\nb", {}, {}},
        {"empty", "", {}, {}},
        {"thumbnail", std::string("\0\xff\r\n\x01", 5), "thumbnail.jpg", "image/jpeg"},
    };
    WebRequest request = WebRequest::PostMultipart("https://zarn.io/api/uploadMap", parts);
    std::optional<WebRequestMessage> seen;
    // The message is copied out of the handler so that it can be examined after the step.
    WebRequestRouter::Current().Register("https://zarn.io", [&](const WebRequestMessage& m) {
        seen = m;
        return WebResponse{};
    });
    request.Send();
    world.Step(0.1f);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->parts, parts);
    // Here the parts are rebuilt from the raw body and the boundary named in the header, where the
    // check above looked at the parts carried with the message.
    auto form = FormData::FromMultipart(seen->body, seen->Header("Content-Type"));
    ASSERT_TRUE(form) << seen->body;
    EXPECT_EQ(form->parts(), parts);
}

TEST(WebApiStoreTest, EmbeddedStoreKeepsItsDataAcrossARestart) {
    // The process id keeps test runs going on at the same time apart, and the removal clears what
    // an earlier run with the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("zarn-webapi-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    WebApiService::Settings settings;
    // The folder does not exist yet and the store must open all the same. A path written by hand
    // below missing directories is expected to throw at the end of the test.
    settings.storePath = WebApiService::StoreFileIn(folder / "data");
    {
        // The inner block closes the first service, so the second can only know what was written
        // to the file.
        WebApiService first(settings);
        first.SetStat("alice", "elo", 1234);
        first.store().SetMapConfig("tok", "alice", "{}");
    }
    WebApiService second(settings);
    EXPECT_EQ(second.store().Leaderboard("elo", 10), (std::vector<std::pair<std::string, double>>{{"alice", 1234}}));
    EXPECT_EQ(second.store().MapConfig("tok"), "{}");
    EXPECT_NE(second.settings().moderatorToken, "") << "an unset token is made at random, never left open";
    // A third service on the same file gets yet another token, so the random one is made per
    // instance and not read back from the store.
    EXPECT_NE(second.settings().moderatorToken, WebApiService(settings).settings().moderatorToken);
    // The second service still has the file open; on POSIX systems an open file can be removed.
    std::filesystem::remove_all(folder);
    settings.storePath = (folder / "no/such/dir/x.db").string();
    EXPECT_THROW(WebApiService{settings}, std::runtime_error);
}

TEST(WebApiStoreTest, ConfigurationsStoredBeforeOwnersStayAndCannotBeRewritten) {
    const auto folder = std::filesystem::temp_directory_path() / ("zarn-webapi-old-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string path = WebApiService::StoreFileIn(folder);
    {
        services::sqlite::SqliteDatabase old(path, "old store");
        // Builds a table by hand that has no owner column, and closes it before the service opens
        // the same file.
        old.Execute("CREATE TABLE map_configs (token TEXT PRIMARY KEY, config TEXT NOT NULL);"
                    "INSERT INTO map_configs VALUES ('oldtk', '{\"old\":1}');");
    }
    {
        WebApiService::Settings settings;
        settings.storePath = path;
        WebApiService service(settings);
        EXPECT_EQ(service.store().MapConfig("oldtk"), "{\"old\":1}");
        // A row without a recorded owner reports an empty one and accepts no writer, so alice is
        // refused. A new token in the same table still works and records her as its owner.
        EXPECT_EQ(service.store().MapConfigOwner("oldtk"), "");
        EXPECT_FALSE(service.store().SetMapConfig("oldtk", "alice", "{}"));
        EXPECT_TRUE(service.store().SetMapConfig("newtk", "alice", "{}"));
        EXPECT_EQ(service.store().MapConfigOwner("newtk"), "alice");
    }
    std::filesystem::remove_all(folder);
}

TEST(WebApiStoreTest, ADamagedStoreIsKeptAsideAndTheServiceStartsEmpty) {
    // Reads the file as raw bytes; one that cannot be opened gives an empty string.
    auto readFile = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"truncated", [](const std::string& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 3); }},
        {"overwritten with garbage",
         [](const std::string& file) {
             // One repeated byte replaces the whole file, so nothing of SQLite's header is left,
             // unlike the truncated case, which keeps the start. The temporary stream closes at
             // the end of the statement, so the bytes are written before the service opens the
             // file.
             std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(50000, '\x5a');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = std::filesystem::temp_directory_path() / ("zarn-webapi-damaged-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        WebApiService::Settings settings;
        settings.storePath = WebApiService::StoreFileIn(folder);
        {
            WebApiService first(settings);
            first.SetStat("alice", "elo", 1234);
            // The 300,000-byte thumbnail makes the file span many database pages, so cutting it to
            // a third loses stored data.
            first.store().AddMap({"m1", "Dust", "", "alice", 0, 0, 0, true}, "{}", std::string(300000, 't'));
        }
        c.damage(settings.storePath);
        const std::string damaged = readFile(settings.storePath);

        // The optional lets the constructor run inside the no-throw check while the service lives
        // on after it.
        std::optional<WebApiService> service;
        ASSERT_NO_THROW(service.emplace(settings));
        ASSERT_TRUE(service->StoreDamage());
        // rfind with position 0 can match only at the start, so a result of 0 means that the kept
        // file's name begins with the store's path and ".damaged-".
        EXPECT_EQ(service->StoreDamage()->keptAs.rfind(settings.storePath + ".damaged-", 0), 0u);
        EXPECT_EQ(readFile(service->StoreDamage()->keptAs), damaged);
        World world;
        world.MakeCurrent();
        // The damage was found in the constructor, before this world existed, so the message must
        // reach the log by the time the service is attached.
        service->Attach(WebRequestRouter::Current());
        const auto& log = world.log().Entries();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const LogEntry& e) { return e.message == service->StoreDamage()->message; }));
        // alice's row was in the damaged file, so bob standing alone shows that the replacement
        // store started empty and accepts writes.
        service->SetStat("bob", "elo", 1500);
        EXPECT_EQ(service->store().Leaderboard("elo", 10), (std::vector<std::pair<std::string, double>>{{"bob", 1500}}))
            << "the fresh store serves, empty";
        std::filesystem::remove_all(folder);
    }
}
