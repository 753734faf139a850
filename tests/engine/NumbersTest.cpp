/*
 * Checks numbers at their limits: quaternion equality with zero and NaN values, text formatting
 * with huge widths and magnitudes, and stored preferences outside the range of their type. The
 * first two compare results with expected values directly. The third writes a JSON file of its
 * own, loads it through PlayerPrefs and removes the directory at the end.
 */
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Quaternion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

// A dot product alone cannot settle these cases: for a zero or NaN quaternion against itself it
// gives 0 or NaN, never a value near 1. Equality therefore has to hold for identical values as
// well as for rotations that nearly match.
TEST(QuaternionEquality, EveryValueEqualsItselfAndRotationsStillMatchWithinTheTolerance) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    struct Case {
        Quaternion a, b;
        bool equal;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, true},              // no rotation at all, yet one value
        {{nan, 0, 0, 1}, {nan, 0, 0, 1}, true},          // the same bits
        {{nan, nan, nan, nan}, {nan, nan, nan, nan}, true},
        {{0, 0, 0, 0}, Quaternion::identity(), false},
        {{nan, 0, 0, 1}, Quaternion::identity(), false},
        {turn, turn, true},
        {turn, {-turn.x, -turn.y, -turn.z, -turn.w}, true}, // the same rotation
        {turn, Quaternion::Euler(0, 90.01f, 0), true},       // within the tolerance
        {turn, Quaternion::Euler(0, 95, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.x) + " " + std::to_string(c.a.w) + " / " + std::to_string(c.b.x) + " " +
                     std::to_string(c.b.w));
        // Checked both ways round, since equality has to be symmetric.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(CompositeFormat, AlignmentsAreCappedAndFixedPointTextIsWhole) {
    // A positive width pads on the left, a negative one on the right: one digit in five columns
    // leaves four spaces.
    EXPECT_EQ(Format("[{0,5}|{0,-5}]", {7}), "[    7|7    ]");
    // This width has no positive counterpart in a 32-bit int, so negating it in that type would
    // overflow.
    EXPECT_EQ(Format("{0,-2147483648}", {1}).size(), 1000u) << "no overflow negating the alignment";
    EXPECT_EQ(Format("{0,2000000000}", {1}).size(), 1000u) << "no 2 GB of padding";
    EXPECT_EQ(Format("{0,1000}", {1}).size(), 1000u);

    // 2^1000 is exact in a double and has 302 digits.
    const double big = std::ldexp(1.0, 1000);
    const std::string fixed = Format("{0:F2}", {big});
    EXPECT_EQ(fixed.size(), 302u + 3u) << "every digit, the point and two decimals";
    EXPECT_EQ(fixed.substr(0, 6), "107150");
    EXPECT_EQ(fixed.substr(fixed.size() - 6), "376.00");
    const std::string grouped = Format("{0:N0}", {-big});
    // 302 digits split into a leading group of two and 100 groups of three, so 100 commas are
    // needed.
    EXPECT_EQ(grouped.size(), 1u + 302u + 100u) << "the sign, the digits and a comma between groups of three";
    EXPECT_EQ(grouped.substr(0, 11), "-10,715,086");
    EXPECT_EQ(grouped.substr(grouped.size() - 4), ",376");
    EXPECT_EQ(Format("{0:F3}", {2.5}), "2.500");
    EXPECT_EQ(Format("{0:N2}", {1234567.891}), "1,234,567.89");
}

TEST(Preferences, StoredNumbersBeyondTheirTypeAreClampedWhenLoaded) {
    // The process id keeps test runs at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("zarn-prefs-range-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // PlayerPrefs reads it.
    std::ofstream(file) << R"({"elo": {"t": "i", "v": 1e300}, "low": {"t": "i", "v": -1e300},
        "big": {"t": "i", "v": 3000000000}, "small": {"t": "i", "v": -3000000000},
        "half": {"t": "i", "v": 41.9}, "plain": {"t": "i", "v": 1500},
        "far": {"t": "f", "v": 1e300}, "near": {"t": "f", "v": -1e300}})";
    PlayerPrefs prefs(file);
    EXPECT_EQ(prefs.LoadError(), "");
    // 1e300 fits a double but not an int, and C++ leaves such a conversion undefined, so the value
    // has to be limited first.
    EXPECT_EQ(prefs.GetInt("elo"), INT_MAX) << "not -2147483648";
    EXPECT_EQ(prefs.GetInt("low"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("big"), INT_MAX);
    EXPECT_EQ(prefs.GetInt("small"), INT_MIN);
    // In range, so only the fraction is dropped: 41.9 gives 41 and not 42.
    EXPECT_EQ(prefs.GetInt("half"), 41);
    EXPECT_EQ(prefs.GetInt("plain"), 1500);
    // The limit is the largest finite float, not infinity.
    EXPECT_EQ(prefs.GetFloat("far"), FLT_MAX);
    EXPECT_EQ(prefs.GetFloat("near"), -FLT_MAX);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace engine
