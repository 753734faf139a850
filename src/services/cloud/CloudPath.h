#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace services::cloud {

// A database path as the client sends it ("users/<uid>/coins"). Paths come from
// game code that builds them out of keys and account ids, so they are checked
// before they reach the tree: no empty segments, no dots (so no ".."), no
// characters outside printable ASCII or with a meaning in paths, bounded sizes.
class CloudPath {
public:
    static constexpr std::size_t MaxLength = 768;
    static constexpr std::size_t MaxSegmentLength = 128;
    static constexpr std::size_t MaxDepth = 32;

    // The segments of `path`; none, with the reason in `error`, when it is not valid.
    static std::optional<std::vector<std::string>> Split(const std::string& path, std::string& error);
};

} // namespace services::cloud
