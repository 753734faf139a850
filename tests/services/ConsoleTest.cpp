/*
 * Drives the console with whole input lines and compares the success flag and the output text of
 * each result. The fixture registers small handlers that echo their typed arguments, so one table
 * row covers splitting, quoting, conversion and dispatch. Tests outside the fixture build their
 * own console to look at fields, the registry, help and handler types. Errors come back as failed
 * results with a message, so the tests expect no exception even from throwing handlers or random
 * input.
 */
#include "services/console/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace services::console {
namespace {

// Each handler echoes the typed values it received, so a table of lines checks
// parsing and dispatch together.
class ConsoleTest : public ::testing::Test {
protected:
    // Covers no argument, one argument of each type (int, float, bool, text) and two pairs.
    // GoogleTest builds a new fixture for each TEST_F, so a command added inside one test does not
    // show up in another.
    ConsoleTest() {
        console.AddCommand("ping", "Answers pong", [] { return std::string("pong"); });
        console.AddCommand("map", "Loads a map by number", [](int mapNumber) {
            return "Loading map " + std::to_string(mapNumber);
        });
        console.AddCommand("speed", "Sets the run speed", [](float speed) {
            // `Format` gives the shortest text, `1.5` for 1.5f, where std::to_string would give
            // `1.500000` and break the expected output.
            return "speed " + ConsoleCommand::Format(speed);
        });
        console.AddCommand("god", "Turns god mode on or off", [](bool on) {
            return std::string(on ? "god on" : "god off");
        });
        // The brackets make the edges of the text visible: `say    spaced   out  ` must give
        // `[spaced   out]`, so outer blanks are dropped and inner ones kept.
        console.AddCommand("say", "Writes to the chat", [](const std::string& text) { return "[" + text + "]"; });
        // With two arguments a text ends at the first blank unless it is quoted, so `give "Golden
        // Hat" 2` passes `Golden Hat` as one item.
        console.AddCommand("give", "Gives items by name", [](const std::string& item, int count) {
            return "gave " + std::to_string(count) + " x [" + item + "]";
        });
        console.AddCommand("tp", "Teleports to x z", [](float x, float z) {
            return ConsoleCommand::Format(x) + "," + ConsoleCommand::Format(z);
        });
    }

    Console console;
};

// One input line with the exact result it must give. Output is compared in full, so a change in
// the wording of a message needs a change in these rows.
struct LineCase {
    std::string line;
    bool success;
    std::string output;
};

// Rows are grouped by command. A lone text argument takes the rest of the line, and quotes count
// only where an argument starts: `say he said "hi"` keeps its quotes, while `say "a" "b"` is two
// arguments and refused.
TEST_F(ConsoleTest, ParsesAndDispatchesLines) {
    // The int rows sit on both edges of the 32-bit range: 2147483647 passes and 2147483648 is
    // refused instead of wrapping. A number must use up its whole argument, so `12abc` and `1.5`
    // fail as ints, and one leading plus is allowed but `+-5` is not.
    const std::vector<LineCase> cases = {
        {"ping", true, "pong"},
        {"  \tping  \r\n", true, "pong"},
        {"PING", false, "Unknown command: PING; type help for the list of commands"},
        {"foo 1 2", false, "Unknown command: foo; type help for the list of commands"},
        {"ping 1", false, "ping: expected no arguments, got 1 argument"},

        {"map 3", true, "Loading map 3"},
        {"map   -7", true, "Loading map -7"},
        {"map +7", true, "Loading map 7"},
        {"map \"12\"", true, "Loading map 12"},
        {"map 2147483647", true, "Loading map 2147483647"},
        {"map -2147483648", true, "Loading map -2147483648"},
        {"map", false, "map: expected an int argument, got none"},
        {"map 1 2", false, "map: expected an int argument, got 2 arguments"},
        {"map abc", false, "map: expected an int argument, got 'abc'"},
        {"map 12abc", false, "map: expected an int argument, got '12abc'"},
        {"map 1.5", false, "map: expected an int argument, got '1.5'"},
        {"map 2147483648", false, "map: expected an int argument, got '2147483648'"},
        {"map -2147483649", false, "map: expected an int argument, got '-2147483649'"},
        {"map +-5", false, "map: expected an int argument, got '+-5'"},
        {"map ++5", false, "map: expected an int argument, got '++5'"},
        {"map -", false, "map: expected an int argument, got '-'"},
        {"map 0x10", false, "map: expected an int argument, got '0x10'"},

        {"speed 1.5", true, "speed 1.5"},
        {"speed .5", true, "speed 0.5"},
        {"speed 2.", true, "speed 2"},
        {"speed -2e3", true, "speed -2000"},
        {"speed +1E-2", true, "speed 0.01"},
        {"speed 7", true, "speed 7"},
        {"speed 1,5", false, "speed: expected a float argument, got '1,5'"},
        {"speed inf", false, "speed: expected a float argument, got 'inf'"},
        {"speed nan", false, "speed: expected a float argument, got 'nan'"},
        {"speed 0x1p3", false, "speed: expected a float argument, got '0x1p3'"},
        {"speed 1e", false, "speed: expected a float argument, got '1e'"},
        {"speed .", false, "speed: expected a float argument, got '.'"},
        {"speed 1e99", false, "speed: expected a float argument, got '1e99'"},

        {"god true", true, "god on"},
        {"god TRUE", true, "god on"},
        {"god 1", true, "god on"},
        {"god False", true, "god off"},
        {"god 0", true, "god off"},
        {"god yes", false, "god: expected a bool argument, got 'yes'"},
        {"god 2", false, "god: expected a bool argument, got '2'"},

        {"say hello world", true, "[hello world]"},
        {"say    spaced   out  ", true, "[spaced   out]"},
        {"say \"  quoted  text \"", true, "[  quoted  text ]"},
        {"say \"\"", true, "[]"},
        {"say he said \"hi\"", true, "[he said \"hi\"]"},
        {"say", false, "say: expected a text argument, got none"},
        {"say \"a\" \"b\"", false, "say: expected a text argument, got 2 arguments"},
        {"say \"unclosed", false, "say: missing closing quote"},

        {"give \"Golden Hat\" 2", true, "gave 2 x [Golden Hat]"},
        {"give hat 2", true, "gave 2 x [hat]"},
        {"give hat", false, "give: expected two arguments (text, int), got 1 argument"},
        {"give hat two", false, "give: expected an int argument, got 'two'"},
        {"give \"Golden Hat 2", false, "give: missing closing quote"},
        {"give \"hat\"2", false, "give: expected white space after closing quote"},
        {"give h\"a\"t 2", true, "gave 2 x [h\"a\"t]"},

        {"tp 1 -2.5", true, "1,-2.5"},
        {"tp 1", false, "tp: expected two arguments (float, float), got 1 argument"},
        {"tp 1 2 3", false, "tp: expected two arguments (float, float), got 3 arguments"},
        {"tp x 2", false, "tp: expected a float argument, got 'x'"},
    };
    for (const LineCase& c : cases) {
        // All rows share the same two checks, so the trace is what tells a reader which line
        // failed.
        SCOPED_TRACE(c.line);
        const ConsoleResult result = console.Execute(c.line);
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.output, c.output);
    }
}

// Each refused line fails for its own reason: no argument, wrong type, too many arguments, an
// unclosed quote, and a number too big for int. The handler counts its runs, which would reveal a
// call made before the checks were finished.
TEST_F(ConsoleTest, RefusedArgumentsNeverReachTheHandler) {
    int calls = 0;
    console.AddCommand("kick", "Kicks a player slot", [&calls](int) { ++calls; });
    for (const char* line : {"kick", "kick x", "kick 1 2", "kick \"1", "kick 99999999999"}) {
        console.Execute(line);
    }
    EXPECT_EQ(calls, 0);
    // Proves that the command is really registered and callable; without it, a handler that could
    // not run at all would also leave the count at 0.
    EXPECT_TRUE(console.Execute("kick 1").success);
    EXPECT_EQ(calls, 1);
}

// A field's name alone reads it, and a name with an argument writes it and prints the value now
// stored. `fov` goes through a getter and a setter, the others are bound straight to a local
// variable.
TEST(ConsoleFieldTest, ReadsAndWritesBoundValues) {
    Console console;
    bool extraLogs = false;
    float fov = 60.0f;
    int level = 1;
    std::string motd = "welcome";
    console.AddField("extra-logs", "Writes developer log lines in release builds", extraLogs);
    // The setter clamps; the printed value must be what was stored, not what was typed.
    console.AddField("fov", "Camera field of view", [&fov] { return fov; },
                     [&fov](float value) { fov = std::clamp(value, 40.0f, 110.0f); });
    console.AddField("level", "Current level", level);
    console.AddField("motd", "Message of the day", motd);

    // Order matters here, since rows see what earlier rows stored: `extra-logs` prints false, then
    // true after the write. `motd ""` writes an empty text, which differs from plain `motd`, a
    // read.
    const std::vector<LineCase> cases = {
        {"extra-logs", true, "false"},
        {"extra-logs TRUE", true, "true"},
        {"extra-logs", true, "true"},
        {"extra-logs maybe", false, "extra-logs: expected a bool argument, got 'maybe'"},
        {"extra-logs 1 0", false, "extra-logs: expected no argument or a bool argument, got 2 arguments"},
        {"fov", true, "60"},
        {"fov 0.1", true, "40"},
        {"fov 90.5", true, "90.5"},
        {"fov 500", true, "110"},
        {"level 0x3", false, "level: expected an int argument, got '0x3'"},
        {"level -4", true, "-4"},
        {"motd", true, "welcome"},
        {"motd have   fun", true, "have   fun"},
        {"motd \"\"", true, ""},
        {"motd", true, ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const ConsoleResult result = console.Execute(c.line);
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.output, c.output);
    }
    // The locals hold the last accepted writes. `extra-logs maybe` and `extra-logs 1 0` came after
    // the write of true and must have left it alone; `fov` is 110 because 500 was clamped.
    EXPECT_TRUE(extraLogs);
    EXPECT_FLOAT_EQ(fov, 110.0f);
    EXPECT_EQ(level, -4);
    EXPECT_EQ(motd, "");
}

// 0.1f is not exactly 0.1, yet must print as `0.1` and not with its stray digits. 12345678 is
// below 2^24, so a float holds it exactly, and it must print without an exponent.
TEST(ConsoleFieldTest, PrintsFloatsShortestAndInvariant) {
    Console console;
    float sensitivity = 0.1f;
    console.AddField("sensitivity", "Mouse sensitivity", sensitivity);
    EXPECT_EQ(console.Execute("sensitivity").output, "0.1");
    EXPECT_EQ(console.Execute("sensitivity 1e-3").output, "0.001");
    EXPECT_EQ(console.Execute("sensitivity 12345678").output, "12345678");
    // Whatever is printed must read back to the same value.
    sensitivity = 1.0f / 3.0f;
    // The assignment above goes around the console, so this read also shows that the field looks
    // at the variable itself and keeps no copy of its value.
    const std::string printed = console.Execute("sensitivity").output;
    EXPECT_EQ(console.Execute("sensitivity " + printed).output, printed);
    // Compares exactly on purpose: EXPECT_FLOAT_EQ accepts neighbouring values and would hide a
    // digit lost in printing.
    EXPECT_EQ(sensitivity, 1.0f / 3.0f);
}

// Adding a command under a name already taken replaces the entry with its handler, argument type
// and description. The handlers log to `calls`, so a run of the old `map` would leave `old` there.
TEST(ConsoleRegistryTest, ReplacesListsAndRemovesByName) {
    Console console;
    std::vector<std::string> calls;
    console.AddCommand("map", "Loads a map by number", [&calls](int) { calls.push_back("old"); });
    console.AddCommand("custom-games", "Lists custom games", [&calls] { calls.push_back("custom"); });
    console.AddField("extra-logs", "Writes developer log lines in release builds", [] { return false; },
                     [](bool) {});
    console.AddCommand("map", "Loads a map by name", [&calls](const std::string& name) {
        calls.push_back("new " + name);
    });

    // `Docks 2` could not pass as an int, so success shows that the new text signature is used for
    // parsing as well.
    EXPECT_TRUE(console.Execute("map Docks 2").success);
    EXPECT_EQ(calls, std::vector<std::string>{"new Docks 2"});

    // The list is sorted by name, not by time of registration: `map` was added first and comes
    // last. A size of 3 also rules out a second `map` entry.
    const std::vector<CommandInfo> list = console.List();
    // Stops the test on a wrong size, because indexing past the end of the vector below would be
    // undefined behaviour.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "custom-games");
    // Usage is empty for a command without arguments, `[bool]` for a field, whose value may be
    // left out, and `<text>` for an argument that is required.
    EXPECT_EQ(list[0].usage, "");
    EXPECT_EQ(list[1].name, "extra-logs");
    EXPECT_EQ(list[1].usage, "[bool]");
    EXPECT_EQ(list[2].name, "map");
    EXPECT_EQ(list[2].usage, "<text>");
    EXPECT_EQ(list[2].description, "Loads a map by name");

    EXPECT_TRUE(console.Has("map"));
    // Names are case-sensitive, unlike bool values, where `TRUE` and `true` are the same.
    EXPECT_FALSE(console.Has("Map"));
    EXPECT_TRUE(console.Remove("map"));
    // Removing a name that is no longer there is not an error; it only returns false.
    EXPECT_FALSE(console.Remove("map"));
    EXPECT_FALSE(console.Has("map"));
    EXPECT_EQ(console.Execute("map Docks").output, "Unknown command: map; type help for the list of commands");
    EXPECT_EQ(console.List().size(), 2u);
}

TEST(ConsoleRegistryTest, HelpListsEveryEntrySortedAndShowsOne) {
    Console console;
    console.AddCommand("map", "Loads a map by name", [](const std::string&) {});
    console.AddField("extra-logs", "Writes developer log lines in release builds", [] { return false; }, [](bool) {});
    console.AddCommand("custom-games", "Lists custom games", [] {});

    const ConsoleResult all = console.Execute("help");
    EXPECT_TRUE(all.success);
    // Entries are joined by newlines with none at the end. The built-in help is sorted in among
    // the others, and an entry without arguments has no gap before its dash.
    EXPECT_EQ(all.output, "custom-games - Lists custom games\n"
                          "extra-logs [bool] - Writes developer log lines in release builds\n"
                          "help [text] - Lists every command and field, or shows the one named\n"
                          "map <text> - Loads a map by name");
    EXPECT_EQ(console.List().size(), 3u) << "help is no registered entry";

    // The name after `help` is matched by exact case. A name of 65536 characters is cut to its
    // first 64 plus `...`, so an error stays short whatever was typed.
    const std::vector<LineCase> cases = {
        {"help map", true, "map <text> - Loads a map by name"},
        {"  help   extra-logs ", true, "extra-logs [bool] - Writes developer log lines in release builds"},
        {"help help", true, "help [text] - Lists every command and field, or shows the one named"},
        {"help Map", false, "help: no command 'Map'; type help for the list of commands"},
        {"help " + std::string(1 << 16, 'x'), false,
         "help: no command '" + std::string(64, 'x') + "...'; type help for the list of commands"},
        {"help \"map", false, "help: missing closing quote"},
    };
    for (const LineCase& c : cases) {
        // The trace is cut too, or the row with the huge name would flood the failure report.
        SCOPED_TRACE(c.line.substr(0, 40));
        const ConsoleResult result = console.Execute(c.line);
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.output, c.output);
    }

    // A component's own "help" wins over the built-in one.
    console.AddCommand("help", "Game help", [] { return std::string("game help"); });
    EXPECT_EQ(console.Execute("help").output, "game help");
}

// Each argument gets its own brackets, in the order of the handler's parameters.
TEST(ConsoleRegistryTest, ListsTwoArgumentUsage) {
    Console console;
    console.AddCommand("give", "Gives items", [](const std::string&, int) {});
    console.AddCommand("tp", "Teleports", [](float, bool) {});
    const std::vector<CommandInfo> list = console.List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].usage, "<text> <int>");
    EXPECT_EQ(list[1].usage, "<float> <bool>");
}

// Doubles its input, so `free 21` giving 42 cannot be mistaken for the argument echoed back.
std::string FreeHandler(int value) { return std::to_string(value * 2); }

// No argument types are named at registration; they must come from the handler itself, be it a
// plain function, a std::function or a lambda. The return type varies too: string, optional,
// literal or nothing.
TEST(ConsoleHandlerTest, AcceptsEveryHandlerShape) {
    Console console;
    int counter = 0;
    console.AddCommand("free", "", &FreeHandler);
    console.AddCommand("function", "", std::function<std::string(bool)>([](bool on) { return on ? "on" : "off"; }));
    // The counter lives inside the lambda, so 1 followed by 2 shows that the stored handler itself
    // runs each time, not a fresh copy of it.
    console.AddCommand("mutable", "", [n = 0]() mutable { return std::to_string(++n); });
    console.AddCommand("optional", "", [](int value) -> std::optional<std::string> {
        if (value == 0) {
            return std::nullopt;
        }
        return "got " + std::to_string(value);
    });
    console.AddCommand("void", "", [&counter](int by) { counter += by; });
    console.AddCommand("literal", "", [] { return "text"; });
    // Since C++17 noexcept is part of a function's type, so reading the parameters from the
    // handler must cope with it separately.
    console.AddCommand("noexcept", "", [](float value) noexcept { return ConsoleCommand::Format(value); });

    EXPECT_EQ(console.Execute("free 21").output, "42");
    EXPECT_EQ(console.Execute("function 1").output, "on");
    EXPECT_EQ(console.Execute("mutable").output, "1");
    EXPECT_EQ(console.Execute("mutable").output, "2");
    EXPECT_EQ(console.Execute("optional 5").output, "got 5");
    EXPECT_EQ(console.Execute("literal").output, "text");
    EXPECT_EQ(console.Execute("noexcept 2.5").output, "2.5");

    // An empty optional means success with nothing to print, the same result as a handler that
    // returns void.
    const ConsoleResult nothing = console.Execute("optional 0");
    EXPECT_TRUE(nothing.success);
    EXPECT_EQ(nothing.output, "");
    const ConsoleResult silent = console.Execute("void 4");
    EXPECT_TRUE(silent.success);
    EXPECT_EQ(silent.output, "");
    // A void handler leaves no trace in the output, so the counter is the proof that it ran with
    // 4.
    EXPECT_EQ(counter, 4);
}

// Execute turns an exception into a failed result, with the command name put before the
// exception's message. The command stays registered and works on the next call.
TEST(ConsoleHandlerTest, ThrowingHandlerBecomesAFailedResult) {
    Console console;
    console.AddCommand("map", "Loads a map by number", [](int mapNumber) -> std::string {
        if (mapNumber > 9) {
            throw std::out_of_range("no map " + std::to_string(mapNumber));
        }
        return "ok";
    });
    // An int is not a std::exception and carries no message, which is why the result can only say
    // `odd: failed`.
    console.AddCommand("odd", "", [] { throw 42; });

    // Declared outside the macro, so that the value assigned inside EXPECT_NO_THROW can still be
    // read by the checks that follow.
    ConsoleResult result;
    EXPECT_NO_THROW(result = console.Execute("map 12"));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.output, "map: no map 12");
    EXPECT_NO_THROW(result = console.Execute("odd"));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.output, "odd: failed");
    EXPECT_EQ(console.Execute("map 3").output, "ok");
}

// Removing or replacing an entry must not destroy the handler that is running at that moment.
// Execute has to keep it alive until it returns.
TEST(ConsoleHandlerTest, HandlerMayRemoveOrReplaceItsOwnCommand) {
    Console console;
    std::string seen = "still alive";
    // `seen` is captured by value and so lives inside the handler. Returning it after the Remove
    // reads that storage, which would be gone if the entry's handler had been destroyed.
    console.AddCommand("once", "Runs one time", [&console, seen] {
        console.Remove("once");
        return seen;
    });
    console.AddCommand("swap", "Replaces itself", [&console, seen] {
        console.AddCommand("swap", "Replaced", [] { return std::string("new"); });
        return seen;
    });

    EXPECT_EQ(console.Execute("once").output, "still alive");
    EXPECT_FALSE(console.Has("once"));
    // The first run still returns the old handler's text although the new one is already
    // registered; the second run reaches the new one.
    EXPECT_EQ(console.Execute("swap").output, "still alive");
    EXPECT_EQ(console.Execute("swap").output, "new");
}

// A blank line is a success without output, not an unknown command with an empty name.
TEST_F(ConsoleTest, EmptyLinesDoNothing) {
    for (const char* line : {"", " ", "\t \r\n  "}) {
        SCOPED_TRACE(line);
        const ConsoleResult result = console.Execute(line);
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.output, "");
    }
}

// Uses a line of about a million characters to check that errors quote only a short piece of the
// input.
TEST_F(ConsoleTest, JunkLinesGiveShortClearErrors) {
    const std::string huge(1 << 20, 'a');
    const ConsoleResult unknown = console.Execute(huge);
    EXPECT_FALSE(unknown.success);
    // Searching backwards from position 0 can match only at the start, which makes rfind a prefix
    // test.
    EXPECT_EQ(unknown.output.rfind("Unknown command: aaaa", 0), 0u);
    EXPECT_LT(unknown.output.size(), 200u);

    const ConsoleResult badInt = console.Execute("map " + huge);
    EXPECT_FALSE(badInt.success);
    EXPECT_EQ(badInt.output.rfind("map: expected an int argument, got 'aaaa", 0), 0u);
    EXPECT_LT(badInt.output.size(), 200u);

    // A long argument is cut on a character boundary: never half of a UTF-8 sequence.
    const ConsoleResult utf8 = console.Execute("map " + std::string(63, 'x') + "\xC3\xA9\xC3\xA9" + huge);
    // 63 bytes of `x` and a two-byte character make 65, so the 64-byte limit falls inside that
    // character. The cut must go back to 63.
    EXPECT_NE(utf8.output.find(std::string(63, 'x') + "...'"), std::string::npos);

    // The limit is for error messages only; a valid text reaches the handler and comes back whole.
    EXPECT_EQ(console.Execute("say " + huge).output, "[" + huge + "]");
    // Quotes have no meaning in the command name, so a lone quote is looked up as a name.
    EXPECT_EQ(console.Execute("\"").output, "Unknown command: \"; type help for the list of commands");
    EXPECT_EQ(console.Execute("say \"").output, "say: missing closing quote");
    EXPECT_EQ(console.Execute("tp \"1 2").output, "tp: missing closing quote");
    // The explicit length keeps the NUL, at which a plain literal would end. NUL is not white
    // space, so it forms an argument of its own beside the `1`.
    EXPECT_EQ(console.Execute(std::string("map \0 1", 7)).output, "map: expected an int argument, got 2 arguments");
}

// The seed is fixed, so a failure can be repeated with the same standard library. Pieces are
// joined without separators, which gives odd lines such as `mapsay` as well as real commands.
TEST_F(ConsoleTest, NeverThrowsOnRandomLines) {
    // Includes bytes that are not valid UTF-8 and a NUL, which needs the count constructor because
    // a `"\0"` literal would become an empty string.
    const std::vector<std::string> pieces = {"map", "say", "give", "tp", "god", "speed", "ping", " ", "  ", "\t",
                                             "\"", "\"\"", "1", "-", "+", ".", "e", "1e9", "2147483648", "x", "\xFF",
                                             std::string(1, '\0'), "\xC3", "true"};
    std::mt19937 random(1234);
    // Both ends of this distribution are included, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        for (int n = length(random); n > 0; --n) {
            line += pieces[pick(random)];
        }
        SCOPED_TRACE(line);
        ConsoleResult result;
        EXPECT_NO_THROW(result = console.Execute(line));
        // Success may be silent, but a failure must always say something.
        if (!result.success) {
            EXPECT_FALSE(result.output.empty());
        }
    }
}

} // namespace
} // namespace services::console
