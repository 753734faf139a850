#pragma once

#include "shell/InboxMessages.h"

namespace zarn {

// The inbox. Until the menus are built it only holds the added messages
// (InboxMessages), so the givers of rewards can be checked.
class InboxManager : public InboxMessages {
public:
    // Unread messages light the menu's inbox badge; none are read back until the inbox panel is built.
    static bool HasNewMessages() { return false; }
    // A sign-in (or a new account) reaches the inbox; nothing to load until the inbox panel is built.
    static void OnLoggedIn(bool /*isRegister*/) {}
};

} // namespace zarn
