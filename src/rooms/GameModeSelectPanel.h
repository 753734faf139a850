#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "shell/GameModePicker.h"

#include <functional>
#include <string>
#include <vector>

namespace zarn {

// The quick-play mode picker. The overlay fetches it by name, opens it and
// keeps the callback; a mode button hands its mode's name to
// AlltimeUIManager::SetGameMode, which calls back and closes the picker.
class GameModeSelectPanel : public GameModePicker {
public:
    // Hidden on the Poki and CrazyGames portals.
    std::vector<engine::Ref<engine::GameObject>> hideForPokiAndCg;

    using Popup::Show;
    using Popup::Close;
    void Show() override;
    void Close(std::function<void()> onfinish) override;
    void OnChoseGameMode(const std::string& gameModeName);
};

} // namespace zarn
