#pragma once

namespace zarn {

// The distribution channel and edition. Only what the player data needs so far.
class SdkManager {
public:
    // Accounts are off only on one web portal's phone build; this client is the
    // phone channel, where they are on.
    static bool AccountsEnabled() { return true; }
};

} // namespace zarn
