#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "rooms/RoomProperties.h"
#include "services/realtime/Player.h"

#include <string>

namespace zarn {

// One party card of the menu: another player of the room with a crown when
// that player leads the party. Until the lobby characters are built the card
// shows the name and keeps whom it shows; no player hides it.
class LobbyPlayerUI : public engine::MonoBehaviour {
public:
    static constexpr int NO_PLAYER = -1;

    engine::Ref<engine::Text> nameTxt;
    engine::Ref<engine::GameObject> crown;

    int shownActorNumber = NO_PLAYER;

    void Init(const services::realtime::Player* player, bool /*isEndGameUI*/, const std::string& knownLeaderId) {
        gameObject().SetActive(player != nullptr);
        shownActorNumber = player ? player->ActorNumber() : NO_PLAYER;
        if (!player) return;
        if (nameTxt) nameTxt->text = player->NickName();
        std::string uid = RoomProperties::GetString(player->CustomProperties(), RoomProperties::UID_KEY).value_or("");
        if (crown) crown->SetActive(!uid.empty() && uid == knownLeaderId);
    }
};

} // namespace zarn
