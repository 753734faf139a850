#pragma once

#include "engine/Format.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine log of one world: kept for inspection and passed to an optional sink
// (the command line prints it).
class LogBuffer {
public:
    void Write(LogLevel level, std::string message);
    const std::vector<LogEntry>& Entries() const { return entries; }
    void Clear() { entries.clear(); }
    std::function<void(const LogEntry&)> sink;

private:
    std::vector<LogEntry> entries;
};

// Static front of the current world's log.
struct Debug {
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogFormat(const std::string& format, const std::vector<FormatArg>& args);
};

} // namespace engine
