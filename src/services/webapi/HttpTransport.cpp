/*
 * Runs each request as a libcurl easy handle inside one multi handle. Start checks the request,
 * sets up a Transfer and hands it to the multi; Poll moves the transfers forward without blocking,
 * and libcurl calls the Transfer's static callbacks to collect headers, body and progress. When a
 * transfer is done, Poll answers its reply and drops it. A request refused in Start is answered
 * before Start returns, the others in Poll.
 */
#include "services/webapi/HttpTransport.h"

#include "engine/WebRequestRouter.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

namespace services::webapi {

namespace {

void GlobalInit() {
    // libcurl's process-wide set-up must run once before any handle exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

} // namespace

// Held by unique_ptr, because libcurl keeps its raw address for the callbacks while the vector of
// transfers grows and shrinks. The header list must live as long as the transfer, since libcurl
// does not copy it, so it is freed after the easy handle.
struct HttpTransport::Transfer {
    explicit Transfer(engine::WebReply reply) : reply(std::move(reply)), easy(curl_easy_init()) {}
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        // A count other than the one given makes libcurl report a write error, which Poll passes
        // on through its last branch.
        if (t.body.size() + size * count > MaxResponseBytes) return 0; // aborts the transfer
        t.body.append(data, size * count);
        return size * count;
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        std::string line(data, size * count);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.rfind("HTTP/", 0) == 0) t.headers.clear(); // a new status line, after "100 Continue"
        // For "Content-Type: text/plain" colon is 12 and start is 14. A line without a colon, such
        // as the blank one that closes the headers, is not stored.
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            size_t start = line.find_first_not_of(" \t", colon + 1);
            t.headers.emplace_back(line.substr(0, colon), start == std::string::npos ? "" : line.substr(start));
        }
        return size * count;
    }
    static int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        // total is 0 while the length is unknown; nothing is reported then, which also avoids a
        // division by zero.
        if (total > 0) static_cast<Transfer*>(self)->reply.Progress(static_cast<float>(now) / total);
        return 0;
    }

    engine::WebReply reply;
    CURL* easy;
    curl_slist* headerList = nullptr;
    std::string body;
    engine::WebFields headers;
};

HttpTransport::HttpTransport() {
    GlobalInit();
    multi = curl_multi_init();
    if (!multi) throw std::runtime_error("HTTP transport: cannot start libcurl");
}

HttpTransport::~HttpTransport() {
    // libcurl wants the easy handles taken out of the multi before they are cleaned up, and the
    // multi cleaned up last.
    for (auto& t : transfers) curl_multi_remove_handle(multi, t->easy);
    transfers.clear();
    curl_multi_cleanup(multi);
}

void HttpTransport::Start(const engine::WebRequestMessage& request, int timeoutSeconds, engine::WebReply reply) {
    if (!IsHttpAddress(request.url)) {
        reply.Fail(engine::WebRequestResult::ConnectionError, engine::WebRequestRouter::UnknownHostError);
        return;
    }
    // Takes a copy of reply, so the failure paths below can still use their own.
    auto t = std::make_unique<Transfer>(reply);
    if (!t->easy) {
        reply.Fail(engine::WebRequestResult::ConnectionError, "Cannot start the request");
        return;
    }
    for (auto& [name, value] : request.headers) {
        if (HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
            reply.Fail(engine::WebRequestResult::ConnectionError, "Malformed request header");
            return;
        }
        t->headerList = curl_slist_append(t->headerList, (name + ": " + value).c_str());
    }
    t->headerList = curl_slist_append(t->headerList, "Expect:"); // no waiting for "100 Continue"

    CURL* easy = t->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    // With a time-out the whole transfer is limited. Without one it may last as long as data keeps
    // coming: it fails after 60 seconds below one byte per second.
    if (timeoutSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    } else {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, StallSeconds);
    }
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS; otherwise libcurl would take the body as
        // text and stop at its first zero byte. The copy is needed because the transfer outlives
        // this call and request belongs to the caller.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
    } else if (request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        reply.Fail(engine::WebRequestResult::ConnectionError, "Cannot start the request");
        return;
    }
    transfers.push_back(std::move(t));
}

void HttpTransport::Poll() {
    if (transfers.empty()) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        auto it = std::find_if(transfers.begin(), transfers.end(), [easy](auto& t) { return t->easy == easy; });
        if (it == transfers.end()) continue;
        Transfer& t = **it;
        CURLcode code = message->data.result;
        // CURLE_OK means that an HTTP answer came in, whatever its status: a 404 goes to Respond,
        // not to Fail.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            t.reply.Respond({status, std::move(t.headers), std::move(t.body)});
        } else if (code == CURLE_COULDNT_RESOLVE_HOST) {
            t.reply.Fail(engine::WebRequestResult::ConnectionError, engine::WebRequestRouter::UnknownHostError);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            t.reply.Fail(engine::WebRequestResult::ConnectionError, engine::WebRequestRouter::TimeoutError);
        } else {
            t.reply.Fail(engine::WebRequestResult::ConnectionError, curl_easy_strerror(code));
        }
        // message must not be used after this, which is why its handle and result were copied out
        // above.
        curl_multi_remove_handle(multi, easy);
        transfers.erase(it);
    }
}

} // namespace services::webapi
