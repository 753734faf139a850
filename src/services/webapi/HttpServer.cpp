/*
 * Accepts loopback connections on one thread and serves each on a worker thread: read the head,
 * check it, read the body, call the handler, send the answer, close. Start launches Run, which
 * accepts and reaps workers; a worker goes through Serve and ServeRequest, and Answer writes both
 * the handler's responses and the server's own refusals. Connection does the socket input and
 * output against a deadline. The threads share the stopping flag, and their socket waits are cut
 * into slices of at most 50 ms so that Stop is noticed soon.
 */
#include "services/webapi/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace services::webapi {

namespace {

// A code without a line of its own gets the phrase of its class: 409 gives "Client Error" and 503
// gives "Server Error".
const char* Reason(long status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return status < 400 ? "OK" : status < 500 ? "Client Error" : "Server Error";
    }
}

engine::WebResponse Refusal(long status, std::string text) {
    return {status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::move(text)};
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Parses the request line and headers; nullopt when malformed.
std::optional<engine::WebRequestMessage> ParseHead(std::string_view head) {
    engine::WebRequestMessage m;
    size_t lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    size_t a = line.find(' ');
    // For "GET /a HTTP/1.1" a is 3 and b is 6, so the method is "GET" and the url "/a". With no
    // first space, b becomes npos too and the next line refuses the request.
    size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos || !line.substr(b + 1).starts_with("HTTP/1.")) return std::nullopt;
    m.method = std::string(line.substr(0, a));
    m.url = std::string(line.substr(a + 1, b - a - 1));
    if (m.method.empty() || m.url.empty() || m.url.front() != '/') return std::nullopt;
    m.headers.clear();
    head = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
    while (!head.empty()) {
        size_t end = head.find("\r\n");
        std::string_view header = head.substr(0, end);
        head = end == std::string_view::npos ? std::string_view{} : head.substr(end + 2);
        size_t colon = header.find(':');
        if (colon == std::string_view::npos || colon == 0) return std::nullopt;
        std::string_view value = header.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        m.headers.emplace_back(std::string(header.substr(0, colon)), std::string(value));
    }
    return m;
}

} // namespace

using Clock = std::chrono::steady_clock;

// One accepted socket (non-blocking) and the time by which its current step must be done.
struct HttpServer::Connection {
    int fd;
    Clock::time_point deadline;
    const std::atomic<bool>& stopping;

    // False once the deadline passed or the server stops.
    bool Wait(short events) const {
        // An interrupted poll (EINTR) just goes round again, with the time left computed anew.
        while (!stopping) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd ready{fd, events, 0};
            int n = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 50)));
            // Also true for an error or a hang-up on the socket; the recv or send that follows
            // then reports it.
            if (n > 0) return true;
            if (n < 0 && errno != EINTR) return false;
        }
        return false;
    }
    // Reads into buffer until it holds at least `size` bytes; false on a closed or late peer.
    bool ReadAtLeast(std::string& buffer, size_t size) const {
        char chunk[8192];
        // May take in more than size bytes, since a chunk is appended whole; callers cut out what
        // they need. One deadline covers the whole loop, so a peer sending single bytes gains no
        // extra time.
        while (buffer.size() < size) {
            if (!Wait(POLLIN)) return false;
            ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got == 0) return false;
            if (got < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                return false;
            }
            buffer.append(chunk, static_cast<size_t>(got));
        }
        return true;
    }
    bool SendAll(std::string_view data) const {
        while (!data.empty()) {
            if (!Wait(POLLOUT)) return false;
            // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
            // would by default end the process. A send may take just part of the data, so the sent
            // part is cut off and the loop goes on.
            ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                return false;
            }
            data.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }
    // A client still sending a refused body would see a reset instead of the
    // answer; read (and drop) what is still coming, within bounds, before closing.
    void Linger(std::chrono::milliseconds limit) {
        ::shutdown(fd, SHUT_WR);
        deadline = Clock::now() + std::min<std::chrono::milliseconds>(limit, std::chrono::seconds(1));
        char chunk[16384];
        size_t dropped = 0;
        while (dropped < 2 * MaxBodyBytes && Wait(POLLIN)) {
            ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return;
            if (got > 0) dropped += static_cast<size_t>(got);
        }
    }
};

HttpServer::HttpServer(Handler handler) : HttpServer(std::move(handler), Settings{}) {}

HttpServer::HttpServer(Handler handler, Settings settings) : handler(std::move(handler)), settings(settings) {}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Start() {
    // A second call while running does nothing. After Stop the thread is no longer joinable, so
    // the server can be started again, usually on another port.
    if (thread.joinable()) return;
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0) throw std::runtime_error("HTTP server: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd, 16) != 0 ||
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        ::close(listenFd);
        listenFd = -1;
        throw std::runtime_error("HTTP server: cannot listen on 127.0.0.1");
    }
    boundPort = ntohs(addr.sin_port);
    stopping = false;
    thread = std::thread([this] { Run(); });
}

void HttpServer::Stop() {
    // The flag must be set before the join, or Run would not end. The listening socket is closed
    // after it because Run still polls it until then. Run joins the workers before it returns, so
    // no handler call is left running afterwards; a handler must not call Stop itself, as it would
    // wait for its own thread.
    stopping = true;
    if (thread.joinable()) thread.join();
    if (listenFd >= 0) ::close(listenFd);
    listenFd = -1;
}

std::string HttpServer::address() const { return "http://127.0.0.1:" + std::to_string(boundPort); }

void HttpServer::Run() {
    const size_t cap = static_cast<size_t>(std::max(1, settings.maxConnections));
    while (!stopping) {
        Reap(false);
        if (workers.size() >= cap) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd waiting{listenFd, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue; // wakes often enough to notice Stop
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) continue;
        // The worker's thread keeps a reference to this element, which std::list leaves in place
        // when others are added or erased.
        Worker& worker = workers.emplace_back();
        try {
            worker.thread = std::thread([this, fd, &worker] {
                Serve(fd);
                worker.done = true;
            });
        } catch (const std::system_error&) {
            ::close(fd);
            workers.pop_back();
        }
    }
    // Joins the remaining workers, as their threads use this object and a joinable std::thread
    // must not be destroyed.
    Reap(true);
}

void HttpServer::Reap(bool all) {
    for (auto it = workers.begin(); it != workers.end();) {
        if (!all && !it->done) {
            ++it;
            continue;
        }
        it->thread.join();
        it = workers.erase(it);
    }
}

void HttpServer::Serve(int fd) {
    Connection connection{fd, Clock::now() + settings.requestDeadline, stopping};
    if (ServeRequest(connection)) connection.Linger(settings.requestDeadline);
    ::close(fd);
}

bool HttpServer::Answer(Connection& connection, const engine::WebResponse& response) const {
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
    // A field with a line break would end its header line early, so it is left out.
    for (auto& [name, value] : response.headers)
        if (name.find_first_of("\r\n") == std::string::npos && value.find_first_of("\r\n") == std::string::npos)
            head += name + ": " + value + "\r\n";
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    // The answer gets a fresh deadline, whatever the request used up.
    connection.deadline = Clock::now() + settings.requestDeadline;
    if (connection.SendAll(head)) connection.SendAll(response.body);
    return true;
}

bool HttpServer::ServeRequest(Connection& connection) {
    std::string buffer;
    size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > MaxHeaderBytes) return Answer(connection, Refusal(431, "Headers too large"));
        if (!connection.ReadAtLeast(buffer, buffer.size() + 1)) return false;
    }
    // The loop tests the size before reading, so a chunk can bring the end of the head past the
    // limit: with 16384 bytes held, the next read may complete a head of 20000.
    if (headEnd > MaxHeaderBytes) return Answer(connection, Refusal(431, "Headers too large"));
    auto message = ParseHead(std::string_view(buffer).substr(0, headEnd));
    if (!message) return Answer(connection, Refusal(400, "Malformed request"));
    // The body's length is taken from Content-Length alone; chunked bodies are not decoded.
    if (!message->Header("Transfer-Encoding").empty())
        return Answer(connection, Refusal(411, "A Content-Length is required"));
    size_t length = 0;
    const std::string lengthText = message->Header("Content-Length");
    if (!lengthText.empty()) {
        // The whole text must be a number that fits size_t: "12x", "-1" and an overflowing value
        // are refused. Without the header the length stays 0.
        auto [end, ec] = std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
        if (ec != std::errc() || end != lengthText.data() + lengthText.size())
            return Answer(connection, Refusal(400, "Malformed Content-Length"));
    }
    if (length > MaxBodyBytes) return Answer(connection, Refusal(413, "Request too large"));
    // Such a client holds its body back until told to go on, so this comes after the size check
    // and before the body is read.
    if (Lower(message->Header("Expect")) == "100-continue" && !connection.SendAll("HTTP/1.1 100 Continue\r\n\r\n"))
        return false;
    // The 4 skips the "\r\n\r\n" that ends the head. Part of the body may already be in buffer,
    // read along with the head.
    const size_t bodyStart = headEnd + 4;
    if (!connection.ReadAtLeast(buffer, bodyStart + length)) return false;
    message->body = buffer.substr(bodyStart, length);
    engine::WebResponse response;
    try {
        // One lock for all workers. It is released before the answer is sent, so a slow reader
        // does not hold up other calls.
        std::lock_guard one(handling);
        response = handler(*message);
    } catch (const std::exception&) {
        response = Refusal(500, "Server error");
    }
    return Answer(connection, response);
}

} // namespace services::webapi
