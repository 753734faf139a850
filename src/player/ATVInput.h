#pragma once

#include "engine/Object.h"
#include "services/realtime/NetworkBehaviour.h"

#include <array>
#include <string_view>

namespace zarn {

class ATV;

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

} // namespace zarn
