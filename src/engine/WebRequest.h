#pragma once

#include "engine/Routine.h"
#include "engine/WebExchange.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A web request of the current world, answered through its WebRequestRouter.
// Build it, set headers, then Send; it is done on a later frame. A routine
// waits for it with `co_await request.Send()` or
// `co_await WaitUntil{[&] { return request.isDone(); }}`.
// Headers and time-out set after Send have no effect.
class WebRequest {
public:
    using Result = WebRequestResult;

    // Goes on in the first frame after the request is done.
    struct Awaiter : RoutineAwaitable<Awaiter> {
        std::shared_ptr<const WebExchange> exchange;
        RoutineWait MakeWait() const {
            return {RoutineWait::Kind::Frame, [e = exchange] { return e->done; }};
        }
    };

    static WebRequest Get(std::string url);
    // A form post: the fields go url-encoded in the body and reach a handler as fields.
    static WebRequest Post(std::string url, WebFields fields);
    static WebRequest PostJson(std::string url, std::string json);
    // A multipart form post ("multipart/form-data") of text fields and files.
    static WebRequest PostMultipart(std::string url, std::vector<WebFormPart> parts);

    WebRequest(WebRequest&&) noexcept = default;
    WebRequest& operator=(WebRequest&&) noexcept = default;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    void SetRequestHeader(std::string name, std::string value);
    void SetBearerAuthorization(const std::string& token) { SetRequestHeader("Authorization", "Bearer " + token); }
    // Seconds of real time without an answer before the request fails; 0 waits for ever.
    void SetTimeout(int seconds);
    int timeout() const { return exchange->timeoutSeconds; }

    // Sends once; later calls only wait.
    Awaiter Send();

    const std::string& url() const { return exchange->message.url; }
    const std::string& method() const { return exchange->message.method; }
    bool isDone() const { return exchange->done; }
    Result result() const { return exchange->result; }
    long responseCode() const { return exchange->responseCode; }
    const std::string& text() const { return exchange->text; }
    const std::string& error() const { return exchange->error; }
    float downloadProgress() const { return exchange->downloadProgress; }
    std::string GetResponseHeader(std::string_view name) const;

    // Percent-encoding of a form value or path segment, and its reverse; the
    // reverse is empty when an escape is malformed.
    static std::string EscapeURL(std::string_view text);
    static std::optional<std::string> UnEscapeURL(std::string_view text);
    // Escapes each '/'-separated segment of a path and keeps the slashes.
    static std::string EscapeURLPath(std::string_view path);

private:
    WebRequest(std::string method, std::string url);

    std::shared_ptr<WebExchange> exchange;
    bool sent = false;
};

} // namespace engine
