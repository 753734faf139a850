#pragma once

#include "shell/InboxMessages.h"

namespace zarn {

// The inbox. There is no inbox panel: it keeps the added messages in memory
// (InboxMessages), so the givers of rewards can be checked.
class InboxManager : public InboxMessages {
public:
    // Unread messages light the menu's inbox badge; none are read back, so the badge stays off.
    static bool HasNewMessages() { return false; }
    // A sign-in (or a new account) reaches the inbox; it loads nothing.
    static void OnLoggedIn(bool /*isRegister*/) {}
};

} // namespace zarn
