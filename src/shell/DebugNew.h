#pragma once

#include "engine/Format.h"

namespace services::console {
class Console;
}

#include <string>
#include <vector>

namespace zarn {

// The gated developer log. Every subsystem writes its diagnostics here; a line is
// written only in a debug build or while the console field "extra-logs" is on.
// Lines read "[DebugNew:<seconds since start>]:<message>".
class DebugNew {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    // `v` is a composite format ("a {0}"), filled from `args`.
    static void LogFormat(const std::string& v, const std::vector<engine::FormatArg>& args);

    // Per-client switch; false at start. Also the console field "extra-logs".
    static bool& debugOverrideEnable();
    static void RegisterConsoleCommands(services::console::Console& console);

private:
    static bool Enabled();
    static std::string Line(const std::string& message);
};

} // namespace zarn
