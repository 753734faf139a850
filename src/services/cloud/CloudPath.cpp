/*
 * Turns a slash-separated path into its segments in one pass from left to right and stops at the
 * first rule that is broken, leaving the reason in the caller's string. The caller gets the full
 * list or nothing, so a refused path never yields a usable part of itself.
 */
#include "services/cloud/CloudPath.h"

#include <string_view>

namespace services::cloud {

namespace {

bool AllowedInSegment(char c) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second. UTF-8 text is refused either way.
    if (c < 0x20 || c > 0x7E) return false;
    return std::string_view("/.#$[]\\").find(c) == std::string_view::npos;
}

} // namespace

std::optional<std::vector<std::string>> CloudPath::Split(const std::string& path, std::string& error) {
    if (path.empty() || path.size() > MaxLength) {
        error = "Invalid path: length must be 1 to " + std::to_string(MaxLength);
        return std::nullopt;
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A leading, doubled or trailing slash shows up here as an empty segment. For "a/" the
        // second round starts at 2, the path's size, where substr is still legal and returns an
        // empty string.
        if (segment.empty() || segment.size() > MaxSegmentLength) {
            error = "Invalid path: empty or overlong segment in '" + path + "'";
            return std::nullopt;
        }
        for (char c : segment) {
            if (!AllowedInSegment(c)) {
                error = "Invalid path: forbidden character in '" + path + "'";
                return std::nullopt;
            }
        }
        segments.push_back(std::move(segment));
        if (segments.size() > MaxDepth) {
            error = "Invalid path: deeper than " + std::to_string(MaxDepth);
            return std::nullopt;
        }
        if (end == std::string::npos) return segments;
        start = end + 1;
    }
}

} // namespace services::cloud
