#pragma once

#include "engine/WebResponse.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace services::webapi {

// A small HTTP/1.1 server on loopback (127.0.0.1, an ephemeral port) that
// answers every request with one handler, such as WebApiService::Serve. It
// serves one connection at a time and one request per connection; a client
// that stalls is dropped after IoTimeoutSeconds, and an oversized request is
// refused before its body is read. The handler runs on the server's thread.
class HttpServer {
public:
    using Handler = std::function<engine::WebResponse(const engine::WebRequestMessage&)>;

    static constexpr size_t MaxHeaderBytes = 16 << 10;
    static constexpr size_t MaxBodyBytes = 8 << 20;
    static constexpr int IoTimeoutSeconds = 5;

    explicit HttpServer(Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Throws std::runtime_error when no socket can be had.
    void Start();
    void Stop();

    int port() const { return boundPort; }
    // "http://127.0.0.1:<port>"
    std::string address() const;

private:
    void Run();
    void ServeConnection(int fd) const;

    Handler handler;
    int listenFd = -1;
    int boundPort = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

} // namespace services::webapi
