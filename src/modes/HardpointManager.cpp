/*
 * Adds points to a team's score, which is kept in the room's custom properties.
 */
#include "modes/HardpointManager.h"

#include "catalogue/RoomProperties.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"

namespace zarn {

void HardpointManager::AddPointsToTeam(const std::string& team, int customAmount, bool /*isVozadaruziWinReport*/) {
    services::realtime::Room* room = services::realtime::RealtimeClient::Current().CurrentRoom();
    std::optional<std::string> key = RoomProperties::TeamScoreKeyOf(team);
    // Outside a room, or for a team name without a score key, nothing is written.
    if (!room || !key) return;
    const int amount = customAmount == -1 ? 5 : customAmount;
    const int score = RoomProperties::GetInt(room->CustomProperties(), *key).value_or(0);
    // A missing or negative score counts as 0: 40 with the default amount becomes 45, and -3
    // becomes 5.
    room->SetCustomProperties({{*key, std::max(score, 0) + amount}});
}

} // namespace zarn
