#pragma once

#include "engine/WebResponse.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace services::webapi {

// A small HTTP/1.1 server on loopback (127.0.0.1, an ephemeral port) that
// answers every request with one handler, such as WebApiService::Serve. Each
// connection has its own thread (up to maxConnections at once; more wait to be
// accepted) and carries one request, which must be in by its deadline: a slow
// client is dropped then and holds up no other. An oversized request is
// refused before its body is read. The handler runs on the connection's
// thread, one call at a time.
class HttpServer {
public:
    using Handler = std::function<engine::WebResponse(const engine::WebRequestMessage&)>;

    static constexpr size_t MaxHeaderBytes = 16 << 10;
    static constexpr size_t MaxBodyBytes = 8 << 20;

    struct Settings {
        // For the whole request to come in, and as long again for the answer to go out.
        std::chrono::milliseconds requestDeadline{5000};
        int maxConnections = 16;
    };

    explicit HttpServer(Handler handler);
    HttpServer(Handler handler, Settings settings);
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
    struct Connection;
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void Run();
    void Reap(bool all);
    void Serve(int fd);
    // True once an answer went out; false for a client that went away or ran out of time.
    bool ServeRequest(Connection& connection);
    bool Answer(Connection& connection, const engine::WebResponse& response) const;

    Handler handler;
    Settings settings;
    std::mutex handling;
    int listenFd = -1;
    int boundPort = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
    std::list<Worker> workers; // the accepting thread's own
};

} // namespace services::webapi
