#pragma once

#include "engine/Text.h"
#include "shell/Popup.h"

#include <string>

namespace zarn {

// The menu's information panel: a title and a body, shown by the info buttons.
class InfoPanel : public Popup {
public:
    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Text> contentTxt;

    void Init(const std::string& title, const std::string& content);
};

} // namespace zarn
