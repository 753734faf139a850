/*
 * Chooses between the in-process service and real HTTP by whether a base address is given, and
 * returns the address to put before the API paths.
 */
#include "services/webapi/WebApiConnection.h"

#include "engine/WebRequestRouter.h"
#include "services/webapi/HttpTransport.h"
#include "services/webapi/WebApiService.h"

#include <stdexcept>

namespace services::webapi {

std::string WebApiConnection::Connect(engine::WebRequestRouter& router, const WebApiService& service,
                                      const std::string& baseAddress) {
    if (baseAddress.empty()) {
        service.Attach(router);
        return service.settings().address;
    }
    if (baseAddress.rfind("http://", 0) != 0 && baseAddress.rfind("https://", 0) != 0)
        throw std::invalid_argument("web API address must start with http:// or https://");
    // An HttpTransport already in place is kept, so further clients of this router share it.
    if (!dynamic_cast<HttpTransport*>(router.currentTransport()))
        router.SetTransport(std::make_shared<HttpTransport>());
    // Trailing slashes are cut because the paths added later start with one.
    std::string address = baseAddress;
    while (address.size() > 1 && address.back() == '/') address.pop_back();
    return address;
}

} // namespace services::webapi
