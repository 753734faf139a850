/*
 * Checks how kills, assists and deaths become points, ZP and stored progress, and how the match
 * board shows them. Scoring calls change the current world's player, whose totals are published as
 * player properties; after some frames the board is rebuilt from the properties of everyone in the
 * room. Stored progress is a separate path that private rooms leave alone. Frames can leave
 * another world current, so tests switch back before they read static state again.
 */
#include "modes/LeaderboardManager.h"

#include "catalogue/GameMode.h"
#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "data/PlayerDataStore.h"
#include "engine/PlayerPrefs.h"
#include "modes/GameLeaderboardSlot.h"
#include "player/KeybindManager.h"
#include "rooms/MapInfo.h"
#include "services/realtime/RealtimeClient.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::RealtimeClient;
using test::GamePlayer;

// Offers two views of a player: Published reads what the room sees, while PlayerDataStore holds
// what outlives the match. Comparing the two shows which results stay inside a private room.
struct ScoreboardFixture : test::GameClientsFixture {
    GameModePtr mode = test::TestMode(0, "Free For All", 600);

    // A client alone in its own room.
    GamePlayer& HostAlone(bool hidden, const std::string& name = "ann") {
        GamePlayer& p = Add(name, {mode});
        services::realtime::Hashtable hosted{{"C0", mode->id}, {"C1", 1}, {"C2", 600}};
        // The room is named after the player, such as \"anns-room\", so a test can host a second
        // one for another player without a clash of names.
        EXPECT_TRUE(p.Net().CreateCustom(name + "s-room", 8, hidden, &hosted));
        EXPECT_TRUE(InMatch(p));
        Frames(3);
        // Leaves the new player's world current, so the caller can use the static score and store
        // calls straight away.
        p.World().MakeCurrent();
        return p;
    }
    // Gives -1 for a property that was never published, which differs from a published 0.
    static int Published(GamePlayer& p, const char* key) {
        return RoomProperties::GetInt(p.Rooms().LocalPlayer()->CustomProperties(), key).value_or(-1);
    }
    // The instance depends on the current world, so the switch has to come first or another
    // client's board could be returned.
    static LeaderboardManager& Board(GamePlayer& p) {
        p.World().MakeCurrent();
        LeaderboardManager* board = LeaderboardManager::Instance();
        EXPECT_NE(board, nullptr) << "every match scene carries a scoreboard";
        return *board;
    }
};

TEST(LeaderboardScoring, ZpPerKillRoundsHalvesToEven) {
    // One ZP per 100 points, with exact halves going to the even neighbour: 150 is 1.5 and becomes
    // 2, but 250 is 2.5 and also becomes 2. A score of 50 is 0.5 and earns nothing.
    const std::vector<std::pair<int, int>> cases{{50, 0}, {100, 1}, {110, 1}, {150, 2}, {250, 2}, {400, 4}};
    for (auto [score, zp] : cases) EXPECT_EQ(LeaderboardManager::CalculateCoins(score), zp) << "score " << score;
}

TEST(LeaderboardScoring, PlaceTexts) {
    // The place counts from zero, as the index of a row on the board does, so 0 reads as 1st.
    const std::vector<std::pair<int, std::string>> cases{{0, "You're 1st place"}, {1, "You're 2nd place"},
                                                         {2, "You're 3rd place"}, {3, "You're 4th place"},
                                                         {10, "You're 11th place"}, {20, "You're 21th place"}};
    for (const auto& [place, text] : cases) EXPECT_EQ(LeaderboardManager::PlaceText(place), text);
}

// A kill reaches stored progress only in a room listed in the lobby; the match
// board counts it either way.
TEST_F(ScoreboardFixture, PublicAndPrivateKills) {
    // Both rooms go through the same steps in one test, with a different player each time so that
    // the second pass starts from its own store and room.
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "private room" : "public room");
        GamePlayer& ann = HostAlone(hidden, hidden ? "bea" : "ann");
        const bool visible = !hidden;
        PlayerDataStore::SetInt("coins", 10);
        PlayerDataStore::SetInt("totalScore", 1000);
        // One kill short of the class's first rung, so this kill unlocks something.
        int classIndex = 0;
        ASSERT_NE(WeaponCarrier::instance()->GetCurrentClass(classIndex), nullptr);
        const std::string classKills = "class" + std::to_string(classIndex) + "kills";
        // The seeded value is 1, so the kill below brings the class to 2, where the unlock is due.
        PlayerDataStore::SetInt(classKills, 1);
        PlayerDataStore::SetInt("totalKills", 1);
        // The list is static; clearing it makes the size checked below count only what this kill
        // unlocks.
        LeaderboardManager::unlocksShown().clear();
        LeaderboardManager::AddScoreAndKill(250, visible);
        // An assist adds points but no kill, and takes no visibility flag of its own. The score
        // becomes 250 + 25 = 275 while kills stay at 1.
        LeaderboardManager::AddScore(25);
        Frames(3);
        ann.World().MakeCurrent();

        // The 250 points of the kill give 2 ZP and the assist adds none. The match total counts
        // them in both rooms, but only the public room adds them to the balance: 10 + 2 = 12.
        EXPECT_EQ(LeaderboardManager::zpThisMatch(), 2);
        EXPECT_EQ(Published(ann, "zp"), 2);
        EXPECT_EQ(Published(ann, "score"), 275);
        EXPECT_EQ(Published(ann, "kills"), 1);
        EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), visible ? 12 : 10);
        EXPECT_EQ(PlayerDataStore::GetInt("totalScore", 0), visible ? 1275 : 1000) << "assists follow the kill rule";
        EXPECT_EQ(PlayerDataStore::GetInt("totalKills", 0), visible ? 2 : 1);
        EXPECT_EQ(PlayerDataStore::GetInt(classKills, 0), visible ? 2 : 1);
        EXPECT_EQ(LeaderboardManager::unlocksShown().size(), visible ? 1u : 0u) << "no toast for kills never stored";
        EXPECT_TRUE(ann.World().prefs().HasKey("lastKnownLevel")) << "the level is kept in private rooms too";

        // A self-kill takes a kill and 100 points back and touches nothing stored.
        LeaderboardManager::AddScoreAndKill(-100, visible);
        Frames(3);
        ann.World().MakeCurrent();
        // 275 - 100 = 175, and the one kill is taken back to 0. The stored kill count stays at 2
        // in the public room, so stored totals never shrink through a self-kill.
        EXPECT_EQ(Published(ann, "score"), 175);
        EXPECT_EQ(Published(ann, "kills"), 0);
        EXPECT_EQ(PlayerDataStore::GetInt("totalKills", 0), visible ? 2 : 1);

        Board(ann).OnMyPlayerDied();
        Frames(3);
        ann.World().MakeCurrent();
        EXPECT_EQ(Published(ann, "deaths"), 1);
        EXPECT_EQ(Board(ann).deathsTxt->text, "1");
        EXPECT_EQ(PlayerDataStore::GetInt("totalDeaths", 0), visible ? 1 : 0);
        EXPECT_FALSE(Board(ann).leaderboardParent->activeSelf()) << "the dead see no HUD board";
    }
}

TEST_F(ScoreboardFixture, ZpStopsAtTheMatchCap) {
    GamePlayer& ann = HostAlone(false);
    PlayerDataStore::SetInt("coins", 0);
    // Starts one ZP below the cap of 150. The kill is worth 300 / 100 = 3 ZP, but only 1 still
    // fits, and the balance must grow by that 1 and not by 3.
    LeaderboardManager::zpThisMatch() = 149;
    LeaderboardManager::AddScoreAndKill(300, true);
    Frames(3);
    ann.World().MakeCurrent();
    EXPECT_EQ(LeaderboardManager::zpThisMatch(), 150);
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 1);
    EXPECT_EQ(Published(ann, "zp"), 150);

    // The 7 is a marker. A kill that published the capped total again would replace it with 150,
    // so finding 7 afterwards proves that nothing was written.
    ann.Rooms().LocalPlayer()->SetCustomProperties({{"zp", 7}});
    Frames(3);
    ann.World().MakeCurrent();
    LeaderboardManager::AddScoreAndKill(300, true);
    Frames(3);
    ann.World().MakeCurrent();
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 1);
    EXPECT_EQ(Published(ann, "zp"), 7) << "a capped kill does not rewrite zp";
}

// Seven players and five HUD rows: the board keeps everybody, ordered by score
// with ties in actor order, and the place line counts from the whole board.
TEST_F(ScoreboardFixture, TheBoardKeepsEveryPlayerOfTheRoom) {
    // Ann enters the room first and never scores, so she belongs at the bottom of the board with 0
    // points.
    GamePlayer& ann = Add("ann", {mode});
    HostAndJoin({&ann});
    const std::vector<int> scores{300, 100, 500, 100, 200, 400};
    for (int score : scores) {
        RealtimeClient& bare = Bare();
        ASSERT_TRUE(bare.JoinRoom("arena"));
        // Waiting for each join before the next one starts makes the actor numbers follow the
        // order of the scores list, which the tie check below relies on.
        ASSERT_TRUE(FramesUntil([&] { return bare.InRoom(); }));
        bare.LocalPlayer()->SetCustomProperties({{"score", score}});
    }
    Frames(5);
    LeaderboardManager& board = Board(ann);
    ASSERT_EQ(board.currentPlayerDatas.size(), 7u);
    std::vector<int> ordered;
    for (const auto& row : board.currentPlayerDatas) ordered.push_back(row.score);
    EXPECT_EQ(ordered, (std::vector<int>{500, 400, 300, 200, 100, 100, 0}));
    // Rows 4 and 5 are the two players with 100 points; the one who joined earlier stands first.
    EXPECT_LT(board.currentPlayerDatas[4].actorNum, board.currentPlayerDatas[5].actorNum);
    const PlayerLeaderboardData& last = board.currentPlayerDatas[6];
    EXPECT_EQ(last.actorNum, ann.Rooms().LocalPlayer()->ActorNumber());
    EXPECT_TRUE(last.name.ends_with(LeaderboardManager::YOU_SUFFIX)) << last.name;
    // Ann is in row 7 of the data but the HUD has five rows, so her place must come from the full
    // list and not from the visible slots.
    EXPECT_EQ(board.yourPlaceTxt->text, "You're 7th place");

    ASSERT_EQ(board.leaderboardSlots.size(), 5u);
    EXPECT_EQ(board.leaderboardSlots[0]->scoreTxt->text, "500");
    EXPECT_EQ(board.leaderboardSlots[4]->scoreTxt->text, "100");
    EXPECT_TRUE(board.leaderboardSlots[4]->gameObject().activeSelf());
}

TEST_F(ScoreboardFixture, TheScoreboardKeyHoldsTheExpandedBoardOpen) {
    GamePlayer& ann = HostAlone(false);
    LeaderboardManager::AddScoreAndKill(100, true);
    Frames(3);
    LeaderboardManager& board = Board(ann);
    ASSERT_TRUE(board.expandedGameplayLeaderboard);
    ASSERT_TRUE(board.crosshairParent) << "the player's crosshair, handed over at spawn";
    engine::GameObject& expanded = board.expandedGameplayLeaderboard->gameObject();
    EXPECT_FALSE(expanded.activeSelf());

    // The key is looked up in the current bindings and not hard-coded, so the test follows
    // whatever key the scoreboard is bound to. The board must close again on release, which shows
    // that the key is held and not a toggle.
    ann.World().input().PressKey(KeybindManager::currentKeys()[KeybindManager::kScoreboard]);
    Frames(2);
    EXPECT_TRUE(expanded.activeSelf());
    EXPECT_EQ(board.expandedGameplayLeaderboard->slots[0]->scoreTxt->text, "100");
    ann.World().input().ReleaseKey(KeybindManager::currentKeys()[KeybindManager::kScoreboard]);
    Frames(2);
    EXPECT_FALSE(expanded.activeSelf());
}

TEST(LeaderboardSlot, KdrUsesAtLeastOneDeath) {
    engine::World world;
    world.MakeCurrent();
    auto& slot = world.CreateGameObject("Slot").AddComponent<GameLeaderboardSlot>();
    // Only this text is attached, so Init must cope with a slot whose other texts are unset.
    slot.kdrTxt = world.CreateGameObject("Kdr").AddComponent<engine::Text>();
    // Deaths are raised to at least 1 before dividing: 5 kills without a death give 5 / 1 = 5.00,
    // and 0 / 0 becomes 0.00 instead of an undefined number. From one death on the ratio is the
    // plain one, 3 / 2 = 1.50.
    const std::vector<std::tuple<int, int, std::string>> cases{{5, 0, "5.00"}, {0, 0, "0.00"}, {3, 2, "1.50"}};
    for (const auto& [kills, deaths, kdr] : cases) {
        slot.Init(true, true, 1, "ann", 0, kills, deaths, 0);
        EXPECT_EQ(slot.kdrTxt->text, kdr);
    }
}

} // namespace
} // namespace zarn
