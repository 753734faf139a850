#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace zarn {

// Small text tests the game's components share.
class TextHelpers {
public:
    static bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
    // Empty or white space only.
    static bool IsBlank(const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    }
    static std::string WithoutBlanks(std::string text) {
        std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
        return text;
    }
    // Every character of `chars` removed, e.g. quotes and spaces around a database answer.
    static std::string WithoutChars(std::string text, const std::string& chars) {
        std::erase_if(text, [&](char c) { return chars.find(c) != std::string::npos; });
        return text;
    }
    // Letter case of ASCII letters only, as room names and keys use it.
    static std::string ToLower(std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    static std::string ToUpper(std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

} // namespace zarn
