/*
 * Registers a shooter's remote calls on its network view and checks each one before the handler
 * runs. Most go through BindRpc, which tests the sender, then the number and types of the
 * arguments, then their ranges, and logs a warning in place of calling the handler when a test
 * fails. Signals without arguments test only the sender. A few calls are bound by hand because
 * their rules differ, such as the barrel call, which need not come from the owner.
 * RegisterRemoteCalls is the entry point and ends by calling RegisterRelays.
 */
#include "combat/Shooter.h"

#include "combat/ExplosiveBarrel.h"
#include "combat/ShooterInternal.h"
#include "player/Health.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/DebugNew.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace zarn {

using namespace shooter_internal;
using services::realtime::RealtimeClient;

namespace {

// The tails of the refusal lines, as the developer log shows them.
constexpr const char* kMalformedShot = "malformed shot ignored";
constexpr const char* kMalformedCall = "malformed call ignored";
// BindRpc logs its refusal text as it stands, so these constants carry the whole tail, ending
// included.
constexpr const char* kMalformedRelay = "malformed, call ignored";
constexpr const char* kUnexpectedArguments = "unexpected arguments, call ignored";

void LogRefusal(const std::string& method, const std::string& tail) {
    DebugNew::LogWarning("Shooter." + method + ": " + tail);
}

// Adds the ending itself, so the reason must come without it: "malformed" for RPCExplodeBarrel
// logs "Shooter.RPCExplodeBarrel: malformed, call ignored".
void Refuse(const std::string& method, const std::string& why) { LogRefusal(method, why + ", call ignored"); }

bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A peer's value for a handler's parameter: only a value of that very type is taken.
template <class T> bool Read(const Value& value, T& out) {
    // There is no conversion: an int sent for a float parameter is refused. On a mismatch the
    // output keeps its old value.
    const T* v = value.If<T>();
    if (v) out = *v;
    return v != nullptr;
}

// Points, as a shot carries them: a list of positions.
bool Read(const Value& value, std::vector<engine::Vector3>& out) {
    // This overload is chosen for vectors of positions only. A vector of ints goes through the
    // template above and must arrive as exactly that type.
    const Value::Array* list = value.If<Value::Array>();
    if (!list) return false;
    out.clear();
    for (const Value& v : *list) {
        const engine::Vector3* p = v.If<engine::Vector3>();
        // One wrong element refuses the whole list. The output may then be partly filled, so
        // callers must drop it when this returns false.
        if (!p) return false;
        out.push_back(*p);
    }
    return true;
}

// Stops at the first value that does not fit. It indexes without a bounds check and relies on
// ReadArgs having compared the sizes. With no parameters the result is true and args goes unused.
template <class... T, std::size_t... I>
bool ReadEach([[maybe_unused]] const Value::Array& args, std::tuple<T...>& values, std::index_sequence<I...>) {
    return (Read(args[I], std::get<I>(values)) && ...);
}

// One value for each parameter, in order, and nothing more.
template <class... T> bool ReadArgs(const Value::Array& args, std::tuple<T...>& values) {
    // The size test must come first, since ReadEach would otherwise read past a short list. A
    // handler with two parameters refuses both one and three values.
    return args.size() == sizeof...(T) && ReadEach(args, values, std::index_sequence_for<T...>{});
}

// For handlers without a range rule; the number and types of the values are still checked by
// ReadArgs.
constexpr auto kAnyValues = [](const auto&...) { return true; };

// A shot or a blast names one to kMaxShotPoints points or targets.
template <class List> bool IsShotList(const List& list) {
    return !list.empty() && list.size() <= static_cast<std::size_t>(Shooter::kMaxShotPoints);
}

// Both ends are allowed: zero damage passes, a negative one does not.
bool IsDamage(int damage) { return damage >= 0 && damage <= Health::MAX_AMOUNT; }

} // namespace

// Without a view no sender can be matched, so the call is refused and logged.
bool Shooter::FromOwner(const RpcInfo& info, const char* method) const {
    NetworkView* view = networkView();
    if (view && info.senderActor == view->OwnerActorNr()) return true;
    DebugNew::LogWarning(std::string("Shooter.") + method + ": ignored a call from actor " +
                         std::to_string(info.senderActor) + ", who does not own the view");
    return false;
}

// The pointers method and refusal are kept for as long as the call stays registered, so pass
// string literals or constants, never the c_str() of a temporary string.
template <class Check, class... Params>
void Shooter::BindRpc(NetworkView& view, const char* method, void (Shooter::*handler)(Params...), const char* refusal,
                      Check inRange) {
    view.RegisterRpc(method, *this, [this, method, handler, refusal, inRange](const Value::Array& args,
                                                                             const RpcInfo& info) {
        if (!FromOwner(info, method)) return;
        // Decaying the types makes the tuple own its values: a const std::string& parameter is
        // read into a std::string that lives until the handler returns.
        std::tuple<std::decay_t<Params>...> values;
        // The order matters: inRange may look only at values that were really read, and a failed
        // read skips it.
        if (!ReadArgs(args, values) || !std::apply(inRange, values)) return LogRefusal(method, refusal);
        std::apply([this, handler](const auto&... v) { (this->*handler)(v...); }, values);
    });
}

void Shooter::RegisterRemoteCalls(NetworkView& view) {
    // A signal from the owner; whatever the call carries besides is passed over.
    auto signal = [this, &view](const char* method, void (Shooter::*handler)()) {
        // The inner lambda copies method and handler, so it does not depend on the local signal
        // helper, which is gone once registration ends.
        view.RegisterRpc(method, *this, [this, method, handler](const Value::Array&, const RpcInfo& info) {
            if (FromOwner(info, method)) (this->*handler)();
        });
    };
    // Positions and normals are paired by index, so three positions with two normals are refused.
    BindRpc(view, "RPCShoot", &Shooter::RPCShoot, kMalformedShot,
            [](const auto& ats, const auto& normals, int, int, int) {
                return IsShotList(ats) && ats.size() == normals.size();
            });
    signal("RpcOnMouseUp", &Shooter::RpcOnMouseUp);
    BindRpc(view, "RPCSetWeapon", &Shooter::RPCSetWeapon, kMalformedCall, kAnyValues);
    BindRpc(view, "RPCOnClassChanged", &Shooter::RPCOnClassChanged, kMalformedCall, kAnyValues);
    BindRpc(view, kEnsureKillRpc, &Shooter::RPCEnsureKill, kMalformedCall, kAnyValues);
    // One damage value serves all the listed targets, unlike the barrel call below, which carries
    // one for each.
    BindRpc(view, "RPCExplosiveDamage", &Shooter::RPCExplosiveDamage, kMalformedCall,
            [](int damage, bool, const std::vector<int>& ids) { return IsShotList(ids) && IsDamage(damage); });
    BindRpc(view, "RPCBarrelExplosiveDamage", &Shooter::RPCBarrelExplosiveDamage, kMalformedCall,
            [](const std::vector<int>& damages, bool, const std::vector<int>& ids) {
                // One damage per target, each at most the blast's damage at its centre.
                auto inBlast = [](int damage) { return damage >= 0 && damage <= ExplosiveBarrel::damage; };
                // Equal sizes let the handler pair the lists by index: damages 30 and 10 with ids
                // 4 and 9 pass, but a third id without a damage is refused. The sizes are compared
                // before the damages are looked at.
                return IsShotList(ids) && damages.size() == ids.size() &&
                       std::all_of(damages.begin(), damages.end(), inBlast);
            });
    signal("RPCForceGameEndedForAll", &Shooter::RPCForceGameEndedForAll);
    RegisterRelays(view);
}

void Shooter::RegisterRelays(NetworkView& view) {
    auto shortName = [](const std::string& name) { return !name.empty() && name.size() <= kMaxAnimatorName; };
    auto finite = [](const engine::Quaternion& q) {
        return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    };
    // Bound with BindRpc and not as a signal, so extra arguments are refused here, not passed
    // over.
    BindRpc(view, "RPCEndOfDance", &Shooter::RPCEndOfDance, kUnexpectedArguments, kAnyValues);
    BindRpc(view, "RPCDefuseBomb", &Shooter::RPCDefuseBomb, kUnexpectedArguments, kAnyValues);
    BindRpc(view, "RPCStopDefuseBomb", &Shooter::RPCStopDefuseBomb, kUnexpectedArguments, kAnyValues);
    BindRpc(view, "RPCSetAirState", &Shooter::RPCSetAirState, kMalformedRelay, kAnyValues);
    BindRpc(view, "RPCSetCrouch", &Shooter::RPCSetCrouch, kMalformedRelay, kAnyValues);
    BindRpc(view, "RPCInitiateDance", &Shooter::RPCInitiateDance, "no emote name, call ignored", shortName);
    BindRpc(view, "RPCSetAnimatorBoolForEveryone", &Shooter::RPCSetAnimatorBoolForEveryone, kMalformedRelay,
            [shortName](const std::string& name, bool) { return shortName(name); });
    view.RegisterRpc("RPCSetAnimatorLayerWeightForEveryone", *this, [this](const Value::Array& args,
                                                                          const RpcInfo& info) {
        if (!FromOwner(info, "RPCSetAnimatorLayerWeightForEveryone")) return;
        // A wrong argument count leaves both pointers null, which the test below turns into a
        // refusal without indexing the list.
        const int* layer = args.size() == 2 ? args[0].If<int>() : nullptr;
        const float* weight = args.size() == 2 ? args[1].If<float>() : nullptr;
        // The weight test is written as a negated range so that NaN is refused too: every
        // comparison with NaN is false, and asking for below 0 or above 1 would let it through.
        if (!layer || !weight || *layer < 0 || *layer >= kAnimatorLayers || !(*weight >= 0 && *weight <= 1))
            return Refuse("RPCSetAnimatorLayerWeightForEveryone",
                          "layer or weight out of range (" + (args.empty() ? std::string() : args[0].ToString()) + ")");
        RPCSetAnimatorLayerWeightForEveryone(*layer, *weight);
    });
    BindRpc(view, "RPCJumpPad", &Shooter::RPCJumpPad, kMalformedRelay, kAnyValues);
    BindRpc(view, "RPCTeleportTo", &Shooter::RPCTeleportTo, "position or rotation out of range, call ignored",
            [finite](engine::Vector3 position, const engine::Quaternion& rotation) {
                return IsFinite(position) && finite(rotation);
            });
    // Any client may set off a barrel: the rocket of a shooter who died explodes on another client.
    // Its time must be about now: a time far ahead would keep the barrel down for good.
    view.RegisterRpc("RPCExplodeBarrel", *this, [this](const Value::Array& args, const RpcInfo& info) {
        const std::string* barrel = args.size() == 2 ? args[0].If<std::string>() : nullptr;
        const double* at = args.size() == 2 ? args[1].If<double>() : nullptr;
        // The finite test has to precede the time comparison, because a NaN time would make that
        // comparison false and pass.
        if (!barrel || barrel->empty() || !at || !std::isfinite(*at)) return Refuse("RPCExplodeBarrel", "malformed");
        // The difference counts both ways, so a time too far in the past is refused as well as one
        // too far ahead.
        if (std::abs(*at - RealtimeClient::Current().Time()) > kMaxBarrelTimeSkew)
            return Refuse("RPCExplodeBarrel", "time out of range");
        const NetworkView* mine = networkView();
        // The sender is not a condition here but an argument: the handler learns whether the owner
        // sent the call.
        RPCExplodeBarrel(*barrel, *at, mine && info.senderActor == mine->OwnerActorNr());
    });
    view.RegisterRpc(kNeckStream, *this, [this](const Value::Array& args, const RpcInfo& info) {
        // The owned copy ignores the stream silently, so its own pitch is never overwritten from
        // the network.
        if (isMine || !FromOwner(info, kNeckStream)) return;
        const int* pitch = args.size() == 1 ? args[0].If<int>() : nullptr;
        // Both limits are allowed. A value beyond them is refused, not clamped, and the last good
        // pitch stays in place.
        if (!pitch || *pitch < -kMaxNeckPitch || *pitch > kMaxNeckPitch) return Refuse(kNeckStream, "pitch out of range");
        neckNetworkXRotation = *pitch;
    });
}

} // namespace zarn
