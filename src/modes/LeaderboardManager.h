#pragma once

#include "catalogue/WeaponClass.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "modes/ExpandedGameplayLeaderboard.h"
#include "modes/GameLeaderboardSlot.h"
#include "modes/PlayerLeaderboardData.h"
#include "services/realtime/RealtimeCallbacks.h"

#include <string>
#include <vector>

namespace zarn {

/*
  The match scoreboard, one per match scene. The local player's match counters
  are per client and outlive the scene; they are published as the player's
  "score", "kills", "deaths" and "zp", and every client builds the board from
  everybody's published values.
  Rule: only kills in a room listed in the lobby reach stored progress (totals,
  experience, ZP balance, class kills, unlocks). The board holds every player of
  the room; the HUD shows its top rows, results and rating read all of it.
*/
class LeaderboardManager : public engine::MonoBehaviour, public services::realtime::RealtimeCallbacks {
public:
    static constexpr int MAX_ZP_PER_MATCH = 150;
    static constexpr int GUN_GAME_HUD_ROWS = 3;
    static constexpr float STATS_UPLOAD_INTERVAL = 60;
    static constexpr double TEAM_FREEZE_SECONDS = 2;
    static constexpr const char* YOU_SUFFIX = " <alpha=#50>(You)";

    // The local player's counters for the running match.
    struct Tally {
        int score = 0;        // currentScore
        int kills = 0;        // currentKills
        int deaths = 0;       // currentDeaths
        int zpThisMatch = 0;  // earned, shown on the board
        int zpCredited = 0;   // the part of it that reached the balance
        float lastTimeUpdatedKillsLeaderboard = -STATS_UPLOAD_INTERVAL;
        engine::Ref<LeaderboardManager> instance;
    };
    static Tally& Local() { return engine::World::CurrentStatics<Tally>(); }
    static LeaderboardManager* Instance() { return Local().instance.get(); }
    static int& currentScore() { return Local().score; }
    static int& currentKills() { return Local().kills; }
    static int& currentDeaths() { return Local().deaths; }
    static int& zpThisMatch() { return Local().zpThisMatch; }

    // ---- Scene data ----
    std::vector<engine::Ref<GameLeaderboardSlot>> leaderboardSlots; // the HUD rows
    engine::Ref<engine::Text> yourPlaceTxt;
    engine::Ref<engine::Text> killsTxt;
    engine::Ref<engine::Text> deathsTxt;
    engine::Ref<engine::GameObject> leaderboardParent;
    std::string expandedLeaderboardTemplate;      // template names
    std::string expandedTeamsLeaderboardTemplate;
    engine::Ref<engine::Transform> expandedGameplayLeaderboardParent;
    engine::Ref<engine::RectTransform> killCounterParent;
    engine::Ref<engine::RectTransform> deathCounterParent;
    engine::Ref<engine::Transform> crosshairParent;

    // ---- State ----
    std::vector<PlayerLeaderboardData> currentPlayerDatas;
    int myBrRank = 15;
    engine::Ref<ExpandedGameplayLeaderboard> expandedGameplayLeaderboard;

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnPlayerPropertiesUpdate(services::realtime::Player& player,
                                  const services::realtime::Hashtable& changed) override;

    // ---- Counters ----
    static void ResetStats(bool send);
    // Non-kill score (assists, chickens, penalties).
    static void AddScore(int score);
    // A credited kill with its score, or a self-kill (score <= 0).
    static void AddScoreAndKill(int score, bool isPublicMatch);
    static void AddDeath();
    void OnMyPlayerDied();
    void OnMyPlayerSpawned();

    // ZP for a kill's score: score / 100 rounded, halves to even.
    static int CalculateCoins(int score);
    // The class level reached with these kills (see WeaponClass for the ladder).
    static int GetLevel(const WeaponClass& weaponClass, int classIndex, int totalKillsWithClass, int totalKillsGeneral);
    static void CheckForUnlocks(int totalKills, int oldTotalKills, const WeaponClass& currentClass, int currentClassIndex,
                                int totalCurrentClassKills);
    // The unlock toast: there is no toast panel, so each unlock is only recorded.
    static void OnUnlockedItem(bool isWeapon, int itemIndex, int extraParam);
    struct Unlock {
        bool isWeapon = false;
        int itemIndex = -1;
        int extraParam = -1;
    };
    static std::vector<Unlock>& unlocksShown() { return engine::World::CurrentStatics<std::vector<Unlock>>(); }

    // ---- Board ----
    void UpdateLeaderboard();
    // HUD form; nothing in battle royale.
    void SetLeaderboardFor(bool showKillsInsteadOfScore, const std::vector<engine::Ref<GameLeaderboardSlot>>& rows,
                           const std::vector<PlayerLeaderboardData>* datas = nullptr);
    // Team form: the rows of one team in board order.
    void SetLeaderboardFor(const std::vector<engine::Ref<GameLeaderboardSlot>>& rows, int teamCode, bool gameEnded);
    // End-of-match form: fills the rows and finds the local player's place (-1, or
    // the battle-royale placement, when the row is missing).
    const std::vector<PlayerLeaderboardData>& SetLeaderboardFor(
        const std::vector<engine::Ref<GameLeaderboardSlot>>& rows, const std::string& myUserId, int& myRank,
        const PlayerLeaderboardData*& myData);
    // "You're {0}{1} place" for a 0-based place.
    static std::string PlaceText(int place);

private:
    static std::string NameOf(const services::realtime::Player& player);
    static bool InTeamMode();
    void ShowExpanded(bool held);
    void MoveCounterToPriorityCanvas(engine::RectTransform& counter);
};

} // namespace zarn
