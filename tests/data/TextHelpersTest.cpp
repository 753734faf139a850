/*
 * Checks the helpers that clean names, validate them, format dates and read single values out of
 * JSON. They are static functions called on plain values, so most tests compare input with output
 * directly. A world is made current where a test also inspects the log.
 */
#include "data/PlayerDataStore.h"

#include "engine/World.h"
#include "shell/DateFormat.h"
#include "shell/DebugNew.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace zarn;
using namespace std::chrono;

TEST(TextHelpers, TagCleaning) {
    struct Case {
        std::string input;
        int limit;
        std::string expected;
    };
    // Colour, alpha and sprite tags stay, in either letter case, and other tags go. A repeated
    // sprite keeps its first copy; sprite 0 survives here just at the very start. The limit
    // applies after cleaning and counts characters, not bytes, so two accented letters of two
    // bytes each fit a limit of 2. It also counts tag text and may cut through a tag.
    const std::vector<Case> cases{
        {"<b>Name</b><sprite=3><sprite=3>", 20, "Name<sprite=3>"},
        {"Name<sprite=0>", 50, "Name"},
        {"<sprite=0>Name<sprite=0>", 50, "<sprite=0>Name"},
        {"<color=#FF0000>Red</color> <alpha=#80>x</alpha>", 100, "<color=#FF0000>Red</color> <alpha=#80>x</alpha>"},
        {"<COLOR=#ff00ff>a</COLOR><size=200%>b</size><colour=red>c", 100, "<COLOR=#ff00ff>a</COLOR>bc"},
        {"<sprite=1><sprite=2><sprite=1>", 100, "<sprite=1><sprite=2>"},
        {"abcdef", 3, "abc"},
        {"<color=#FFF>abc", 5, "<colo"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9"},
    };
    for (auto& c : cases)
        EXPECT_EQ(PlayerDataStore::RemoveTagsKeepColorAndVerify(c.input, c.limit), c.expected) << c.input;

    EXPECT_EQ(PlayerDataStore::RemoveTagsNew("<color=red>a</color><sprite=1>b"), "ab");
    EXPECT_EQ(PlayerDataStore::RemoveClanIfAny("[ABC] Name [x]"), " Name ");
    // A line break inside the brackets keeps the first pair from counting as a clan tag, while the
    // second pair is still removed.
    EXPECT_EQ(PlayerDataStore::RemoveClanIfAny("[A\nB] [CD]x"), "[A\nB] x");
    EXPECT_EQ(PlayerDataStore::RemoveMultiSpaces("a   b  c"), "a b c");
}

// Texts other players write may be long and built to be slow; each helper gives
// the same answer as on short text, at once, on every client.
TEST(TextHelpers, LongHostileTextIsCleanedAsShortTextIs) {
    engine::World w;
    w.MakeCurrent();
    auto times = [](const std::string& part, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += part;
        return text;
    };
    const std::string opened = "<" + std::string(40000, 'a');
    // One clock covers all the calls below, so a single helper whose work grows with the square of
    // the length can use up the 2 seconds.
    const auto started = std::chrono::steady_clock::now();

    // Without a closing bracket this is ordinary text, cut to 65 characters: the bracket and 64
    // letters. The next line closes it, and the whole run is removed as a tag.
    EXPECT_EQ(PlayerDataStore::RemoveTagsKeepColorAndVerify(opened, 65), "<" + std::string(64, 'a'));
    EXPECT_EQ(PlayerDataStore::RemoveTagsKeepColorAndVerify(opened + ">ok", 65), "ok");
    EXPECT_EQ(PlayerDataStore::RemoveTagsKeepColorAndVerify(times("<", 40000), 65), std::string(65, '<'));
    EXPECT_EQ(PlayerDataStore::RemoveTagsKeepColorAndVerify("x" + times("<sprite=0>", 50000) + "y", 65), "xy");
    EXPECT_EQ(PlayerDataStore::RemoveTagsKeepColorAndVerify(times("<sprite=1>", 50000), 65), "<sprite=1>");
    EXPECT_EQ(PlayerDataStore::RemoveTagsKeepColorAndVerify(times("<b>", 50000) + "Ann", 65), "Ann");
    EXPECT_EQ(PlayerDataStore::RemoveTagsNew(opened), opened);
    EXPECT_EQ(PlayerDataStore::RemoveTagsNew(opened + ">Ann"), "Ann");
    // The line break separates every opening bracket from the closing one, so nothing matches and
    // the text must come back whole.
    EXPECT_EQ(PlayerDataStore::RemoveClanIfAny(times("[", 40000) + "\n]"), times("[", 40000) + "\n]");
    EXPECT_EQ(PlayerDataStore::RemoveClanIfAny("[" + std::string(40000, 'a') + "]Ann"), "Ann");
    EXPECT_EQ(PlayerDataStore::RemoveMultiSpaces(std::string(40000, ' ')), " ");
    EXPECT_TRUE(PlayerDataStore::IsValidString(std::string(40000, 'a')));
    EXPECT_FALSE(PlayerDataStore::IsValidString(std::string(40000, 'a') + " "));

    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // A right answer is not enough: any log entry made during the calls fails the test and is
    // shown.
    for (const auto& entry : w.log().Entries()) ADD_FAILURE() << entry.message;
}

TEST(TextHelpers, OrdinalDate) {
    struct Case {
        unsigned day;
        const char* expected;
    };
    // Days 11 to 13 carry no suffix at all, while 21 to 23 take st, nd and rd like 1 to 3.
    for (auto [day, expected] :
         {Case{1, "March 1st, 2024"}, Case{2, "March 2nd, 2024"}, Case{3, "March 3rd, 2024"}, Case{4, "March 4th, 2024"},
          Case{11, "March 11, 2024"}, Case{12, "March 12, 2024"}, Case{13, "March 13, 2024"},
          Case{21, "March 21st, 2024"}, Case{22, "March 22nd, 2024"}, Case{23, "March 23rd, 2024"},
          Case{30, "March 30th, 2024"}, Case{31, "March 31st, 2024"}})
        EXPECT_EQ(DateFormat::OrdinalUsDate(year{2024} / March / day), expected);
    EXPECT_EQ(DateFormat::OrdinalUsDate(year{2026} / December / 29), "December 29th, 2026");
}

TEST(TextHelpers, UserNamePattern) {
    for (const char* ok : {"Player_1", "a", "x!%^&*()_+-=[]{};':\"|,.<>/?"}) EXPECT_TRUE(PlayerDataStore::IsValidString(ok)) << ok;
    // An empty name is refused, and so is a line break at the very end, which a pattern ending in
    // a dollar sign can let through.
    for (const char* bad : {"", "two words", "caf\xc3\xa9", "tab\t", "back\\slash", "Player\n"})
        EXPECT_FALSE(PlayerDataStore::IsValidString(bad)) << bad;
}

TEST(TextHelpers, ReadingOneValueOutOfJson) {
    engine::World w;
    w.MakeCurrent();
    DebugNew::debugOverrideEnable() = true;
    const std::string json = R"({"elo": 1200, "name": "Zed", "ok": true, "ratio": 0.5, "n": null})";
    EXPECT_EQ(PlayerDataStore::GetStringFromJson("name", json), "Zed");
    EXPECT_EQ(PlayerDataStore::GetStringFromJson("elo", json), "1200");
    // Values come back as text, and a JSON true is spelled with a capital T.
    EXPECT_EQ(PlayerDataStore::GetStringFromJson("ok", json), "True");
    EXPECT_EQ(PlayerDataStore::GetStringFromJson("ratio", json), "0.5");
    EXPECT_EQ(PlayerDataStore::GetStringFromJson("absent", json), std::nullopt);
    EXPECT_EQ(PlayerDataStore::CustomPublicJsonInt("elo", json, -1), 1200);
    // Text that is not a number gives the caller's default, just as an absent key does on the next
    // line.
    EXPECT_EQ(PlayerDataStore::CustomPublicJsonInt("name", json, -1), -1);
    EXPECT_EQ(PlayerDataStore::CustomPublicJsonInt("absent", json, 7), 7);

    // Broken JSON gives an empty string and a log entry, whereas an absent key gives no value. The
    // count of one also shows that the lookups above logged nothing.
    EXPECT_EQ(PlayerDataStore::GetStringFromJson("elo", "{not json"), "");
    ASSERT_EQ(w.log().Entries().size(), 1u);
    EXPECT_NE(w.log().Entries()[0].message.find("]:Error parsing JSON: "), std::string::npos);
}

TEST(TextHelpers, CombineKeepsTheFirstMapsValues) {
    auto combined = PlayerDataStore::CombineDictionaries({{"a", "1"}, {"b", "2"}}, {{"b", "x"}, {"c", "3"}});
    EXPECT_EQ(combined, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
}
