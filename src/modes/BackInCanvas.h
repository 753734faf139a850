#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"

#include <string>

namespace services::realtime {
class Player;
}

namespace zarn {

// The death screen of the regular modes, as far as the death camera uses it: it
// names the killer and holds the countdown line the camera writes.
class BackInCanvas : public engine::MonoBehaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "BackInCanvas";

    engine::Ref<engine::Text> backInTxt;
    engine::Ref<engine::Text> byUsernameTxt;
    std::string scoreReceived;
    int classUsed = -1;

    void Init(services::realtime::Player* /*killer*/, const std::string& killerNickName,
              const std::string& scoreReceivedName, int classUsedIndex) {
        if (byUsernameTxt) byUsernameTxt->text = killerNickName;
        scoreReceived = scoreReceivedName.empty() ? "Body" : scoreReceivedName;
        classUsed = classUsedIndex;
    }
};

} // namespace zarn
