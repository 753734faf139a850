/*
 * Each Debug call adds an entry to the log of the world that World::Require gives.
 */
#include "engine/Debug.h"

#include "engine/World.h"

namespace engine {

void LogBuffer::Write(LogLevel level, std::string message) {
    entries.push_back({level, std::move(message)});
    // The sink runs after the entry is stored and gets a reference into the vector, good only
    // until the log grows or is cleared.
    if (sink) sink(entries.back());
}

void Debug::Log(const std::string& message) { World::Require().log().Write(LogLevel::Info, message); }
void Debug::LogWarning(const std::string& message) { World::Require().log().Write(LogLevel::Warning, message); }
void Debug::LogError(const std::string& message) { World::Require().log().Write(LogLevel::Error, message); }
void Debug::LogFormat(const std::string& format, const std::vector<FormatArg>& args) {
    World::Require().log().Write(LogLevel::Info, engine::Format(format, args));
}

} // namespace engine
