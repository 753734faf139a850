#include "player/ATV.h"

#include "catalogue/RoomProperties.h"
#include "combat/Shooter.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/LayerMask.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/SceneManager.h"
#include "engine/SphereCollider.h"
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

constexpr const char* kExit = "RPCExit";

Shooter* LocalDriver(const ATV& atv) {
    Shooter* driver = atv.playerInside.get();
    return driver && driver->isMine ? driver : nullptr;
}

engine::Quaternion FromTo(engine::Vector3 from, engine::Vector3 to) {
    from = from.normalized();
    to = to.normalized();
    const float dot = std::clamp(engine::Vector3::Dot(from, to), -1.0f, 1.0f);
    engine::Vector3 axis = engine::Vector3::Cross(from, to);
    if (axis.sqrMagnitude() < 1e-10f) return engine::Quaternion::identity();
    return engine::Quaternion::AngleAxis(std::acos(dot) * 57.2957795f, axis);
}

} // namespace

// ---- ATVInput ----

float ATVInput::GetAxis(std::string_view axis) const {
    if (axis == "Horizontal") return Horizontal;
    if (axis == "Vertical") return Vertical;
    if (axis == "Jump") return Brake;
    return -1;
}

void ATVInput::Awake() {
    NetworkView* view = networkView();
    if (!view) return;
    view->RegisterRpc(STREAM_METHOD, *this, [this](const Value::Array& args, const RpcInfo& info) {
        NetworkView* own = networkView();
        if (!own || own->IsMine() || info.senderActor != own->OwnerActorNr()) return;
        std::array<float, 3> got{};
        bool sound = args.size() == got.size();
        for (std::size_t i = 0; sound && i < got.size(); ++i) {
            const double* v = args[i].If<double>();
            const float* f = args[i].If<float>();
            double value = v ? *v : f ? *f : NAN;
            sound = std::isfinite(value) && value >= -1 && value <= 1;
            got[i] = static_cast<float>(value);
        }
        if (!sound) {
            world().log().Write(engine::LogLevel::Warning, std::string(STREAM_METHOD) + " of view " +
                                                               std::to_string(own->ViewID()) + " refused");
            return;
        }
        Horizontal = got[0];
        Vertical = got[1];
        Brake = got[2];
    });
}

void ATVInput::Update() {
    NetworkView* view = networkView();
    if (!view || !view->IsMine()) return;
    // Only the driver's own client steers; a client whose request was refused never does.
    if (atv && atv->DrivenHere()) {
        const engine::Input& input = engine::Input::Current();
        Horizontal = std::clamp(input.GetAxis("Horizontal"), -1.0f, 1.0f);
        Vertical = std::clamp(input.GetAxis("Vertical"), -1.0f, 1.0f);
        Brake = std::clamp(input.GetAxis("Jump"), -1.0f, 1.0f);
    } else {
        Horizontal = Vertical = Brake = 0;
    }
    Stream();
}

void ATVInput::Stream() {
    const std::array<float, 3> now{Horizontal, Vertical, Brake};
    if (sentOnce && now == lastSent) return;
    if (networkView()->RPC(STREAM_METHOD, RpcTarget::Others, Horizontal, Vertical, Brake)) {
        sentOnce = true;
        lastSent = now;
    }
}

// ---- ArcadeVehicleController ----

void ArcadeVehicleController::Start() {
    if (engine::Rigidbody* ball = rb.get())
        if (auto* sphere = ball->GetComponent<engine::SphereCollider>()) radius = sphere->radius;
    if (movementMode == MovementMode::AngularVelocity) maxAngularVelocity = 100;
}

void ArcadeVehicleController::OnEnable() {
    engine::Rigidbody* ball = rb.get();
    if (!ball) return;
    if (!ballDetached) {
        // The ball rolls on its own; the body follows it.
        bodyOffset = transform().position() - ball->transform().position();
        ball->transform().SetParent(nullptr, true);
        ballDetached = true;
    }
    ball->isKinematic = false;
}

void ArcadeVehicleController::OnDisable() {
    if (engine::Rigidbody* ball = rb.get()) {
        ball->isKinematic = true;
        ball->velocity = {};
        ball->angularVelocity = {};
    }
}

void ArcadeVehicleController::OnDestroy() {
    if (ballDetached && rb) world().Destroy(rb->gameObject());
}

void ArcadeVehicleController::Update() {
    if (atvInput) {
        horizontalInput = atvInput->Horizontal;
        verticalInput = atvInput->Vertical;
    }
    Visuals(world().time().deltaTime);
}

void ArcadeVehicleController::Visuals(float dt) {
    const float step = std::max(world().time().fixedDeltaTime, 1e-4f);
    for (auto& wheel : FrontWheels) {
        engine::Transform* w = wheel.get();
        if (!w) continue;
        engine::Vector3 e = w->localRotation().eulerAngles();
        engine::Quaternion target = engine::Quaternion::Euler(e.x, horizontalInput * 30, e.z);
        w->SetLocalRotation(engine::Quaternion::Slerp(w->localRotation(), target, dt * 0.7f / step));
    }
    if (engine::Transform* body = BodyMesh.get()) {
        engine::Quaternion target = engine::Quaternion::identity();
        if (carVelocity.z > 1) {
            target = engine::Quaternion::Euler(engine::Mathf::Clamp01(carVelocity.z / MaxSpeed) * -5,
                                               body->localRotation().eulerAngles().y, BodyTilt * horizontalInput);
        }
        body->SetLocalRotation(engine::Quaternion::Slerp(body->localRotation(), target, dt * 0.4f / step));
    }
    const float speed = carVelocity.magnitude();
    const float sideways = std::fabs(carVelocity.x);
    if (engine::AudioSource* skid = SkidSound.get()) {
        const bool drifting = kartLike && BrakeInput() > 0.1f && speed > 15 && sideways > 1;
        skid->volume = drifting || sideways > 30 ? 1.0f : 0.0f;
    }
    if (engine::AudioSource* engineAudio = engineSound.get())
        engineAudio->pitch =
            minPitch + engine::Mathf::Clamp01(std::fabs(carVelocity.z) / MaxSpeed) * (MaxPitch - minPitch);
}

bool ArcadeVehicleController::Grounded() {
    engine::Rigidbody* ball = rb.get();
    const float maxDistance = radius + 0.2f;
    origin = ball->transform().position();
    if (GroundCheck == groundCheck::sphereCaste) {
        engine::Vector3 down = transform().up() * -1.0f;
        return engine::Physics::SphereCast(origin + engine::Vector3::up() * radius, radius + 0.1f, down, hit,
                                           maxDistance, drivableSurface);
    }
    return engine::Physics::Raycast(origin, engine::Vector3::down(), hit, maxDistance, drivableSurface);
}

void ArcadeVehicleController::FixedUpdate() {
    engine::Rigidbody* ball = rb.get();
    engine::Rigidbody* body = carBody.get();
    if (!ball || !body) return;
    const float dt = world().time().fixedDeltaTime;
    engine::Transform& self = transform();
    carVelocity = self.InverseTransformDirection(body->velocity);
    if (carVelocity.x != 0) frictionMaterial.dynamicFriction = frictionCurve.Evaluate(std::fabs(carVelocity.x) / 100);

    const float brake = BrakeInput();
    const float speed = carVelocity.magnitude();
    float t = turnCurve.Evaluate(speed / MaxSpeed);
    if (kartLike && brake > 0.1f) t *= driftMultiplier;

    if (Grounded()) {
        if (std::fabs(verticalInput) > 0.1f || std::fabs(carVelocity.z) > 1) {
            const float s = carVelocity.z >= 0 ? 1.0f : -1.0f;
            body->AddTorque(self.up() * (horizontalInput * s * turn * 100 * t));
        }
        // The engine freezes all of a body's rotation, not one axis: braking stops the ball's roll.
        if (!kartLike) ball->freezeRotation = brake > 0.1f;
        if (std::fabs(verticalInput) > 0.1f && (kartLike || brake < 0.1f)) {
            if (movementMode == MovementMode::Velocity) {
                ball->velocity = engine::Vector3::Lerp(ball->velocity, self.forward() * (verticalInput * MaxSpeed),
                                                       engine::Mathf::Clamp01(accelaration / 10 * dt));
            } else {
                ball->angularVelocity =
                    engine::Vector3::Lerp(ball->angularVelocity, self.right() * (verticalInput * MaxSpeed / radius),
                                          engine::Mathf::Clamp01(accelaration * dt));
            }
        }
        ball->AddForce(self.up() * -(downforce * ball->mass));
        engine::Quaternion aligned = FromTo(self.up(), hit.normal) * self.rotation();
        self.SetRotation(engine::Quaternion::Slerp(self.rotation(), aligned, 0.12f));
    } else {
        if (AirControl) body->AddTorque(self.up() * (horizontalInput * turn * 100 * t));
        engine::Quaternion upright = FromTo(self.up(), engine::Vector3::up()) * self.rotation();
        self.SetRotation(engine::Quaternion::Slerp(self.rotation(), upright, 0.02f));
        ball->velocity = engine::Vector3::Lerp(ball->velocity, ball->velocity + engine::Vector3::down() * gravity,
                                               engine::Mathf::Clamp01(dt * gravity));
    }
    if (movementMode == MovementMode::AngularVelocity && ball->angularVelocity.magnitude() > maxAngularVelocity)
        ball->angularVelocity = ball->angularVelocity.normalized() * maxAngularVelocity;
    // Only yaw comes from the body's spin; tilt follows the ground above.
    body->angularVelocity = engine::Vector3::up() * engine::Vector3::Dot(body->angularVelocity, engine::Vector3::up());
    self.SetPosition(ball->transform().position() + bodyOffset);
    body->velocity = ball->velocity;
}

// ---- ATV ----

void ATV::Awake() {
    RealtimeClient::Of(world()).AddCallbackTarget(*this);
    if (NetworkView* view = networkView())
        view->RegisterRpc(kExit, *this, [this](const Value::Array&, const RpcInfo& info) {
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

bool ATV::IsThisView(const NetworkView& view) const { return networkView() == &view; }

bool ATV::DrivenHere() const {
    NetworkView* view = networkView();
    return view && view->IsMine() && LocalDriver(*this);
}

void ATV::ActivateVehicle(bool isActive) {
    for (auto& component : componentsToControl)
        if (component) component->SetEnabled(isActive);
    if (rb) rb->isKinematic = !isActive;
    if (!isActive && myCameraFollow) myCameraFollow->SetActive(false);
    for (engine::AudioSource* source : gameObject().GetComponentsInChildren<engine::AudioSource>(true))
        source->mute = !isActive;
}

void ATV::Update() {
    if (occupied && !playerInside) {
        // The driver's object went away (its player left) without getting off.
        occupied = false;
        ActivateVehicle(false);
    }
    engine::Transform* pivot = myCameraFollowParent.get();
    engine::Transform* target = myCameraFollowParentTargetPos.get();
    if (pivot && target && pivot->gameObject().activeInHierarchy()) {
        const engine::Vector3 from = transform().position();
        const engine::Vector3 to = target->position();
        const engine::Vector3 along = to - from;
        engine::RaycastHit blocked;
        const float length = along.magnitude();
        if (length > 1e-4f && engine::Physics::Raycast(from, along / length, blocked, length,
                                                       engine::LayerMask::GetMask("Map")))
            pivot->SetPosition(blocked.point - along / length * 0.1f);
        else
            pivot->SetPosition(to);
    }
    if (transform().position().y < -3) {
        FallOrBurn();
        return;
    }
    const engine::Input& input = engine::Input::Current();
    if (!input.GetKeyDown(engine::KeyCode::E)) return;
    if (currentLookedAt().get() == this) TryEnter();
    NetworkView* view = networkView();
    if (view && view->IsMine() && playerInside) TryExit();
}

void ATV::FallOrBurn() {
    NetworkView* view = networkView();
    if (Shooter* driver = playerInside.get())
        if (auto* health = driver->GetComponent<Health>())
            health->LocalDie(view ? view->Owner() : nullptr, driver, "", true);
    if (view && view->IsMine()) RealtimeClient::Of(world()).Destroy(*view);
}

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

void ATV::TryEnter() {
    const float now = world().time().time;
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
    if (!input || input->isDancing) return;
    if (NetworkView* view = networkView()) view->RequestOwnership();
}

void ATV::TryExit() {
    DebugNew::Log("trying to exit...");
    NetworkView* view = networkView();
    if (!view || !view->IsMine() || !playerInside) return;
    RealtimeClient::Of(world()).RemoveBufferedRPCs(*view, kExit);
    DebugNew::Log("valid! calling RPCExit");
    view->RPC(kExit, RpcTarget::AllBufferedViaServer);
}

void ATV::RPCExit() {
    if (Shooter* driver = playerInside.get()) {
        driver->SetMyVehicle(nullptr);
        playerInside = nullptr;
    }
    occupied = false;
    ActivateVehicle(false);
}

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

Shooter* ATV::GetShooterFromPlayer(services::realtime::Player* player) {
    if (!player) {
        DebugNew::LogError("[GetShooterFromPlayer] Player is null");
        return nullptr;
    }
    const Value* id = player->CustomProperties().Find(RoomProperties::PLAYER_VIEW_ID_KEY);
    const int* viewId = id ? id->If<int>() : nullptr;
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

std::string ATV::GetATVInfos() {
    std::ostringstream report;
    report << "ATV Report:\n";
    for (ATV* atv : engine::World::Current()->FindObjectsOfType<ATV>()) {
        NetworkView* view = atv->networkView();
        report << engine::Format("ATV ID: {0}", {view ? view->ViewID() : 0}) << "\n";
        if (Shooter* driver = atv->playerInside.get()) {
            report << " - Occupied by: " + driver->gameObject().name() << "\n";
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
    console.AddCommand("atv-info-all", "Reports every vehicle in the scene", [] { return GetATVInfos(); });
}

// ---- RestartSceneTrigger ----

void RestartSceneTrigger::OnTriggerEnter(engine::Collider& other) {
    // Every copy of every player passes through; only the local player's own object restarts this client.
    NetworkView* view = other.GetComponentInParent<NetworkView>();
    if (!view || !view->IsMine()) return;
    engine::SceneManager& scenes = world().scenes();
    scenes.LoadScene(scenes.GetActiveScene().name);
}

} // namespace zarn
