#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zarn {

// The coin cipher: turns the decimal text of a balance into Base64 that only a
// holder of the same password (the account id) can read back. AES-256-CBC with
// key and IV derived from the password by PBKDF2-HMAC-SHA1.
//
// Every stored balance was enciphered with CoinCipherSettings: its values are
// frozen, and changing any of them makes existing balances unreadable. The
// output is deterministic (same text and password, same Base64).
class NewEncryptor {
public:
    using Bytes = std::vector<unsigned char>;

    struct CoinCipherSettings {
        static constexpr std::array<unsigned char, 8> salt{0x57, 0x67, 0x0f, 0xdb, 0x6d, 0x94, 0x18, 0xd0};
        static constexpr int iterations = 2;
        static constexpr std::size_t keyLength = 32;
        static constexpr std::size_t ivLength = 16;
    };

    // What a decryption gave: the text, or an empty text and the reason it failed.
    // A refused blank or "null" input has neither.
    struct DecryptResult {
        std::string text;
        std::string error;
    };

    // "" for a blank text or password, or a text containing "null".
    // Throws std::runtime_error only if OpenSSL itself fails.
    static std::string Encrypt(const std::string& text, const std::string& password);
    // "" for blank or "null" input; "" with the reason logged to DebugNew when the
    // text cannot be read back with this password.
    static std::string Decrypt(const std::string& encryptedText, const std::string& password);
    // Decrypt without the log line, so the reason can be checked.
    static DecryptResult DecryptWithReason(const std::string& encryptedText, const std::string& password);

    // The 32-byte AES key and the 16-byte IV derived from the password.
    static std::pair<Bytes, Bytes> GetAesKeyAndIV(const std::string& password);
    // PBKDF2 (RFC 2898) with HMAC-SHA1 over the password's bytes.
    static Bytes Pbkdf2HmacSha1(const std::string& password, std::span<const unsigned char> salt, int iterations,
                                std::size_t length);

    // Standard Base64, padded, no line breaks.
    static std::string ToBase64(std::span<const unsigned char> bytes);
    // Strict: nullopt for any character outside the alphabet, a length that is not
    // a multiple of 4, misplaced padding or non-zero trailing bits.
    static std::optional<Bytes> FromBase64(const std::string& text);
};

} // namespace zarn
