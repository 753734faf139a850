/*
 * Checks that DebugNew writes to the log of the world made current last, under a tag that carries
 * that world's time, and that a release build stays silent until the extra-logs console command
 * turns it on. MakeCurrent has to come before a call whose log is read.
 */
#include "shell/DebugNew.h"

#include "engine/World.h"
#include "services/console/Console.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

std::vector<std::string> Messages(engine::World& w) {
    std::vector<std::string> out;
    for (auto& e : w.log().Entries()) out.push_back(e.message);
    return out;
}

} // namespace

TEST(DebugNew, ReleaseBuildWritesOnlyWithExtraLogsOn) {
    engine::World w; // a release build
    w.MakeCurrent();
    services::console::Console console;
    DebugNew::RegisterConsoleCommands(console);
    DebugNew::Log("hidden");
    DebugNew::LogError("hidden too");
    EXPECT_TRUE(w.log().Entries().empty());

    ASSERT_TRUE(console.Execute("extra-logs true").success);
    // One step of 1.5 s on a new world gives the 1.5 in the expected tag.
    w.Step(1.5f);
    DebugNew::LogWarning("shown");
    DebugNew::LogFormat("a {0}", {5});
    EXPECT_EQ(Messages(w), (std::vector<std::string>{"[DebugNew:1.5]:shown", "[DebugNew:1.5]:a 5"}));
    EXPECT_EQ(w.log().Entries()[0].level, engine::LogLevel::Warning);
}

TEST(DebugNew, DebugBuildAlwaysWritesAndTheSwitchIsPerClient) {
    engine::WorldOptions debug;
    debug.isDebugBuild = true;
    // Only a gets the debug options, so b must drop its message.
    engine::World a(debug), b;
    a.MakeCurrent();
    DebugNew::Log("from a");
    b.MakeCurrent();
    DebugNew::Log("from b");
    EXPECT_EQ(Messages(a), std::vector<std::string>{"[DebugNew:0]:from a"});
    EXPECT_TRUE(b.log().Entries().empty());
}
