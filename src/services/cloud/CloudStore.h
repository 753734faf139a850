#pragma once

#include "services/sqlite/SqliteDatabase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace services::cloud {

// The database's embedded storage: one SQLite database (a file, or ":memory:"
// in tests) with the accounts, their sessions and one JSON text per account
// record. Values go in as bound parameters, never as SQL text, and every write
// is one transaction committed with a full sync, so a write that was answered
// survives a crash of the process.
class CloudStore {
public:
    struct Account {
        std::string uid;
        std::string email;
        std::string displayName;
        std::string photoUrl;
        std::string passwordHash;
    };

    // Throws std::runtime_error when the database cannot be opened; a damaged
    // file is kept aside and the store starts empty (damage()).
    explicit CloudStore(const std::string& path);
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    std::optional<Account> FindAccountByEmail(const std::string& email) const;
    std::optional<Account> FindAccount(const std::string& uid) const;
    void AddAccount(const Account& account);

    // Sessions are kept by a hash of their token, never the token itself, and
    // end at their expiry (seconds since the epoch); adding one drops the expired.
    void AddSession(const std::string& tokenHash, const std::string& uid, int64_t now, int64_t expiresAt);
    std::optional<std::string> SessionUid(const std::string& tokenHash, int64_t now) const;
    // A live session's new expiry.
    void ExtendSession(const std::string& tokenHash, int64_t now, int64_t expiresAt);
    void RemoveSession(const std::string& tokenHash);

    // The JSON text of users/<uid>; none when the account has no record.
    std::optional<std::string> Record(const std::string& uid) const;
    // None removes the record.
    void SetRecord(const std::string& uid, const std::optional<std::string>& json);

    const std::optional<services::sqlite::Damage>& damage() const { return db.damage(); }

private:
    services::sqlite::SqliteDatabase db;
};

} // namespace services::cloud
