#pragma once

#include "engine/WebExchange.h"

#include <memory>
#include <string>

namespace engine {

// How an asynchronous handler answers a request, now or on a later frame. The
// first answer or failure counts; later ones are ignored.
class WebReply {
public:
    explicit WebReply(std::shared_ptr<WebExchange> exchange) : exchange(std::move(exchange)) {}

    // Download progress while the answer is on its way, 0..1.
    void Progress(float value);
    void Respond(WebResponse response);
    // Ends the request without an HTTP answer (a dropped connection, a bad payload).
    void Fail(WebRequestResult result, std::string error);
    bool answered() const { return exchange->settled(); }
    const WebRequestMessage& request() const { return exchange->message; }

private:
    std::shared_ptr<WebExchange> exchange;
};

} // namespace engine
