/*
 * Answers questions about one networked object from an immutable Instantiation record and the
 * client it is attached to. Until Attach supplies both, a shared blank record stands in and the
 * client is null, so the view counts as nobody's and sends return false. Outgoing calls are passed
 * on to RealtimeClient, which hands calls to be run on this copy to Run.
 */
#include "services/realtime/NetworkView.h"

#include "services/realtime/RealtimeClient.h"

namespace services::realtime {

NetworkView* NetworkView::Find(int viewId) { return RealtimeClient::Current().FindView(viewId); }

// One record serves the views not attached yet, so made is never null and the getters need no
// test.
const std::shared_ptr<const Instantiation>& NetworkView::Unattached() {
    // A view the service never made (a template built locally): id 0, no owner.
    static const std::shared_ptr<const Instantiation> none = std::make_shared<const Instantiation>();
    return none;
}

Player* NetworkView::Owner() const {
    Room* room = client ? client->CurrentRoom() : nullptr;
    return room ? room->GetPlayer(made->ownerActor) : nullptr;
}

// The id test comes first because a blank record has owner 0 and would otherwise pass for a room
// object of the master client.
bool NetworkView::IsMine() const {
    if (!client || !client->InRoom() || made->viewId == 0) return false;
    return IsRoomObject() ? client->IsMasterClient() : made->ownerActor == client->localActor;
}

void NetworkView::RegisterRpc(const std::string& method, RpcHandler handler) {
    Add(method, {std::make_shared<const RpcHandler>(std::move(handler)), nullptr, false});
}

void NetworkView::RegisterRpc(const std::string& method, const engine::Object& owner, RpcHandler handler) {
    Add(method, {std::make_shared<const RpcHandler>(std::move(handler)), owner.Anchor(), true});
}

// Handlers of destroyed owners are swept here, for this method only; until then Run skips them.
// Those registered without an owner stay as long as the view.
void NetworkView::Add(const std::string& method, Handler handler) {
    auto& list = handlers[method];
    std::erase_if(list, [](const Handler& h) { return h.owned && !engine::IsAlive(h.owner); });
    list.push_back(std::move(handler));
}

bool NetworkView::RequestOwnership() { return client && client->SendOwnership(*this, RequestKind::RequestOwnership, 0); }

bool NetworkView::TransferOwnership(int actorNumber) {
    return client && client->SendOwnership(*this, RequestKind::TransferOwnership, actorNumber);
}

bool NetworkView::SendRpc(const std::string& method, RpcTarget target, Value::Array args) {
    return client && client->SendRpc(*this, method, target, std::move(args));
}

// Also false when the handlers found all belong to destroyed owners, so the caller reports such a
// call as unanswered.
bool NetworkView::Run(const RpcCall& call, const RpcInfo& info) {
    auto found = handlers.find(call.method);
    if (found == handlers.end()) return false;
    bool ran = false;
    // By index: a handler may register more; those run from the next call on.
    for (std::size_t i = 0, n = found->second.size(); i < n && i < found->second.size(); ++i) {
        Handler& handler = found->second[i];
        if (handler.owned && !engine::IsAlive(handler.owner)) continue;
        // This copy of the pointer keeps the function alive if it registers another handler under
        // the same name, which can move or sweep the list entries.
        std::shared_ptr<const RpcHandler> run = handler.run;
        (*run)(call.args, info);
        ran = true;
    }
    return ran;
}

void NetworkView::Attach(RealtimeClient& owner, std::shared_ptr<const Instantiation> instantiation) {
    client = &owner;
    made = std::move(instantiation);
}

void NetworkView::OnDestroy() {
    if (client) client->DropView(*this);
}

} // namespace services::realtime
