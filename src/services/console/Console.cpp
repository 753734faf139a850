/*
 * Runs one typed line: the first word picks a command, the rest is split into tokens, and each
 * token is parsed to the type its parameter asks for before the command is invoked. Each stage can
 * end the line with a failure text, so a command sees only a complete and typed argument list.
 * Execute lets no exception out; errors thrown by a command become failure results. Help is
 * answered here from the same command list, with an entry of its own merged in.
 */
#include "services/console/Console.h"

#include <algorithm>
#include <exception>

namespace services::console {

namespace {

// Long enough for any real argument; keeps a pasted megabyte out of the error text.
constexpr std::size_t maxShownLength = 64;

// A fixed set instead of std::isspace, which depends on the locale and is undefined for negative
// char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Cut on a UTF-8 character boundary so the message stays valid text.
std::string Shortened(std::string_view text) {
    if (text.size() <= maxShownLength) {
        return std::string(text);
    }
    std::size_t end = maxShownLength;
    // Looks at the first byte to be cut. If a two-byte character occupies bytes 63 and 64, byte 64
    // is a continuation byte, so end steps back to 63 and the whole character is dropped. Index 64
    // exists because shorter texts have already returned.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(text.substr(0, end)) + "...";
}

std::string Quoted(std::string_view text) { return "'" + Shortened(text) + "'"; }

std::string CountText(std::size_t count) {
    if (count == 0) {
        return "none";
    }
    return std::to_string(count) + (count == 1 ? " argument" : " arguments");
}

// Check error before using values: after a failure, values still holds the tokens read up to that
// point.
struct Tokens {
    std::vector<std::string> values;
    std::string error;
};

// Splits on white space; a token that opens with '"' runs to the next '"' and may hold spaces.
Tokens Split(std::string_view text) {
    Tokens tokens;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsSpace(text[i])) {
            ++i;
        }
        if (i == text.size()) {
            return tokens;
        }
        if (text[i] == '"') {
            // For the text "a b" c with its quotes, close is 4, the token is the 3 characters from
            // index 1, and scanning goes on at 5. There is no escape, so a quoted token cannot
            // hold a quote. An empty pair of quotes gives an empty token that still counts as an
            // argument.
            const std::size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) {
                tokens.error = "missing closing quote";
                return tokens;
            }
            if (close + 1 < text.size() && !IsSpace(text[close + 1])) {
                tokens.error = "expected white space after closing quote";
                return tokens;
            }
            tokens.values.emplace_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // Only an opening quote is special; one in the middle of a word, as in ab"c, is an
            // ordinary character.
            const std::size_t start = i;
            while (i < text.size() && !IsSpace(text[i])) {
                ++i;
            }
            tokens.values.emplace_back(text.substr(start, i - start));
        }
    }
}

// A lone text argument is the rest of the line as typed, unless it opens with a quote.
Tokens SplitRestOfLine(std::string_view text) {
    text = Trim(text);
    // Inner spaces survive: hello  world stays one token with both spaces. Blank text falls
    // through to Split and gives no token, so a missing argument is still noticed by the count
    // check.
    if (!text.empty() && text.front() != '"') {
        return Tokens{{std::string(text)}, {}};
    }
    return Split(text);
}

ConsoleResult Failure(std::string text) { return ConsoleResult{false, std::move(text)}; }

constexpr const char* helpName = "help";
// This entry is not in the command map, so Help has to merge it into the listing itself.
const CommandInfo helpInfo{helpName, "[text]", "Lists every command and field, or shows the one named"};

std::string HelpLine(const CommandInfo& info) {
    std::string line = info.name;
    if (!info.usage.empty()) {
        line += " " + info.usage;
    }
    return line + " - " + info.description;
}

} // namespace

std::vector<CommandInfo> Console::List() const {
    std::vector<CommandInfo> infos;
    infos.reserve(commands.size());
    // Help searches this list by binary search, so it relies on the map being walked in ascending
    // name order.
    for (const auto& [name, command] : commands) {
        infos.push_back(CommandInfo{name, command->Usage(), command->Description()});
    }
    return infos;
}

ConsoleResult Console::Execute(const std::string& line) {
    try {
        const std::string_view text = Trim(line);
        // A blank line is not an error; it gives a default result.
        if (text.empty()) {
            return ConsoleResult{};
        }
        std::size_t nameEnd = 0;
        while (nameEnd < text.size() && !IsSpace(text[nameEnd])) {
            ++nameEnd;
        }
        const std::string_view name = text.substr(0, nameEnd);
        const auto found = commands.find(name);
        if (found == commands.end()) {
            // Reached only when no command has the name, so a command registered as help takes the
            // place of the built-in one.
            if (name == helpName) {
                return Help(text.substr(nameEnd));
            }
            return Failure("Unknown command: " + Shortened(name) + "; type help for the list of commands");
        }
        // Holding a shared pointer keeps the command alive while it runs, even if it calls Add and
        // replaces its own entry in the map.
        const std::shared_ptr<const ConsoleCommand> command = found->second;
        const std::string prefix = std::string(name) + ": ";

        const std::string_view rest = text.substr(nameEnd);
        const Tokens tokens = command->TakesRestOfLine() ? SplitRestOfLine(rest) : Split(rest);
        if (!tokens.error.empty()) {
            return Failure(prefix + tokens.error);
        }
        const std::vector<ArgType>& parameters = command->Parameters();
        // This check must come before the loop, which indexes parameters by token. Optional
        // parameters are the last ones: fewer tokens are fine down to RequiredCount, and the
        // command then gets a shorter argument list.
        if (tokens.values.size() < command->RequiredCount() || tokens.values.size() > parameters.size()) {
            return Failure(prefix + "expected " + command->Expected() + ", got " + CountText(tokens.values.size()));
        }
        std::vector<ArgValue> args;
        args.reserve(tokens.values.size());
        for (std::size_t i = 0; i < tokens.values.size(); ++i) {
            // All tokens are parsed before Invoke, so a bad last argument means the command does
            // not run at all.
            std::optional<ArgValue> value = ConsoleCommand::Parse(parameters[i], tokens.values[i]);
            if (!value) {
                return Failure(prefix + "expected " + ConsoleCommand::ArgumentText(parameters[i]) + ", got " +
                               Quoted(tokens.values[i]));
            }
            args.push_back(std::move(*value));
        }
        // The inner try keeps the command's name in the message, which the outer handler can no
        // longer supply. A command that returns no text succeeds with an empty one.
        try {
            return ConsoleResult{true, command->Invoke(args).value_or(std::string())};
        } catch (const std::exception& error) {
            return Failure(prefix + error.what());
        } catch (...) {
            return Failure(prefix + "failed");
        }
    } catch (...) {
        // Only running out of memory on a huge line gets here.
        return Failure("Console: could not run the line");
    }
}

ConsoleResult Console::Help(std::string_view arguments) const {
    // The argument is taken as the rest of the line, so an unquoted name with spaces can be looked
    // up as typed.
    const Tokens tokens = SplitRestOfLine(arguments);
    if (!tokens.error.empty()) {
        return Failure(std::string(helpName) + ": " + tokens.error);
    }
    std::vector<CommandInfo> entries = List();
    // Inserting at the lower bound keeps the listing in name order without sorting it again.
    entries.insert(std::lower_bound(entries.begin(), entries.end(), helpInfo,
                                    [](const CommandInfo& a, const CommandInfo& b) { return a.name < b.name; }),
                   helpInfo);
    if (tokens.values.empty()) {
        std::string listing;
        for (const CommandInfo& info : entries) {
            // The line break goes in front of each entry but the first, so the listing does not
            // end with an empty line.
            listing += (listing.empty() ? "" : "\n") + HelpLine(info);
        }
        return ConsoleResult{true, listing};
    }
    const std::string& wanted = tokens.values.front();
    for (const CommandInfo& info : entries) {
        // Only an exact name matches, including letter case; part of a name leads to the failure
        // below.
        if (info.name == wanted) {
            return ConsoleResult{true, HelpLine(info)};
        }
    }
    return Failure(std::string(helpName) + ": no command " + Quoted(wanted) + "; type help for the list of commands");
}

void Console::Add(const std::string& name, ConsoleCommand command) {
    // Adding a name again replaces the earlier command. Execute holds its own pointer, so a call
    // already under way finishes with the command it started.
    commands.insert_or_assign(name, std::make_shared<const ConsoleCommand>(std::move(command)));
}

} // namespace services::console
