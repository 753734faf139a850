#pragma once

#include <string>
#include <variant>

namespace services::cloud {

// What the dependency check finds; only an attached database is available.
enum class DependencyStatus { Available, UnavailableOther };

std::string DependencyStatusName(DependencyStatus status);

// The signed-in account as the auth service knows it.
struct AuthUser {
    std::string uid;
    std::string email;
    std::string displayName;
    std::string photoUrl;
};

// One read of a path: the value as raw JSON text, or nothing at all.
struct DataSnapshot {
    bool exists = false;
    std::string rawJson;

    bool Exists() const { return exists; }
    const std::string& GetRawJsonValue() const { return rawJson; }
};

// The result of a write, which carries nothing but its completion.
using Written = std::monostate;

} // namespace services::cloud
