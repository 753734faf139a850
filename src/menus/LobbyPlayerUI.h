#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "rooms/PartyPlayer.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/Value.h"

#include <cstdint>
#include <string>

namespace services::realtime {
class Player;
}

namespace zarn {

class LobbyPlayer;

/*
  A player card: a party member in the menu, or one of the best players at the
  end of a match. It shows the player's name, level and crown, and its own
  character dressed from the player's properties, which dances when that
  player dances (raised event 3: [emote name, dancer's actor number]).
  Rule: the card keeps the actor number, not the player, and re-reads the
  player from the room; a dance is believed only from the dancer itself.
*/
class LobbyPlayerUI : public engine::MonoBehaviour,
                      public services::realtime::RealtimeCallbacks,
                      public engine::PointerHandler {
public:
    static constexpr std::uint8_t danceEventCode = 3;
    static constexpr int NO_PLAYER = -1;
    static constexpr int DEFAULT_LEVEL = 1;
    static constexpr float RIG_SPACING = 100; // rigs stand apart, below the scene
    static constexpr const char* NO_PROFILE_ERROR = "Internal Error: Can't view profile!";

    engine::Ref<engine::Text> playerNameTxt;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::GameObject> crownLeaderIcon;
    int myIndex = 0;
    engine::Ref<LobbyPlayer> myLobbyPlayer;
    std::string partyPlayerPrefab = PartyPlayer::TEMPLATE_NAME;
    engine::Ref<PartyPlayer> partyPlayer;
    int trackActorNumber = NO_PLAYER;

    // The dance event's content, as the dancing client sends it.
    static services::realtime::Value DanceEventContent(const std::string& emoteName, int actorNumber);

    // A hidden card on `cardObject`: the picture its rig draws into, name, level and crown.
    static LobbyPlayerUI& Build(engine::GameObject& cardObject, int index);

    // Null hides the card.
    void Init(const services::realtime::Player* player, bool isEndGameUI, const std::string& knownLeaderId);
    void ForceEmoteIn(float n);
    // The tracked player while it is in the room.
    const services::realtime::Player* TrackPlayer() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(const services::realtime::EventData& event) override;
    void OnPlayerPropertiesUpdate(services::realtime::Player& targetPlayer,
                                  const services::realtime::Hashtable& changedProps) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

private:
    void CreateRig();
    void ShowLook(const services::realtime::Hashtable& properties);
    void ShowLevel();
    engine::Routine IenuRefreshLevel();
    engine::Routine IenuForceEmote(float n);

    engine::RoutineHandle levelRefresh;
};

} // namespace zarn
