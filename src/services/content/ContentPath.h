#pragma once

#include "services/content/ParseResult.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace services::content {

// The check every requested content path passes before it touches the disk:
// percent escapes are decoded first (so "%2e%2e" is seen as ".."), then NUL,
// length, absolute paths, the character set [a-z0-9 _./-] after lower-casing,
// and ".." are refused. The result is relative to the served folder.
class ContentPath {
public:
    static constexpr size_t MaxLength = 128;

    static ParseResult<std::string> Check(std::string_view encoded);
};

} // namespace services::content
