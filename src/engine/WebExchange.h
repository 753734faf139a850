#pragma once

#include "engine/WebRequestMessage.h"
#include "engine/WebResponse.h"

#include <optional>
#include <string>

namespace engine {

// The engine's values for how a web request ended.
enum class WebRequestResult { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };

// One request from the moment it is sent until it is done, shared by the
// request, the router and a handler's reply. An answer or failure is only
// recorded here; the router makes it visible on its next dispatch.
struct WebExchange {
    struct Failure {
        WebRequestResult result;
        std::string error;
    };

    WebRequestMessage message;
    int timeoutSeconds = 0; // 0: no time-out
    int sentFrame = 0;
    double sentAt = 0;      // real seconds of the sending world
    bool routed = false;

    std::optional<WebResponse> answer;
    std::optional<Failure> failure;

    // What the request shows.
    bool done = false;
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    WebFields responseHeaders;
    std::string text;
    std::string error;
    float downloadProgress = 0;

    bool settled() const { return answer || failure; }
    // Makes the recorded answer or failure the request's outcome.
    void Finish();
};

} // namespace engine
