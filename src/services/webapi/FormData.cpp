/*
 * Parses a request body into named parts, from either the URL-encoded or the multipart format.
 * Both parsers give nullopt for the whole form on the first malformed piece they meet, instead of
 * returning what was read so far. Multipart parsing relies on HeaderParameter for the boundary
 * and, through ReadPartHeaders, for each part's field and file name. Find then looks a part up by
 * name.
 */
#include "services/webapi/FormData.h"

#include "engine/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace services::webapi {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, which a plain char may hold; hence unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string plus(text);
    // Before unescaping, so that an encoded plus, %2B, survives as a plus.
    std::replace(plus.begin(), plus.end(), '+', ' ');
    return engine::WebRequest::UnEscapeURL(plus);
}

// A parameter of a header value ("boundary=x", "name=\"title\""); nullopt when absent.
std::optional<std::string> HeaderParameter(std::string_view value, std::string_view key) {
    size_t at = 0;
    // Starts at the first ';', skipping the header's main value; `++at` steps past each one so the
    // search moves on.
    while ((at = value.find(';', at)) != std::string_view::npos) {
        std::string_view rest = Trim(value.substr(++at));
        size_t eq = rest.find('=');
        // Only the header's side is lowered, so `key` must be given in lower case.
        if (eq == std::string_view::npos || Lower(Trim(rest.substr(0, eq))) != key) continue;
        std::string_view v = Trim(rest.substr(eq + 1));
        if (!v.empty() && v.front() == '"') {
            size_t close = v.find('"', 1);
            if (close == std::string_view::npos) return std::nullopt;
            return std::string(v.substr(1, close - 1));
        }
        return std::string(v.substr(0, v.find(';')));
    }
    return std::nullopt;
}

// Reads one part's header block into part; false when it is not form data.
bool ReadPartHeaders(std::string_view block, engine::WebFormPart& part) {
    bool named = false;
    while (!block.empty()) {
        size_t end = block.find("\r\n");
        std::string_view line = block.substr(0, end);
        // The last line has no line break, as the caller cuts the block before the blank line.
        block = end == std::string_view::npos ? std::string_view{} : block.substr(end + 2);
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) return false;
        std::string name = Lower(Trim(line.substr(0, colon)));
        std::string_view value = Trim(line.substr(colon + 1));
        if (name == "content-disposition") {
            if (Lower(Trim(value.substr(0, value.find(';')))) != "form-data") return false;
            auto fieldName = HeaderParameter(value, "name");
            if (!fieldName || fieldName->empty()) return false;
            part.name = *fieldName;
            part.fileName = HeaderParameter(value, "filename").value_or("");
            named = true;
        } else if (name == "content-type") {
            part.contentType = std::string(value);
        }
    }
    // Headers other than these two are ignored, but a part without a content-disposition is
    // refused.
    return named;
}

} // namespace

std::optional<FormData> FormData::FromUrlEncoded(std::string_view text) {
    FormData form;
    while (!text.empty()) {
        size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
        // Stray separators are skipped: "a=1&&b" gives a = 1 and b with an empty value.
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        auto name = Decode(pair.substr(0, eq));
        auto value = Decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        form.items.push_back({std::move(*name), std::move(*value), {}, {}});
    }
    return form;
}

std::optional<FormData> FormData::FromMultipart(std::string_view body, std::string_view contentType) {
    if (Lower(Trim(contentType.substr(0, contentType.find(';')))) != "multipart/form-data") return std::nullopt;
    auto boundary = HeaderParameter(contentType, "boundary");
    if (!boundary || boundary->empty() || boundary->size() > 200) return std::nullopt;
    const std::string delimiter = "--" + *boundary;
    if (!body.starts_with(delimiter)) return std::nullopt;
    FormData form;
    size_t at = delimiter.size();
    // At the top of each pass `at` is just past a delimiter; what follows tells a further part
    // from the end.
    while (true) {
        if (body.substr(at).starts_with("--")) return form; // the closing delimiter
        if (!body.substr(at).starts_with("\r\n")) return std::nullopt;
        at += 2;
        size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos) return std::nullopt;
        engine::WebFormPart part;
        if (!ReadPartHeaders(body.substr(at, headersEnd - at), part)) return std::nullopt;
        size_t contentStart = headersEnd + 4;
        // The line break before a delimiter belongs to it, not to the content, which may hold line
        // breaks of its own.
        size_t next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string_view::npos) return std::nullopt;
        part.value = std::string(body.substr(contentStart, next - contentStart));
        form.items.push_back(std::move(part));
        // With boundary "x" the delimiter "--x" is 3 long, so this lands 5 past `next`.
        at = next + 2 + delimiter.size();
    }
}

const engine::WebFormPart* FormData::Find(std::string_view name) const {
    // Names may repeat; the first in body order wins.
    for (auto& part : items)
        if (part.name == name) return &part;
    return nullptr;
}

} // namespace services::webapi
