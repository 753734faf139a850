#pragma once

#include "services/realtime/Message.h"
#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace services::realtime {

class RealtimeClient;

/*
  A room as the service holds it: the one true copy of its properties and
  players, from which every client's view is made.
  Rule: what lobbies show and matchmaking filters on is only the listed custom
  keys and the built-in values (open, visible, player limit).
  It also keeps what a player who joins later must be sent: the networked
  objects that still exist, in the order they were made, and the buffered
  remote calls, in the order they were sent, each only while its object lives.
*/
class ServerRoom {
public:
    struct Member {
        int actorNumber = 0;
        RealtimeClient* client = nullptr;
        std::string nickName;
        std::string userId;
        Hashtable properties;
    };

    ServerRoom(std::string name, TypedLobby lobby, RoomOptions options, std::uint64_t order);

    const std::string& Name() const { return name; }
    const TypedLobby& Lobby() const { return lobby; }
    // Creation order within the service, oldest first.
    std::uint64_t Order() const { return order; }
    bool IsOpen() const { return options.isOpen; }
    bool IsVisible() const { return options.isVisible; }
    int MaxPlayers() const { return options.maxPlayers; }
    // Inactive players count: their seats are kept for them.
    int PlayerCount() const { return static_cast<int>(members.size() + inactive.size()); }
    bool IsFull() const { return options.maxPlayers > 0 && PlayerCount() >= options.maxPlayers; }
    // Full for anyone but the holder of a kept seat.
    bool IsFullFor(const std::string& userId) const { return IsFull() && !HoldsSeatFor(userId); }
    bool Empty() const { return members.empty() && inactive.empty(); }
    double PlayerTtlSeconds() const { return options.playerTtl / 1000.0; }
    bool BroadcastPropsChangeToAll() const { return options.broadcastPropsChangeToAll; }
    double EmptyRoomTtlSeconds() const { return options.emptyRoomTtl / 1000.0; }
    int MasterClientId() const { return masterClientId; }
    void SetMasterClientId(int actorNumber) { masterClientId = actorNumber; }

    const std::vector<Member>& Members() const { return members; }
    Member* FindMember(int actorNumber);
    // The next actor number; the first member is the master client.
    const Member& AddMember(RealtimeClient& client, std::string nickName, std::string userId);
    // True when the master client left and the lowest remaining actor took over.
    bool RemoveMember(int actorNumber);
    // Leaves as inactive: the actor number, name and properties wait for the same
    // user until `expiresAt`; AddMember gives them back. A member without a user id
    // cannot be told apart on return and simply leaves.
    bool RemoveMemberAsInactive(int actorNumber, double expiresAt);
    bool HoldsSeatFor(const std::string& userId) const;
    // Forgets seats whose time ran out; true when any did.
    bool ExpireSeats(double now);

    // Networked objects and buffered calls.
    const std::vector<std::shared_ptr<const Instantiation>>& Objects() const { return objects; }
    const std::vector<std::shared_ptr<const RpcCall>>& BufferedCalls() const { return bufferedCalls; }
    const Instantiation* FindObject(int viewId) const;
    // Owners control their objects; the master client controls the room's.
    bool MayControl(const Instantiation& object, int actorNumber) const;
    void AddObject(std::shared_ptr<const Instantiation> object) { objects.push_back(std::move(object)); }
    // Late joiners are sent the object with its new owner.
    void SetOwner(int viewId, int actorNumber);
    // The object and every buffered call on it.
    void RemoveObject(int viewId);
    // What a leaving player leaves behind: its own objects and every call it buffered;
    // an object it only took over goes back to its maker.
    void RemoveEverythingOf(int actorNumber);
    void Buffer(std::shared_ptr<const RpcCall> call) { bufferedCalls.push_back(std::move(call)); }
    // An empty method removes every buffered call of the view.
    void RemoveBufferedCalls(int viewId, const std::string& method);

    Hashtable ListedProperties() const;
    // Join random: every expected value equals what the lobby lists.
    bool MatchesExpected(const Hashtable& expected) const;
    RoomInfo Info() const;
    RoomSnapshot Snapshot() const;
    // The user id goes along only when the room publishes them.
    PlayerSnapshot SnapshotOf(const Member& member) const;

    // Empty when the changes may be applied; else why not, for the writer.
    std::string CheckRoomChanges(const Hashtable& changes, const Hashtable& expected) const;
    static std::string CheckPlayerChanges(const Member& member, const Hashtable& changes, const Hashtable& expected);
    // Applies checked changes; true when what the lobby lists changed.
    bool ApplyRoomChanges(const Hashtable& changes);
    static void ApplyPlayerChanges(Member& member, const Hashtable& changes);

private:
    bool IsListed(const Key& key) const;
    // What a key holds now, built-in or custom; null when absent.
    Value Current(const Key& key) const;

    std::string name;
    TypedLobby lobby;
    RoomOptions options; // the custom properties and built-in values as they are now
    std::uint64_t order;
    std::vector<Member> members; // by actor number
    struct Seat {
        Member member;
        double expiresAt = 0;
    };
    std::vector<Seat> inactive;
    int lastActor = 0;
    int masterClientId = 0;
    std::vector<std::shared_ptr<const Instantiation>> objects;
    std::vector<std::shared_ptr<const RpcCall>> bufferedCalls;
};

} // namespace services::realtime
