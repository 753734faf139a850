#pragma once

#include <string>
#include <variant>
#include <vector>

namespace services::host {

// One argument of a page function: the page's script takes texts, booleans and numbers.
using HostArg = std::variant<std::string, bool, int, float>;

// A named call from the game to the hosting page's script.
struct HostCall {
    std::string function;
    std::vector<HostArg> args;

    bool operator==(const HostCall&) const = default;
};

} // namespace services::host
