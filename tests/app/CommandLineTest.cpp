/*
 * Runs the command line inside the test process through RunCommandLine, with string streams for
 * input, output and errors, and checks the exit code and the printed text. The tests do not look
 * into the game's objects: they search the output for labels, often starting each search where the
 * last one matched, so that order counts too. Progress lives in a data folder. Runs through the
 * Zarn helper share one folder for the life of the process, while tests that depend on what is
 * stored make a folder of their own. Two parameterized suites repeat a run for each authored mode
 * and for each way of blocking writes.
 */
#include "app/CommandLine.h"

#include "catalogue/GameMode.h"
#include "catalogue/GameModeCatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace zarn;

namespace {

// What one run leaves behind: its exit code and everything it wrote to the two output streams.
struct Outcome {
    int code;
    std::string out, err;
};

// Puts the program name and the shared data folder in front, so a test passes only the arguments
// it is about. The input text is what the run reads as its standard input.
Outcome Zarn(std::vector<std::string> args, const std::string& input = "") {
    // A fresh folder per test process: a recycled process id must not find an earlier run's progress.
    static const auto dataDir = [] {
        // Runs once, on the first call. Later calls in the same process go on from the progress
        // that earlier ones stored.
        auto dir = (std::filesystem::temp_directory_path() / ("zarn-cli-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        return dir;
    }();
    args.insert(args.begin(), {"zarn", "--data-dir", dataDir});
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = RunCommandLine(args, in, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(CommandLine, PlayRunsTheWholeLoopOnTheDefaultsAndPrintsWhatThePlayerSees) {
    // Expects a new player's progress, rating 3500 and one game played after the first match, from
    // the shared folder. It therefore has to come before the other tests that play matches through
    // Zarn.
    Outcome r = Zarn({});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("scene 0 \"Lobby\" loaded"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rooms service: us"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("notification: <color=white>DEBUG MODE, Android"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("developer log:"), std::string::npos);
    // In the order a player meets them.
    std::size_t at = 0;
    for (const char* step : {"menu: you are Guest", "(guest), mode Team Deathmatch", "stored progress: rating ",
                             "pressed Play", "joined room ", "(Team Deathmatch)", "in the room: 4/", "spawned at (",
                             "you are in team \"", "match 1 running", "  progress: clock 0", "match 1 over",
                             "chat and kill feed:\n", "</color> killed <color=", "results: Team Deathmatch_",
                             "final standings:\n team ", "  1. Guest",
                             "result: ", "rating 3500 -> ", "games played 1", "\nlevel ", "you voted for ", "the vote:",
                             "Next Map: ", "next match: map ", "in the same room", "match 2 over", "games played 2",
                             "\nlevel ", "back in the menu: scene 0 \"Lobby\"", "stored progress: rating "}) {
        // Searches from the start of the last match, not its end, so the same step listed twice in
        // a row would match one place twice. The repeated steps, such as the level line, have
        // others between them.
        const std::size_t found = r.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\n" << r.out;
        at = found;
    }
    // After each match: the level on the shipped curve, the experience within it and the ZP the store holds.
    const std::size_t last = r.out.rfind("\nlevel ");
    // last is the newline in front of "level", so the line starts one character later and stops
    // before the next newline.
    const std::string line = r.out.substr(last + 1, r.out.find('\n', last + 1) - last - 1);
    const std::size_t zp = r.out.rfind("stored progress: ");
    // Takes the ", ZP " part of the last stored progress line up to its end, to compare it with
    // the end of the last level line.
    const std::string storedZp = r.out.substr(r.out.find(", ZP ", zp), r.out.find('\n', zp) - r.out.find(", ZP ", zp));
    EXPECT_TRUE(line.ends_with(" XP)" + storedZp)) << line << " / " << storedZp;
    int level = 0, gained = -1, span = -1;
    // sscanf returns how many numbers it filled in, so 3 means the text matched up to the span.
    ASSERT_EQ(std::sscanf(line.c_str(), "level %d (%d/%d XP)", &level, &gained, &span), 3) << line;
    EXPECT_GE(level, 2) << "two public matches against bots climb past the first level: " << line;
    EXPECT_GE(gained, 0);
    // The experience counts within the level: on reaching the span the player would already be on
    // the next one.
    EXPECT_LT(gained, span);
}

// The last line says how much game time the loop played, in how much wall time.
TEST(CommandLine, PlayEndsWithTheGameTimeTheWallTimeAndTheirRatio) {
    Outcome r = Zarn({"--bots", "0", "--seconds", "10"});
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(r.out.ends_with("real time)\n")) << r.out;
    // Starts the search in front of the closing newline, so it finds the one that ends the line
    // before. Searching from the very end would give an empty last line.
    const std::size_t from = r.out.rfind('\n', r.out.size() - 2) + 1;
    const std::string line = r.out.substr(from);
    double simulated = 0, wall = 0, ratio = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "simulated %lf s in %lf s wall (%lfx real time)", &simulated, &wall, &ratio), 3)
        << line;
    EXPECT_GT(simulated, 2 * 10) << "two matches of ten seconds and the menus around them: " << line;
    // The ratio is of the unrounded times: it lies within what the printed roundings allow.
    EXPECT_GE(wall, 0);
    EXPECT_GT(ratio, 0);
    // The printed times are rounded, so the bounds allow 0.05 s of game time and 0.005 s of wall
    // time either way. For 25.0 s in 2.00 s the ratio must lie between 24.95 / 2.005 and 25.05 /
    // 1.995, about 12.44 and 12.56, with one per cent more for the rounding of the ratio itself.
    EXPECT_GE(ratio * 1.01, (simulated - 0.05) / (wall + 0.005)) << line;
    // A wall time printed as 0.00 would make the divisor below negative, so a run that short is
    // held to the lower bound only.
    if (wall > 0.005) {
        EXPECT_LE(ratio * 0.99, (simulated + 0.05) / (wall - 0.005)) << line;
    }
}

// Trickshot has two maps: the vote offers two options, and the loop still plays on.
TEST(CommandLine, AModeWithFewerMapsThanOptionsVotesAndPlaysItsSecondMatch) {
    Outcome r = Zarn({"--mode", "Trickshot", "--bots", "1", "--seconds", "30", "play"});
    EXPECT_EQ(r.code, 0) << r.err << r.out;
    std::size_t at = 0;
    for (const char* step : {"(Trickshot)", "match 1 over", "you voted for ", "the vote:", "Next Mode: Trickshot",
                             "next match: map ", "match 2 over", "back in the menu: scene 0 \"Lobby\""}) {
        const std::size_t found = r.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\n" << r.out;
        at = found;
    }
}

TEST(CommandLine, ASecondRunStartsFromTheProgressTheFirstStored) {
    // Uses a folder of its own, because the first run has to start with nothing stored: rating
    // 3500, no games and no ZP.
    const auto dataDir =
        (std::filesystem::temp_directory_path() / ("zarn-cli-progress-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    auto run = [&] {
        std::istringstream in;
        std::ostringstream out, err;
        int code = RunCommandLine({"zarn", "--data-dir", dataDir, "--bots", "2", "--seconds", "30", "--seed", "4"}, in,
                                  out, err);
        EXPECT_EQ(code, 0) << err.str();
        return out.str();
    };
    // Gives the first or the last stored progress line without its newline, or an empty string if
    // there is none. The first is printed before the matches and the last after them.
    auto stored = [](const std::string& out, bool last) {
        const std::size_t at = last ? out.rfind("stored progress: ") : out.find("stored progress: ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    // The shop visit after the matches may change the ZP: the next run starts from what it stored.
    auto afterShop = [](const std::string& out) {
        const std::string label = "after the shop, stored: ";
        const std::size_t at = out.find(label);
        // Leaves the label out, so that the rest can be put behind "stored progress: " and
        // compared with the line the next run starts with.
        return at == std::string::npos ? std::string() : out.substr(at + label.size(), out.find('\n', at) - at - label.size());
    };
    const std::string first = run();
    EXPECT_EQ(stored(first, false), "stored progress: rating 3500, games played 0, ZP 0") << first;
    // Each run plays two matches, so the count is 2 after the first run and 4 after the second,
    // which shows that the second adds to the stored progress.
    EXPECT_NE(stored(first, true).find("games played 2"), std::string::npos) << first;
    ASSERT_FALSE(afterShop(first).empty()) << first;
    const std::string second = run();
    EXPECT_EQ(stored(second, false), "stored progress: " + afterShop(first)) << second;
    EXPECT_NE(stored(second, true).find("games played 4"), std::string::npos) << second;
    std::filesystem::remove_all(dataDir);
}

TEST(CommandLine, BadInputIsAClearMessageAndExitTwo) {
    // Mixes unknown words, an extra argument, numbers out of range and text where a number
    // belongs. Ten seconds is accepted elsewhere in these tests, so 9 is the nearest whole number
    // that is too low.
    for (auto args : {std::vector<std::string>{"--bogus"}, {"frob"}, {"console", "extra"}, {"--bots", "16"},
                      {"--bots", "two"}, {"--seconds", "9"}, {"--seconds", "3601"}, {"--seconds", "soon"},
                      {"--seed", "-1"}, {"--seed", "x"}}) {
        Outcome r = Zarn(args);
        // Exit code 2 stands for arguments that cannot be used. A run that was asked for correctly
        // and then fails gives 1, as with a wrong password or progress that cannot be saved.
        EXPECT_EQ(r.code, 2) << args[0] << " " << args.back();
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
    Outcome mode = Zarn({"--mode", "Bogus"});
    EXPECT_EQ(mode.code, 2);
    EXPECT_NE(mode.err.find("unknown mode \"Bogus\"; the modes are: \"Free For All\""), std::string::npos) << mode.err;
    EXPECT_EQ(Zarn({"--mode", "99"}).code, 2) << "no mode has that number";
    Outcome help = Zarn({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("console"), std::string::npos);
}

TEST(CommandLine, ConsoleRunsOneCommandALineAndGoesOnAfterErrors) {
    // Five lines go in: the first query prints false, "nope" and "maybe" each give one error,
    // setting true prints true, and the last query prints true again. Errors do not change the
    // exit code.
    Outcome r = Zarn({"--release", "console"}, "extra-logs\nnope\nextra-logs maybe\nextra-logs true\nextra-logs\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "false\ntrue\ntrue\n");
    EXPECT_EQ(r.err, "error: Unknown command: nope; type help for the list of commands\n"
                     "error: extra-logs: expected a bool argument, got 'maybe'\n");
}

TEST(CommandLine, ConsoleHelpListsTheClientsCommands) {
    Outcome r = Zarn({"console"}, "help\nhelp extra-logs\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    // The newline in front ties each entry to the start of a line, so a mention inside another
    // command's description does not count.
    for (const char* entry : {"\nextra-logs [bool] - ", "\nhelp [text] - ", "\nmap "})
        EXPECT_NE(r.out.find(entry), std::string::npos) << entry << " in\n" << r.out;
    EXPECT_NE(r.out.find("\nextra-logs [bool] - Writes"), r.out.rfind("extra-logs [bool] - "))
        << "help NAME prints the one entry after the listing";
}

TEST(CommandLine, PlaySignsInFirstMakingTheAccountOnFirstUse) {
    // The account must not exist yet when the first run signs in, so this test cannot use the
    // shared folder.
    const auto dataDir =
        (std::filesystem::temp_directory_path() / ("zarn-cli-account-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    auto play = [&](const std::string& password) {
        std::istringstream in;
        std::ostringstream out, err;
        int code = RunCommandLine({"zarn", "--data-dir", dataDir, "--bots", "0", "--seconds", "20", "play", "--email",
                                   "ann@players.zarn.io", "--password", password},
                                  in, out, err);
        return Outcome{code, out.str(), err.str()};
    };
    Outcome made = play("secret1");
    ASSERT_EQ(made.code, 0) << made.err;
    // A reverse search from position 0 can match only at position 0, so the sign-in must be the
    // first thing printed.
    ASSERT_EQ(made.out.rfind("signed in as ann (", 0), 0u) << made.out;
    const std::string identity = made.out.substr(0, made.out.find('\n'));

    // The e-mail has an account by now, so another password must be refused and not make a second
    // account.
    Outcome wrong = play("secret2");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.err, "zarn: sign-in failed: Error: Wrong email or password.\n");
    EXPECT_EQ(wrong.out.find("joined room"), std::string::npos) << "no match without the account";

    Outcome again = play("secret1");
    EXPECT_EQ(again.code, 0);
    // The same account, not a new one, with the ZP the first run left after the shop.
    const std::size_t stored = made.out.find("after the shop, stored: ");
    ASSERT_NE(stored, std::string::npos) << made.out;
    // ", ZP " is five characters long, so zp points at the first digit of the amount.
    const std::size_t zp = made.out.find(", ZP ", stored) + 5;
    const std::string coins = made.out.substr(zp, made.out.find('\n', zp) - zp);
    // Keeps the first run's identity up to and including "), " and puts the new balance behind it:
    // from "signed in as ann (id), 0 coins" and a stored 40 it expects "signed in as ann (id), 40
    // coins".
    EXPECT_EQ(again.out.substr(0, again.out.find('\n')), identity.substr(0, identity.find("), ") + 3) + coins + " coins");
    EXPECT_EQ(Zarn({"play", "--email", "x@y.io"}).code, 2) << "an e-mail needs its password";
    std::filesystem::remove_all(dataDir);
}

namespace {

// Holds a copy of the name, because the catalogue it comes from is local to AuthoredModes and the
// cases outlive that call.
struct ModeCase {
    std::string name;
    int id;
};

// Supplies the suite's parameters before the tests run. If the catalogue cannot be loaded the list
// is empty, and no mode gets a case.
std::vector<ModeCase> AuthoredModes() {
    std::vector<ModeCase> modes;
    if (auto loaded = GameModeCatalogue::LoadDefault())
        for (const GameModePtr& mode : *loaded.value) modes.push_back({mode->name, mode->id});
    return modes;
}

// googletest finds this through the argument's namespace and uses it to show a case by its mode
// name; without it the struct would be printed as raw bytes.
void PrintTo(const ModeCase& mode, std::ostream* os) { *os << mode.name; }

class EveryMode : public ::testing::TestWithParam<ModeCase> {};

} // namespace

// Each mode the game ships plays as asked and ends cleanly: a mode whose match
// has no end of its own is left after its length, the others play both matches.
TEST_P(EveryMode, PlaysAsAskedAndEndsWithExitZero) {
    const ModeCase& mode = GetParam();
    // The mode's id is part of the folder name, since cases run in one process share the process
    // id and must not share progress.
    const auto dataDir =
        (std::filesystem::temp_directory_path() / ("zarn-cli-mode" + std::to_string(mode.id) + "-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove_all(dataDir);
    std::istringstream in;
    std::ostringstream out, err;
    const int code =
        RunCommandLine({"zarn", "--data-dir", dataDir, "--mode", mode.name, "--bots", "1", "--seconds", "20", "play"}, in, out,
                       err);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would skip a
    // removal at the end.
    std::filesystem::remove_all(dataDir);
    const std::string text = out.str();
    EXPECT_EQ(code, 0) << err.str() << text;
    EXPECT_EQ(err.str(), "");
    const bool noClock = mode.id == GameMode::PARKOUR_ID;
    // The steps are put together in the order they are printed: the common start, the rounds if
    // the mode has them, the ending that fits the mode, and the way back to the menu.
    std::vector<std::string> steps{"(" + mode.name + ")", "match 1 running"};
    const bool rounds = mode.id == GameMode::BOMB_DEFUSE_ID;
    // A bomb-defuse match is played by its rounds, each printed as it ends.
    if (rounds) steps.insert(steps.end(), {"  round 1: \"", "; score T ", ", you bought ", ", your money $"});
    // Without a clock the match has no result, vote or next match to look for. The 20 s in the
    // text is the length passed with --seconds.
    if (noClock) steps.push_back("match 1: no clock in this mode; left after 20 s\n");
    else steps.insert(steps.end(), {"match 1 over", "results: ", "the vote:", "next match: map ", "match 2 over"});
    steps.insert(steps.end(), {"back in the menu: scene 0 \"Lobby\"", "stored progress: "});
    std::size_t at = 0;
    for (const std::string& step : steps) {
        const std::size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("the clock never ran out"), std::string::npos) << text;
    if (rounds) {
        // The last round before the end gives one side its fifteenth win.
        const std::size_t over = text.find("match 1 over");
        // Searching backwards from the end of match 1 gives its last round; the rounds of the
        // second match come later in the text and are not reached.
        const std::size_t last = text.rfind("  round ", over);
        ASSERT_NE(last, std::string::npos);
        const std::string line = text.substr(last, text.find('\n', last) - last);
        // Either side may have won: "score T 15 : CT 9," passes the first search and "score T 9 :
        // CT 15," the second. The character after each number keeps a longer number from matching.
        EXPECT_TRUE(line.find("score T 15 :") != std::string::npos || line.find(": CT 15,") != std::string::npos) << line;
        // The player spends round money on the buy menu.
        bool spent = false;
        // Looks at each round's purchase; 20 is the length of ", you bought nothing". One round
        // with anything else in that place is enough.
        for (std::size_t at = text.find(", you bought "); at != std::string::npos; at = text.find(", you bought ", at + 1))
            spent = spent || text.compare(at, 20, ", you bought nothing") != 0;
        EXPECT_TRUE(spent) << text;
        // The bots' holder plants in a site, and some bomb goes off.
        EXPECT_NE(text.find(", the bomb exploded;"), std::string::npos) << text;
    }
}

// Cases are named by id because a googletest name may hold only letters, digits and underscores,
// while mode names such as "Free For All" have spaces. The ids must differ, since names have to be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(Authored, EveryMode, ::testing::ValuesIn(AuthoredModes()),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return "Mode" + std::to_string(info.param.id); });

namespace {

// How a data folder stops taking writes: it is made read-only, or the preference
// file's temporary sibling is taken by a folder, which stops root too.
struct Blocked {
    // Also becomes the name of the test case, so it must be a single word without spaces.
    const char* what;
    // True takes the write permission from the folder; false puts a folder in the place of
    // prefs.json.tmp.
    bool readOnly;
};

void PrintTo(const Blocked& blocked, std::ostream* os) { *os << blocked.what; }

class UnwritableDataFolder : public ::testing::TestWithParam<Blocked> {};

} // namespace

// Progress that could not be saved is said so, not printed as stored, and the run fails.
TEST_P(UnwritableDataFolder, PlaySaysTheProgressWasNotSavedAndExitsOne) {
    // The two cases may run in one process, so "ro-" and "tmp-" keep their folders apart.
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("zarn-cli-unwritable-" + std::string(GetParam().readOnly ? "ro-" : "tmp-") + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    auto play = [&] {
        std::istringstream in;
        std::ostringstream out, err;
        const int code = RunCommandLine({"zarn", "--data-dir", dataDir.string(), "--bots", "1", "--seconds", "20"}, in, out, err);
        return Outcome{code, out.str(), err.str()};
    };
    // This run must succeed while the folder still takes writes: it creates the folder, and it
    // shows that the failure of the second run comes from the block alone.
    const Outcome first = play();
    ASSERT_EQ(first.code, 0) << first.err;
    if (GetParam().readOnly) {
        std::filesystem::permissions(dataDir, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                  std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        // Permission bits do not stop every user, root for one. If the probe file can be opened,
        // the block has no effect, so the folder is cleaned up and the case skipped instead of
        // failing.
        const bool writable = std::ofstream(dataDir / "probe").good();
        if (writable) {
            std::filesystem::remove(dataDir / "probe");
            std::filesystem::permissions(dataDir, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
            std::filesystem::remove_all(dataDir);
            GTEST_SKIP() << "this user writes into a read-only folder; the blocked file covers it";
        }
    } else {
        std::filesystem::create_directories(dataDir / "prefs.json.tmp");
    }
    const Outcome second = play();
    // The permission has to come back first, because entries cannot be deleted from a folder
    // without write permission. Both steps stand before the checks, so a failing ASSERT leaves
    // nothing on the disk.
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    std::filesystem::remove_all(dataDir);

    EXPECT_EQ(second.code, 1) << second.err << second.out;
    EXPECT_NE(second.err.find("zarn: progress could not be saved: "), std::string::npos) << second.err;
    // The run may print stored progress before its matches, which is the first run's and correct.
    // The searches below start at the return to the menu, so only what is said after the matches
    // counts.
    const std::size_t back = second.out.find("back in the menu: ");
    ASSERT_NE(back, std::string::npos) << second.out;
    EXPECT_NE(second.out.find("\nprogress could not be saved: ", back), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("\nunsaved progress: rating ", back), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("stored progress: ", back), std::string::npos) << "nothing after the run is stored\n"
                                                                             << second.out;
}

INSTANTIATE_TEST_SUITE_P(Storage, UnwritableDataFolder,
                         ::testing::Values(Blocked{"ReadOnlyFolder", true}, Blocked{"BlockedPreferenceFile", false}),
                         [](const ::testing::TestParamInfo<Blocked>& info) { return std::string(info.param.what); });

// Before Play the player opens the room browser: the connected region's row is open,
// and its empty list holds three joinable placeholder rooms among the full ones.
TEST(CommandLine, PlayPrintsTheRoomBrowsersRowsOfTheConnectedRegionBeforePlay) {
    Outcome r = Zarn({"--bots", "0", "--seconds", "10"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The count's last digit is left open: 1,000 to 1,009 players online all match.
    const std::size_t from = r.out.find("room browser: Server Finder, 1,00");
    ASSERT_NE(from, std::string::npos) << r.out;
    const std::size_t to = r.out.find("closed the room browser\n", from);
    ASSERT_NE(to, std::string::npos) << r.out;
    EXPECT_LT(to, r.out.find("pressed Play")) << r.out;
    std::istringstream shown(r.out.substr(from, to - from));
    std::string line;
    // Takes the heading off first, so that the loop below sees only the rows.
    std::getline(shown, line);
    EXPECT_TRUE(line.ends_with(" Players Online: United States")) << line;
    std::vector<std::string> regions, rooms;
    while (std::getline(shown, line)) (line.starts_with("    ") ? rooms : regions).push_back(line);
    // The loop sorted the rows by their indent: four spaces make a room, fewer a region.
    ASSERT_EQ(regions.size(), 4u) << r.out;
    EXPECT_EQ(regions[0], "  Europe");
    EXPECT_EQ(regions[1], "  Asia");
    EXPECT_TRUE(regions[2].starts_with("  USA: 1,00") && regions[2].ends_with(" Players Online [Quick Join] (open)"))
        << regions[2];
    EXPECT_EQ(regions[3], "  South America");
    int joinable = 0;
    for (const std::string& room : rooms) {
        int players = -1, limit = -1;
        // Finds the last space in front of " [", which is the one before the player count: in
        // "Mode_Some Map 0/16 [Join]" it leads to " 0/16". Spaces in the room's name do not
        // disturb it.
        const std::size_t count = room.rfind(' ', room.find(" [") - 1);
        ASSERT_EQ(std::sscanf(room.c_str() + count, " %d/%d", &players, &limit), 2) << room;
        EXPECT_NE(room.find('_'), std::string::npos) << "mode_map: " << room;
        if (room.ends_with("[Join]")) {
            ++joinable;
            // A room that can be joined is empty and any other is at its limit, so a partly filled
            // room fails the test.
            EXPECT_EQ(players, 0) << room;
        } else {
            EXPECT_TRUE(room.ends_with("[Full]")) << room;
            EXPECT_EQ(players, limit) << room;
        }
    }
    EXPECT_EQ(joinable, 3) << r.out;
}

// After the matches the player buys the cheapest item it affords in the shop,
// through its tile and the dialog; the next run finds it among the owned items.
TEST(CommandLine, PlayEndsInTheShopBuyingWhatTheBalanceAffordsAndKeepsItForTheNextRun) {
    const auto dataDir =
        (std::filesystem::temp_directory_path() / ("zarn-cli-shop-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    auto play = [&] {
        std::istringstream in;
        std::ostringstream out, err;
        int code = RunCommandLine({"zarn", "--data-dir", dataDir, "play"}, in, out, err);
        return Outcome{code, out.str(), err.str()};
    };
    // Gives the first line that begins with start, without its newline. The newline put in front
    // of start rules out matches in the middle of a line, and also the very first line of the
    // output. An empty result means there is no such line, which some checks below expect.
    auto line = [](const std::string& out, const std::string& start) {
        const std::size_t at = out.find("\n" + start);
        return at == std::string::npos ? std::string() : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    };
    Outcome first = play();
    ASSERT_EQ(first.code, 0) << first.err;
    const std::size_t back = first.out.find("back in the menu: ");
    // Also fails when the menu line is missing, since npos is less than no other position.
    ASSERT_LT(back, first.out.find("\nshop: open, balance ")) << first.out;
    const std::string bought = line(first.out, "shop: bought ");
    ASSERT_FALSE(bought.empty()) << first.out;
    // "shop: bought " is 13 characters long, so the name runs from there to " for ": "shop: bought
    // Cap for 300 ZP" gives "Cap".
    const std::string name = bought.substr(13, bought.find(" for ") - 13);
    int price = -1, balance = -1, before = -1;
    ASSERT_EQ(std::sscanf(bought.c_str() + bought.find(" for "), " for %d ZP, balance %d ZP", &price, &balance), 2) << bought;
    ASSERT_EQ(std::sscanf(line(first.out, "shop: open, balance ").c_str(), "shop: open, balance %d", &before), 1);
    EXPECT_EQ(balance, before - price);
    EXPECT_EQ(line(first.out, "shop: " + name + " equipped"), "shop: " + name + " equipped, its tile reads \"Selected\"");
    EXPECT_EQ(line(first.out, "shop: dialog: "), "shop: dialog: Purchase " + name + " - Are you sure you want to purchase this Hat?");
    // The line with the opening balance also lists the items owned, so the name must be missing
    // here and present in the second run.
    EXPECT_EQ(line(first.out, "shop: open, balance ").find(name), std::string::npos) << "not owned before";
    // The daily crate: claimed with its prize, the reel stops on it, the balance holds it.
    const std::string claimed = line(first.out, "daily crate: claimed (");
    ASSERT_FALSE(claimed.empty()) << first.out;
    // "daily crate: claimed (" is 22 characters long. The text in the brackets is kept to compare
    // with what the second run prints.
    const std::string key = claimed.substr(22, claimed.find(')') - 22);
    const std::size_t prizeAt = claimed.find("), prize ") + 9;
    const std::string prize = claimed.substr(prizeAt, claimed.find(", balance ") - prizeAt);
    int afterClaim = -1;
    ASSERT_EQ(std::sscanf(claimed.c_str() + claimed.find(", balance "), ", balance %d ZP", &afterClaim), 1) << claimed;
    EXPECT_EQ(line(first.out, "daily crate: the reel stopped on "), "daily crate: the reel stopped on " + prize);
    int amount = 0;
    // Only a ZP prize changes the balance: "50 ZP" takes 200 to 250, while XP or an item leaves it
    // at 200.
    const bool zp = prize.ends_with(" ZP") && std::sscanf(prize.c_str(), "%d", &amount) == 1;
    const bool xp = prize.ends_with(" XP");
    EXPECT_EQ(afterClaim, balance + (zp ? amount : 0)) << claimed;
    const std::string left = line(first.out, "after the shop, stored: ");
    EXPECT_TRUE(left.ends_with(", ZP " + std::to_string(afterClaim))) << left;

    Outcome second = play();
    ASSERT_EQ(second.code, 0) << second.err;
    // 24 is the length of "after the shop, stored: ", so the rest must equal what the second run
    // prints as its starting progress, the crate's prize included.
    EXPECT_EQ(line(second.out, "stored progress: "), "stored progress: " + left.substr(24)) << "starts where the shop left it";
    const std::string owned = line(second.out, "shop: open, balance ");
    EXPECT_NE(owned.find("your items: "), std::string::npos) << second.out;
    EXPECT_NE(owned.find(name), std::string::npos) << owned;
    EXPECT_EQ(line(second.out, "shop: bought " + name), "") << "bought once";
    // A prize that is neither ZP nor XP is an item, and only an item can appear in the list of
    // what is owned.
    if (!zp && !xp) {
        EXPECT_NE(owned.find(prize), std::string::npos) << "the prize kept: " << owned;
    }
    const std::string refused = line(second.out, "daily crate: already claimed today (");
    // The second run is refused under the first run's key or, if the day changed in between, may
    // claim again, but not under that same key.
    if (!refused.empty()) {
        EXPECT_EQ(refused, "daily crate: already claimed today (" + key + ")");
    } else {
        EXPECT_EQ(line(second.out, "daily crate: claimed (" + key), "") << "a new UTC day began between the runs";
    }
    std::filesystem::remove_all(dataDir);
}
