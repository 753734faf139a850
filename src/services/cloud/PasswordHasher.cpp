/*
 * Derives password hashes with OpenSSL and packs scheme, iterations, salt and hash into one text
 * separated by dollar signs. Verify takes that text apart again and repeats the derivation with
 * the values found in it, so it needs no object and no current setting. Hash and Matches go
 * through an object, which supplies the work factor for new hashes and counts the derivations
 * asked for. Malformed stored text gives false, while a failure inside OpenSSL throws.
 */
#include "services/cloud/PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace services::cloud {

namespace {

// Written into each new hash and compared in Verify, so changing this text makes the hashes
// already stored fail.
constexpr const char* Scheme = "pbkdf2-sha256";
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

std::string ToHex(const unsigned char* bytes, std::size_t count) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0xF];
    }
    return hex;
}

// An empty result stands for bad input as well as for empty input, and Verify refuses both.
std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    if (hex.size() % 2) return bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // from_chars stops at the first character that is no hex digit: "4g" parses as 4 with ptr
        // one short of the end, so the pointer test is what refuses it.
        if (ec != std::errc{} || ptr != hex.data() + i + 2) return {};
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return bytes;
}

std::vector<unsigned char> Derive(const std::string& password, const std::vector<unsigned char>& salt,
                                  int iterations, std::size_t length) {
    std::vector<unsigned char> out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(length),
                          out.data()) != 1)
        throw std::runtime_error("password hashing failed");
    return out;
}

} // namespace

// Values below 1 are raised to 1 because Verify refuses a stored count below 1, and a hash made
// with one could never match.
PasswordHasher::PasswordHasher(int iterations) : iterations(iterations < 1 ? 1 : iterations) {}

std::string PasswordHasher::RandomHex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
    if (RAND_bytes(buffer.data(), bytes) != 1) throw std::runtime_error("no random bytes");
    return ToHex(buffer.data(), buffer.size());
}

std::string PasswordHasher::Hash(const std::string& password) const {
    // Counted before the work, so an attempt that throws is included.
    ++derivations;
    std::vector<unsigned char> salt = FromHex(RandomHex(SaltBytes));
    std::vector<unsigned char> hash = Derive(password, salt, iterations, HashBytes);
    return std::string(Scheme) + "$" + std::to_string(iterations) + "$" + ToHex(salt.data(), salt.size()) + "$" +
           ToHex(hash.data(), hash.size());
}

bool PasswordHasher::Verify(const std::string& password, const std::string& stored) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = stored.find('$', start)) != std::string::npos; start = end + 1)
        parts.push_back(stored.substr(start, end - start));
    parts.push_back(stored.substr(start));
    // Exactly four parts are accepted: "pbkdf2-sha256$1000$aa$bb" splits into four, and one more
    // dollar sign makes five and is refused.
    if (parts.size() != 4 || parts[0] != Scheme) return false;
    int storedIterations = 0;
    auto [ptr, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), storedIterations);
    // Trailing characters, as in "1000x", and numbers too large for an int are refused here,
    // before any derivation starts.
    if (ec != std::errc{} || ptr != parts[1].data() + parts[1].size() || storedIterations < 1) return false;
    std::vector<unsigned char> salt = FromHex(parts[2]);
    std::vector<unsigned char> expected = FromHex(parts[3]);
    if (salt.empty() || expected.empty()) return false;
    // Iterations and output length come from the stored text, not from the current constants. This
    // also makes both buffers equally long for the comparison below.
    std::vector<unsigned char> actual = Derive(password, salt, storedIterations, expected.size());
    // CRYPTO_memcmp takes a time that does not depend on where the bytes differ, unlike memcmp,
    // which may stop at the first difference.
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

bool PasswordHasher::Matches(const std::string& password, const std::string& stored) const {
    // Counts the call even when Verify turns the stored text down before deriving anything.
    ++derivations;
    return Verify(password, stored);
}

std::string PasswordHasher::Unmatchable() const {
    // Salt and hash get their full 32 and 64 hex digits, so the text passes the format checks in
    // Verify. The derivation then runs with this object's iterations instead of ending early.
    return std::string(Scheme) + "$" + std::to_string(iterations) + "$" + std::string(2 * SaltBytes, '0') + "$" +
           std::string(2 * HashBytes, '0');
}

} // namespace services::cloud
