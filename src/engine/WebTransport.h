#pragma once

#include "engine/WebReply.h"
#include "engine/WebRequestMessage.h"

namespace engine {

// Carries the requests that no in-process handler serves to a real network
// (HTTP). The router hands a request over in its dispatch, and polls the
// transport once per dispatch so that answers land on the main thread.
class WebTransport {
public:
    virtual ~WebTransport() = default;

    // Takes one request; answers through reply on this or a later Poll.
    virtual void Start(const WebRequestMessage& request, int timeoutSeconds, WebReply reply) = 0;
    // Moves the transfers along without blocking.
    virtual void Poll() = 0;
};

} // namespace engine
