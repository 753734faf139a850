#pragma once

#include <string>

namespace zarn {

// Device settings: the region table, the default volume and the map editor entry.
class SettingsPanel {
public:
    // 1.0 on phones, 0.3 elsewhere.
    static float DefaultVolume();
    static void EnterZarnEditor();
};

} // namespace zarn
