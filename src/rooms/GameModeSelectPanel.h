#pragma once

#include "shell/Popup.h"

namespace zarn {

// The quick-play mode picker, fetched by name from the content loader and opened
// by the overlay; it hands the choice to AlltimeUIManager::SetGameMode. Nothing
// of its own yet.
class GameModeSelectPanel : public Popup {
public:
    static constexpr const char* kTemplateName = "GameModeSelectPanel";
};

} // namespace zarn
