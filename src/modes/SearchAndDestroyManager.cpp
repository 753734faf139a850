#include "modes/SearchAndDestroyManager.h"

#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"

namespace zarn {

bool SearchAndDestroyManager::SetGameState(const std::string& reasonForSet, GameState newState,
                                           const services::realtime::Value::Array* extraParams) {
    auto& client = services::realtime::RealtimeClient::Current();
    services::realtime::Room* room = client.CurrentRoom();
    if (!room) return false;
    services::realtime::Hashtable changed{{"GameState", static_cast<int>(newState)},
                                          {"GameStateChangeReason", reasonForSet}};
    if (extraParams) changed.Set("ExtraParams", *extraParams);
    if (newState == GameState::BuyPhase) changed.Set("RoundStartTime", client.Time());
    return room->SetCustomProperties(changed);
}

} // namespace zarn
