#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "services/realtime/Message.h"
#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services::realtime {

class Player;
class RealtimeClient;

// Who sent a remote call, and when.
struct RpcInfo {
    Player* sender = nullptr; // null once the sender has left the room
    int senderActor = 0;
    double sentServerTime = 0; // network time
};

using RpcHandler = std::function<void(const Value::Array& args, const RpcInfo& info)>;

/*
  The network identity of one copy of a networked object: its view id (the same
  on every client), owner, creator and instantiation data, and the remote calls
  its components answer by method name. RealtimeClient::Instantiate puts it on
  the object's root (or takes the one the template's builder added) before any
  component of the object wakes, so Awake may already read IsMine() and
  InstantiationData().
  Rule: a call runs every handler registered under its method name on this copy,
  in the order they were registered; a handler registered with an owner object
  is dropped once that owner is destroyed.
*/
class NetworkView : public engine::MonoBehaviour {
public:
    // The view with this id in the current world's room; nullptr when there is none.
    static NetworkView* Find(int viewId);

    int ViewID() const { return made->viewId; }
    // 0 for a room object.
    int OwnerActorNr() const { return made->ownerActor; }
    int CreatorActorNr() const { return made->creatorActor; }
    bool IsRoomObject() const { return made->ownerActor == 0; }
    // The owning player; nullptr for a room object or outside a room.
    Player* Owner() const;
    // The owner is the local player; a room object is the master client's.
    bool IsMine() const;
    std::uint8_t Group() const { return made->group; }
    const Value::Array& InstantiationData() const { return made->data; }

    // Asks the view's controller for it; false when not sent.
    bool RequestOwnership();
    // Only the controller may hand the view on; the service refuses anyone else.
    bool TransferOwnership(int actorNumber);

    void RegisterRpc(const std::string& method, RpcHandler handler);
    void RegisterRpc(const std::string& method, const engine::Object& owner, RpcHandler handler);

    // Calls `method` with the args, each made a Value, on the copies `target` names.
    // False when not sent: not in a room, or the object was destroyed.
    template <class... Args>
    bool RPC(const std::string& method, RpcTarget target, Args&&... args) {
        return SendRpc(method, target, Value::Array{Value(std::forward<Args>(args))...});
    }
    bool SendRpc(const std::string& method, RpcTarget target, Value::Array args);

    void OnDestroy() override;

private:
    friend class RealtimeClient;

    struct Handler {
        std::shared_ptr<const RpcHandler> run; // shared, so a handler may register others while it runs
        std::shared_ptr<engine::ObjectAnchor> owner;
        bool owned = false;
    };

    void Attach(RealtimeClient& client, std::shared_ptr<const Instantiation> instantiation);
    void Add(const std::string& method, Handler handler);
    // Runs the handlers of the call's method; false when there is none.
    bool Run(const RpcCall& call, const RpcInfo& info);

    static const std::shared_ptr<const Instantiation>& Unattached();

    RealtimeClient* client = nullptr;
    std::shared_ptr<const Instantiation> made = Unattached();
    std::map<std::string, std::vector<Handler>, std::less<>> handlers;
};

} // namespace services::realtime
