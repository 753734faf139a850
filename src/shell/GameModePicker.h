#pragma once

#include "shell/Popup.h"

namespace zarn {

// The quick-play mode picker as the overlay knows it: fetched by template name
// onto the overlay canvas and kept, shown, and closed by
// AlltimeUIManager::SetGameMode once a mode is chosen. The panel itself lives
// above the base.
class GameModePicker : public Popup {
public:
    static constexpr const char* kTemplateName = "GameModeSelectPanel";
};

} // namespace zarn
