/*
 * Runs the player store against a scripted hosting page. Requests leave as recorded page calls,
 * and replies come back as messages addressed to the store's host object by name, followed by one
 * frame. Data reads, writes and clan calls carry a request id that the reply repeats after an
 * ampersand, so they may be answered in any order. User id lookups, friend requests, promo codes
 * and the login carry no id and are matched by e-mail, by waiting order or by the latest callback.
 * A request left unanswered ends with its own failure text after about thirty seconds.
 */
#include "data/PlayerDataStore.h"

#include "engine/GameObject.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "shell/AlltimeUIManager.h"
#include "shell/NotificationContainer.h"
#include "shell/OverlayTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace zarn;
using services::host::HostArg;
using services::host::HostCall;
using services::host::ScriptedPage;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A lobby-like client: the overlay and the store, with a scripted hosting page.
struct HostBridge : ::testing::Test {
    engine::World world;
    std::shared_ptr<ScriptedPage> page = std::make_shared<ScriptedPage>();
    // Points at a component that lives in the world. SetUp fills it in and the fixture does not
    // free it.
    AlltimeUIManager* overlay = nullptr;
    PlayerDataStore* store = nullptr;

    // The order matters: the page is attached before the store exists, and the overlay template is
    // registered before it is instantiated by name. The closing step gives the new components a
    // frame before a test sends them messages.
    void SetUp() override {
        world.MakeCurrent();
        services::host::HostPage::Of(world).Attach(page);
        RegisterOverlayTemplate(engine::TemplateRegistry::Current());
        overlay = engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager")->GetComponent<AlltimeUIManager>();
        store = &world.CreateGameObject(PlayerDataStore::HOST_OBJECT_NAME).AddComponent<PlayerDataStore>();
        world.Step(kFrame);
    }
    // Steps a frame after the message, so a test can check the effects as soon as this returns.
    void Send(const std::string& method, const std::string& text = {}) {
        page->SendMessage(PlayerDataStore::HOST_OBJECT_NAME, method, text);
        world.Step(kFrame);
    }
    // Returns an empty call when the page was never asked, so the test records a failure instead
    // of reading the back of an empty vector.
    HostCall Last(const std::string& function) {
        auto calls = page->CallsTo(function);
        EXPECT_FALSE(calls.empty()) << function;
        return calls.empty() ? HostCall{} : calls.back();
    }
    // The request id: the last argument of the last call to `function`.
    std::string IdOf(const std::string& function) {
        // Usable only for functions whose last argument is text, since std::get throws when the
        // variant holds another type.
        auto call = Last(function);
        return call.args.empty() ? "" : std::get<std::string>(call.args.back());
    }
    std::vector<std::string> ShownNotifications() {
        std::vector<std::string> texts;
        // A hidden slot may still hold old text, so only the active ones count as shown.
        for (auto& slot : overlay->errorNotifications)
            if (slot->gameObject().activeSelf()) texts.push_back(slot->messageTxt->text);
        return texts;
    }
    bool DialogOpen() { return overlay->dialogPopup->gameObject().activeSelf(); }
};

// Wraps plain strings as page arguments, which lets a test compare a whole argument list at once.
std::vector<HostArg> Texts(std::vector<std::string> texts) { return {texts.begin(), texts.end()}; }

} // namespace

TEST_F(HostBridge, AReadReplyReachesItsRequestOnce) {
    PlayerDataStore::MYUID() = "me";
    std::vector<std::string> got;
    PlayerDataStore::GetDataOn("users/x/public/elo", true, [&](const std::string& v) { got.push_back(v); });
    HostCall call = Last("getDataRaw");
    ASSERT_EQ(call.args.size(), 3u);
    EXPECT_EQ(call.args[0], HostArg{true});
    EXPECT_EQ(call.args[1], HostArg{std::string("users/x/public/elo")});
    std::string id = IdOf("getDataRaw");
    EXPECT_EQ(id.size(), 12u);
    // The id alphabet has no ampersand, so the last ampersand of a reply is always the one before
    // the id.
    EXPECT_EQ(id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos);

    Send("OnGotData", "{}");       // no id at all
    Send("OnGotData", "{}&OTHERID00000"); // nobody waits for that id
    EXPECT_TRUE(got.empty());
    // The same reply is sent twice. The first delivery removes the waiting request, so the second
    // finds nobody.
    Send("OnGotData", "{}&" + id);
    Send("OnGotData", "{}&" + id);
    EXPECT_EQ(got, std::vector<std::string>{"{}"}) << "answered once, then forgotten";

    // A payload holding "&" still reaches its request.
    PlayerDataStore::GetData("clanTag", [&](const std::string& v) { got.push_back(v); }, true);
    // GetData takes a bare key and builds the path from the signed-in id, with the true flag
    // choosing the public branch. GetDataOn above takes the full path.
    EXPECT_EQ(Last("getData").args.front(), HostArg{std::string("users/me/public/clanTag")});
    // The split has to happen at the last ampersand. Cutting at the first would leave D, a quote
    // and the rest as the id, which matches no request. The payload keeps its JSON quotes here.
    Send("OnGotData", "\"R&D\"&" + IdOf("getData"));
    EXPECT_EQ(got.back(), "\"R&D\"");
    EXPECT_EQ(PlayerDataStore::PendingRequestCount(), 0u);
}

TEST_F(HostBridge, WriteRepliesReadTheErrorMember) {
    struct Row {
        const char* payload;
        const char* answer;
    };
    // A write succeeds when err is empty, JSON null or the text "null". Other text in err means
    // failure, and so does a payload that is not a JSON object.
    const Row rows[] = {{R"({"err":"null"})", "Success"}, {R"({"err":""})", "Success"},
                        {R"({"err":null})", "Success"},   {R"({"err":"PERMISSION_DENIED"})", "Failed"},
                        {"not json", "Failed"},           {R"(["err"])", "Failed"}};
    for (const Row& r : rows) {
        // Created anew for each row, so a reply that is never delivered cannot pass with the
        // previous row's answer.
        std::optional<std::string> answer;
        PlayerDataStore::AdminSetData("them", "banned", "1", [&](const std::string& a) { answer = a; }, true);
        // The true flag sends the write to the public branch of the other user. Key and value
        // follow the path, and the id comes last.
        EXPECT_EQ(Last("setDataNew").args, Texts({"users/them/public", "banned", "1", IdOf("setDataNew")}));
        Send("OnSetData", std::string(r.payload) + "&" + IdOf("setDataNew"));
        EXPECT_EQ(answer, r.answer) << r.payload;
    }
}

TEST_F(HostBridge, ClanCallsCarryTheirIdLastAndGetTheRawAnswer) {
    PlayerDataStore::MYUID() = "me";
    std::vector<std::string> got;
    PlayerDataStore::CallSetDataFunc("addMember", [&](const std::string& v) { got.push_back(v); },
                                     {"Wolves", "friend", "me"});
    EXPECT_EQ(Last("addMember").args, Texts({"Wolves", "friend", "me", IdOf("addMember")}));
    PlayerDataStore::CreateClan("Wolves", "#FF8800", [&](const std::string& v) { got.push_back(v); });
    // The signed-in id is added as the owner argument and the colour loses its leading hash:
    // "#FF8800" goes out as "FF8800".
    EXPECT_EQ(Last("createClan").args, Texts({"Wolves", "me", "FF8800", IdOf("createClan")}));

    // The replies come in the reverse order of the calls, so only the id can pair them. Unlike the
    // admin write, the callback gets the payload untouched and not a Success or Failed text.
    Send("OnSetDataNew", std::string(R"({"ok":true})") + "&" + IdOf("createClan"));
    Send("OnSetDataNew", "done&" + IdOf("addMember"));
    Send("OnSetDataNew", "late&" + IdOf("addMember"));
    EXPECT_EQ(got, (std::vector<std::string>{R"({"ok":true})", "done"}));
}

TEST_F(HostBridge, UsernamesAreLookedUpOnceAndCached) {
    std::vector<std::string> got;
    auto keep = [&](const std::string& v) { got.push_back(v); };
    // A blank id is answered at once with Error_Username and never reaches the page.
    PlayerDataStore::GetUsernameByUID(" ", keep);
    EXPECT_TRUE(page->CallsTo("getDataRaw").empty());

    PlayerDataStore::GetUsernameByUID("u1", keep);
    EXPECT_EQ(Last("getDataRaw").args[1], HostArg{std::string("users/u1/public/myUsername")});
    // The page sends a JSON string, and its quotes are removed before the name is handed over and
    // cached.
    Send("OnGotData", "\"Bob\"&" + IdOf("getDataRaw"));
    PlayerDataStore::GetUsernameByUID("u1", keep);
    PlayerDataStore::GetUsernameByUID("gone", keep);
    // The cached lookup of u1 made no page call, so the last recorded id belongs to "gone". A null
    // payload turns into Banned_User.
    Send("OnGotData", "null&" + IdOf("getDataRaw"));
    EXPECT_EQ(page->CallsTo("getDataRaw").size(), 2u) << "the second lookup of u1 came from the cache";
    EXPECT_EQ(got, (std::vector<std::string>{"Error_Username", "Bob", "Bob", "Banned_User"}));
}

TEST_F(HostBridge, FriendRequestsResolveTheNameFirst) {
    PlayerDataStore::MYUID() = "me";
    std::vector<std::string> got;
    auto keep = [&](const std::string& v) { got.push_back(v); };

    // Two steps are needed: the name plus the fixed domain is looked up as an e-mail, and only a
    // found id leads to the request itself. An answer without a colon counts as not found and ends
    // the chain.
    PlayerDataStore::SendFriendRequestTo("nobody", keep);
    EXPECT_EQ(Last("getUIDByEmail").args, Texts({std::string("nobody@") + PlayerDataStore::USERNAME_EMAIL_DOMAIN}));
    Send("OnGotUserUID", "no such user");
    EXPECT_TRUE(page->CallsTo("sendFriendRequest").empty());

    PlayerDataStore::SendFriendRequestTo("alice", keep);
    // The id is the part after the first colon, without its space, quotes and line break. What
    // follows the second colon is ignored, leaving A1b2.
    Send("OnGotUserUID", "uid: 'A1b2'\n:extra");
    EXPECT_EQ(Last("sendFriendRequest").args, Texts({"me", "A1b2"}));
    Send("OnSentFriendRequest", "<color=green>Sent");
    // The first confirmation used up the waiting callback, so this one is dropped.
    Send("OnSentFriendRequest", "again");
    EXPECT_EQ(got, (std::vector<std::string>{"<color=red>User not found", "<color=green>Sent"}));

    PlayerDataStore::DecideFriendRequest("A1b2", false);
    EXPECT_EQ(Last("respondToFriendRequest").args, Texts({"me", "A1b2", "reject"}));
}

// Two names looked up before the page answers: each caller gets its own name's id.
TEST_F(HostBridge, IdLookupsInARowEachAnswerTheirOwnCaller) {
    const std::string ann = std::string("ann@") + PlayerDataStore::USERNAME_EMAIL_DOMAIN;
    const std::string ben = std::string("ben@") + PlayerDataStore::USERNAME_EMAIL_DOMAIN;
    struct Case {
        const char* how;
        std::vector<std::string> answers; // in the order the page sends them
        std::string annGets, benGets;
    };
    // An answer that names a waiting e-mail goes to that caller, whatever the order or letter
    // case. One that names nobody goes to the caller who has waited longest. In the third case ben
    // is served by name first, so "x:A1" is left for ann. In the last case "no such user" ends
    // ann's lookup and the next answer falls to ben.
    const std::vector<Case> cases{
        {"in order, naming nobody", {"uid: A1", "uid: B2"}, "A1", "B2"},
        {"out of order, naming the e-mail", {ben + ":B2", "'" + ann + "': A1"}, "A1", "B2"},
        {"the e-mail in other letter case", {"BEN@PLAYERS.ZARN.IO:B2", "x:A1"}, "A1", "B2"},
        {"the first name unknown", {"no such user", "uid: B2"}, "Error", "B2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> annGot, benGot;
        PlayerDataStore::GetUserIdOfUsername("ann", [&](const std::string& id) { annGot.push_back(id); });
        PlayerDataStore::GetUserIdOfUsername("ben", [&](const std::string& id) { benGot.push_back(id); });
        for (const std::string& answer : c.answers) Send("OnGotUserUID", answer);
        Send("OnGotUserUID", "uid: late"); // nobody waits any more
        // Comparing the whole list also proves that neither caller is answered twice.
        EXPECT_EQ(annGot, std::vector<std::string>{c.annGets});
        EXPECT_EQ(benGot, std::vector<std::string>{c.benGets});
    }

    // Friend requests to two names: each sender hears about its own.
    PlayerDataStore::MYUID() = "me";
    std::vector<std::string> toAnn, toBen;
    PlayerDataStore::SendFriendRequestTo("ann", [&](const std::string& v) { toAnn.push_back(v); });
    PlayerDataStore::SendFriendRequestTo("ben", [&](const std::string& v) { toBen.push_back(v); });
    // The second name is resolved first. The unnamed "not found" then falls to ann, the only
    // lookup left, so the one confirmation belongs to ben.
    Send("OnGotUserUID", ben + ":B2");
    Send("OnGotUserUID", "not found");
    EXPECT_EQ(Last("sendFriendRequest").args, Texts({"me", "B2"}));
    Send("OnSentFriendRequest", "<color=green>Sent");
    EXPECT_EQ(toAnn, std::vector<std::string>{"<color=red>User not found"});
    EXPECT_EQ(toBen, std::vector<std::string>{"<color=green>Sent"});
}

TEST_F(HostBridge, FriendListsReachTheOpenPanelAndNewRequestsAreAnnounced) {
    std::vector<std::vector<std::string>> friends, requests;
    PlayerDataStore::panelHooks().friendListFriends = [&](const auto& ids) { friends.push_back(ids); };
    PlayerDataStore::panelHooks().friendListRequests = [&](const auto& ids) { requests.push_back(ids); };

    // Spaces around the ids are trimmed. A blank text means an empty list, not a list with one
    // blank id.
    Send("OnFriendsUpdate", "a, b,c");
    Send("OnFriendsUpdate", " ");
    EXPECT_EQ(friends, (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {}}));

    const std::string announce = "<color=yellow>You have a new friend request!";
    Send("OnFriendRequestsUpdate", "a");
    EXPECT_TRUE(ShownNotifications().empty()) << "the first list only sets the size";
    // The list grows from one to two, and that growth is what triggers the announcement.
    Send("OnFriendRequestsUpdate", "a,b");
    EXPECT_EQ(ShownNotifications(), std::vector<std::string>{announce});
    for (int i = 0; i < 7 * 60; ++i) world.Step(kFrame); // the notification hides
    // A shrinking list is not announced, but the panel still receives it.
    Send("OnFriendRequestsUpdate", "a");
    EXPECT_TRUE(ShownNotifications().empty());
    EXPECT_EQ(requests.back(), std::vector<std::string>{"a"});
}

TEST_F(HostBridge, InvitesHandOverInviterAndRoom) {
    struct Row {
        const char* pars;
        const char* inviter;
        const char* room;
    };
    // The room is the text between the first and the second colon, so "U7:AB:CD" gives AB. Without
    // a colon the whole text is the inviter and the room stays empty.
    const Row rows[] = {{"U7:ABCDE1", "U7", "ABCDE1"}, {"U7:AB:CD", "U7", "AB"}, {"U7", "U7", ""}};
    for (const Row& r : rows) {
        std::pair<std::string, std::string> got;
        PlayerDataStore::panelHooks().invitePopup = [&](const std::string& who, const std::string& room) {
            got = {who, room};
        };
        Send("OnInvite", r.pars);
        EXPECT_EQ(got, std::make_pair(std::string(r.inviter), std::string(r.room))) << r.pars;
    }
}

TEST_F(HostBridge, ErrorsFromThePageOpenTheirDialogs) {
    Send("OnFriendError", "offline");
    EXPECT_FALSE(DialogOpen()) << "signed out: friends errors are not shown";

    // A non-empty own id is what counts as signed in, and from here on the same message opens the
    // dialog.
    PlayerDataStore::MYUID() = "me";
    Send("OnFriendError", "offline");
    ASSERT_TRUE(DialogOpen());
    EXPECT_EQ(overlay->dialogTxt->text, "Friends Error: offline. Do You want to try again? ");
    overlay->DialogButtonClicked(true);

    for (bool positive : {true, false}) {
        Send("OnSessionError", "expired");
        ASSERT_TRUE(DialogOpen());
        EXPECT_EQ(overlay->dialogTitleTxt->text, "Session Error");
        EXPECT_EQ(overlay->dialogTxt->text, "Session Error: expired.\nLogin again?");
        overlay->DialogButtonClicked(positive);
    }
    // Both buttons end in a sign-out on the page, so two rounds make two calls whichever answer
    // was given.
    EXPECT_EQ(page->CallsTo("signOutSessionError").size(), 2u);
}

TEST_F(HostBridge, SingleCallbacksAnswerTheLatestRequest) {
    std::vector<std::string> got;
    // Signed out, the code is not sent and the callback gets Error straight away.
    PlayerDataStore::UsePromoCode("FREE", [&](const std::string& v) { got.push_back("promo " + v); });
    PlayerDataStore::MYUID() = "me";
    PlayerDataStore::UsePromoCode("FREE", [&](const std::string& v) { got.push_back("first " + v); });
    // Replaces the callback of the request before it, which is therefore never answered. The first
    // "ok" goes here and uses it up, so the second "ok" is dropped.
    PlayerDataStore::UsePromoCode("FREE", [&](const std::string& v) { got.push_back("second " + v); });
    Send("OnGetPromoCode", "ok");
    Send("OnGetPromoCode", "ok");

    PlayerDataStore::GoogleLogin([&](const std::string& v) { got.push_back("login " + v); });
    EXPECT_EQ(page->CallsTo("GoogleLogin").size(), 1u);
    Send("OnGoogleLogin", "a");
    // The login callback stays in place after an answer, unlike the promo one, so both messages
    // reach it.
    Send("OnGoogleLogin", "b");
    EXPECT_EQ(got, (std::vector<std::string>{"promo Error", "second ok", "login a", "login b"}));
}

TEST_F(HostBridge, PromoCodesAreSentToThePage) {
    // An empty callback has to be accepted even on this early refusal.
    PlayerDataStore::UsePromoCode("FREE", {});
    EXPECT_TRUE(page->CallsTo("usePromoCode").empty()) << "signed out nothing is sent";
    PlayerDataStore::MYUID() = "me";
    std::string got;
    PlayerDataStore::UsePromoCode("SUMMER24", [&](const std::string& v) { got = v; });
    EXPECT_EQ(Last("usePromoCode").args, Texts({"me", "SUMMER24"}));
    Send("OnGetPromoCode", "+500");
    EXPECT_EQ(got, "+500");
}

// A page that never answers: every waiting caller gets its failed answer after
// the time-out, on the unscaled clock, and a late answer finds nothing.
TEST_F(HostBridge, UnansweredRequestsTimeOutWithTheirFailedAnswer) {
    PlayerDataStore::MYUID() = "me";
    // At quarter speed a time-out on scaled time would need four times as many frames, so the
    // expiry expected below would not happen.
    world.time().timeScale = 0.25f;
    std::map<std::string, std::vector<std::string>> got;
    // Builds a callback that files its answers under the given kind. The kind is copied because
    // the callback outlives this call, while got is shared by reference.
    auto keep = [&](const std::string& kind) { return [&got, kind](const std::string& v) { got[kind].push_back(v); }; };
    struct Request {
        const char* kind;
        std::function<void()> start;
        const char* call;  // the page function, whose last argument is the request id
        const char* failed;
    };
    // These five can be cancelled through their id. Most end with Failed, but the name lookup has
    // its own text.
    const Request requests[] = {
        {"read", [&] { PlayerDataStore::GetDataOn("clans/WOLF", false, keep("read")); }, "getDataRaw", "Failed"},
        {"write", [&] { PlayerDataStore::AdminSetData("u", "banned", "1", keep("write"), false); }, "setDataNew", "Failed"},
        {"clan call", [&] { PlayerDataStore::CallSetDataFunc("addMember", keep("clan call"), {"WOLF", "u", "me"}); },
         "addMember", "Failed"},
        {"new clan", [&] { PlayerDataStore::CreateClan("WOLF", "#00FF00", keep("new clan")); }, "createClan", "Failed"},
        {"user name", [&] { PlayerDataStore::GetUsernameByUID("u9", keep("user name")); }, "getDataRaw", "Error_Username"},
    };
    std::vector<std::string> ids;
    for (const Request& r : requests) {
        r.start();
        ids.push_back(IdOf(r.call));
    }
    int number = -1;
    PlayerDataStore::GetInt("elo", 3500, [&](int v) { number = v; }, true);
    const std::string numberId = IdOf("getData");
    PlayerDataStore::UsePromoCode("FREE", keep("promo"));
    PlayerDataStore::GetDataOn("users/u/public", true, keep("answered"));
    const std::string answeredId = IdOf("getDataRaw");
    PlayerDataStore::SendFriendRequestTo("bob", keep("friend"));
    // Moves the friend request into its second stage, where it waits for the confirmation. The
    // frame stepped here also counts towards the time of the requests already started.
    Send("OnGotUserUID", ":u7"); // found; the request itself is never confirmed
    PlayerDataStore::GetUserIdOfUsername("ann", keep("uid"));

    for (int i = 0; i < 10 * 60; ++i) world.Step(kFrame);
    Send("OnGotData", "{}&" + answeredId);
    // The earliest requests have now waited 1 + 600 + 1 + 1197 = 1799 frames, one frame short of
    // thirty seconds.
    for (int i = 0; i < 20 * 60 - 3; ++i) world.Step(kFrame);
    EXPECT_EQ(got, (std::map<std::string, std::vector<std::string>>{{"answered", {"{}"}}})) << "nothing expired early";
    // The five from the table plus the number read. The promo code, friend request and user id
    // lookup are also waiting but are not part of this count.
    EXPECT_EQ(PlayerDataStore::PendingRequestCount(), 6u);

    // Carries even the last request past 1800 frames.
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    for (const Request& r : requests) EXPECT_EQ(got[r.kind], std::vector<std::string>{r.failed}) << r.kind;
    EXPECT_EQ(number, 3500) << "a number read falls back to its default";
    EXPECT_EQ(got["promo"], std::vector<std::string>{"Error"});
    EXPECT_EQ(got["answered"], std::vector<std::string>{"{}"});
    EXPECT_EQ(got["friend"], std::vector<std::string>{"Failed"});
    EXPECT_EQ(got["uid"], std::vector<std::string>{"Error"});
    EXPECT_EQ(PlayerDataStore::PendingRequestCount(), 0u);

    // Each expired id is tried on all three reply messages, so one left waiting under any of them
    // would show up as a second answer.
    for (const std::string& id : ids) {
        Send("OnGotData", "\"late\"&" + id);
        Send("OnSetData", "{}&" + id);
        Send("OnSetDataNew", "late&" + id);
    }
    Send("OnGotData", "7&" + numberId);
    Send("OnGetPromoCode", "late");
    Send("OnSentFriendRequest", "late");
    Send("OnGotUserUID", ":late");
    EXPECT_EQ(got["friend"].size(), 1u);
    EXPECT_EQ(got["uid"].size(), 1u);
    for (const Request& r : requests) EXPECT_EQ(got[r.kind].size(), 1u) << r.kind << " answered once";
    EXPECT_EQ(number, 3500);
    EXPECT_EQ(got["promo"].size(), 1u);

    PlayerDataStore::GetUsernameByUID("u9", keep("user name"));
    // The calls are the read, the first name lookup, the answered read and this new lookup. Had
    // the failure been cached, there would be only three.
    EXPECT_EQ(page->CallsTo("getDataRaw").size(), 4u) << "a lookup that timed out is asked again, not cached";
}
