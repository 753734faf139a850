#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "services/realtime/NetworkBehaviour.h"
#include "services/realtime/RealtimeCallbacks.h"

#include <string>
#include <vector>

namespace services::console {
class Console;
}
namespace services::realtime {
class NetworkView;
class Player;
} // namespace services::realtime

namespace zarn {

class Shooter;

/*
  A quad bike of the map. Taking it over is asking the service for its view;
  the current owner hands it on only while nobody sits in it, and every client
  seats the new owner's player when the transfer arrives. Leaving goes through
  one buffered "RPCExit" that only the driver's client may send.
*/
class ATV : public services::realtime::NetworkBehaviour, public services::realtime::RealtimeCallbacks {
public:
    static constexpr const char* TEMPLATE_NAME = "ATV";

    engine::Ref<engine::Transform> myCameraFollowParentTargetPos;
    engine::Ref<engine::Transform> myCameraFollowParent;
    engine::Ref<engine::GameObject> myCameraFollow;
    engine::Ref<engine::Transform> playerParentSit; // where the driver sits
    std::vector<engine::Ref<engine::MonoBehaviour>> componentsToControl;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<Shooter> playerInside;

    struct Statics {
        engine::Ref<ATV> currentLookedAt; // the vehicle the local player looks at
        float lastTryEnter = -1000;
    };
    static engine::Ref<ATV>& currentLookedAt() { return engine::World::CurrentStatics<Statics>().currentLookedAt; }
    static float& lastTryEnter() { return engine::World::CurrentStatics<Statics>().lastTryEnter; }

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void TryEnter();
    void TryExit();
    void RPCExit();
    void ActivateVehicle(bool isActive);
    // The local driver steers this vehicle: its client owns it and its own player sits in it.
    bool DrivenHere() const;

    void OnOwnershipRequest(services::realtime::NetworkView& view, services::realtime::Player& requester) override;
    void OnOwnershipTransfered(services::realtime::NetworkView& view,
                               services::realtime::Player* previousOwner) override;
    void OnOwnershipTransferFailed(services::realtime::NetworkView& view, services::realtime::Player* sender) override;

    static Shooter* GetShooterFromPlayer(services::realtime::Player* player);
    static std::string GetATVInfos();
    static void RegisterConsoleCommands(services::console::Console& console);

private:
    bool IsThisView(const services::realtime::NetworkView& view) const;
    bool occupied = false;
    void FallOrBurn();
};

} // namespace zarn
