#pragma once

#include <string>

namespace services::cloud {

// Salted slow password hashes (PBKDF2 with HMAC-SHA-256 and a random 16-byte
// salt per account). The stored text names its own work factor, so raising the
// setting later keeps old hashes verifiable. Passwords are never kept otherwise.
class PasswordHasher {
public:
    static constexpr int DefaultIterations = 600000;

    explicit PasswordHasher(int iterations = DefaultIterations);

    // "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
    std::string Hash(const std::string& password) const;
    static bool Verify(const std::string& password, const std::string& stored);
    // Verify, counted.
    bool Matches(const std::string& password, const std::string& stored) const;
    // A stored text that no password matches and that takes as long to check as a new hash.
    std::string Unmatchable() const;
    // Hashes made and checked so far.
    int Derivations() const { return derivations; }

    // `bytes` random bytes from the system's generator, as hex.
    static std::string RandomHex(int bytes);

private:
    int iterations;
    mutable int derivations = 0;
};

} // namespace services::cloud
