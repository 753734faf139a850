#pragma once

#include "engine/WebRequestMessage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::webapi {

// The named values a request carries, read from the raw text as it arrives
// over HTTP: a query, a url-encoded form or a multipart form. A malformed
// text gives no form at all, never a partial one.
class FormData {
public:
    static std::optional<FormData> FromUrlEncoded(std::string_view text);
    // contentType is the request's header, which names the boundary.
    static std::optional<FormData> FromMultipart(std::string_view body, std::string_view contentType);

    // The first part of that name; null when absent.
    const engine::WebFormPart* Find(std::string_view name) const;
    const std::vector<engine::WebFormPart>& parts() const { return items; }

private:
    std::vector<engine::WebFormPart> items;
};

} // namespace services::webapi
