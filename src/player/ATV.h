#pragma once

#include "engine/AnimationCurve.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/World.h"
#include "services/realtime/NetworkBehaviour.h"
#include "services/realtime/RealtimeCallbacks.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace services::console {
class Console;
}
namespace services::realtime {
class NetworkView;
class Player;
} // namespace services::realtime

namespace zarn {

class ATV;
class Shooter;

/*
  The driver's three axes. The owner's copy reads them from the engine while
  its own player drives and streams them to the other copies, which take them
  only from the vehicle's owner and only within [-1, 1].
*/
class ATVInput : public services::realtime::NetworkBehaviour {
public:
    static constexpr const char* STREAM_METHOD = "__atvInput";

    float Horizontal = 0;
    float Vertical = 0;
    float Brake = 0;
    engine::Ref<ATV> atv;

    // "Horizontal", "Vertical" or "Jump" (the brake); -1 for any other name.
    float GetAxis(std::string_view axis) const;

    void Awake() override;
    void Update() override;

private:
    void Stream();
    bool sentOnce = false;
    std::array<float, 3> lastSent{};
};

// Arcade physics of the vehicle, the same on every copy: a rolling ball moves it,
// the body follows the ball and is steered by torque.
class ArcadeVehicleController : public engine::MonoBehaviour {
public:
    enum class MovementMode { Velocity = 0, AngularVelocity = 1 };
    enum class groundCheck { rayCast = 0, sphereCaste = 1 };
    struct PhysicsMaterial {
        float dynamicFriction = 0.6f;
    };

    engine::Ref<ATVInput> atvInput;
    MovementMode movementMode = MovementMode::Velocity;
    groundCheck GroundCheck = groundCheck::rayCast;
    int drivableSurface = ~0;
    float MaxSpeed = 30, accelaration = 10, turn = 4;
    float gravity = 7;
    float downforce = 5;
    bool AirControl = false;
    bool kartLike = false;
    float driftMultiplier = 1.5f;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Rigidbody> carBody;
    engine::AnimationCurve frictionCurve = engine::AnimationCurve::Linear(0, 0.6f, 1, 0.1f);
    engine::AnimationCurve turnCurve = engine::AnimationCurve::Linear(0, 0.3f, 1, 1);
    PhysicsMaterial frictionMaterial;
    engine::Ref<engine::Transform> BodyMesh;
    std::array<engine::Ref<engine::Transform>, 2> FrontWheels, RearWheels;
    float BodyTilt = 8;
    engine::Ref<engine::AudioSource> engineSound, SkidSound;
    float minPitch = 0.6f, MaxPitch = 1.8f;

    engine::RaycastHit hit;
    engine::Vector3 carVelocity;
    float skidWidth = 0;
    float radius = 0.5f, horizontalInput = 0, verticalInput = 0;
    engine::Vector3 origin;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool Grounded();
    float BrakeInput() const { return atvInput ? atvInput->Brake : 0; }
    void Visuals(float dt);
    bool ballDetached = false;
    float maxAngularVelocity = 7; // the engine's default, in radians per second
    engine::Vector3 bodyOffset; // the body's position relative to the ball
};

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

// Reloads the scene when the local player's own object enters it.
class RestartSceneTrigger : public engine::MonoBehaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace zarn
