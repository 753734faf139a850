#pragma once

#include <string>

namespace zarn {

// The signed-in identity passed with the user-changed event; the empty user
// (Clean) stands for nobody signed in.
struct User {
    std::string displayName;
    std::string email;
    std::string photoURL;
    std::string UID;

    static User Clean() { return {}; }

    bool LoggedIn() const { return !email.empty() && !UID.empty(); }

    bool operator==(const User&) const = default;
    bool Equals(const User& other) const { return *this == other; }

    std::string ToString() const {
        return "\ndisplayName:" + displayName + "\nemail:" + email + "\nphotoURL:" + photoURL + "\nUID:" + UID;
    }
};

} // namespace zarn
