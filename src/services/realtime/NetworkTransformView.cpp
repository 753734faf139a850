/*
 * Carries a transform from the controlling client to the other copies by one remote call. Awake
 * registers a handler that only checks the values and stores them as the target. Update then
 * either sends, on the copy this client controls, or moves the object one step towards the stored
 * target.
 */
#include "services/realtime/NetworkTransformView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "services/realtime/NetworkView.h"

#include <cmath>
#include <string>

namespace services::realtime {

void NetworkTransformView::Awake() {
    view = GetComponent<NetworkView>();
    if (!view || view->IsMine()) return;
    view->RegisterRpc(STREAM_METHOD, *this, [this](const Value::Array& args, const RpcInfo& info) {
        // The owner is read at each call, not once at registration, because ownership may have
        // moved since.
        if (!view || info.senderActor != view->OwnerActorNr() || args.size() != 2) return;
        const auto* position = args[0].If<engine::Vector3>();
        const auto* rotation = args[1].If<engine::Quaternion>();
        if (!position || !rotation) return;
        auto inWorld = [](float v) { return std::isfinite(v) && std::fabs(v) <= WORLD_BOUND; };
        const engine::Quaternion& q = *rotation;
        // Squared in double, so large float components cannot overflow; a NaN or infinite
        // component makes the length non-finite, which is refused below.
        const double length = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
        const char* refused = !inWorld(position->x) || !inWorld(position->y) || !inWorld(position->z)
                                  ? "a position out of the world"
                              : !std::isfinite(length) || length < 1e-6 ? "a rotation that is none"
                                                                         : nullptr;
        if (refused) {
            world().log().Write(engine::LogLevel::Warning, std::string(STREAM_METHOD) + " of view " +
                                                               std::to_string(view->ViewID()) + " refused: " + refused);
            return;
        }
        targetPosition = *position;
        targetRotation = {static_cast<float>(q.x / length), static_cast<float>(q.y / length),
                          static_cast<float>(q.z / length), static_cast<float>(q.w / length)};
        // Until the first accepted call the copy stays where it was built instead of gliding to a
        // default target.
        hasTarget = true;
    });
}

void NetworkTransformView::Update() {
    if (!view) return;
    if (view->IsMine()) {
        Send();
        return;
    }
    if (!hasTarget) return;
    engine::Transform& t = transform();
    if (engine::Vector3::Distance(t.position(), targetPosition) > teleportDistance) {
        t.SetPosition(targetPosition);
        t.SetRotation(targetRotation);
        return;
    }
    // The step depends on elapsed time, not on the frame rate: with smoothing 15 and a frame of
    // 0.02 s it is 1 - e^-0.3, about 0.26 of the remaining way, and two frames of 0.01 s cover the
    // same share.
    float step = 1 - std::exp(-smoothing * world().time().deltaTime);
    t.SetPosition(engine::Vector3::Lerp(t.position(), targetPosition, step));
    t.SetRotation(engine::Quaternion::Slerp(t.rotation(), targetRotation, step));
}

void NetworkTransformView::Send() {
    float now = world().time().time;
    if (now < nextSendAt) return;
    const engine::Transform& t = transform();
    engine::Vector3 position = t.position();
    engine::Quaternion rotation = t.rotation();
    // Compared with the last values sent, not with the last frame, so a slow drift adds up until
    // it passes 0.001 and goes out.
    bool moved = !sentOnce || engine::Vector3::Distance(position, lastSentPosition) > 0.001f ||
                 !(rotation == lastSentRotation);
    if (!moved) return;
    // The send state moves on only after a successful send; a failed one is tried again in the
    // next frame.
    if (view->RPC(STREAM_METHOD, RpcTarget::Others, position, rotation)) {
        nextSendAt = now + 1 / sendsPerSecond;
        sentOnce = true;
        lastSentPosition = position;
        lastSentRotation = rotation;
    }
}

} // namespace services::realtime
