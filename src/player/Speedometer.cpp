#include "player/Speedometer.h"

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Rigidbody.h"
#include "engine/Text.h"

#include <cmath>

namespace zarn {

void Speedometer::Start() {
    devOptionsEnabled = engine::PlayerPrefs::Current().GetInt("developerOptions", 0) == 1;
    if (text) text->gameObject().SetActive(devOptionsEnabled);
}

void Speedometer::LateUpdate() {
    if (!devOptionsEnabled || !text || !rb) return;
    float speed = std::hypot(rb->velocity.x, rb->velocity.z);
    // F2 writes a speed as "0.00" does: two decimals, at least one digit before the point.
    text->text = engine::Format("velocity magnitude: {0:F2}", {speed});
}

} // namespace zarn
