/*
 * Builds the scoreboard's objects in code and wires their parts into the components that use them.
 * AddLeaderboard creates the HUD board directly in a scene, while Register stores builders under
 * template names so that the expanded boards and the results panel can be made later. BuildSlot
 * makes one row and BuildBoard stacks such rows into one or two columns; the results panel reuses
 * BuildBoard for both of its boards. LeaderboardManager holds just the names of the expanded
 * templates, so Register has to run before they are instantiated.
 */
#include "modes/ScoreboardTemplates.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "menus/LobbyPlayerUI.h"
#include "menus/LobbyPlayerUI.h"
#include "modes/ExpandedGameplayLeaderboard.h"
#include "modes/GameEndedPanel.h"
#include "modes/GameLeaderboardSlot.h"
#include "modes/LeaderboardManager.h"
#include "shell/UiTemplate.h"

#include <string>

namespace zarn {

namespace {

using engine::GameObject;

// Labels made here share one box size of 300 by 40; callers choose only the position.
engine::Text& Label(GameObject& parent, const std::string& name, engine::Vector2 position = {}) {
    return ui::Label(parent, name, {}, position, {300, 40});
}

} // namespace

void ScoreboardTemplates::Register() {
    auto& templates = engine::TemplateRegistry::Current();
    // Skipping names already present lets each scene call Register without registering a builder
    // twice.
    auto once = [&templates](const char* name, engine::TemplateRegistry::Builder build) {
        if (!templates.Has(name)) templates.Register(name, std::move(build));
    };
    // The lambda fixes the teams flag and drops the returned board, which a builder has no use
    // for.
    once(EXPANDED_TEMPLATE, [](GameObject& root) { BuildBoard(root, false); });
    once(EXPANDED_TEAMS_TEMPLATE, [](GameObject& root) { BuildBoard(root, true); });
    once(GameEndedPanel::TEMPLATE_NAME, BuildResultsPanel);
}

LeaderboardManager& ScoreboardTemplates::AddLeaderboard(GameObject& hud) {
    GameObject& board = ui::Child(hud, "Leaderboard", {800, 300}, {300, 300});
    auto& manager = board.AddComponent<LeaderboardManager>();
    GameObject& rows = ui::Child(board, "LeaderboardParent", {}, {300, 300});
    manager.leaderboardParent = rows;
    // The order of creation is the order of the rows: slot 0 is the top row.
    for (int i = 0; i < HUD_ROWS; ++i) manager.leaderboardSlots.emplace_back(BuildSlot(rows, i));
    // The place text and both counters hang from the HUD and not from the board, so switching the
    // board off leaves them visible.
    manager.yourPlaceTxt = Label(hud, "YourPlaceLeaderboardTxt", {0, 400});
    GameObject& kills = ui::Child(hud, "KillCounter", {-60, 480}, {100, 50});
    GameObject& deaths = ui::Child(hud, "DeathCounter", {60, 480}, {100, 50});
    // These are the transforms the manager moves between canvases; the counter texts are children
    // and travel along.
    manager.killCounterParent = kills.GetComponent<engine::RectTransform>();
    manager.deathCounterParent = deaths.GetComponent<engine::RectTransform>();
    manager.killsTxt = Label(kills, "KillsTxt");
    manager.deathsTxt = Label(deaths, "DeathsTxt");
    manager.expandedLeaderboardTemplate = EXPANDED_TEMPLATE;
    manager.expandedTeamsLeaderboardTemplate = EXPANDED_TEAMS_TEMPLATE;
    manager.expandedGameplayLeaderboardParent = hud.transform();
    return manager;
}

GameLeaderboardSlot& ScoreboardTemplates::BuildSlot(GameObject& parent, int index) {
    // Rows are 40 high and go downwards without a gap, so index 3 lies at y = -120.
    GameObject& row = ui::Child(parent, "Slot" + std::to_string(index), {0, -40.0f * static_cast<float>(index)}, {600, 40});
    auto& slot = row.AddComponent<GameLeaderboardSlot>();
    slot.primaryTxt = Label(row, "PrimaryTxt", {-200, 0});
    slot.scoreTxt = Label(row, "ScoreTxt", {0, 0});
    slot.killsTxt = Label(row, "KillsTxt", {80, 0});
    slot.deathsTxt = Label(row, "DeathsTxt", {140, 0});
    slot.kdrTxt = Label(row, "KdrTxt", {200, 0});
    slot.zpTxt = Label(row, "ZpTxt", {260, 0});
    return slot;
}

ExpandedGameplayLeaderboard& ScoreboardTemplates::BuildBoard(GameObject& root, bool teams) {
    root.AddComponent<engine::RectTransform>().sizeDelta = {1200, 800};
    auto& board = root.AddComponent<ExpandedGameplayLeaderboard>();
    // With teams, two columns of 600 at x = -300 and 300 share the board's width of 1200; a single
    // column stays in the middle.
    GameObject& first = ui::Child(root, "Slots", {teams ? -300.0f : 0.0f, 0}, {600, 600});
    for (int i = 0; i < BOARD_ROWS; ++i) board.slots.emplace_back(BuildSlot(first, i));
    // A board without teams ends here, with secondarySlots empty and the team headers unset, so
    // its users must not count on them.
    if (!teams) return board;
    GameObject& second = ui::Child(root, "SecondarySlots", {300, 0}, {600, 600});
    for (int i = 0; i < BOARD_ROWS; ++i) board.secondarySlots.emplace_back(BuildSlot(second, i));
    // Index 0 is the header "Team1" above the first column and index 1 is "Team2" above the
    // second, matching slots and secondarySlots.
    for (std::size_t t = 0; t < 2; ++t) {
        GameObject& header = ui::Child(root, "Team" + std::to_string(t + 1), {t ? 300.0f : -300.0f, 360}, {600, 60});
        board.teamImages[t] = header.AddComponent<engine::Image>();
        board.teamTxts[t] = Label(header, "ScoreTxt", {200, 0});
        board.teamNameTxts[t] = Label(header, "NameTxt", {-100, 0});
        board.teamOutlineImages[t] = ui::Child(header, "Outline", {}, {600, 60}).AddComponent<engine::Image>();
    }
    return board;
}

void ScoreboardTemplates::BuildResultsPanel(GameObject& root) {
    root.AddComponent<engine::RectTransform>().sizeDelta = {1920, 1080};
    auto& panel = root.AddComponent<GameEndedPanel>();
    panel.canvasGroup = root.AddComponent<engine::CanvasGroup>();
    panel.matchInfoTxt = Label(root, "MatchInfoTxt", {0, 500});
    // Both boards are built and left switched on; the panel receives a reference to each and has
    // to choose between them.
    GameObject& regular = ui::Child(root, "RegularLeaderboard", {0, 100}, {1200, 800});
    panel.regularLeaderboard = BuildBoard(regular, false);
    GameObject& teams = ui::Child(root, "TeamsLeaderboard", {0, 100}, {1200, 800});
    panel.teamsLeaderboard = BuildBoard(teams, true);
    GameObject& headline = ui::Child(root, "VictoryBackdrop", {0, 450}, {800, 100});
    headline.AddComponent<engine::Image>();
    panel.victoryTopTxts.emplace_back(Label(headline, "VictoryTopTxt"));
    for (int i = 0; i < 3; ++i) {
        // The cards stand at x = -300, 0 and 300, and the rank badges below use the same columns,
        // so index i of the three arrays belongs to one player.
        GameObject& card = ui::Child(root, "TopPlayer" + std::to_string(i), {-300.0f + 300.0f * static_cast<float>(i), -50}, {256, 256});
        panel.topPlayerUIs[static_cast<std::size_t>(i)] = LobbyPlayerUI::Build(card, i);
        GameObject& badge =
            ui::Child(root, "Rank" + std::to_string(i), {-300.0f + 300.0f * static_cast<float>(i), -200}, {100, 40});
        panel.rankImages[static_cast<std::size_t>(i)] = badge.AddComponent<engine::Image>();
        panel.rankTxts[static_cast<std::size_t>(i)] = Label(badge, "RankTxt");
    }
    // These two stand under the outer columns, the second place on the left and the third on the
    // right. The middle column gets no such object.
    panel.destroyIfNo2nd.emplace_back(ui::Child(root, "Podium2", {-300, -300}, {100, 40}));
    panel.destroyIfNo3rd.emplace_back(ui::Child(root, "Podium3", {300, -300}, {100, 40}));
    GameObject& doubleZp = ui::Child(root, "DoubleZPButton", {600, -450}, {300, 80});
    // The handlers here hold a plain reference to the panel. That works because the buttons are
    // descendants of the panel's own object and go away with it.
    doubleZp.AddComponent<engine::Button>().onClick.Add([&panel] { panel.GetDoubleZP(); });
    panel.doubleZPTxts.emplace_back(Label(doubleZp, "DoubleZPTxt"));
    // The button starts hidden, and so do the map votes and the "finding new" panel below; whoever
    // needs one has to switch it on.
    doubleZp.SetActive(false);
    panel.doubleZPButtons.emplace_back(doubleZp);
    GameObject& buttons = ui::Child(root, "NewMatchButtons", {0, -450}, {600, 80});
    ui::Child(buttons, "FindNewMatchButton", {-150, 0}, {280, 80}).AddComponent<engine::Button>().onClick.Add([&panel] {
        panel.FindNewMatchNow();
    });
    ui::Child(buttons, "BackToLobbyButton", {150, 0}, {280, 80}).AddComponent<engine::Button>().onClick.Add([&panel] {
        panel.BackToLobby();
    });
    panel.newMatchButtons.emplace_back(buttons);
    // The same object is listed in doubleZPButtons, so two rules act on its visibility.
    panel.hideForMobileWeb.emplace_back(doubleZp);
    for (std::size_t i = 0; i < GameEndedPanel::OPTIONS; ++i) {
        // Options are 400 wide and 500 apart, which leaves a gap of 100 between neighbours.
        GameObject& option =
            ui::Child(root, "MapVote" + std::to_string(i), {-500.0f + 500.0f * static_cast<float>(i), -100}, {400, 300});
        panel.mapVoteGOs[i] = option;
        panel.mapVoteTxts[i] = Label(option, "MapVoteTxt", {0, -100});
        panel.mapVoteImages[i] = ui::Child(option, "MapImage", {}, {400, 220}).AddComponent<engine::Image>();
        GameObject& button = ui::Child(option, "MapVoteBtn", {}, {400, 300});
        // Button and image sit on the same child, while the map picture and the outline are
        // separate objects that can change without touching the button.
        panel.mapVoteBtns[i] = button.AddComponent<engine::Button>();
        panel.mapVoteBtnImages[i] = button.AddComponent<engine::Image>();
        panel.mapOutlines[i] = ui::Child(option, "Outline", {}, {410, 310}).AddComponent<engine::Image>();
        option.SetActive(false);
    }
    panel.newGameStartsInTxt = Label(root, "NewGameStartsInTxt", {0, -350});
    GameObject& finding = ui::Child(root, "FindingNewPanel", {}, {1920, 1080});
    panel.nextMapTxt = Label(finding, "NextMapTxt", {0, 100});
    panel.nextModeTxt = Label(finding, "NextModeTxt", {0, 50});
    panel.nextMapImage = ui::Child(finding, "NextMapImage", {0, -150}, {400, 220}).AddComponent<engine::Image>();
    // Switched off only after its children exist, and kept in findingNewPanel so that it can be
    // shown later.
    finding.SetActive(false);
    panel.findingNewPanel = finding;
}

} // namespace zarn
