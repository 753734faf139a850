/*
 * Runs the web API over real loopback sockets: a WebRequest reaches HttpServer, whose handler
 * passes the message to the same WebApiService that the tests also read and write directly. Call
 * steps the world until an answer is in, so a request needs both frames and wall time. Raw-socket
 * helpers bypass the client to send malformed, truncated or very slow requests. They block the
 * test's own thread, so the server has to answer from another one.
 */
#include "engine/WebRequest.h"
#include "engine/WebRequestRouter.h"
#include "engine/World.h"
#include "services/webapi/HttpServer.h"
#include "services/webapi/HttpTransport.h"
#include "services/webapi/WebApiConnection.h"
#include "services/webapi/WebApiService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace engine;
using services::webapi::HttpServer;
using services::webapi::WebApiConnection;
using services::webapi::WebApiService;
using nlohmann::json;

namespace {

// Each token opens something different: the moderator's the blacklist, the approver's the list of
// maps that are not public, and Alice's is a player session that the fixture's lambda turns into a
// user id.
constexpr const char* ModeratorToken = "mod-token-123";
constexpr const char* ApproverToken = "approver-token";
constexpr const char* AliceToken = "alice-session";

// A loopback port of our own that never answers: listening (connections
// wait for ever) or only bound (connections are refused).
struct SilentPort {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    // Binding with port 0 lets the system pick a free port, which getsockname then reads back.
    // Without listen the port is taken but refuses connections.
    explicit SilentPort(bool listening) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || (listening && ::listen(fd, 4) != 0) ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            throw std::runtime_error("no loopback socket");
        port = ntohs(addr.sin_port);
    }
    // The socket stays open as long as the object, so no other process can take the port while a
    // test relies on it.
    ~SilentPort() { ::close(fd); }
};

// Sends raw bytes to the server and returns what it answers before closing.
std::string RawExchange(int port, const std::string& bytes) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // A server that neither answers nor hangs up ends the wait after 3 s instead of blocking the
    // test for good.
    timeval limit{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string answer;
    // MSG_NOSIGNAL turns a send to a closed connection into an error rather than a signal that
    // ends the process. Shutting down only the sending half tells the server that the request is
    // over while its answer can still come back.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR); // nothing more is coming
        char chunk[4096];
        ssize_t got;
        while ((got = ::recv(fd, chunk, sizeof chunk, 0)) > 0) answer.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    // Empty when the server closed without answering, or when no connection was made.
    return answer;
}

struct WebApiHttpTest : ::testing::Test {
    World world;
    // The store lives in memory, so one test does not see another's data, and the date is fixed at
    // 9 March 2026 to make the answer to /date predictable. An unknown session token gives
    // nullopt, meaning no user.
    WebApiService service{{WebApiService::DefaultAddress, ":memory:", ModeratorToken, ApproverToken,
                           [] { return std::chrono::sys_days{std::chrono::year{2026} / 3 / 9}; },
                           [](const std::string& token) {
                               return token == AliceToken ? std::optional<std::string>("alice") : std::nullopt;
                           }}};
    // Declared after the service, so it is destroyed before the service its handler calls.
    HttpServer server{[this](const WebRequestMessage& m) { return service.Serve(m); }};
    std::string api;

    void SetUp() override {
        server.Start();
        world.MakeCurrent();
        // Connect is given the address of the server just started and returns the base URL to use.
        api = WebApiConnection::Connect(WebRequestRouter::Current(), service, server.address()) + "/api";
    }
    // Steps frames until the answer is in, as a routine waiting on it would; bounded in wall time.
    WebRequest Call(WebRequest request, float dt = 0.016f) {
        request.Send();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
            world.Step(dt);
            // Gives the server time to work between frames. World time may run much faster than
            // wall time here, 0.016 s a frame against a sleep of about 1 ms, which is why dt can
            // be chosen.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(request.isDone()) << request.url();
        return request;
    }
};

} // namespace

TEST_F(WebApiHttpTest, TheSameCallsWorkOverLoopbackHttp) {
    EXPECT_EQ(api, server.address() + "/api");
    EXPECT_EQ(Call(WebRequest::Get(api + "/date")).text(), R"({"currentDate":"3/9/2026"})");

    // Set directly on the service and read back over HTTP, which shows that both sides use one
    // store.
    service.SetStat("alice", "elo", 1500);
    WebRequest board = Call(WebRequest::Get(api + "/getleaderboard?stat=elo"));
    EXPECT_EQ(board.result(), WebRequest::Result::Success);
    EXPECT_EQ(board.GetResponseHeader("content-type"), "application/json");
    // Comparing parsed JSON keeps key order and spacing out of the test.
    EXPECT_EQ(json::parse(board.text()), json::parse(R"([{"uid":"alice","elo":1500}])"));

    EXPECT_EQ(Call(WebRequest::PostJson(api + "/message", R"({"message":"hi \"all\""})")).responseCode(), 200);
    EXPECT_EQ(service.store().Messages(), std::vector<std::string>{"hi \"all\""});
    // The space and the ampersand have to be encoded in the form body; a bare ampersand would
    // split the value into two fields.
    EXPECT_EQ(Call(WebRequest::Post(api + "/track", {{"eventName", "open shop & more"}})).responseCode(), 200);
    EXPECT_EQ(service.store().EventCount("open shop & more"), 1);

    // The thumbnail contains a zero byte and a line break, which a parser built on C strings or
    // line ends would trip over. The explicit length of 5 keeps the bytes after the zero, where a
    // plain literal would stop at 2.
    WebRequest upload = WebRequest::PostMultipart(
        api + "/uploadMap", {{"title", "Dust", {}, {}},
                             {"description", "Dusty map", {}, {}},
                             {"createdBy", "alice", {}, {}},
                             {"isPublic", "false", {}, {}},
                             {"thumbnail", std::string("\xff\xd8\0\r\n", 5), "thumbnail.jpg", "image/jpeg"},
                             {"mapFile", R"({"objects":[]})", "map.json", "application/json"}});
    upload.SetBearerAuthorization(AliceToken);
    WebRequest uploaded = Call(std::move(upload));
    ASSERT_EQ(uploaded.responseCode(), 200) << uploaded.text();
    const std::string id = json::parse(uploaded.text()).value("id", "");
    // The map was uploaded with isPublic false, so the request asks for such maps and carries the
    // approver's token.
    WebRequest list = WebRequest::Get(api + "/getPopularMaps?startIndex=0&endIndex=20&showPublic=false");
    list.SetBearerAuthorization(ApproverToken);
    json maps = json::parse(Call(std::move(list)).text());
    // Has to stop the test on failure, as maps[0] is read next.
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]["id"], id);

    // mapConfig is a JSON text inside a JSON string, hence the double escaping. Reading it back
    // gives the inner text, without the outer quotes.
    WebRequest config = WebRequest::PostJson(api + "/setMapConfig", R"({"token":"k3y9q","mapConfig":"{\"a\":1}"})");
    config.SetBearerAuthorization(AliceToken);
    EXPECT_EQ(Call(std::move(config)).responseCode(), 200);
    EXPECT_EQ(Call(WebRequest::Get(api + "/getMapConfig?token=k3y9q")).text(), R"({"a":1})");
}

TEST_F(WebApiHttpTest, ErrorsKeepTheirStatusAndBodyOverHttp) {
    WebRequest refused = Call(WebRequest::Post(api + "/addToBlacklist", {{"uid", "bob"}}));
    // An error status is a ProtocolError: the server did answer, so status and body stay readable,
    // unlike the ConnectionError cases further down.
    EXPECT_EQ(refused.result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(refused.responseCode(), 401);
    EXPECT_EQ(refused.text(), "Missing bearer token");

    WebRequest allowed = WebRequest::Post(api + "/addToBlacklist", {{"uid", "bob"}});
    allowed.SetBearerAuthorization(ModeratorToken);
    EXPECT_EQ(Call(std::move(allowed)).responseCode(), 200);
    EXPECT_TRUE(service.store().IsBlacklisted("bob"));

    EXPECT_EQ(Call(WebRequest::Get(api + "/nowhere")).responseCode(), 404);
    // A stat name containing a quote is rejected as bad input.
    EXPECT_EQ(Call(WebRequest::Get(api + "/getleaderboard?stat=a'b")).responseCode(), 400);
    // One byte past the limit is enough to be refused.
    WebRequest tooLarge = Call(WebRequest::PostJson(api + "/message", std::string(HttpServer::MaxBodyBytes + 1, 'x')));
    EXPECT_EQ(tooLarge.responseCode(), 413);
}

TEST_F(WebApiHttpTest, ServerRefusesJunkAndKeepsServing) {
    // A length such as 12abc must be rejected whole, not read as 12, and 999999999999 does not fit
    // in 32 bits and is refused with no body sent. A chunked body without a length gets 411. The
    // valid request comes last to show that the refusals before it left the server working.
    struct Case {
        std::string bytes;
        const char* statusLine;
    } cases[] = {
        {"garbage\r\n\r\n", "HTTP/1.1 400"},
        {"GET relative HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
        {"GET /api/date HTTP/1.1\r\nno colon here\r\n\r\n", "HTTP/1.1 400"},
        {"POST /api/message HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n", "HTTP/1.1 400"},
        {"POST /api/message HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n", "HTTP/1.1 413"},
        {"POST /api/message HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "HTTP/1.1 411"},
        {"GET /api/date HTTP/1.1\r\nX: " + std::string(HttpServer::MaxHeaderBytes + 10, 'h') + "\r\n\r\n",
         "HTTP/1.1 431"},
        {"GET /api/date HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200"},
    };
    // rfind with position 0 looks only at the start of the answer, so 0 means that it begins with
    // the expected status line.
    for (const Case& c : cases)
        EXPECT_EQ(RawExchange(server.port(), c.bytes).rfind(c.statusLine, 0), 0u) << c.bytes.substr(0, 60);
    EXPECT_EQ(RawExchange(server.port(), "GET /api/da"), "") << "a request cut short is dropped";
    EXPECT_EQ(Call(WebRequest::Get(api + "/date")).responseCode(), 200);
}

TEST_F(WebApiHttpTest, UnreachableAndSilentServersFailAsConnectionErrors) {
    SilentPort closed(false);
    WebRequest refused = Call(WebRequest::Get("http://127.0.0.1:" + std::to_string(closed.port) + "/api/date"));
    EXPECT_EQ(refused.result(), WebRequest::Result::ConnectionError);
    // No response arrived, so there is no status to report.
    EXPECT_EQ(refused.responseCode(), 0);
    EXPECT_FALSE(refused.error().empty());

    // Nobody accepts here, but the system completes the connection from the listen queue.
    // Connecting succeeds and only the answer is missing, which leaves the time-out as the way
    // out.
    SilentPort silent(true);
    WebRequest slow = WebRequest::Get("http://127.0.0.1:" + std::to_string(silent.port) + "/api/date");
    slow.SetTimeout(1);
    const auto start = std::chrono::steady_clock::now();
    // Frames so short that the world's own clock cannot reach the time-out first.
    WebRequest timedOut = Call(std::move(slow), 0.0001f);
    EXPECT_EQ(timedOut.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(timedOut.error(), "Request timeout");
    // Each frame adds 0.0001 s and sleeps at least 1 ms, so in 5 s of wall time the world's clock
    // moves 0.5 s at most. A 1 s time-out within this bound must have been measured in real time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    WebRequest relative = Call(WebRequest::Get("/api/date"));
    EXPECT_EQ(relative.error(), WebRequestRouter::UnknownHostError) << "the in-process API is not attached";
    // The address must have a scheme that Connect supports; another one throws.
    EXPECT_THROW(WebApiConnection::Connect(WebRequestRouter::Current(), service, "ftp://127.0.0.1"),
                 std::invalid_argument);
}

namespace {

// A client that sends its request a byte at a time, `gap` apart; true when the
// server hung up before the whole request was sent.
bool TrickleIsCutOff(int port, const std::string& request, std::chrono::milliseconds gap) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool cut = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        for (char byte : request) {
            char answer;
            // The first send after a hang-up can still succeed, so the receiving side is checked
            // as well. A non-blocking recv returns 0 once the server has closed, and -1 while the
            // connection is open with nothing to read.
            if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1 || ::recv(fd, &answer, 1, MSG_DONTWAIT) == 0) {
                cut = true;
                break;
            }
            std::this_thread::sleep_for(gap);
        }
    }
    ::close(fd);
    return cut;
}

} // namespace

TEST_F(WebApiHttpTest, ASlowClientHoldsUpNoOther) {
    const std::string request = "GET /api/date HTTP/1.1\r\nHost: x\r\n\r\n";
    // Twenty bytes do not even finish the request line, and at 150 ms each they keep the
    // connection busy for about 3 s.
    std::thread slow([&] { TrickleIsCutOff(server.port(), request.substr(0, 20), std::chrono::milliseconds(150)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the slow one is served first
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RawExchange(server.port(), request).rfind("HTTP/1.1 200", 0), 0u);
    // Far less than those 3 s, so the quick request was served alongside the slow one, not after
    // it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // Needed before the captured locals go away; destroying a thread that was not joined would end
    // the program.
    slow.join();
}

TEST_F(WebApiHttpTest, AConnectionIsClosedAtItsDeadlineAndTheNextOneServed) {
    // One connection at a time, so the next client waits for the slow one to end.
    HttpServer one([this](const WebRequestMessage& m) { return service.Serve(m); },
                   {std::chrono::milliseconds(800), 1});
    one.Start();
    // These 35 bytes take 7 s at 200 ms each. Every gap is well under 800 ms, so a limit on idle
    // time alone would not trip: the deadline has to cover the whole connection.
    const std::string request = "GET /api/date HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto start = std::chrono::steady_clock::now();
    // The async policy starts a thread at once; a deferred call would not run until get, and the
    // slow client would not be first.
    auto cut = std::async(std::launch::async,
                          [&] { return TrickleIsCutOff(one.port(), request, std::chrono::milliseconds(200)); });
    // A head start, so the slow client holds the only slot when the next one connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(RawExchange(one.port(), request).rfind("HTTP/1.1 200", 0), 0u);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The clock started before the slow client connected, so its 800 ms cannot be over any sooner.
    EXPECT_GE(waited, std::chrono::milliseconds(800));
    EXPECT_LT(waited, std::chrono::milliseconds(2500)) << "served once the slow client's time was up";
    EXPECT_TRUE(cut.get()) << "the slow client was hung up on";
}
