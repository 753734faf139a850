#include "services/realtime/NetworkTransformView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "services/realtime/NetworkView.h"

#include <cmath>

namespace services::realtime {

void NetworkTransformView::Awake() {
    view = GetComponent<NetworkView>();
    if (!view || view->IsMine()) return;
    view->RegisterRpc(STREAM_METHOD, *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!view || info.senderActor != view->OwnerActorNr() || args.size() != 2) return;
        const auto* position = args[0].If<engine::Vector3>();
        const auto* rotation = args[1].If<engine::Quaternion>();
        if (!position || !rotation) return;
        targetPosition = *position;
        targetRotation = *rotation;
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
    bool moved = !sentOnce || engine::Vector3::Distance(position, lastSentPosition) > 0.001f ||
                 !(rotation == lastSentRotation);
    if (!moved) return;
    if (view->RPC(STREAM_METHOD, RpcTarget::Others, position, rotation)) {
        nextSendAt = now + 1 / sendsPerSecond;
        sentOnce = true;
        lastSentPosition = position;
        lastSentRotation = rotation;
    }
}

} // namespace services::realtime
