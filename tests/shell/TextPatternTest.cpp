/*
 * Checks the matches, replacements and searches of TextPattern, and that hopeless backtracking
 * ends in nullopt.
 */
#include "shell/TextPattern.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using zarn::TextPattern;

// A text built to make a pattern backtrack without end is refused in bounded time.
TEST(TextPattern, ATextThatWouldBacktrackForeverIsRefused) {
    const TextPattern nested("^(a+)+$");
    // Forty letters can be split between the nested repeats in 2^39 ways, and the "!" makes every
    // one fail.
    const std::string text = std::string(40, 'a') + "!";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(nested.Matches(text), std::nullopt);
    EXPECT_EQ(nested.ReplaceAll(text, ""), std::nullopt);
    EXPECT_EQ(nested.FindAll(text), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(nested.Matches("aaa"), true);
}

TEST(TextPattern, FindsEveryMatchLeftToRight) {
    const TextPattern tag("<[^>]+>");
    auto found = tag.FindAll("a<b>c<>d<e>");
    ASSERT_TRUE(found);
    // "<>" is passed over, since the pattern needs a character between the brackets.
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ((*found)[0].at, 1u);
    EXPECT_EQ((*found)[1].at, 8u);
    EXPECT_EQ((*found)[1].length, 3u);
    EXPECT_EQ(TextPattern("X", true).ReplaceAll("axbX", "-"), "a-b-");
    // "$" matches only at the very end, not before a final newline.
    EXPECT_EQ(TextPattern("^a+$").Matches("aa\n"), false);
    EXPECT_THROW(TextPattern("("), std::invalid_argument);
}
