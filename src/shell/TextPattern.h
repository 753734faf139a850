#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

/*
  A compiled pattern for text that other players wrote (names, chat, records).
  Matching never recurses on the machine stack and runs under a work limit, so a
  hostile text costs bounded time; a match that hits the limit answers none and
  the caller falls back to a plain, safe answer. Texts are bytes: "\w", "\d" and
  "\b" are ASCII, "." is any byte but a line feed, and "$" is the very end.
*/
class TextPattern {
public:
    struct Span {
        std::size_t at = 0;
        std::size_t length = 0;
    };

    explicit TextPattern(std::string_view pattern, bool caseless = false);
    ~TextPattern();
    TextPattern(const TextPattern&) = delete;
    TextPattern& operator=(const TextPattern&) = delete;

    // Whether the text holds a match (anchor the pattern to ask for the whole text);
    // none when the limit was hit.
    std::optional<bool> Matches(std::string_view text) const;
    // Every match, left to right, none overlapping; none when the limit was hit.
    std::optional<std::vector<Span>> FindAll(std::string_view text) const;
    // The text with every match replaced by `with`; none when the limit was hit.
    std::optional<std::string> ReplaceAll(std::string_view text, std::string_view with) const;

    // Work allowed for one match attempt (backtracking steps, nested groups).
    static constexpr unsigned kMatchLimit = 1'000'000;
    static constexpr unsigned kDepthLimit = 2'000;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled;
};

} // namespace zarn
