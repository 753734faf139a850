/*
 * Builds web requests and their encoded bodies, hands them to the current world's router and reads
 * the outcome back. Everything a request knows lies in an exchange on the heap, shared with the
 * router and with waiting routines, so moving or dropping the request object does not disturb a
 * transfer. The factories fill the message, the setters work until Send, and Send submits the
 * exchange once.
 */
#include "engine/WebRequest.h"

#include "engine/WebRequestRouter.h"

namespace engine {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A boundary that occurs in no part, so no part can end the body early.
std::string BoundaryFor(const std::vector<WebFormPart>& parts) {
    // The count starts at 0 for each form, so equal parts give equal bodies. A part whose text
    // holds "zarn-form-boundary-0" moves the choice on to number 1.
    for (int n = 0;; ++n) {
        std::string boundary = "zarn-form-boundary-" + std::to_string(n);
        bool clash = false;
        for (auto& part : parts)
            clash = clash || part.value.find(boundary) != std::string::npos ||
                    part.name.find(boundary) != std::string::npos || part.fileName.find(boundary) != std::string::npos;
        if (!clash) return boundary;
    }
}

// Quotes and line breaks would end a header value early.
std::string QuotedHeaderValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

} // namespace

WebRequest::WebRequest(std::string method, std::string url) : exchange(std::make_shared<WebExchange>()) {
    exchange->message.method = std::move(method);
    exchange->message.url = std::move(url);
}

WebRequest WebRequest::Get(std::string url) { return WebRequest("GET", std::move(url)); }

WebRequest WebRequest::Post(std::string url, WebFields fields) {
    WebRequest request("POST", std::move(url));
    // The message lives in the shared exchange, so this reference stays good while the request
    // itself is moved.
    WebRequestMessage& m = request.exchange->message;
    for (auto& [name, value] : fields) {
        // A written field leaves at least its "=" in the body, so a body that is not empty means a
        // separator is due. The field "a b" with value "1&2" becomes "a%20b=1%262".
        if (!m.body.empty()) m.body += '&';
        m.body += EscapeURL(name) + "=" + EscapeURL(value);
    }
    m.form = std::move(fields);
    m.SetHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

WebRequest WebRequest::PostJson(std::string url, std::string json) {
    WebRequest request("POST", std::move(url));
    request.exchange->message.body = std::move(json);
    request.exchange->message.SetHeader("Content-Type", "application/json");
    return request;
}

WebRequest WebRequest::PostMultipart(std::string url, std::vector<WebFormPart> parts) {
    WebRequest request("POST", std::move(url));
    WebRequestMessage& m = request.exchange->message;
    // Chosen before any part is written, since the delimiters, the closing line and the header
    // must all carry the same boundary.
    const std::string boundary = BoundaryFor(parts);
    for (auto& part : parts) {
        m.body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + QuotedHeaderValue(part.name) + "\"";
        if (!part.fileName.empty()) m.body += "; filename=\"" + QuotedHeaderValue(part.fileName) + "\"";
        m.body += "\r\n";
        if (!part.contentType.empty()) m.body += "Content-Type: " + QuotedHeaderValue(part.contentType) + "\r\n";
        m.body += "\r\n" + part.value + "\r\n";
    }
    // The two extra dashes mark the end of the form; without parts the body is this line alone.
    m.body += "--" + boundary + "--\r\n";
    m.parts = std::move(parts);
    m.SetHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (!sent) exchange->message.SetHeader(std::move(name), std::move(value));
}

void WebRequest::SetTimeout(int seconds) {
    // A negative time-out counts as none.
    if (!sent) exchange->timeoutSeconds = seconds < 0 ? 0 : seconds;
}

WebRequest::Awaiter WebRequest::Send() {
    if (!sent) {
        // The exchange is submitted only once, because the router would otherwise hold it twice; a
        // repeated Send gives another awaiter on the same exchange.
        sent = true;
        WebRequestRouter::Current().Submit(exchange);
    }
    Awaiter awaiter;
    awaiter.exchange = exchange;
    return awaiter;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    return WebRequestMessage::HeaderIn(exchange->responseHeaders, name);
}

std::string WebRequest::EscapeURL(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned, or one above 127 could give a negative index into the hex
    // digits. A space (0x20) becomes "%20", and a multi-byte UTF-8 character is escaped byte by
    // byte.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WebRequest::EscapeURLPath(std::string_view path) {
    std::string out;
    for (size_t start = 0;;) {
        // "/a b/c" splits into an empty segment, "a b" and "c" and gives "/a%20b/c"; leading,
        // doubled and trailing slashes survive as empty segments.
        size_t slash = path.find('/', start);
        out += EscapeURL(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return out;
        out += '/';
        start = slash + 1;
    }
}

std::optional<std::string> WebRequest::UnEscapeURL(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, the letter A, while
        // "%4" and "%zz" make the whole result empty. A plus sign stays a plus sign.
        int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace engine
