// Raw bytes sent to the web API's HTTP server over loopback, as any local
// program could: the server answers or hangs up, and serves the next one.
#include "FuzzInput.h"
#include "services/webapi/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

using services::webapi::HttpServer;

namespace {

HttpServer& Server() {
    static HttpServer* server = [] {
        static HttpServer s([](const engine::WebRequestMessage& request) {
            engine::WebResponse response;
            response.body = request.method + " " + request.path() + "?" + request.query() + "\n" + request.body;
            for (const auto& [name, value] : request.headers) response.body += name + ": " + value + "\n";
            return response;
        });
        s.Start();
        return &s;
    }();
    return *server;
}

// Each connection leaves a TIME_WAIT behind, so a long run spreads them over
// source addresses of the loopback range to not run out of ports on one. The
// fuzzer's timer signal can interrupt a connect; a server that is gone refuses every try.
int Connect(int port) {
    static std::uint32_t count = 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int tries = 0;; ++tries) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        FUZZ_CHECK(fd >= 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7f010001u + (count++ / 1000) % 0xfffe);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
            return fd;
        std::perror("connect");
        ::close(fd);
        FUZZ_CHECK(tries < 50);
        ::usleep(20'000);
    }
}

// Everything the server sends until it closes; false when it went quiet instead.
// The fuzzer's timer signal interrupts poll and recv now and then: that is no silence.
bool ReadToEnd(int fd, std::string& out) {
    using Clock = std::chrono::steady_clock;
    // Past the server's deadlines for the request and the answer.
    const auto quiet = 2 * HttpServer::Settings{}.requestDeadline + std::chrono::seconds(5);
    auto deadline = Clock::now() + quiet;
    char chunk[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        out.append(chunk, static_cast<std::size_t>(got));
        deadline = Clock::now() + quiet;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HttpServer& server = Server();
    const int fd = Connect(server.port());
    for (std::size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // the server may refuse before it has read everything
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    FUZZ_CHECK(ReadToEnd(fd, answer));
    FUZZ_CHECK(answer.empty() || answer.starts_with("HTTP/1.1 "));
    ::close(fd);
    return 0;
}
