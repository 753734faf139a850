#pragma once

#include "engine/WebTransport.h"

#include <memory>
#include <vector>

namespace services::webapi {

// Sends a world's web requests over real HTTP(S) with libcurl, for the
// addresses that no in-process handler serves. Transfers run without
// blocking: the router's dispatch polls them, so every answer lands on the
// main thread like an in-process one. A connection attempt gives up after
// ConnectTimeoutSeconds, and a request without a time-out of its own gives up
// after StallSeconds without a byte, so nothing waits for ever.
class HttpTransport : public engine::WebTransport {
public:
    static constexpr long ConnectTimeoutSeconds = 10;
    static constexpr long StallSeconds = 60;
    static constexpr size_t MaxResponseBytes = 64 << 20;

    HttpTransport();
    ~HttpTransport() override;
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    void Start(const engine::WebRequestMessage& request, int timeoutSeconds, engine::WebReply reply) override;
    void Poll() override;

private:
    struct Transfer;

    void* multi; // CURLM
    std::vector<std::unique_ptr<Transfer>> transfers;
};

} // namespace services::webapi
