/*
 * Turns a percent-encoded request path into a lower-case relative one, or gives the first reason
 * to refuse it. The order matters: the checks look at the decoded text, and lower-casing comes
 * before the character test so that capitals are accepted.
 */
#include "services/content/ContentPath.h"

#include "engine/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace services::content {

namespace {

bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '/' || c == '-' ||
           c == ' ';
}

} // namespace

ParseResult<std::string> ContentPath::Check(std::string_view encoded) {
    using Result = ParseResult<std::string>;
    // An escape spends three characters on one byte, so 128 decoded characters need at most 384
    // encoded ones; anything longer is refused before decoding.
    if (encoded.size() > 3 * MaxLength) return Result::Refused("too long (at most " + std::to_string(MaxLength) + " characters)");
    auto decoded = engine::WebRequest::UnEscapeURL(encoded);
    if (!decoded) return Result::Refused("malformed % escape");
    std::string path = std::move(*decoded);
    if (path.empty()) return Result::Refused("empty");
    if (path.find('\0') != std::string::npos) return Result::Refused("NUL is not allowed");
    if (path.size() > MaxLength) return Result::Refused("too long (at most " + std::to_string(MaxLength) + " characters)");
    if (path.front() == '/' || path.front() == '\\') return Result::Refused("absolute paths are not allowed");
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!std::all_of(path.begin(), path.end(), Allowed))
        return Result::Refused("only a-z, 0-9, ' ', '_', '.', '/' and '-' are allowed");
    // This is a plain text search, so "a..b" is refused as well as "../b".
    if (path.find("..") != std::string::npos) return Result::Refused("'..' is not allowed");
    return Result::Ok(std::move(path));
}

} // namespace services::content
