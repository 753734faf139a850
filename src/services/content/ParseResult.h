#pragma once

#include <optional>
#include <string>

namespace services::content {

// Either a value read from outside data or the reason it was refused.
template <class T>
struct ParseResult {
    std::optional<T> value;
    std::string error;

    static ParseResult Ok(T v) { return {std::move(v), {}}; }
    static ParseResult Refused(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

} // namespace services::content
