#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace zarn;

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

Outcome Zarn(std::vector<std::string> args, const std::string& input = "") {
    static const auto dataDir =
        (std::filesystem::temp_directory_path() / ("zarn-cli-" + std::to_string(::getpid()))).string();
    args.insert(args.begin(), {"zarn", "--data-dir", dataDir});
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = RunCommandLine(args, in, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(CommandLine, PlayQuickPlaysFromTheMenuIntoAMatchAndPrintsTheLog) {
    Outcome r = Zarn({});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("scene 0 \"Lobby\" loaded"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rooms service: us"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("notification: <color=white>DEBUG MODE, Android"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("developer log:"), std::string::npos);
    EXPECT_NE(r.out.find("joined room "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(Free For All)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("spawned at ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("in the room: 4/"), std::string::npos) << "three bots joined\n" << r.out;
    EXPECT_NE(r.out.find("  actor 4 at ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("chat and kill feed:\n  <color=#83DE72>Guest_2</color> joined"), std::string::npos) << r.out;
}

TEST(CommandLine, BadInputIsAClearMessageAndExitTwo) {
    for (auto args : {std::vector<std::string>{"--bogus"}, {"frob"}, {"console", "extra"}}) {
        Outcome r = Zarn(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
    Outcome mode = Zarn({"--mode", "Bogus"});
    EXPECT_EQ(mode.code, 2);
    EXPECT_NE(mode.err.find("unknown mode \"Bogus\"; the modes are: \"Free For All\""), std::string::npos) << mode.err;
    Outcome help = Zarn({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("console"), std::string::npos);
}

TEST(CommandLine, ConsoleRunsOneCommandALineAndGoesOnAfterErrors) {
    Outcome r = Zarn({"--release", "console"}, "extra-logs\nnope\nextra-logs maybe\nextra-logs true\nextra-logs\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "false\ntrue\ntrue\n");
    EXPECT_EQ(r.err, "error: Unknown command: nope\nerror: extra-logs: expected a bool argument, got 'maybe'\n");
}
