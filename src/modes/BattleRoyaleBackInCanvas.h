#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"

#include <functional>
#include <string>

namespace zarn {

// The battle-royale death and spectator screen, as far as the death camera
// uses it: the spectating and damage lines and the arrow buttons' switch
// callback.
class BattleRoyaleBackInCanvas : public engine::MonoBehaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "BattleRoyaleBackInCanvas";
    static constexpr const char* SPECTATING_PREFIX = "<color=#8A8A8A><size=70%>Spectating:</size></color>\r\n";

    engine::Ref<engine::Text> spectatingTxt;
    engine::Ref<engine::Text> damageTxt;
    engine::Ref<engine::Text> byUsernameTxt;
    std::function<void(int)> onChangeSpectator;

    void Init(const std::string& killerNickName, const std::string& /*scoreReceived*/, int /*classUsed*/,
              std::function<void(int)> changeSpectator) {
        onChangeSpectator = std::move(changeSpectator);
        UpdateSpectatingText(killerNickName);
        if (byUsernameTxt) byUsernameTxt->text = killerNickName;
    }
    void UpdateSpectatingText(const std::string& name) {
        if (spectatingTxt) spectatingTxt->text = SPECTATING_PREFIX + name;
    }
    // The arrow buttons.
    void ChangeSpectator(int move) {
        if (onChangeSpectator) onChangeSpectator(move);
    }
};

} // namespace zarn
