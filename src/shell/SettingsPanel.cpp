#include "shell/SettingsPanel.h"

#include "player/PlatformDetector.h"

namespace zarn {

float SettingsPanel::DefaultVolume() { return PlatformDetector::isMobile() ? 1.0f : 0.3f; }

// Until the editor entry is built.
void SettingsPanel::EnterZarnEditor() {}

} // namespace zarn
