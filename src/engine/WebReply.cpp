/*
 * Writes into the shared exchange only while it is unsettled; a later dispatch turns the record
 * into the outcome.
 */
#include "engine/WebReply.h"

#include <algorithm>

namespace engine {

void WebReply::Progress(float value) {
    // Progress shows at once, without waiting for a dispatch.
    if (!exchange->settled()) exchange->downloadProgress = std::clamp(value, 0.0f, 1.0f);
}

void WebReply::Respond(WebResponse response) {
    if (!exchange->settled()) exchange->answer = std::move(response);
}

void WebReply::Fail(WebRequestResult result, std::string error) {
    if (!exchange->settled()) exchange->failure = WebExchange::Failure{result, std::move(error)};
}

} // namespace engine
