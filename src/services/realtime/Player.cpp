/*
 * Holds one client's picture of a player, whose property writes go out through the client and come
 * back in through Apply.
 */
#include "services/realtime/Player.h"

#include "services/realtime/Message.h"
#include "services/realtime/RealtimeClient.h"

namespace services::realtime {

Player::Player(RealtimeClient& owner, const PlayerSnapshot& snapshot, bool local)
    : client(&owner),
      actorNumber(snapshot.actorNumber),
      nickName(snapshot.nickName),
      userId(snapshot.userId),
      isLocal(local),
      customProperties(snapshot.properties) {}

// Asks the current room at each call, so the answer follows a master switch; false outside a room.
bool Player::IsMasterClient() const {
    const Room* room = client->CurrentRoom();
    return room && room->MasterClientId() == actorNumber;
}

bool Player::SetCustomProperties(const Hashtable& properties, const Hashtable& expected) {
    return client->SendPlayerProperties(actorNumber, properties, expected);
}

// The nickname is taken out here and never lands among the custom properties.
void Player::Apply(const Hashtable& changes) {
    for (const auto& [key, value] : changes) {
        if (key == Key(PlayerKey::NickName)) nickName = value.AsString();
        else customProperties.Merge(key, value);
    }
}

} // namespace services::realtime
