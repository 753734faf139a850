/*
 * Runs web requests against handlers inside the process, with a fake transport for addresses no
 * handler serves, so nothing here needs a network. Send only queues a request; the router answers
 * at a dispatch within world.Step, after routines have run in that frame. Tests therefore send,
 * step some frames, then read the request and the messages the handler noted in seen. Errors
 * arrive as results on the request and not as exceptions.
 */
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/WebRequest.h"
#include "engine/WebRequestRouter.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Fetcher : public MonoBehaviour {
public:
    std::vector<std::string> log; // "<frame> <text>" when each wait ended

    // The address is taken by value so that the coroutine owns it. A reference to the caller's
    // temporary could dangle once the routine is suspended.
    Routine AwaitSend(std::string url) {
        WebRequest request = WebRequest::Get(std::move(url));
        co_await request.Send();
        log.push_back(std::to_string(Time::Current().frameCount) + " " + request.text());
    }
    Routine AwaitCondition(std::string url) {
        WebRequest request = WebRequest::Get(std::move(url));
        request.Send();
        // Capturing by reference works because request lives in the coroutine's frame, which is
        // kept while the routine waits.
        co_await WaitUntil{[&] { return request.isDone(); }};
        log.push_back(std::to_string(Time::Current().frameCount) + " " + request.text());
    }
};

struct WebRequestTest : ::testing::Test {
    World world;
    std::vector<WebRequestMessage> seen;

    void SetUp() override {
        // Done before the router is fetched, as the handler has to sit on the router that this
        // world's steps drive.
        world.MakeCurrent();
        WebRequestRouter::Current().Register("https://content.zarn.io", [this](const WebRequestMessage& m) {
            // Noted before any branch, so requests that end in an error or an exception are
            // recorded too.
            seen.push_back(m);
            if (m.path() == "/missing") return WebResponse{404, {}, "no such file"};
            if (m.path() == "/bad") return WebResponse{400, {}, "bad path: '..' is not allowed"};
            if (m.path() == "/crash") throw std::runtime_error("store offline");
            return WebResponse{200, {{"Content-Type", "text/plain"}}, "hello " + m.path()};
        });
    }
    // Each frame lasts 0.1 s, which the timeout test relies on to count seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.1f);
    }
};

} // namespace

TEST_F(WebRequestTest, GetIsAnsweredOnALaterFrameWithHeadersPassedThrough) {
    WebRequest request = WebRequest::Get("https://content.zarn.io/bundles/havana?v=3");
    request.SetRequestHeader("Cache-Control", "no-cache");
    request.SetBearerAuthorization("token-1");
    request.Send();
    EXPECT_FALSE(request.isDone());
    EXPECT_TRUE(seen.empty()) << "the handler must not run inside Send";
    EXPECT_EQ(request.result(), WebRequest::Result::InProgress);

    Frames(1);
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebRequest::Result::Success);
    EXPECT_EQ(request.responseCode(), 200);
    // The handler answers with the path alone; the query "v=3" is kept apart, without its question
    // mark.
    EXPECT_EQ(request.text(), "hello /bundles/havana");
    EXPECT_EQ(request.downloadProgress(), 1.0f);
    // Header names are matched without regard to case, in the response here and in the request
    // below.
    EXPECT_EQ(request.GetResponseHeader("content-type"), "text/plain");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].query(), "v=3");
    EXPECT_EQ(seen[0].Header("cache-control"), "no-cache");
    EXPECT_EQ(seen[0].Header("Authorization"), "Bearer token-1");
}

TEST_F(WebRequestTest, RequestSentDuringAFrameIsAnsweredOnTheNext) {
    std::optional<WebRequest> request;
    // The hook runs on each Update, so the check limits it to one send. Sending from inside a
    // frame differs from the other tests, which send between frames and are answered by the very
    // next step.
    int hook = world.AddHook(World::Phase::Update, [&] {
        if (!request) request.emplace(WebRequest::Get("https://content.zarn.io/x")).Send();
    });
    Frames(1);
    EXPECT_FALSE(request->isDone()) << "the dispatch of the sending frame must not answer it";
    Frames(1);
    EXPECT_TRUE(request->isDone());
    // The hook refers to the local request, so it is removed before that goes out of scope.
    world.RemoveHook(hook);
}

// The second and third addresses begin with the registered prefix as plain text, but the host name
// goes on after it, so they must not match. The last has no host, and this test registers no
// handler for its path.
TEST_F(WebRequestTest, AddressesNoHandlerServesAreConnectionErrors) {
    for (const char* url : {"https://cdn.example.com/a", "https://content.zarn.io.example.com/a",
                            "https://content.zarn.iox", "/content/stream/a.png"}) {
        WebRequest request = WebRequest::Get(url);
        request.Send();
        Frames(1);
        ASSERT_TRUE(request.isDone()) << url;
        EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError) << url;
        EXPECT_EQ(request.error(), "Cannot resolve destination host") << url;
        EXPECT_EQ(request.responseCode(), 0) << url;
    }
    EXPECT_TRUE(seen.empty());
}

TEST_F(WebRequestTest, HttpErrorsAreProtocolErrorsWithStatusAndBody) {
    struct Case {
        const char* path;
        long status;
        const char* body;
    } cases[] = {
        {"/missing", 404, "no such file"},
        {"/bad", 400, "bad path: '..' is not allowed"},
        {"/crash", 500, "store offline"},
    };
    for (const Case& c : cases) {
        WebRequest request = WebRequest::Get(std::string("https://content.zarn.io") + c.path);
        request.Send();
        Frames(1);
        EXPECT_EQ(request.result(), WebRequest::Result::ProtocolError) << c.path;
        EXPECT_EQ(request.responseCode(), c.status) << c.path;
        EXPECT_EQ(request.text(), c.body) << c.path;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that leaves the rest of the message open.
        EXPECT_EQ(request.error().rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u) << request.error();
    }
}

TEST_F(WebRequestTest, PostsCarryTheirBodyAndFields) {
    WebRequest json = WebRequest::PostJson("https://content.zarn.io/api/save", R"({"coins":5})");
    WebRequest form = WebRequest::Post("https://content.zarn.io/api/login",
                                       {{"name", "Zed & co"}, {"pass", "a=b+c"}});
    json.Send();
    form.Send();
    Frames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, R"({"coins":5})");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].form, (WebFields{{"name", "Zed & co"}, {"pass", "a=b+c"}}));
    // Names and values are percent-encoded, so the only bare & and = are separators: the space
    // becomes %20, & becomes %26, = becomes %3D and + becomes %2B. The form member keeps the
    // fields unencoded.
    EXPECT_EQ(seen[1].body, "name=Zed%20%26%20co&pass=a%3Db%2Bc");
    EXPECT_EQ(seen[1].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(WebRequestTest, LongestPrefixServesAndUnregisteredHandlersStopServing) {
    auto& router = WebRequestRouter::Current();
    int api = router.Register("https://content.zarn.io/api", [](const WebRequestMessage&) {
        return WebResponse{200, {}, "api"};
    });
    router.Register("/content/stream", [](const WebRequestMessage&) { return WebResponse{200, {}, "stream"}; });
    WebRequest a = WebRequest::Get("https://content.zarn.io/api/v1?x=1");
    // "/apix" starts with "/api" as text but is a different path segment, so the handler for the
    // whole host answers it.
    WebRequest b = WebRequest::Get("https://content.zarn.io/apix");
    WebRequest c = WebRequest::Get("/content/stream/flag.png?size=64");
    a.Send(), b.Send(), c.Send();
    Frames(1);
    EXPECT_EQ(a.text(), "api");
    EXPECT_EQ(b.text(), "hello /apix");
    EXPECT_EQ(c.text(), "stream");

    // With the longer prefix gone, the same path falls back to the handler for the whole host.
    router.Unregister(api);
    WebRequest d = WebRequest::Get("https://content.zarn.io/api/v1");
    d.Send();
    Frames(1);
    EXPECT_EQ(d.text(), "hello /api/v1");
}

TEST_F(WebRequestTest, RoutinesResumeOnceTheRequestIsDone) {
    auto& fetcher = world.CreateGameObject("fetcher").AddComponent<Fetcher>();
    // Brings the frame count to 1 before the routines start. Their requests are answered late in
    // frame 2, so both resume and log in frame 3, in the order they were started.
    Frames(1);
    fetcher.StartCoroutine(fetcher.AwaitSend("https://content.zarn.io/a"));
    fetcher.StartCoroutine(fetcher.AwaitCondition("https://content.zarn.io/b"));
    Frames(1);
    EXPECT_TRUE(fetcher.log.empty()) << "answered at the dispatch of frame 2, after routines ran";
    Frames(1);
    EXPECT_EQ(fetcher.log, (std::vector<std::string>{"3 hello /a", "3 hello /b"}));
}

TEST_F(WebRequestTest, AsyncHandlerReportsProgressAndLateAnswersTimeOut) {
    // The handler only stores its replies and returns; the test answers through these copies in
    // later frames.
    std::vector<WebReply> replies;
    WebRequestRouter::Current().RegisterAsync("https://slow.zarn.io",
                                              [&](const WebRequestMessage&, WebReply r) { replies.push_back(r); });
    WebRequest answered = WebRequest::Get("https://slow.zarn.io/big");
    WebRequest late = WebRequest::Get("https://slow.zarn.io/late");
    late.SetTimeout(2);
    answered.Send();
    late.Send();
    Frames(1);
    ASSERT_EQ(replies.size(), 2u);
    // Progress shows on the request at once, while an answer waits for the next dispatch.
    replies[0].Progress(0.5f);
    EXPECT_EQ(answered.downloadProgress(), 0.5f);
    EXPECT_FALSE(answered.isDone());
    replies[0].Respond({200, {}, "payload"});
    EXPECT_FALSE(answered.isDone()) << "an answer shows at the next dispatch";
    Frames(1);
    EXPECT_EQ(answered.text(), "payload");
    EXPECT_EQ(answered.downloadProgress(), 1.0f);

    Frames(17); // 1.9 s since sending
    EXPECT_FALSE(late.isDone());
    // The 20th frame since sending: 20 * 0.1 s reaches the timeout of 2 s.
    Frames(1);
    ASSERT_TRUE(late.isDone());
    EXPECT_EQ(late.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(late.error(), "Request timeout");
    // The request is already finished, so this answer must leave it unchanged.
    replies[1].Respond({200, {}, "too late"});
    Frames(1);
    EXPECT_EQ(late.text(), "");
}

TEST_F(WebRequestTest, MultipartPostsCarryEachPartWithItsFileNameAndType) {
    // The first part has neither file name nor type, so its headers leave both out. The second
    // holds bytes outside ASCII, which must reach the body unaltered.
    std::vector<WebFormPart> parts = {{"title", "Dust", {}, {}},
                                      {"thumbnail", "\xff\xd8", "thumbnail.jpg", "image/jpeg"}};
    WebRequest request = WebRequest::PostMultipart("https://content.zarn.io/api/uploadMap", parts);
    request.Send();
    Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].parts, parts);
    EXPECT_EQ(seen[0].Header("Content-Type"), "multipart/form-data; boundary=zarn-form-boundary-0");
    // Each part is introduced by two dashes and the boundary, a blank line separates its headers
    // from its data, and two more dashes after the boundary close the body.
    EXPECT_EQ(seen[0].body, "--zarn-form-boundary-0\r\n"
                            "Content-Disposition: form-data; name=\"title\"\r\n\r\nDust\r\n"
                            "--zarn-form-boundary-0\r\n"
                            "Content-Disposition: form-data; name=\"thumbnail\"; filename=\"thumbnail.jpg\"\r\n"
                            "Content-Type: image/jpeg\r\n\r\n\xff\xd8\r\n"
                            "--zarn-form-boundary-0--\r\n");

    // This part contains the first boundary as data, which would end it early, so the number has
    // to move on to 1.
    WebRequest clash =
        WebRequest::PostMultipart("https://content.zarn.io/x", {{"a", "--zarn-form-boundary-0", {}, {}}});
    clash.Send();
    Frames(1);
    EXPECT_EQ(seen[1].Header("Content-Type"), "multipart/form-data; boundary=zarn-form-boundary-1")
        << "a boundary never occurs inside a part";
}

namespace {

// Stands in for a network: records what it is given and answers on the next poll.
class FakeTransport : public WebTransport {
public:
    std::vector<std::string> started;
    std::vector<WebReply> waiting;
    int polls = 0;

    // The request stays open until Poll. The unnamed integer is not used.
    void Start(const WebRequestMessage& request, int, WebReply reply) override {
        started.push_back(request.url);
        waiting.push_back(reply);
    }
    void Poll() override {
        ++polls;
        for (auto& reply : waiting) reply.Respond({200, {}, "from the network " + reply.request().url});
        // Emptied so that each request is answered just once.
        waiting.clear();
    }
};

} // namespace

TEST_F(WebRequestTest, ATransportCarriesOnlyAddressesNoHandlerServes) {
    // Shared so that the test can still read what was started after the router has let go of the
    // transport.
    auto transport = std::make_shared<FakeTransport>();
    WebRequestRouter::Current().SetTransport(transport);
    WebRequest local = WebRequest::Get("https://content.zarn.io/a");
    WebRequest remote = WebRequest::Get("http://127.0.0.1:8080/api/date");
    local.Send();
    remote.Send();
    EXPECT_TRUE(transport->started.empty()) << "nothing leaves inside Send";
    // One step both starts the remote request and polls for its answer. The local one is served by
    // its handler and never reaches the transport.
    Frames(1);
    EXPECT_EQ(transport->started, std::vector<std::string>{"http://127.0.0.1:8080/api/date"});
    EXPECT_EQ(local.text(), "hello /a");
    ASSERT_TRUE(remote.isDone());
    EXPECT_EQ(remote.text(), "from the network http://127.0.0.1:8080/api/date");

    // Without a transport an unserved address is a connection error again, and the started list
    // stays at one entry.
    WebRequestRouter::Current().SetTransport(nullptr);
    WebRequest unknown = WebRequest::Get("http://127.0.0.1:8080/api/date");
    unknown.Send();
    Frames(1);
    EXPECT_EQ(unknown.error(), "Cannot resolve destination host");
    EXPECT_EQ(transport->started.size(), 1u);
}
