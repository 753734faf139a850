/*
 * Runs a drivable vehicle whose driver is whoever owns its network view. Getting in is a request
 * for ownership: the current owner grants it if the seat is empty, and the transfer callback then
 * seats the new owner's shooter. Getting out is a buffered call that empties the seat on every
 * client, while ownership stays where it was. playerInside and occupied change together, so an
 * empty reference with occupied still set reveals a driver whose object has vanished.
 */
#include "player/ATV.h"

#include "catalogue/RoomProperties.h"
#include "combat/Shooter.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "player/Health.h"
#include "player/PlayerInput.h"
#include "rooms/NetworkManager.h"
#include "services/console/Console.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/DebugNew.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zarn {

using services::realtime::NetworkView;
using services::realtime::RealtimeClient;
using services::realtime::RpcInfo;
using services::realtime::RpcTarget;
using services::realtime::Value;

namespace {

// The registration, the buffer clean-up and the call itself must all use this same name.
constexpr const char* kExit = "RPCExit";

// The shooter in the seat, but only if it belongs to this client.
Shooter* LocalDriver(const ATV& atv) {
    Shooter* driver = atv.playerInside.get();
    return driver && driver->isMine ? driver : nullptr;
}

} // namespace

// Joins the realtime callbacks that deliver ownership changes, registers the exit call and leaves
// the vehicle parked.
void ATV::Awake() {
    RealtimeClient::Of(world()).AddCallbackTarget(*this);
    if (NetworkView* view = networkView())
        view->RegisterRpc(kExit, *this, [this](const Value::Array&, const RpcInfo& info) {
            // Looked up again when the call arrives, so the sender is compared with the owner at
            // that time and not with the one at registration.
            NetworkView* own = networkView();
            // Only the driver's client owns the vehicle; nobody else may put the driver out.
            if (!own || info.senderActor != own->OwnerActorNr()) {
                world().log().Write(engine::LogLevel::Warning, std::string(kExit) + " of view " +
                                                                   std::to_string(own ? own->ViewID() : 0) +
                                                                   " refused: not from its driver");
                return;
            }
            RPCExit();
        });
    ActivateVehicle(false);
}

// Ownership callbacks can concern any view in the room, so each handler first uses this to ignore
// those of other objects.
bool ATV::IsThisView(const NetworkView& view) const { return networkView() == &view; }

// Owning the view is not enough: the last driver keeps ownership after getting out, so the seat is
// checked as well.
bool ATV::DrivenHere() const {
    NetworkView* view = networkView();
    return view && view->IsMine() && LocalDriver(*this);
}

// Switches between driven and parked. A parked vehicle is kinematic, so forces do not move it, and
// it is silent. The camera is only switched off here; activating does not switch it on.
void ATV::ActivateVehicle(bool isActive) {
    for (auto& component : componentsToControl)
        if (component) component->SetEnabled(isActive);
    if (rb) rb->isKinematic = !isActive;
    if (!isActive && myCameraFollow) myCameraFollow->SetActive(false);
    // The argument includes inactive children, so a sound object enabled later already has the
    // right mute state.
    for (engine::AudioSource* source : gameObject().GetComponentsInChildren<engine::AudioSource>(true))
        source->mute = !isActive;
}

void ATV::Update() {
    // An empty reference alone would also match a vehicle nobody has entered; occupied tells the
    // two apart and makes this run once.
    if (occupied && !playerInside) {
        // The driver's object went away (its player left) without getting off.
        occupied = false;
        ActivateVehicle(false);
    }
    engine::Transform* pivot = myCameraFollowParent.get();
    engine::Transform* target = myCameraFollowParentTargetPos.get();
    // Keeps the camera pivot out of map geometry by casting from the vehicle to the wanted
    // position. With the target 5 units away and a wall at 3, the pivot is set at 2.9.
    if (pivot && target && pivot->gameObject().activeInHierarchy()) {
        const engine::Vector3 from = transform().position();
        const engine::Vector3 to = target->position();
        const engine::Vector3 along = to - from;
        engine::RaycastHit blocked;
        const float length = along.magnitude();
        // The length test comes first because dividing by a zero distance would give an invalid
        // direction.
        if (length > 1e-4f && engine::Physics::Raycast(from, along / length, blocked, length,
                                                       engine::LayerMask::GetMask("Map")))
            pivot->SetPosition(blocked.point - along / length * 0.1f);
        else
            pivot->SetPosition(to);
    }
    // Below this height the vehicle counts as having fallen off the map. The return keeps it from
    // reading input on its last update.
    if (transform().position().y < -3) {
        FallOrBurn();
        return;
    }
    const engine::Input& input = engine::Input::Current();
    if (!input.GetKeyDown(engine::KeyCode::E)) return;
    // One key serves both ways. For a driver looking at the own vehicle, TryEnter stops at the
    // taken seat and TryExit below does the work.
    if (currentLookedAt().get() == this) TryEnter();
    NetworkView* view = networkView();
    if (view && view->IsMine() && playerInside) TryExit();
}

// Ends the ride for good. The driver dies first, while the view and its owner can still be read;
// then the owning client destroys the vehicle for the room.
void ATV::FallOrBurn() {
    NetworkView* view = networkView();
    if (Shooter* driver = playerInside.get())
        if (auto* health = driver->GetComponent<Health>())
            health->LocalDie(view ? view->Owner() : nullptr, driver, "", true);
    if (view && view->IsMine()) RealtimeClient::Of(world()).Destroy(*view);
}

// Lava may be solid or a trigger, so this and OnTriggerEnter make the same test. Only the owner's
// client reacts, which keeps the vehicle from being destroyed several times.
void ATV::OnCollisionEnter(const engine::Collision& collision) {
    NetworkView* view = networkView();
    engine::GameObject* other = collision.gameObject();
    if (!view || !view->IsMine() || !other || !other->CompareTag("Lava")) return;
    FallOrBurn();
}

void ATV::OnTriggerEnter(engine::Collider& other) {
    NetworkView* view = networkView();
    if (!view || !view->IsMine() || !other.gameObject().CompareTag("Lava")) return;
    FallOrBurn();
}

// Only asks for ownership. The player is seated later, in OnOwnershipTransfered, once the request
// has been granted.
void ATV::TryEnter() {
    const float now = world().time().time;
    // Limits attempts to one per 0.3 s. The time is stored before the remaining checks, so an
    // attempt that fails them counts as well.
    if (now - lastTryEnter() < 0.3f) return;
    lastTryEnter() = now;
    DebugNew::Log("trying to enter...");
    if (playerInside) {
        DebugNew::Log("player inside!");
        return;
    }
    engine::GameObject* me = nullptr;
    if (!NetworkManager::TryGetMyPlayer(me)) return;
    PlayerInput* input = me->GetComponent<PlayerInput>();
    // A dancing player can't get in.
    if (!input || input->isDancing) return;
    if (NetworkView* view = networkView()) view->RequestOwnership();
}

void ATV::TryExit() {
    DebugNew::Log("trying to exit...");
    NetworkView* view = networkView();
    if (!view || !view->IsMine() || !playerInside) return;
    // Drops the exit buffered by an earlier ride before a new one is added, so repeated rides do
    // not pile up calls to replay for players who join later.
    RealtimeClient::Of(world()).RemoveBufferedRPCs(*view, kExit);
    DebugNew::Log("valid! calling RPCExit");
    // Sent through the server to everyone, this client included, so the seat is emptied in RPCExit
    // and not here.
    view->RPC(kExit, RpcTarget::AllBufferedViaServer);
}

// Clears the link on both sides, shooter and vehicle, before parking. With an empty seat it just
// parks, which suits a buffered call replayed to a late joiner.
void ATV::RPCExit() {
    if (Shooter* driver = playerInside.get()) {
        driver->SetMyVehicle(nullptr);
        playerInside = nullptr;
    }
    occupied = false;
    ActivateVehicle(false);
}

// The seat decides: a request is granted only while nobody is inside, otherwise it goes
// unanswered.
void ATV::OnOwnershipRequest(NetworkView& view, services::realtime::Player& requester) {
    if (!IsThisView(view)) return;
    if (playerInside) {
        DebugNew::Log("OnOwnershipRequest - Abort (playerinside)");
        return;
    }
    DebugNew::Log("OnOwnershipRequest. no player inside. allow.");
    view.TransferOwnership(requester.ActorNumber());
}

void ATV::OnOwnershipTransfered(NetworkView& view, services::realtime::Player*) {
    if (!IsThisView(view)) return;
    services::realtime::Player* owner = view.Owner();
    DebugNew::Log("OnOwnershipTransfered : " + (owner ? owner->NickName() : std::string()));
    // A transfer while someone sits inside is not ours to act on: the seat stays taken.
    if (playerInside) return;
    // Null if the new owner's shooter can't be found; the vehicle then stays parked with an empty
    // seat.
    playerInside = GetShooterFromPlayer(owner);
    if (Shooter* driver = playerInside.get()) {
        occupied = true;
        ActivateVehicle(true);
        driver->SetMyVehicle(this);
    }
}

void ATV::OnOwnershipTransferFailed(NetworkView& view, services::realtime::Player*) {
    if (!IsThisView(view)) return;
    DebugNew::LogWarning("OnOwnershipTransferFailed");
}

// Finds a player's shooter through the view number that the player publishes in its custom
// properties. Each failed step logs its reason and returns null.
Shooter* ATV::GetShooterFromPlayer(services::realtime::Player* player) {
    if (!player) {
        DebugNew::LogError("[GetShooterFromPlayer] Player is null");
        return nullptr;
    }
    const Value* id = player->CustomProperties().Find(RoomProperties::PLAYER_VIEW_ID_KEY);
    const int* viewId = id ? id->If<int>() : nullptr;
    // A missing property, a value that is not an int and the marker -1 all mean that the player
    // has no object now.
    if (!viewId || *viewId == -1) {
        DebugNew::LogError("[GetShooterFromPlayer] playerViewId doesnt exist");
        return nullptr;
    }
    NetworkView* view = NetworkView::Find(*viewId);
    if (!view) {
        DebugNew::LogError("[GetShooterFromPlayer] no networked view " + std::to_string(*viewId) + " for actor " +
                           std::to_string(player->ActorNumber()));
        return nullptr;
    }
    // A player may name only an object of its own.
    if (view->OwnerActorNr() != player->ActorNumber()) {
        DebugNew::LogError("[GetShooterFromPlayer] view " + std::to_string(*viewId) + " is not actor " +
                           std::to_string(player->ActorNumber()) + "'s");
        return nullptr;
    }
    Shooter* shooter = view->GetComponent<Shooter>();
    if (!shooter)
        DebugNew::LogError("[GetShooterFromPlayer] view " + std::to_string(*viewId) + " has no Shooter");
    return shooter;
}

// Builds a text report on the vehicles found in the current world, writes it to the error log and
// returns it for the console. A vehicle without a view is listed with ID 0.
std::string ATV::GetATVInfos() {
    std::ostringstream report;
    report << "ATV Report:\n";
    for (ATV* atv : engine::World::Current()->FindObjectsOfType<ATV>()) {
        NetworkView* view = atv->networkView();
        report << engine::Format("ATV ID: {0}", {view ? view->ViewID() : 0}) << "\n";
        if (Shooter* driver = atv->playerInside.get()) {
            report << " - Occupied by: " + driver->gameObject().name() << "\n";
            // Driver and owner come from different sources, the seat and the network view, so
            // printing both shows whether they agree.
            services::realtime::Player* owner = view ? view->Owner() : nullptr;
            report << engine::Format(" - Owner: {0} (ID: {1})",
                                     {owner ? owner->NickName() : std::string(), owner ? owner->ActorNumber() : 0})
                   << "\n";
        } else {
            report << " - Not currently occupied\n";
        }
        report << engine::Format(" - Is Active: {0}", {atv->gameObject().activeInHierarchy()}) << "\n";
        const engine::Vector3 at = atv->transform().position();
        const std::string position = "(" + engine::ToInvariantString(at.x) + ", " + engine::ToInvariantString(at.y) +
                                     ", " + engine::ToInvariantString(at.z) + ")";
        report << engine::Format(" - Position: {0}", {position}) << "\n";
    }
    const std::string text = report.str();
    engine::Debug::LogError("REPORT: " + text);
    return text;
}

void ATV::RegisterConsoleCommands(services::console::Console& console) {
    // The handler captures nothing because the report is static, so the command does not depend on
    // one particular vehicle staying alive.
    console.AddCommand("atv-info-all", "Reports every vehicle in the scene", [] { return GetATVInfos(); });
}

} // namespace zarn
