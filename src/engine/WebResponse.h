#pragma once

#include "engine/WebRequestMessage.h"

#include <string>

namespace engine {

// What a handler answers: an HTTP status, headers and body.
struct WebResponse {
    long status = 200;
    WebFields headers;
    std::string body;
};

} // namespace engine
