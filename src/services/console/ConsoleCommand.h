#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services::console {

enum class ArgType { Int, Float, Bool, Text };

// Holds the type its ArgType names: int, float, bool or std::string.
using ArgValue = std::variant<int, float, bool, std::string>;

/*
  One named entry of the console: a command with up to two typed parameters,
  or a field (one parameter that may be left out to read the value).
  The console parses and counts the arguments before Invoke: the invoker always
  gets between RequiredCount() and Parameters().size() values, each already of
  its parameter's type.
*/
class ConsoleCommand {
public:
    // Returns the text to print, if any.
    using Invoker = std::function<std::optional<std::string>(const std::vector<ArgValue>&)>;

    ConsoleCommand(std::string description, std::vector<ArgType> parameters,
                   std::size_t requiredCount, Invoker invoker);

    const std::string& Description() const { return description; }
    const std::vector<ArgType>& Parameters() const { return parameters; }
    std::size_t RequiredCount() const { return requiredCount; }

    // A lone text parameter takes the rest of the line, so "say hello there" needs no quotes.
    bool TakesRestOfLine() const;
    // "<int> <text>" for a command, "[bool]" for a field.
    std::string Usage() const;
    // What a caller must pass, for error texts: "an int argument", "two arguments (text, int)".
    std::string Expected() const;

    std::optional<std::string> Invoke(const std::vector<ArgValue>& args) const { return invoker(args); }

    // Reads typed console input in the invariant form; nothing when the text is not a valid value.
    static std::optional<ArgValue> Parse(ArgType type, std::string_view text);
    // The inverse of Parse, for printing field values.
    static std::string Format(const ArgValue& value);
    static const char* TypeName(ArgType type);
    // "an int argument", "a text argument".
    static std::string ArgumentText(ArgType type);

private:
    std::string description;
    std::vector<ArgType> parameters;
    std::size_t requiredCount;
    Invoker invoker;
};

} // namespace services::console
