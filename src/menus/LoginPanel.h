#pragma once

#include "shell/Popup.h"

namespace zarn {

// The sign-in panel, downloaded by name: a panel that shows and closes, with no form.
class LoginPanel : public Popup {
public:
    static constexpr const char* TEMPLATE_NAME = "LoginPanel";
};

} // namespace zarn
