/*
 * Plays the bot match loop twice, once without teams and once with them, against a rooms backend
 * in the same process, and judges it mostly by the text the loop writes to a stream. The helpers
 * count phrases and votes in that text, and the test cuts it at fixed labels. The backend is
 * declared before the client that is given its address, so it is destroyed after it.
 */
#include "app/BotMatch.h"

#include "app/Client.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/Backend.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace zarn {
namespace {

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search goes on one character after the last hit, so overlapping matches count too: "aa"
    // is found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The votes the vote lines show, all options together.
int VotesCast(const std::string& out) {
    // Without the first label, from is npos and the second search fails as well. The -1 keeps a
    // missing vote apart from one in which nobody voted, which adds up to 0.
    const std::size_t from = out.find("the vote:\n");
    const std::size_t to = out.find("Next Map: ", from);
    if (from == std::string::npos || to == std::string::npos) return -1;
    const std::string lines = out.substr(from, to - from);
    int votes = 0;
    const std::regex count("(\\d+) Votes");
    for (auto it = std::sregex_iterator(lines.begin(), lines.end(), count); it != std::sregex_iterator(); ++it)
        votes += std::stoi((*it)[1]);
    return votes;
}

// The player's client and two bot clients from the menu through a match, the vote and the next map, back to the menu.
TEST(BotMatch, ThreeClientsPlayFromTheMenuThroughTheVoteIntoTheNextMapAndBack) {
    struct Case {
        const char* mode;
        bool teams;
    };
    for (const Case& c : {Case{"Free For All", false}, Case{"Team Deathmatch", true}}) {
        SCOPED_TRACE(c.mode);
        services::realtime::Backend rooms;
        Client::Options options;
        options.name = "player";
        options.rooms = &rooms;
        Client player(options);
        player.world().Step(1.0f / 60);
        ASSERT_TRUE(NetworkManager::instance()->SetCurrentGameMode(c.mode));
        BotMatch::Settings settings;
        settings.mode = c.mode;
        settings.bots = 2;
        settings.matchSeconds = 30;
        std::ostringstream out;
        {
            // The loop is destroyed at the end of this scope, while the player and the rooms it
            // was given still exist.
            BotMatch loop(player, rooms, settings);
            ASSERT_TRUE(loop.Run(out)) << out.str();
        }
        const std::string text = out.str();
        EXPECT_NE(text.find("in the room: 3/"), std::string::npos) << text;
        EXPECT_EQ(Count(text, " over\n"), 2) << "both matches ran out their clocks\n" << text;
        EXPECT_EQ(VotesCast(text), 3) << "every client voted by tapping an option\n" << text;
        EXPECT_NE(text.find(") in the same room "), std::string::npos) << text;
        // The team lists show only players in a team: all three chose one, by tap or by the countdown.
        const std::size_t standings = text.rfind("final standings:\n");
        ASSERT_NE(standings, std::string::npos) << text;
        const std::string board = text.substr(standings, text.find("result: ", standings) - standings);
        EXPECT_EQ(Count(board, ": score "), 3) << board;
        EXPECT_EQ(Count(board, " team "), c.teams ? 2 : 0) << board;
        EXPECT_EQ(Count(text, "(You): score"), 2) << "the player is on both boards\n" << text;
        EXPECT_EQ(player.world().scenes().GetActiveScene().buildIndex, NetworkManager::LOBBY_BUILD_INDEX);
        // Both searches give one position if the phrase occurs once or not at all, so it must be
        // printed at least twice.
        EXPECT_NE(text.find("stored progress: rating "), text.rfind("stored progress: rating "));
        EXPECT_NE(text.rfind("games played 2"), std::string::npos) << text;
    }
}

} // namespace
} // namespace zarn
