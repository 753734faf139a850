#pragma once

#include <string>

namespace engine {
class WebRequestRouter;
}

namespace services::webapi {

class WebApiService;

// How one client reaches the game's web API: in process from the shared
// service by default, or over HTTP when a base address is configured, in
// which case the service is not attached and the router sends every address
// it does not serve itself through an HttpTransport.
class WebApiConnection {
public:
    // Returns the web host address the client's "/api/..." calls go to.
    // Throws std::invalid_argument for a base address that is not http(s).
    static std::string Connect(engine::WebRequestRouter& router, const WebApiService& service,
                               const std::string& baseAddress = {});
};

} // namespace services::webapi
