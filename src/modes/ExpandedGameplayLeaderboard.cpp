/*
 * Shows the big scoreboard in one of two shapes, decided by whether secondarySlots holds rows. Set
 * switches the object on or off and hands the rows to LeaderboardManager to fill; with two columns
 * it then paints names, scores and colours from the design in MapInfo. Team scores are read from
 * the room's properties during that call, so they are as fresh as the last Set.
 */
#include "modes/ExpandedGameplayLeaderboard.h"

#include "catalogue/RoomProperties.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "modes/LeaderboardManager.h"
#include "rooms/MapInfo.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"

#include <memory>

namespace zarn {

namespace {

std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

// Outside a room, or while the key is not set, the score reads 0.
std::string TeamScore(const char* key) {
    const services::realtime::Room* room = services::realtime::RealtimeClient::Current().CurrentRoom();
    std::optional<int> score = room ? RoomProperties::GetInt(room->CustomProperties(), key) : std::nullopt;
    return std::to_string(score.value_or(0));
}

} // namespace

void ExpandedGameplayLeaderboard::Set(LeaderboardManager& manager, bool active, bool gameEnded) {
    gameObject().SetActive(active);
    if (!active) return;
    if (secondarySlots.empty()) {
        manager.SetLeaderboardFor(false, slots);
        return;
    }
    manager.SetLeaderboardFor(slots, 1, gameEnded);
    manager.SetLeaderboardFor(secondarySlots, 2, gameEnded);
    SetTeamLook();
}

void ExpandedGameplayLeaderboard::SetTeamLook() {
    const std::optional<TeamSelectDesign>& design = MapInfo::currentTeamDesign();
    // Without a team design the columns keep the look they already have.
    if (!design) return;
    const std::array<std::string, 2> sprites{design->team1sprite, design->team2sprite};
    const std::array<engine::Color, 2> colors{design->team1color, design->team2color};
    const std::array<std::string, 2> names{design->team1name, design->team2name};
    const std::array<const char*, 2> scoreKeys{MapInfo::TEAM_1_TOTAL_SCORE_KEY, MapInfo::TEAM_2_TOTAL_SCORE_KEY};
    for (std::size_t t = 0; t < 2; ++t) {
        if (teamImages[t]) teamImages[t]->sprite = NamedSprite(sprites[t]);
        if (teamTxts[t]) {
            teamTxts[t]->color = colors[t];
            teamTxts[t]->text = TeamScore(scoreKeys[t]);
        }
        if (teamNameTxts[t]) {
            teamNameTxts[t]->color = colors[t];
            teamNameTxts[t]->text = names[t];
        }
        // Change moves each channel halfway towards 0.5 and fixes alpha at 0.5: a channel of 1
        // becomes 0.75, one of 0 becomes 0.25.
        if (teamOutlineImages[t]) teamOutlineImages[t]->color = Change(colors[t]);
    }
    // Each column wears the other team's tint.
    for (auto& row : slots)
        if (row) row->SetColor(CombineWhite(colors[1]));
    for (auto& row : secondarySlots)
        if (row) row->SetColor(CombineWhite(colors[0]));
}

} // namespace zarn
