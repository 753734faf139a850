/*
 * Exercises SqlFilter from accepted conditions through exact error texts to size limits and random
 * input. SqlFilter::Parse reports failure in the object it returns: IsValid tells whether the text
 * parsed, Error holds the message, and Matches evaluates the condition against a property table.
 * The tests share kRoom as that table, so a changed value there can turn expected results in
 * several of them.
 */
#include "services/realtime/SqlFilter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace services::realtime {
namespace {

// One property for each kind of value: text, integer, float, bool, and text holding a quote. C9
// must stay absent, because the missing-property cases rely on it.
const Hashtable kRoom{{"C0", "Desert"}, {"C1", 3}, {"C2", 1.5f}, {"C3", true}, {"C4", "it's"}};

TEST(RoomFilterTest, GoodFiltersMatchTheRoomsTheySay) {
    struct Case {
        const char* filter;
        bool matches;
    } cases[] = {
        {"C0 = 'Desert'", true},
        {"C0 = 'desert'", false},           // text compares exactly
        {"C1 = 3 AND C1 != 4 AND C1 <> 2", true},
        {"C1 < 3 OR C1 > 3", false},
        {"C1 <= 3 AND C1 >= 3", true},
        {"C1 >= -2", true},
        {"C2 > 1 AND C2 < 2", true},       // a float property compares as a number
        {"C1 > C2", true},                 // property against property
        {"C1 = '3'", false},               // a number is never equal to text
        {"C3 = 1", false},                 // bools compare with nothing
        {"C4 = 'it''s'", true},            // '' is a quote inside text
        {"C9 = 1", false},                 // a missing property makes any comparison false...
        {"C9 != 1", false},
        {"NOT C9 = 1", true},              // ...so its negation is true
        {"NOT NOT C1 = 3", true},
        {"c0 = 'Desert'", false},          // property names are case-sensitive
        {"C1 = 1 or C1 = 3 and C0 = 'Snow'", false}, // AND binds tighter than OR
        {"(C1 = 1 OR C1 = 3) AND C0 = 'Desert'", true},
        {"C1 = 1 OR (C1 = 3 AND NOT (C0 = 'Snow'))", true},
        {"\tC1\n=\r\n3 ", true},
        {"C0 = 'Desert' OR 1 = 1", true},   // a constant comparison is just a comparison
        {"C0 = 'x'' OR ''1''=''1'", false}, // quoted text stays text
    };
    for (const Case& c : cases) {
        SqlFilter filter = SqlFilter::Parse(c.filter);
        // Validity is asserted first because a refused filter also matches nothing: without this
        // check, a row expecting false would pass even if its text had failed to parse.
        ASSERT_TRUE(filter.IsValid()) << c.filter << ": " << filter.Error();
        EXPECT_EQ(filter.Matches(kRoom), c.matches) << c.filter;
    }
}

// Positions count from 1, and the end of the filter lies one past the last character: "C0 =" has 4
// characters, so its end is position 5. A bad character wins over an earlier grammar error: "C0 IN
// (1, 2)" is refused for the comma at 9, not for IN at 4.
TEST(RoomFilterTest, BadFiltersAreRefusedWithWhatWasWrong) {
    struct Case {
        // A std::string rather than a char pointer, since one row contains a zero byte that would
        // end a C string early.
        std::string filter;
        std::string error;
    } cases[] = {
        {"", "the filter is empty"},
        {"  \t", "the filter is empty"},
        {"C0", "expected a comparison operator after 'C0' at position 3, found the end of the filter"},
        {"C0 =", "expected a property name or a value after '=' at position 5, found the end of the filter"},
        {"= 1", "expected a property name or a value at position 1, found '='"},
        {"C0 == 1", "expected a property name or a value after '=' at position 5, found '='"},
        {"C0 = 1 AND", "expected a property name or a value at position 11, found the end of the filter"},
        {"C0 = 1 OR OR C1 = 2", "expected a property name or a value at position 11, found OR"},
        {"C0 = 1 C1 = 2", "unexpected 'C1' at position 8 after a complete condition"},
        {"(C0 = 1", "expected ')' to close the '(' at position 1, found the end of the filter at position 8"},
        {"C0 = 1)", "unexpected ')' at position 7 after a complete condition"},
        {"()", "expected a property name or a value at position 2, found ')'"},
        {"NOT", "expected a property name or a value at position 4, found the end of the filter"},
        {"C0 = 'Desert", "the text starting at position 6 has no closing quote"},
        {"C0 = 1; DROP TABLE rooms", "unexpected character ';' at position 7"},
        {"C0 = 1 -- comment", "unexpected character '-' at position 8"},
        {"C0 LIKE 'D%'", "expected a comparison operator after 'C0' at position 4, found 'LIKE'"},
        {"C0 IN (1, 2)", "unexpected character ',' at position 9"},
        {"C0 = 1.5", "unexpected character '.' at position 7"},
        {"C0 = 9223372036854775808", "the number at position 6 is out of range"},
        {"C0 = \"Desert\"", "unexpected character '\"' at position 6"},
        {std::string("C0 = \x01"), "unexpected byte 0x01 at position 6"},
        {"C0 = \xff", "unexpected byte 0xff at position 6"},
        {std::string("C0 = 1\0", 7), "unexpected byte 0x00 at position 7"},
    };
    for (const Case& c : cases) {
        SqlFilter filter = SqlFilter::Parse(c.filter);
        EXPECT_FALSE(filter.IsValid()) << c.filter;
        EXPECT_EQ(filter.Error(), c.error) << c.filter;
        EXPECT_FALSE(filter.Matches(kRoom)) << "a refused filter matches nothing";
    }
    // The magnitude 9223372036854775808 is refused without a sign, so the minus has to count when
    // the range is checked.
    EXPECT_TRUE(SqlFilter::Parse("C1 = -9223372036854775808").IsValid()) << "the lowest number still fits";
}

TEST(RoomFilterTest, NestingAndLengthAreBounded) {
    auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += "C1 = 3";
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    EXPECT_TRUE(SqlFilter::Parse(nested(SqlFilter::kMaxDepth, "(", ")")).Matches(kRoom));
    // Each NOT costs a level just as a parenthesis does: 16 times "NOT NOT " reaches exactly 32.
    EXPECT_TRUE(SqlFilter::Parse(nested(SqlFilter::kMaxDepth / 2, "NOT NOT ", "")).Matches(kRoom));
    // The huge inputs are cut to kMaxLength so that the depth error is reached instead of the
    // length error. After the cut, 4096 characters still hold 4096 open parentheses or 1024 NOTs.
    for (const std::string& deep : {nested(SqlFilter::kMaxDepth + 1, "(", ")"), nested(100000, "(", ")"),
                                    nested(50000, "NOT ", "")}) {
        SqlFilter filter = SqlFilter::Parse(deep.substr(0, SqlFilter::kMaxLength));
        EXPECT_FALSE(filter.IsValid());
        EXPECT_NE(filter.Error().find("nests deeper than 32 levels"), std::string::npos) << filter.Error();
    }

    // A long flat condition is fine up to the limit and evaluated without deep recursion.
    std::string chain = "C1 = 3";
    while (chain.size() + 10 <= SqlFilter::kMaxLength) chain = "C1 = 0 OR " + chain;
    // The chain starts at 6 characters and grows by 10, so 409 additions make it exactly 4096
    // long. Only its last condition is true, so a match depends on the far end.
    SqlFilter flat = SqlFilter::Parse(chain);
    ASSERT_TRUE(flat.IsValid()) << flat.Error();
    EXPECT_TRUE(flat.Matches(kRoom));
    // Length is judged before content: these 4097 spaces are reported as too long, not as empty.
    std::string tooLong(SqlFilter::kMaxLength + 1, ' ');
    EXPECT_EQ(SqlFilter::Parse(tooLong).Error(), "the filter is longer than 4096 characters");
    EXPECT_EQ(SqlFilter::Parse(std::string(1 << 20, '(')).Error(), "the filter is longer than 4096 characters");
}

TEST(RoomFilterTest, JunkNeverCrashesAndEveryPrefixParsesOrSaysWhy) {
    const std::string valid = "(C0 = 'Desert' OR C1 >= -2) AND NOT (C4 <> 'it''s' OR C9 = 1)";
    for (std::size_t length = 0; length <= valid.size(); ++length) {
        SqlFilter filter = SqlFilter::Parse(valid.substr(0, length));
        // Either outcome is allowed because some prefixes are complete filters, such as the one
        // ending after the first closing parenthesis.
        EXPECT_TRUE(filter.IsValid() || !filter.Error().empty()) << valid.substr(0, length);
    }
    EXPECT_TRUE(SqlFilter::Parse(valid).Matches(kRoom));

    // Random text from the filter's own alphabet, where near-misses are likeliest.
    const std::string alphabet = "C019 '()=!<>-_ANDORNOTandornot\t;\"\\x\x01\xff";
    // The fixed seed repeats the same junk from run to run, so a failure can be reproduced with
    // the same standard library.
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), size(0, 80);
    for (int i = 0; i < 5000; ++i) {
        std::string junk;
        for (std::size_t n = size(rng); n > 0; --n) junk += alphabet[pick(rng)];
        SqlFilter filter = SqlFilter::Parse(junk);
        // The result is ignored: what junk matches is not predictable, only that evaluating it
        // returns.
        if (filter.IsValid()) filter.Matches(kRoom);
        else EXPECT_FALSE(filter.Error().empty()) << junk;
    }
}

} // namespace
} // namespace services::realtime
