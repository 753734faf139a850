#pragma once

#include "shell/Popup.h"

namespace zarn {

// The sign-in panel, downloaded by name. Only what the match scene opens is here yet.
class LoginPanel : public Popup {
public:
    static constexpr const char* TEMPLATE_NAME = "LoginPanel";
};

} // namespace zarn
