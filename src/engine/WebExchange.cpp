/*
 * Turns the recorded answer or failure of a settled exchange into the outcome its request shows.
 * Finish needs one of the two to be there, and a failure leaves the response code at 0.
 */
#include "engine/WebExchange.h"

namespace engine {

namespace {

const char* ReasonPhrase(long status) {
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    // 418 gives "Client Error" and 504 "Server Error".
    default: return status < 500 ? "Client Error" : "Server Error";
    }
}

} // namespace

void WebExchange::Finish() {
    done = true;
    if (failure) {
        result = failure->result;
        error = failure->error;
        return;
    }
    responseCode = answer->status;
    responseHeaders = std::move(answer->headers);
    text = std::move(answer->body);
    downloadProgress = 1;
    // Anything below 400 counts as success, a 304 too; 404 gives the error "HTTP/1.1 404 Not
    // Found".
    if (responseCode >= 400) {
        result = WebRequestResult::ProtocolError;
        error = "HTTP/1.1 " + std::to_string(responseCode) + " " + ReasonPhrase(responseCode);
    } else {
        result = WebRequestResult::Success;
    }
}

} // namespace engine
