#pragma once

namespace zarn {

// The device settings' defaults and the map editor entry, which the start-up,
// the ads and the pointer lock need whether or not a settings panel exists.
class DeviceSettings {
public:
    static constexpr int DEFAULT_MOUSE_ACCELERATION = 0;

    // 1.0 on phones, 0.3 elsewhere.
    static float DefaultVolume();
    static void EnterZarnEditor();
};

} // namespace zarn
