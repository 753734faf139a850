/*
 * Converts typed console words to values and values back to text, and words the hints that
 * describe an entry's arguments. Parse picks one reader per ArgType; a number reader must use up
 * the whole text, so "12abc" gives nothing instead of 12. Usage and Expected build their text from
 * the parameter list and requiredCount, the number that sets a field (0 required, 1 parameter)
 * apart from a command. The argument count is not checked here: Invoke relies on the caller for
 * that.
 */
#include "services/console/ConsoleCommand.h"

#include <charconv>
#include <system_error>
#include <utility>

namespace services::console {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is folded, so lowerWord must be passed in lower case: "TRUE" matches "true", but
// nothing matches a lowerWord of "True".
bool EqualsIgnoreCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ToLowerAscii(text[i]) != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

// from_chars takes no '+', so a leading '+' is dropped here; "+-5" must still fail.
std::string_view WithoutPlus(std::string_view text) {
    // A lone "+" stays as it is and "++5" becomes "+5"; from_chars refuses both.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

std::optional<int> ParseInt(std::string_view text) {
    text = WithoutPlus(text);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: a number too large for int or an empty text sets ec, while "12abc"
    // reads 12 without an error and only leaves ptr short of end.
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Digits with an optional fraction and exponent. Checked by hand because from_chars
// also takes "inf", "nan" and other forms no one types for a float setting.
bool IsDecimal(std::string_view text) {
    std::size_t i = 0;
    const auto skipDigits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "-" have none and fail.
    std::size_t mantissaDigits = skipDigits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += skipDigits();
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        // Once an 'e' is seen it must have digits: "1e5" passes, "1e" and "1e+" do not.
        if (skipDigits() == 0) {
            return false;
        }
    }
    return i == text.size();
}

std::optional<float> ParseFloat(std::string_view text) {
    if (!IsDecimal(text)) {
        return std::nullopt;
    }
    text = WithoutPlus(text);
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // IsDecimal checks the form, not the size: "1e50" gets past it and is refused here, because
    // from_chars reports it as out of range for a float.
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    // The digits must match exactly and the words in any case, so "True" is true, while "01" and
    // "yes" are no value at all.
    if (text == "1" || EqualsIgnoreCase(text, "true")) {
        return true;
    }
    if (text == "0" || EqualsIgnoreCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

} // namespace

ConsoleCommand::ConsoleCommand(std::string description, std::vector<ArgType> parameters,
                               std::size_t requiredCount, Invoker invoker)
    : description(std::move(description)), parameters(std::move(parameters)),
      requiredCount(requiredCount), invoker(std::move(invoker)) {}

// requiredCount plays no part, so a text field takes the rest of the line just as a command with
// one text parameter does.
bool ConsoleCommand::TakesRestOfLine() const {
    return parameters.size() == 1 && parameters[0] == ArgType::Text;
}

std::string ConsoleCommand::Usage() const {
    std::string usage;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // Required parameters come first. {Int, Text} with 2 required gives "<int> <text>"; {Bool}
        // with 0 required has i = 0 >= 0 and gives "[bool]".
        const bool optional = i >= requiredCount;
        if (i > 0) {
            usage += ' ';
        }
        usage += optional ? '[' : '<';
        usage += TypeName(parameters[i]);
        usage += optional ? ']' : '>';
    }
    return usage;
}

std::string ConsoleCommand::Expected() const {
    // This case has to leave first: a command without parameters also has a requiredCount of 0,
    // and the code below reads parameters[0] and parameters[1].
    if (parameters.empty()) {
        return "no arguments";
    }
    std::string expected;
    if (parameters.size() == 1) {
        expected = ArgumentText(parameters[0]);
    } else {
        // Names exactly two types, which relies on the limit of two parameters that
        // Console::AddTyped enforces at compile time.
        expected = "two arguments (" + std::string(TypeName(parameters[0])) + ", " + TypeName(parameters[1]) + ")";
    }
    // A float field reads "no argument or a float argument", since leaving the value out is how it
    // is printed.
    return requiredCount == 0 ? "no argument or " + expected : expected;
}

// The alternative stored must be the one the ArgType names, because the invokers fetch it with
// std::get by type and that throws on a mismatch. Text accepts any input, even an empty one.
std::optional<ArgValue> ConsoleCommand::Parse(ArgType type, std::string_view text) {
    switch (type) {
    case ArgType::Int:
        if (const auto value = ParseInt(text)) {
            return *value;
        }
        return std::nullopt;
    case ArgType::Float:
        if (const auto value = ParseFloat(text)) {
            return *value;
        }
        return std::nullopt;
    case ArgType::Bool:
        if (const auto value = ParseBool(text)) {
            return *value;
        }
        return std::nullopt;
    case ArgType::Text:
        return std::string(text);
    }
    return std::nullopt;
}

std::string ConsoleCommand::Format(const ArgValue& value) {
    if (const auto* number = std::get_if<float>(&value)) {
        // Shortest text that reads back to the same float: "0.1", not "0.100000".
        char buffer[32];
        const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, *number);
        // to_chars writes no terminating NUL, so the string is built from the range buffer to ptr.
        return ec == std::errc{} ? std::string(buffer, ptr) : std::string();
    }
    if (const auto* number = std::get_if<int>(&value)) {
        return std::to_string(*number);
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        // These are words that ParseBool reads back, so a printed field value can be typed in
        // again.
        return *flag ? "true" : "false";
    }
    return std::get<std::string>(value);
}

const char* ConsoleCommand::TypeName(ArgType type) {
    switch (type) {
    case ArgType::Int:
        return "int";
    case ArgType::Float:
        return "float";
    case ArgType::Bool:
        return "bool";
    case ArgType::Text:
        return "text";
    }
    return "?";
}

std::string ConsoleCommand::ArgumentText(ArgType type) {
    return std::string(type == ArgType::Int ? "an " : "a ") + TypeName(type) + " argument";
}

} // namespace services::console
