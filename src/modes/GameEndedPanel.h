#pragma once

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "modes/ExpandedGameplayLeaderboard.h"
#include "modes/PlayerLeaderboardData.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeCallbacks.h"

#include <array>
#include <string>
#include <vector>

namespace zarn {

class LobbyPlayerUI;

/*
  The results screen that closes every match, made by the match controller:
  Init freezes the scoreboard into the results, books the match for the local
  player (games played and won, the rating) and opens the vote for the next
  match; OnWonLost sets the headline. When the countdown ends the master
  rewrites the room's match in one update and every client loads the new map.
  Rule: a vote is a conditional increment of the room's count, sent again on
  refusal, so votes cast at the same moment all count.
*/
class GameEndedPanel : public engine::MonoBehaviour, public services::realtime::RealtimeCallbacks {
public:
    static constexpr const char* TEMPLATE_NAME = "GameEndedPanel";
    static constexpr int KFactor = 32;
    static constexpr int DEFAULT_ELO = 3500;
    static constexpr int MIN_ELO = 100;
    static constexpr int OPTIONS = 3;
    static constexpr float COUNTDOWN_SECONDS = 13;
    static constexpr float MOBILE_WEB_COUNTDOWN_SECONDS = 5;
    static constexpr int VOTE_RETRIES = 8;
    static constexpr std::size_t PODIUM_PLACES = 3;
    static constexpr float PODIUM_DANCE_SECONDS = 5;
    static constexpr const char* NO_LEADER = "none";

    // ---- Scene data ----
    engine::Ref<engine::Text> matchInfoTxt;
    engine::Ref<ExpandedGameplayLeaderboard> regularLeaderboard;
    engine::Ref<ExpandedGameplayLeaderboard> teamsLeaderboard;
    std::array<engine::Ref<LobbyPlayerUI>, PODIUM_PLACES> topPlayerUIs;
    std::array<engine::Ref<engine::Text>, PODIUM_PLACES> rankTxts;
    std::array<engine::Ref<engine::Image>, PODIUM_PLACES> rankImages;
    std::vector<engine::Ref<engine::GameObject>> destroyIfNo2nd;
    std::vector<engine::Ref<engine::GameObject>> destroyIfNo3rd;
    std::vector<engine::Ref<engine::Text>> victoryTopTxts;
    std::vector<engine::Ref<engine::GameObject>> doubleZPButtons;
    std::vector<engine::Ref<engine::Text>> doubleZPTxts;
    std::vector<engine::Ref<engine::GameObject>> newMatchButtons;
    std::vector<engine::Ref<engine::GameObject>> hideForMobileWeb;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // The vote, per option.
    std::array<engine::Ref<engine::GameObject>, OPTIONS> mapVoteGOs;
    std::array<engine::Ref<engine::Text>, OPTIONS> mapVoteTxts;
    std::array<engine::Ref<engine::Image>, OPTIONS> mapVoteImages;
    std::array<engine::Ref<engine::Button>, OPTIONS> mapVoteBtns;
    std::array<engine::Ref<engine::Image>, OPTIONS> mapOutlines;
    std::array<engine::Ref<engine::Image>, OPTIONS> mapVoteBtnImages;
    engine::Ref<engine::Text> newGameStartsInTxt;
    engine::Ref<engine::Text> nextMapTxt;
    engine::Ref<engine::Text> nextModeTxt;
    engine::Ref<engine::Image> nextMapImage;
    engine::Ref<engine::GameObject> findingNewPanel;

    // ---- State ----
    int zpEarnedThisMatch = 0;
    std::string animNameToPlay = "GameEndedPanelVictory";
    bool voted = false;
    std::string lastNextGameTime;

    static GameEndedPanel* Instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }
    static bool TryGetInstance(GameEndedPanel*& panel) {
        panel = Instance();
        return panel != nullptr;
    }

    void OnDestroy() override;
    void OnPropertiesUpdateFailed(int code, const std::string& message) override;

    // Builds the results and books the match; `rank` is the local player's 0-based place.
    void Init(int& rank);
    void OnWonLost(bool won);
    void Show();
    void GetDoubleZP();
    void BackToLobby();
    void FindNewMatchNow();

    // ---- Vote ----
    void UpdateMapVotes();
    void AddVoteTo(int mapIndex);
    static int FindIndexOfMax(const std::array<int, OPTIONS>& array);
    void StartNewGame();

    // ---- Rating ----
    static int CalculateKDREloChange(float kdr);
    // `randomFactor` is the draw from 0.85 to 1.15.
    static int CalculateEloChange(int currentElo, float kdr, int rank, int totalPlayers, float randomFactor);
    static int CalculateEloChange(int currentElo, float kdr, int rank, int totalPlayers);
    static float GetKillsMulti(int kills);
    static float GetTotalGamesPlayedMulti(int totalGamesPlayed);
    // The rating after a match; elo and the factors as in CalculateEloChange.
    static int NewElo(int currentElo, int kills, int deaths, int rank, int totalPlayers, int gamesPlayed,
                      float randomFactor);

    static services::realtime::Player* GetPlayerByActorNumber(int actorNumber);

private:
    struct Statics {
        engine::Ref<GameEndedPanel> instance;
    };

    void ShowMatchInfo();
    void ResetVoteDisplay();
    void ShowPodium(const std::vector<PlayerLeaderboardData>& results);
    void BookRating(const PlayerLeaderboardData& mine, int rank, int rows, int gamesPlayed);
    void SendConsolationMessage();
    static std::array<int, OPTIONS> ReadVotes();
    void SendVote();
    engine::Routine IenuCountdown();
    engine::Routine IenuLeaveIfNoMapChange();

    int pendingVote = -1;
    int voteRetriesLeft = 0;
    bool startTimeSent = false;
};

} // namespace zarn
