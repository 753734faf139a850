/*
 * Every log call passes the same gate, open in debug builds or when the world's override flag is
 * on, and then gets a time-stamped prefix. The console command switches that flag while the game
 * runs.
 */
#include "shell/DebugNew.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "services/console/Console.h"

namespace zarn {

namespace {
struct DebugNewStatics {
    bool debugOverrideEnable = false;
};
} // namespace

// Returns a reference, so the console setter below writes straight into the world's statics.
bool& DebugNew::debugOverrideEnable() { return engine::World::CurrentStatics<DebugNewStatics>().debugOverrideEnable; }

void DebugNew::RegisterConsoleCommands(services::console::Console& console) {
    console.AddField(
        "extra-logs", "Writes developer log lines outside debug builds",
        [] { return debugOverrideEnable(); }, [](bool on) { debugOverrideEnable() = on; });
}

bool DebugNew::Enabled() { return debugOverrideEnable() || engine::Application::Current().isDebugBuild; }

std::string DebugNew::Line(const std::string& message) {
    return "[DebugNew:" + engine::ToInvariantString(engine::Time::Current().time) + "]:" + message;
}

// The gate is tested before Line runs, so a closed gate skips the prefix, though the caller has
// already built its message.
void DebugNew::Log(const std::string& message) {
    if (Enabled()) engine::Debug::Log(Line(message));
}

void DebugNew::LogWarning(const std::string& message) {
    if (Enabled()) engine::Debug::LogWarning(Line(message));
}

void DebugNew::LogError(const std::string& message) {
    if (Enabled()) engine::Debug::LogError(Line(message));
}

void DebugNew::LogFormat(const std::string& v, const std::vector<engine::FormatArg>& args) {
    // The prefix becomes part of the format string itself, ahead of v, and args pass through
    // unchanged.
    if (Enabled()) engine::Debug::LogFormat(Line(v), args);
}

} // namespace zarn
