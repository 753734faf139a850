#pragma once

#include <string>

namespace zarn {

// The signed-in identity passed with the user-changed event.
struct User {
    std::string DisplayName;
    std::string Email;
    std::string PhotoUrl;
    std::string UserId;

    bool IsEmpty() const { return UserId.empty(); }
};

} // namespace zarn
