#pragma once

#include "engine/WebExchange.h"
#include "engine/WebReply.h"
#include "engine/WebTransport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

// Where one client's web requests go: in-process handlers, each serving an
// address prefix, such as "https://content.zarn.io" (absolute addresses) or
// "/content/stream" (page-relative ones). The longest matching prefix serves;
// a prefix matches only up to a "/", "?" or "#" or the end, so
// "https://zarn.io" never serves "https://zarn.io.example". Nothing reaches
// the network unless a transport is set: an address no handler serves then
// goes to the transport, and without one fails as an unknown host.
//
// Requests are answered in the Dispatch phase of a frame after the one they
// were sent in, never inside Send; a handler runs there too. An asynchronous
// handler's answer shows at the first dispatch after it is given.
class WebRequestRouter {
public:
    using Handler = std::function<WebResponse(const WebRequestMessage&)>;
    using AsyncHandler = std::function<void(const WebRequestMessage&, WebReply)>;

    static constexpr const char* UnknownHostError = "Cannot resolve destination host";
    static constexpr const char* TimeoutError = "Request timeout";

    WebRequestRouter() = default;
    WebRequestRouter(const WebRequestRouter&) = delete;
    WebRequestRouter& operator=(const WebRequestRouter&) = delete;
    ~WebRequestRouter();

    // The router of the current world.
    static WebRequestRouter& Current();

    // Returns an id for Unregister.
    int Register(std::string prefix, Handler handler);
    int RegisterAsync(std::string prefix, AsyncHandler handler);
    void Unregister(int id);
    // Where addresses no handler serves go; null keeps them unknown hosts.
    void SetTransport(std::shared_ptr<WebTransport> value) { transport = std::move(value); }
    WebTransport* currentTransport() const { return transport.get(); }

    void Submit(std::shared_ptr<WebExchange> exchange);

private:
    struct Route {
        int id;
        std::string prefix;
        AsyncHandler handler;
    };

    void Attach(World& owner);
    void Dispatch();
    void Deliver(const std::shared_ptr<WebExchange>& exchange);
    const Route* Find(const std::string& url) const;

    World* world = nullptr;
    int hookId = 0;
    std::vector<Route> routes;
    std::shared_ptr<WebTransport> transport;
    std::vector<std::shared_ptr<WebExchange>> inFlight;
    int lastRouteId = 0;
};

} // namespace engine
