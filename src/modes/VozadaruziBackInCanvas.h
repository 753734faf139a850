/*
 * Declares the death screen, whose widgets are scene references that may be empty and are
 * therefore tested before use. Init supplies the callback that the arrow buttons later call.
 */
#pragma once

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

#include <functional>
#include <memory>
#include <string>

namespace services::realtime {
// Forward declarations are enough here, since both types are used only through pointers.
class NetworkView;
class Player;
}

namespace zarn {

// The bomb-defuse death screen: who killed the player and with what, whom the
// player spectates, and the arrow buttons that change it.
class VozadaruziBackInCanvas : public engine::MonoBehaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "VozadaruziBackInCanvas";
    // Ends with a line break, so the name appended to it appears on its own line below the small
    // grey label.
    static constexpr const char* SPECTATING_PREFIX = "<color=#8A8A8A><size=70%>Spectating:</size></color>\r\n";
    // Length limit that CleanName passes along with the name.
    static constexpr int NAME_LIMIT = 65;

    engine::Ref<engine::GameObject> killedByPanel;
    engine::Ref<engine::GameObject> spectatingPanel;
    engine::Ref<engine::Text> spectatingTxt;
    engine::Ref<engine::Image> teamImg;
    std::shared_ptr<engine::Sprite> terrorIcon, counterTerrorIcon;
    engine::Ref<engine::Text> damageTxt;
    engine::Ref<engine::Text> byUsernameTxt;
    // Empty until Init stores one, and replaced by each later Init.
    std::function<void(int)> onChangeSpectator;

    // Converts 0 to 255 channel values to the 0 to 1 range: 125 becomes about 0.49.
    static engine::Color CtColor() { return {125 / 255.0f, 207 / 255.0f, 245 / 255.0f, 1}; }
    static engine::Color OtherColor() { return {245 / 255.0f, 213 / 255.0f, 125 / 255.0f, 1}; }

    void Init(services::realtime::Player* killerView, const std::string& scoreReceived, int classUsed,
              std::function<void(int)> changeSpectator);
    void UpdateSpectatingText(const std::string& killerNickName, services::realtime::NetworkView* spectatedView);
    void OnRoundEnded() {
        if (spectatingPanel) spectatingPanel->SetActive(false);
    }
    // The arrow buttons.
    void ChangeSpectator(int move) {
        // Calling an empty std::function throws, so a button pressed before Init is ignored.
        if (onChangeSpectator) onChangeSpectator(move);
    }

    // A remote name made safe for rich text.
    static std::string CleanName(const std::string& name);

private:
    void ShowSide(bool isCt);
};

} // namespace zarn
