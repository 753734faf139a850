#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace zarn {

// Small text tests the game's components share.
class TextHelpers {
public:
    // Empty or white space only.
    static bool IsBlank(const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    }
    static std::string WithoutBlanks(std::string text) {
        std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
        return text;
    }
};

} // namespace zarn
