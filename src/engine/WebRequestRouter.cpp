/*
 * Takes submitted exchanges, hands each to the handler with the longest matching prefix or to the
 * transport, and finishes the settled ones. Each world has its own router among its statics,
 * driven by a hook in the Dispatch phase. An exchange stays in flight from Submit until the
 * dispatch that finishes it.
 */
#include "engine/WebRequestRouter.h"

#include "engine/World.h"

#include <exception>

namespace engine {

namespace {

bool Serves(const std::string& prefix, const std::string& url) {
    // An empty prefix serves nothing, so it cannot act as a catch-all.
    if (prefix.empty() || url.compare(0, prefix.size(), prefix) != 0) return false;
    if (url.size() == prefix.size() || prefix.back() == '/') return true;
    char next = url[prefix.size()];
    return next == '/' || next == '?' || next == '#';
}

} // namespace

WebRequestRouter::~WebRequestRouter() {
    if (world) world->RemoveHook(hookId);
}

WebRequestRouter& WebRequestRouter::Current() {
    World& world = World::Require();
    auto& router = world.Statics<WebRequestRouter>();
    router.Attach(world);
    return router;
}

void WebRequestRouter::Attach(World& owner) {
    if (world) return;
    world = &owner;
    // The hook holds this router's address, so the destructor has to remove it.
    hookId = owner.AddHook(World::Phase::Dispatch, [this] { Dispatch(); });
}

int WebRequestRouter::Register(std::string prefix, Handler handler) {
    return RegisterAsync(std::move(prefix), [handler = std::move(handler)](const WebRequestMessage& m, WebReply reply) {
        reply.Respond(handler(m));
    });
}

int WebRequestRouter::RegisterAsync(std::string prefix, AsyncHandler handler) {
    // Ids start at 1 and are not reused, so a stale id cannot remove a newer route.
    routes.push_back({++lastRouteId, std::move(prefix), std::move(handler)});
    return lastRouteId;
}

void WebRequestRouter::Unregister(int id) {
    std::erase_if(routes, [id](const Route& r) { return r.id == id; });
}

void WebRequestRouter::Submit(std::shared_ptr<WebExchange> exchange) {
    if (!world) Attach(World::Require());
    exchange->sentFrame = world->time().frameCount;
    exchange->sentAt = world->time().preciseUnscaledTime;
    inFlight.push_back(std::move(exchange));
}

const WebRequestRouter::Route* WebRequestRouter::Find(const std::string& url) const {
    const Route* best = nullptr;
    // Only a strictly longer prefix replaces the best, so the route registered first wins among
    // equal prefixes.
    for (auto& route : routes)
        if (Serves(route.prefix, url) && (!best || route.prefix.size() > best->prefix.size())) best = &route;
    return best;
}

void WebRequestRouter::Deliver(const std::shared_ptr<WebExchange>& exchange) {
    // Set before the handler runs, because one that answers on a later frame must not be called
    // again meanwhile.
    exchange->routed = true;
    WebReply reply(exchange);
    const Route* route = Find(exchange->message.url);
    if (!route) {
        if (transport) transport->Start(exchange->message, exchange->timeoutSeconds, reply);
        else reply.Fail(WebRequestResult::ConnectionError, UnknownHostError);
        return;
    }
    AsyncHandler handler = route->handler; // the handler may unregister routes
    try {
        handler(exchange->message, reply);
    } catch (const std::exception& e) {
        // A handler that throws is a server fault, as a real server would report it.
        reply.Respond({500, {}, e.what()});
    }
}

void WebRequestRouter::Dispatch() {
    const int frame = world->time().frameCount;
    const double now = world->time().preciseUnscaledTime;
    auto batch = inFlight; // handlers may send more requests
    // A request sent in frame 10 is first delivered in frame 11.
    for (auto& exchange : batch)
        if (!exchange->routed && exchange->sentFrame < frame) Deliver(exchange);
    // Polling comes after delivery and before the time-out check, so an answer that arrives in
    // this dispatch beats a time-out due in it. Time counts from Submit, not from delivery.
    if (transport) transport->Poll();
    for (auto& exchange : batch) {
        if (!exchange->settled() && exchange->routed && exchange->timeoutSeconds > 0 &&
            now - exchange->sentAt >= exchange->timeoutSeconds)
            exchange->failure = WebExchange::Failure{WebRequestResult::ConnectionError, TimeoutError};
        if (exchange->settled()) exchange->Finish();
    }
    std::erase_if(inFlight, [](const std::shared_ptr<WebExchange>& e) { return e->done; });
}

} // namespace engine
