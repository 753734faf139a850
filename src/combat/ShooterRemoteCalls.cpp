#include "combat/Shooter.h"

#include "combat/ShooterInternal.h"
#include "player/Health.h"
#include "shell/DebugNew.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zarn {

using namespace shooter_internal;

namespace {

bool ReadPoints(const Value& value, std::vector<engine::Vector3>& out) {
    const Value::Array* list = value.If<Value::Array>();
    if (!list || list->empty() || list->size() > static_cast<size_t>(Shooter::kMaxShotPoints)) return false;
    out.clear();
    for (const Value& v : *list) {
        const engine::Vector3* p = v.If<engine::Vector3>();
        if (!p) return false;
        out.push_back(*p);
    }
    return true;
}

void Refuse(const std::string& method, const std::string& why) {
    DebugNew::LogWarning("Shooter." + method + ": " + why + ", call ignored");
}

bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

bool Shooter::FromOwner(const RpcInfo& info, const char* method) const {
    NetworkView* view = networkView();
    if (view && info.senderActor == view->OwnerActorNr()) return true;
    DebugNew::LogWarning(std::string("Shooter.") + method + ": ignored a call from actor " +
                         std::to_string(info.senderActor) + ", who does not own the view");
    return false;
}

void Shooter::RegisterRemoteCalls(NetworkView& view) {
    view.RegisterRpc("RPCShoot", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCShoot")) return;
        std::vector<engine::Vector3> ats, normals;
        if (args.size() != 5 || !ReadPoints(args[0], ats) || !ReadPoints(args[1], normals) ||
            ats.size() != normals.size() || !args[2].Is<int>() || !args[3].Is<int>() || !args[4].Is<int>()) {
            DebugNew::LogWarning("Shooter.RPCShoot: malformed shot ignored");
            return;
        }
        RPCShoot(ats, normals, args[2].AsInt(), args[3].AsInt(), args[4].AsInt());
    });
    view.RegisterRpc("RpcOnMouseUp", *this, [this](const Value::Array&, const RpcInfo& info) {
        if (FromOwner(info, "RpcOnMouseUp")) RpcOnMouseUp();
    });
    view.RegisterRpc("RPCSetWeapon", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCSetWeapon")) return;
        if (args.size() != 2 || !args[0].Is<int>() || !args[1].Is<int>()) {
            DebugNew::LogWarning("Shooter.RPCSetWeapon: malformed call ignored");
            return;
        }
        RPCSetWeapon(args[0].AsInt(), args[1].AsInt());
    });
    view.RegisterRpc("RPCOnClassChanged", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCOnClassChanged")) return;
        if (args.size() != 3 || !args[0].Is<int>() || !args[1].Is<int>() || !args[2].Is<int>()) {
            DebugNew::LogWarning("Shooter.RPCOnClassChanged: malformed call ignored");
            return;
        }
        RPCOnClassChanged(args[0].AsInt(), args[1].AsInt(), args[2].AsInt());
    });
    view.RegisterRpc(kEnsureKillRpc, *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, kEnsureKillRpc)) return;
        if (args.size() != 1 || !args[0].Is<int>()) {
            DebugNew::LogWarning("Shooter.RPCEnsureKill: malformed call ignored");
            return;
        }
        RPCEnsureKill(args[0].AsInt());
    });
    // A blast: [damage or damages, showFeedback, target ids], every value in range.
    auto readBlast = [](const Value::Array& args, bool perTarget, std::vector<int>& damages, bool& feedback,
                        std::vector<int>& ids) {
        if (args.size() != 3 || !args[1].Is<bool>() || !args[2].Is<Value::IntArray>()) return false;
        if (perTarget) {
            if (!args[0].Is<Value::IntArray>()) return false;
            damages = *args[0].If<Value::IntArray>();
        } else {
            if (!args[0].Is<int>()) return false;
            damages = {args[0].AsInt()};
        }
        ids = *args[2].If<Value::IntArray>();
        feedback = args[1].AsBool();
        if (ids.empty() || ids.size() > static_cast<size_t>(kMaxShotPoints)) return false;
        return std::all_of(damages.begin(), damages.end(), [](int d) { return d >= 0 && d <= Health::MAX_AMOUNT; });
    };
    view.RegisterRpc("RPCExplosiveDamage", *this, [this, readBlast](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCExplosiveDamage")) return;
        std::vector<int> damages, ids;
        bool feedback = false;
        if (!readBlast(args, false, damages, feedback, ids)) {
            DebugNew::LogWarning("Shooter.RPCExplosiveDamage: malformed call ignored");
            return;
        }
        RPCExplosiveDamage(damages[0], feedback, ids);
    });
    view.RegisterRpc("RPCBarrelExplosiveDamage", *this,
                     [this, readBlast](const Value::Array& args, const RpcInfo& info) {
                         if (!FromOwner(info, "RPCBarrelExplosiveDamage")) return;
                         std::vector<int> damages, ids;
                         bool feedback = false;
                         if (!readBlast(args, true, damages, feedback, ids)) {
                             DebugNew::LogWarning("Shooter.RPCBarrelExplosiveDamage: malformed call ignored");
                             return;
                         }
                         RPCBarrelExplosiveDamage(damages, feedback, ids);
                     });
    view.RegisterRpc("RPCForceGameEndedForAll", *this, [this](const Value::Array&, const RpcInfo& info) {
        if (FromOwner(info, "RPCForceGameEndedForAll")) RPCForceGameEndedForAll();
    });
    RegisterRelays(view);
}

void Shooter::RegisterRelays(NetworkView& view) {
    // A call without arguments, taken from the owner only.
    auto plain = [this, &view](const char* method, void (Shooter::*handler)()) {
        view.RegisterRpc(method, *this, [this, method, handler](const Value::Array& args, const RpcInfo& info) {
            if (!FromOwner(info, method)) return;
            if (!args.empty()) return Refuse(method, "unexpected arguments");
            (this->*handler)();
        });
    };
    // A call with one bool, taken from the owner only.
    auto flag = [this, &view](const char* method, void (Shooter::*handler)(bool)) {
        view.RegisterRpc(method, *this, [this, method, handler](const Value::Array& args, const RpcInfo& info) {
            if (!FromOwner(info, method)) return;
            if (args.size() != 1 || !args[0].Is<bool>()) return Refuse(method, "malformed");
            (this->*handler)(args[0].AsBool());
        });
    };
    auto shortName = [](const Value& v) {
        const std::string* name = v.If<std::string>();
        return name && !name->empty() && name->size() <= kMaxAnimatorName ? name : nullptr;
    };
    plain("RPCEndOfDance", &Shooter::RPCEndOfDance);
    plain("RPCDefuseBomb", &Shooter::RPCDefuseBomb);
    plain("RPCStopDefuseBomb", &Shooter::RPCStopDefuseBomb);
    flag("RPCSetAirState", &Shooter::RPCSetAirState);
    flag("RPCSetCrouch", &Shooter::RPCSetCrouch);
    view.RegisterRpc("RPCInitiateDance", *this, [this, shortName](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCInitiateDance")) return;
        const std::string* name = args.size() == 1 ? shortName(args[0]) : nullptr;
        if (!name) return Refuse("RPCInitiateDance", "no emote name");
        RPCInitiateDance(*name);
    });
    view.RegisterRpc("RPCSetAnimatorBoolForEveryone", *this,
                     [this, shortName](const Value::Array& args, const RpcInfo& info) {
                         if (!FromOwner(info, "RPCSetAnimatorBoolForEveryone")) return;
                         const std::string* name = args.size() == 2 ? shortName(args[0]) : nullptr;
                         if (!name || !args[1].Is<bool>()) return Refuse("RPCSetAnimatorBoolForEveryone", "malformed");
                         RPCSetAnimatorBoolForEveryone(*name, args[1].AsBool());
                     });
    view.RegisterRpc("RPCSetAnimatorLayerWeightForEveryone", *this, [this](const Value::Array& args,
                                                                          const RpcInfo& info) {
        if (!FromOwner(info, "RPCSetAnimatorLayerWeightForEveryone")) return;
        const int* layer = args.size() == 2 ? args[0].If<int>() : nullptr;
        const float* weight = args.size() == 2 ? args[1].If<float>() : nullptr;
        if (!layer || !weight || *layer < 0 || *layer >= kAnimatorLayers || !(*weight >= 0 && *weight <= 1))
            return Refuse("RPCSetAnimatorLayerWeightForEveryone",
                          "layer or weight out of range (" + (args.empty() ? std::string() : args[0].ToString()) + ")");
        RPCSetAnimatorLayerWeightForEveryone(*layer, *weight);
    });
    view.RegisterRpc("RPCJumpPad", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCJumpPad")) return;
        if (args.size() != 1 || !args[0].Is<int>()) return Refuse("RPCJumpPad", "malformed");
        RPCJumpPad(args[0].AsInt());
    });
    view.RegisterRpc("RPCTeleportTo", *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (!FromOwner(info, "RPCTeleportTo")) return;
        const engine::Vector3* position = args.size() == 2 ? args[0].If<engine::Vector3>() : nullptr;
        const engine::Quaternion* rotation = args.size() == 2 ? args[1].If<engine::Quaternion>() : nullptr;
        if (!position || !rotation || !IsFinite(*position) ||
            !(std::isfinite(rotation->x) && std::isfinite(rotation->y) && std::isfinite(rotation->z) &&
              std::isfinite(rotation->w)))
            return Refuse("RPCTeleportTo", "position or rotation out of range");
        RPCTeleportTo(*position, *rotation);
    });
    // Any client may set off a barrel: the rocket of a shooter who died explodes on another client.
    view.RegisterRpc("RPCExplodeBarrel", *this, [this](const Value::Array& args, const RpcInfo&) {
        const std::string* barrel = args.size() == 2 ? args[0].If<std::string>() : nullptr;
        const double* at = args.size() == 2 ? args[1].If<double>() : nullptr;
        if (!barrel || barrel->empty() || !at || !std::isfinite(*at)) return Refuse("RPCExplodeBarrel", "malformed");
        RPCExplodeBarrel(*barrel, *at);
    });
    view.RegisterRpc(kNeckStream, *this, [this](const Value::Array& args, const RpcInfo& info) {
        if (isMine || !FromOwner(info, kNeckStream)) return;
        const int* pitch = args.size() == 1 ? args[0].If<int>() : nullptr;
        if (!pitch || *pitch < -kMaxNeckPitch || *pitch > kMaxNeckPitch) return Refuse(kNeckStream, "pitch out of range");
        neckNetworkXRotation = *pitch;
    });
}

} // namespace zarn
