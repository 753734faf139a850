/*
 * Keeps one client's copy of the room it is in. The constructor fills it from a snapshot, and
 * afterwards only Apply and AddPlayer alter it in this code. The public setters leave it
 * untouched: each passes through SetCustomProperties to the client, and the new value shows up
 * here once Apply is given the change.
 */
#include "services/realtime/Room.h"

#include "services/realtime/Message.h"
#include "services/realtime/RealtimeClient.h"

namespace services::realtime {

// The players are added in the body because AddPlayer uses `client` and `players`, which must be
// constructed first.
Room::Room(RealtimeClient& owner, const RoomSnapshot& snapshot, int localActor, const std::string& localUserId)
    : client(&owner),
      name(snapshot.name),
      lobby(snapshot.lobby),
      maxPlayers(snapshot.options.maxPlayers),
      isOpen(snapshot.options.isOpen),
      isVisible(snapshot.options.isVisible),
      publishUserId(snapshot.options.publishUserId),
      broadcastPropsChangeToAll(snapshot.options.broadcastPropsChangeToAll),
      playerTtl(snapshot.options.playerTtl),
      emptyRoomTtl(snapshot.options.emptyRoomTtl),
      customProperties(snapshot.options.customRoomProperties),
      listedInLobby(snapshot.options.customRoomPropertiesForLobby),
      masterClientId(snapshot.masterClientId) {
    for (const PlayerSnapshot& player : snapshot.players) {
        bool isLocal = player.actorNumber == localActor;
        Player& added = AddPlayer(player, isLocal);
        // The service leaves user ids out of the snapshot when the room does not publish them, so
        // the local player's id is filled in from the client's own.
        if (isLocal) added.SetUserId(localUserId);
    }
}

Player* Room::GetPlayer(int actorNumber) {
    auto it = players.find(actorNumber);
    return it == players.end() ? nullptr : &it->second;
}

const Player* Room::GetPlayer(int actorNumber) const {
    auto it = players.find(actorNumber);
    return it == players.end() ? nullptr : &it->second;
}

bool Room::SetCustomProperties(const Hashtable& properties, const Hashtable& expected) {
    return client->SendRoomProperties(properties, expected);
}

bool Room::SetIsOpen(bool open) { return SetCustomProperties({{RoomKey::IsOpen, open}}); }

bool Room::SetIsVisible(bool visible) { return SetCustomProperties({{RoomKey::IsVisible, visible}}); }

bool Room::SetMaxPlayers(int max) {
    // The limit travels under both of its keys with the same number. The service refuses a
    // negative one; 0 lifts the limit.
    return SetCustomProperties({{RoomKey::MaxPlayers, max}, {RoomKey::MaxPlayersInt, max}});
}

void Room::Apply(const Hashtable& changes) {
    for (const auto& [key, value] : changes) {
        // Both limit keys write one field, so the pair sent by SetMaxPlayers is no conflict. Any
        // key not named here is merged as a custom property.
        if (key == Key(RoomKey::IsOpen)) isOpen = value.AsBool(isOpen);
        else if (key == Key(RoomKey::IsVisible)) isVisible = value.AsBool(isVisible);
        else if (key == Key(RoomKey::MaxPlayers) || key == Key(RoomKey::MaxPlayersInt))
            maxPlayers = value.AsInt(maxPlayers);
        else customProperties.Merge(key, value);
    }
}

Player& Room::AddPlayer(const PlayerSnapshot& snapshot, bool isLocal) {
    // An actor number that is already present has its player replaced, not duplicated. Map entries
    // do not move, so the returned reference holds until that player is erased.
    return players.insert_or_assign(snapshot.actorNumber, Player(*client, snapshot, isLocal)).first->second;
}

} // namespace services::realtime
