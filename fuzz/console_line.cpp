// A console line as a player types it, against commands of every argument kind.
#include "FuzzInput.h"
#include "services/console/Console.h"

#include <string>

using services::console::Console;

namespace {

// The lambda runs on the first call only, so the commands and fields are registered once and each
// later input meets the same console, along with whatever state earlier inputs left in it. The
// console and the two field variables are static because they must outlive the lambda that sets
// them up.
Console& TheConsole() {
    static Console* console = [] {
        static Console c;
        static int level = 1;
        static float sensitivity = 1.0f;
        c.AddCommand("ping", "Answers pong", [] { return std::string("pong"); });
        c.AddCommand("map", "Loads a map by number", [](int n) { return std::to_string(n); });
        c.AddCommand("speed", "Sets the run speed", [](float s) { return std::to_string(s); });
        c.AddCommand("god", "Turns god mode on or off", [](bool on) { return on ? "on" : "off"; });
        c.AddCommand("say", "Writes to the chat", [](const std::string& text) { return "[" + text + "]"; });
        // Two arguments of different kinds: "sword" and 3 come back as "sword x3".
        c.AddCommand("give", "Gives items by name", [](const std::string& item, int count) {
            return item + " x" + std::to_string(count);
        });
        c.AddCommand("tp", "Teleports to x z", [](float x, float z) { return std::to_string(x + z); });
        c.AddField("level", "The level", level);
        c.AddField("sensitivity", "The mouse sensitivity", sensitivity);
        return &c;
    }();
    return *console;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built from pointer and size, so a zero byte stays in the line instead of ending it.
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto result = TheConsole().Execute(line);
    (void)result;
    return 0;
}
