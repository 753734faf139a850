#pragma once

namespace engine {
class GameObject;
}

namespace zarn {

class GameLeaderboardSlot;
class ExpandedGameplayLeaderboard;
class LeaderboardManager;

// The scoreboard's scene objects: the HUD board every match scene carries, and
// the templates of the expanded boards and the results panel.
class ScoreboardTemplates {
public:
    static constexpr const char* EXPANDED_TEMPLATE = "ExpandedGameplayLeaderboard";
    static constexpr const char* EXPANDED_TEAMS_TEMPLATE = "ExpandedGameplayLeaderboardTeams";
    static constexpr int HUD_ROWS = 5;
    static constexpr int BOARD_ROWS = 12;

    // Registers the templates once per client.
    static void Register();
    // The scene's scoreboard under the HUD canvas.
    static LeaderboardManager& AddLeaderboard(engine::GameObject& hud);

    static GameLeaderboardSlot& BuildSlot(engine::GameObject& parent, int index);
    static ExpandedGameplayLeaderboard& BuildBoard(engine::GameObject& root, bool teams);
    static void BuildResultsPanel(engine::GameObject& root);
};

} // namespace zarn
