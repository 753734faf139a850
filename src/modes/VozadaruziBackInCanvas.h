#pragma once

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"

#include <functional>
#include <string>

namespace services::realtime {
class NetworkView;
class Player;
}

namespace zarn {

// The bomb-defuse death screen, as far as the death camera uses it: the
// spectating and damage lines, the spectating panel the round end hides and the
// arrow buttons' switch callback.
class VozadaruziBackInCanvas : public engine::MonoBehaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "VozadaruziBackInCanvas";

    engine::Ref<engine::GameObject> spectatingPanel;
    engine::Ref<engine::Text> spectatingTxt;
    engine::Ref<engine::Text> damageTxt;
    std::function<void(int)> onChangeSpectator;

    void Init(services::realtime::Player* /*killerView*/, const std::string& /*scoreReceived*/, int /*classUsed*/,
              std::function<void(int)> changeSpectator) {
        onChangeSpectator = std::move(changeSpectator);
    }
    void UpdateSpectatingText(const std::string& name, services::realtime::NetworkView* /*view*/) {
        if (spectatingTxt) spectatingTxt->text = name;
    }
    void OnRoundEnded() {
        if (spectatingPanel) spectatingPanel->SetActive(false);
    }
    // The arrow buttons.
    void ChangeSpectator(int move) {
        if (onChangeSpectator) onChangeSpectator(move);
    }
};

} // namespace zarn
