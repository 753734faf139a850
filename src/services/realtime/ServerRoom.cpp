/*
 * Keeps the service's state of one room and decides who may change it. Changes come in two steps:
 * a Check method returns the reason for a refusal or an empty string, and the matching Apply
 * method then writes without checking again. Members stay sorted by actor number, which the choice
 * of a new master client relies on. Objects and buffered calls are shared as constants, so an
 * object is replaced by an altered copy and not edited in place.
 */
#include "services/realtime/ServerRoom.h"

#include <algorithm>
#include <utility>

namespace services::realtime {

namespace {

// The player limit has two keys, and both count as built-in.
bool IsBuiltInRoomKey(const Key& key) {
    return key == Key(RoomKey::IsOpen) || key == Key(RoomKey::IsVisible) || key == Key(RoomKey::MaxPlayers) ||
           key == Key(RoomKey::MaxPlayersInt);
}

// Empty when every expected value is the current one (null: expected absent).
template <class CurrentOf>
std::string Mismatch(const Hashtable& expected, CurrentOf current) {
    // Stops at the first difference, so the writer is told of one property even when several
    // differ.
    for (const auto& [key, want] : expected) {
        Value now = current(key);
        if (now == want) continue;
        return "property " + ToString(key) + " is " + (now.IsNull() ? "not set" : now.ToString()) + ", expected " +
               (want.IsNull() ? "not set" : want.ToString());
    }
    return {};
}

} // namespace

ServerRoom::ServerRoom(std::string roomName, TypedLobby roomLobby, RoomOptions roomOptions, std::uint64_t creationOrder)
    : name(std::move(roomName)), lobby(std::move(roomLobby)), options(std::move(roomOptions)), order(creationOrder) {
    // Nulls in the initial properties mean "not set".
    Hashtable initial = std::move(options.customRoomProperties);
    // A moved-from table has no promised content, so it is cleared before the initial entries are
    // merged back in.
    options.customRoomProperties.Clear();
    options.customRoomProperties.Merge(initial);
}

// The pointer leads into the `members` vector, so it must not be kept across a call that adds or
// removes members.
ServerRoom::Member* ServerRoom::FindMember(int actorNumber) {
    auto it = std::find_if(members.begin(), members.end(),
                           [actorNumber](const Member& m) { return m.actorNumber == actorNumber; });
    return it == members.end() ? nullptr : &*it;
}

// Looks for a kept seat before it gives out a new number. It does not check the player limit;
// IsFullFor answers that beforehand. The reference is good only until `members` next changes.
const ServerRoom::Member& ServerRoom::AddMember(RealtimeClient& client, std::string nickName, std::string userId) {
    // An empty user id matches no seat, so anonymous players cannot take over one another's.
    auto seat = std::find_if(inactive.begin(), inactive.end(),
                             [&userId](const Seat& s) { return !userId.empty() && s.member.userId == userId; });
    if (seat != inactive.end()) {
        // Taken out before the erase, which invalidates `seat`. The actor number, user id and
        // properties return as they were; the client and nickname are the new ones.
        Member back = std::move(seat->member);
        inactive.erase(seat);
        back.client = &client;
        back.nickName = std::move(nickName);
        // Puts the member back in number order: with 2 and 5 present, a returning 3 goes in before
        // 5.
        auto at = std::find_if(members.begin(), members.end(),
                               [&back](const Member& m) { return m.actorNumber > back.actorNumber; });
        at = members.insert(at, std::move(back));
        // 0 means there is no master client, as when only kept seats were left; the returning
        // player then becomes it.
        if (masterClientId == 0) masterClientId = at->actorNumber;
        return *at;
    }
    // Numbers start at 1 and are not reused within the room. The new one is above every earlier
    // one, kept seats included, so appending preserves the order.
    members.push_back({++lastActor, &client, std::move(nickName), std::move(userId), {}});
    if (masterClientId == 0) masterClientId = lastActor;
    return members.back();
}

bool ServerRoom::RemoveMember(int actorNumber) {
    std::erase_if(members, [actorNumber](const Member& m) { return m.actorNumber == actorNumber; });
    if (masterClientId != actorNumber) return false;
    // The front member has the lowest number. With 1, 2 and 4 present and 1 as master client,
    // removing 1 makes 2 the master client and returns true; when the last member leaves, the
    // result is 0 and false.
    masterClientId = members.empty() ? 0 : members.front().actorNumber;
    return masterClientId != 0;
}

bool ServerRoom::RemoveMemberAsInactive(int actorNumber, double expiresAt) {
    if (Member* member = FindMember(actorNumber); member && !member->userId.empty()) {
        // The member is copied into the seat before RemoveMember erases it. The seat drops its
        // client pointer, and AddMember sets a new one on return.
        Seat seat{*member, expiresAt};
        seat.member.client = nullptr;
        inactive.push_back(std::move(seat));
    }
    return RemoveMember(actorNumber);
}

bool ServerRoom::HoldsSeatFor(const std::string& userId) const {
    return !userId.empty() &&
           std::any_of(inactive.begin(), inactive.end(), [&userId](const Seat& s) { return s.member.userId == userId; });
}

bool ServerRoom::ExpireSeats(double now) {
    // A seat whose time equals `now` is already over.
    return std::erase_if(inactive, [now](const Seat& s) { return s.expiresAt <= now; }) > 0;
}

const Instantiation* ServerRoom::FindObject(int viewId) const {
    auto it = std::find_if(objects.begin(), objects.end(), [viewId](const auto& o) { return o->viewId == viewId; });
    // Do not keep this pointer across SetOwner or RemoveObject: both drop the room's hold on the
    // object it points to.
    return it == objects.end() ? nullptr : it->get();
}

bool ServerRoom::MayControl(const Instantiation& object, int actorNumber) const {
    // Owner 0 marks an object of the room itself, so control of it passes on with the master
    // client role and the object needs no change.
    return object.ownerActor == 0 ? actorNumber == masterClientId : actorNumber == object.ownerActor;
}

void ServerRoom::SetOwner(int viewId, int actorNumber) {
    for (auto& object : objects)
        if (object->viewId == viewId) {
            // Others may share the old object, so a changed copy takes its place. They go on
            // reading the old owner, and the slot in the creation order stays the same.
            auto moved = std::make_shared<Instantiation>(*object);
            moved->ownerActor = actorNumber;
            object = std::move(moved);
        }
}

void ServerRoom::RemoveObject(int viewId) {
    std::erase_if(objects, [viewId](const auto& o) { return o->viewId == viewId; });
    RemoveBufferedCalls(viewId, {});
}

void ServerRoom::RemoveEverythingOf(int actorNumber) {
    // The ids are collected first because RemoveObject erases from `objects`, which would break
    // the loop over it.
    std::vector<int> gone, handedBack;
    for (const auto& object : objects) {
        if (object->ownerActor != actorNumber) continue;
        // What the leaver only took over goes back to whoever made it: the room, or its maker.
        if (object->viewId / kViewIdsPerActor == actorNumber) gone.push_back(object->viewId);
        else handedBack.push_back(object->viewId);
    }
    for (int viewId : handedBack) SetOwner(viewId, viewId / kViewIdsPerActor);
    for (int viewId : gone) RemoveObject(viewId);
    // Also drops the leaver's calls on objects that remain.
    std::erase_if(bufferedCalls, [actorNumber](const auto& c) { return c->senderActor == actorNumber; });
}

void ServerRoom::RemoveBufferedCalls(int viewId, const std::string& method) {
    std::erase_if(bufferedCalls, [&](const auto& c) {
        return c->viewId == viewId && (method.empty() || c->method == method);
    });
}

bool ServerRoom::IsListed(const Key& key) const {
    auto text = std::get_if<std::string>(&key);
    // Only text keys can be listed, so built-in keys give false here and callers test for them
    // separately.
    return text && std::find(options.customRoomPropertiesForLobby.begin(), options.customRoomPropertiesForLobby.end(),
                             *text) != options.customRoomPropertiesForLobby.end();
}

Value ServerRoom::Current(const Key& key) const {
    if (key == Key(RoomKey::IsOpen)) return options.isOpen;
    if (key == Key(RoomKey::IsVisible)) return options.isVisible;
    if (key == Key(RoomKey::MaxPlayers) || key == Key(RoomKey::MaxPlayersInt)) return options.maxPlayers;
    const Value* value = options.customRoomProperties.Find(key);
    return value ? *value : Value();
}

Hashtable ServerRoom::ListedProperties() const {
    Hashtable listed;
    // A listed key the room has no value for is left out, not sent as null.
    for (const auto& [key, value] : options.customRoomProperties)
        if (IsListed(key)) listed.Set(key, value);
    return listed;
}

bool ServerRoom::MatchesExpected(const Hashtable& expected) const {
    return std::all_of(expected.begin(), expected.end(), [this](const Hashtable::Entry& entry) {
        // An unlisted key fails the match even if the room holds the wanted value, so a joiner
        // cannot filter on what the lobby does not show.
        if (!IsBuiltInRoomKey(entry.first) && !IsListed(entry.first)) return false;
        return Current(entry.first) == entry.second;
    });
}

RoomInfo ServerRoom::Info() const {
    RoomInfo info;
    info.name = name;
    info.playerCount = PlayerCount();
    info.maxPlayers = options.maxPlayers;
    info.isOpen = options.isOpen;
    info.isVisible = options.isVisible;
    info.customProperties = ListedProperties();
    return info;
}

RoomSnapshot ServerRoom::Snapshot() const {
    RoomSnapshot snapshot{name, lobby, options, masterClientId, {}};
    // Only active members are included; kept seats count in PlayerCount but do not appear among
    // the snapshot's players.
    for (const Member& member : members) snapshot.players.push_back(SnapshotOf(member));
    return snapshot;
}

PlayerSnapshot ServerRoom::SnapshotOf(const Member& member) const {
    return {member.actorNumber, member.nickName, options.publishUserId ? member.userId : std::string(),
            member.properties};
}

std::string ServerRoom::CheckRoomChanges(const Hashtable& changes, const Hashtable& expected) const {
    for (const auto& [key, value] : changes) {
        // Text keys are custom properties and take any value, null included, which removes the
        // property when merged.
        if (std::holds_alternative<std::string>(key)) continue;
        if (!IsBuiltInRoomKey(key)) return "key " + ToString(key) + " is not a room property that can be set";
        bool isFlag = key == Key(RoomKey::IsOpen) || key == Key(RoomKey::IsVisible);
        if (isFlag && !value.Is<bool>()) return "room key " + ToString(key) + " takes a bool";
        if (!isFlag && (!value.Is<int>() || value.AsInt() < 0)) return "room key " + ToString(key) + " takes a count";
    }
    // Expected values are compared last, and nothing has been written by then, so a refused
    // request leaves the room as it was.
    return Mismatch(expected, [this](const Key& key) { return Current(key); });
}

std::string ServerRoom::CheckPlayerChanges(const Member& member, const Hashtable& changes, const Hashtable& expected) {
    for (const auto& [key, value] : changes) {
        if (std::holds_alternative<std::string>(key)) continue;
        if (key != Key(PlayerKey::NickName)) return "key " + ToString(key) + " is not a player property that can be set";
        if (!value.Is<std::string>()) return "player key " + ToString(key) + " takes text";
    }
    return Mismatch(expected, [&member](const Key& key) {
        // The nickname is a field of the member and not an entry in its table, so an expected
        // nickname has to be read from there.
        if (key == Key(PlayerKey::NickName)) return Value(member.nickName);
        const Value* value = member.properties.Find(key);
        return value ? *value : Value();
    });
}

bool ServerRoom::ApplyRoomChanges(const Hashtable& changes) {
    bool listedChanged = false;
    for (const auto& [key, value] : changes) {
        // The plain reads here rely on CheckRoomChanges having confirmed the types.
        if (key == Key(RoomKey::IsOpen)) options.isOpen = value.AsBool();
        else if (key == Key(RoomKey::IsVisible)) options.isVisible = value.AsBool();
        else if (key == Key(RoomKey::MaxPlayers) || key == Key(RoomKey::MaxPlayersInt))
            options.maxPlayers = value.AsInt();
        else options.customRoomProperties.Merge(key, value);
        // Reports that a listed key was written, not that its value differs: setting an open room
        // to open again still gives true.
        listedChanged = listedChanged || IsBuiltInRoomKey(key) || IsListed(key);
    }
    return listedChanged;
}

void ServerRoom::ApplyPlayerChanges(Member& member, const Hashtable& changes) {
    for (const auto& [key, value] : changes) {
        // Any other key lands in the custom properties, so CheckPlayerChanges must have turned
        // away unknown built-in keys first.
        if (key == Key(PlayerKey::NickName)) member.nickName = value.AsString();
        else member.properties.Merge(key, value);
    }
}

} // namespace services::realtime
