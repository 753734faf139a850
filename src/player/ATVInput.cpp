/*
 * Carries the driver's steering, throttle and brake from the owner's client to the other copies of
 * the vehicle. On the owner's copy Update reads the axes, or zeroes them when its player does not
 * drive, and Stream sends them on a change. On the other copies the handler registered in Awake
 * checks each message and writes the same three fields, so a reader of the fields need not know
 * which side it runs on.
 */
#include "player/ATVInput.h"

#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "player/ATV.h"
#include "services/realtime/NetworkView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zarn {

using services::realtime::NetworkView;
using services::realtime::RpcInfo;
using services::realtime::RpcTarget;
using services::realtime::Value;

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
        // The owner's fields come from Update, so the owning client drops the message, as does a
        // copy whose current owner is not the sender.
        if (!own || own->IsMine() || info.senderActor != own->OwnerActorNr()) return;
        std::array<float, 3> got{};
        bool sound = args.size() == got.size();
        for (std::size_t i = 0; sound && i < got.size(); ++i) {
            const double* v = args[i].If<double>();
            const float* f = args[i].If<float>();
            // An argument that is neither double nor float becomes NAN, which isfinite refuses.
            // The fields are written after all three values pass, so {0.5, 2, 0} changes none of
            // them.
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
        // Receivers refuse the whole message for one value beyond 1, so the clamp keeps the stream
        // acceptable.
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
    // The values count as sent once RPC reports success; after a failed send the next Update tries
    // again.
    if (networkView()->RPC(STREAM_METHOD, RpcTarget::Others, Horizontal, Vertical, Brake)) {
        sentOnce = true;
        lastSent = now;
    }
}

} // namespace zarn
