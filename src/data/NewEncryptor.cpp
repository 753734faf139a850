/*
 * Enciphers and deciphers texts with OpenSSL and converts the bytes to and from Base64. Encrypt
 * screens its input, derives key and IV from the password, runs the cipher and encodes the result;
 * DecryptWithReason takes the same steps backwards and turns failures into an error text. Decrypt
 * adds the log line to that. Both directions share GetAesKeyAndIV and RunCipher, so they stay each
 * other's inverse only while they use the same derivation and cipher.
 */
#include "data/NewEncryptor.h"

#include "shell/DebugNew.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace zarn {

namespace {

constexpr const char* cryptographicError = "Decryption failed due to a cryptographic error.";
constexpr const char* formatError = "Decryption failed due to input format error.";
constexpr const char* argumentError = "Decryption failed due to an argument error.";
constexpr const char* unexpectedError = "An unexpected error occurred: ";

using Bytes = NewEncryptor::Bytes;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Takes the earliest queued OpenSSL error as the reason, then empties the queue so that a later
// failure does not report a leftover of this one.
std::runtime_error OpenSslFailure(const std::string& what)
{
    char reason[256] = "no OpenSSL reason";
    if (const unsigned long code = ERR_get_error(); code != 0) {
        ERR_error_string_n(code, reason, sizeof reason);
    }
    ERR_clear_error();
    return std::runtime_error(what + ": " + reason);
}

// OpenSSL counts in int; a longer buffer would be silently cut short.
int OpenSslLength(std::size_t size)
{
    // Room for one block stays free below the int limit, because padding makes the output longer
    // than the input.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max() - EVP_MAX_BLOCK_LENGTH)) {
        throw std::invalid_argument("input too long for the cipher");
    }
    return static_cast<int>(size);
}

std::span<const unsigned char> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// AES-256-CBC with PKCS#7 padding, one way. Only deciphering can be rejected by the
// cipher (wrong key, damaged data, bad padding): that gives nullopt.
std::optional<Bytes> RunCipher(std::span<const unsigned char> input, const Bytes& key, const Bytes& iv, bool encrypt)
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) {
        throw OpenSslFailure("cipher context could not be created");
    }
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        throw OpenSslFailure("cipher could not be set up");
    }
    // Padding adds 1 to 16 bytes: 5 bytes of text give 16 of cipher text, and 16 give 32.
    Bytes output(input.size() + EVP_MAX_BLOCK_LENGTH);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), OpenSslLength(input.size())) != 1
        || EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        if (encrypt) {
            throw OpenSslFailure("enciphering failed");
        }
        // A rejected text is an expected outcome here; its queued error would otherwise turn up as
        // the reason of a later, unrelated failure.
        ERR_clear_error();
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

// Decodes the code point at `pos` and moves past it; nullopt for a malformed,
// overlong or surrogate sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos)
{
    // The caller must keep `pos` below text.size(). On nullopt `pos` has not moved.
    const auto lead = static_cast<unsigned char>(text[pos]);
    // The high bits of the lead byte give the length: 0xC3 is 110xxxxx, so 2. A stray continuation
    // byte such as 0xA9 matches no case and gives 0.
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        return std::nullopt;
    }
    // The mask keeps the lead byte's payload. For 0xC3 0xA9 it is 0x7F >> 2 = 0x1F, which leaves
    // 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by length. 0xC0 0x80 decodes to 0, below the 0x80 that two bytes must reach, so it
    // is refused as overlong.
    constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallestOfLength[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += length;
    return codePoint;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        if (!NextCodePoint(text, pos)) {
            return false;
        }
    }
    return true;
}

// The Unicode White_Space set, so a password of no-break spaces counts as blank too.
bool IsWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// An empty text is blank; malformed UTF-8 is not.
bool IsBlank(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const auto codePoint = NextCodePoint(text, pos);
        if (!codePoint || !IsWhiteSpace(*codePoint)) {
            return false;
        }
    }
    return true;
}

// For plain text, where "null" is refused anywhere in it, unlike in IsRefusedCipherText.
bool IsRefused(const std::string& text, const std::string& password)
{
    return IsBlank(text) || IsBlank(password) || text.find("null") != std::string::npos;
}

// Base64 may spell "null" by chance, so a stored cipher text is refused only when
// it is the database's "null" itself; refusing every text that contains it would
// lose the balances that happen to encipher that way.
bool IsRefusedCipherText(const std::string& text, const std::string& password)
{
    return IsBlank(text) || IsBlank(password) || text == "null";
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

std::string NewEncryptor::Encrypt(const std::string& text, const std::string& password)
{
    if (IsRefused(text, password)) {
        return "";
    }
    const auto [key, iv] = GetAesKeyAndIV(password);
    // The dereference holds because RunCipher gives nullopt only when deciphering; a failed
    // enciphering throws.
    return ToBase64(*RunCipher(AsBytes(text), key, iv, true));
}

std::string NewEncryptor::Decrypt(const std::string& encryptedText, const std::string& password)
{
    DecryptResult result = DecryptWithReason(encryptedText, password);
    if (!result.error.empty()) {
        DebugNew::Log(result.error);
    }
    // A member is not moved out on return by itself, so without std::move the text would be
    // copied.
    return std::move(result.text);
}

NewEncryptor::DecryptResult NewEncryptor::DecryptWithReason(const std::string& encryptedText,
                                                            const std::string& password)
{
    if (IsRefusedCipherText(encryptedText, password)) {
        return {};
    }
    try {
        const auto cipherBytes = FromBase64(encryptedText);
        if (!cipherBytes) {
            return {"", formatError};
        }
        const auto [key, iv] = GetAesKeyAndIV(password);
        const auto plainBytes = RunCipher(*cipherBytes, key, iv, false);
        // No MAC: a wrong password passes the padding check about once in 256 tries,
        // and what it gives back is almost never valid UTF-8.
        if (!plainBytes) {
            return {"", cryptographicError};
        }
        std::string text(plainBytes->begin(), plainBytes->end());
        if (!IsValidUtf8(text)) {
            return {"", cryptographicError};
        }
        return {std::move(text), ""};
    } catch (const std::invalid_argument&) {
        // std::invalid_argument is itself a std::exception, so this handler has to stand before
        // the general one.
        return {"", argumentError};
    } catch (const std::exception& e) {
        return {"", unexpectedError + std::string(e.what())};
    }
}

std::pair<NewEncryptor::Bytes, NewEncryptor::Bytes> NewEncryptor::GetAesKeyAndIV(const std::string& password)
{
    // One run gives 48 bytes, split into 0-31 for the key and 32-47 for the IV. Two runs of 32 and
    // 16 bytes would differ: the IV would repeat the start of the key.
    Bytes derived = Pbkdf2HmacSha1(password, CoinCipherSettings::salt, CoinCipherSettings::iterations,
                                   CoinCipherSettings::keyLength + CoinCipherSettings::ivLength);
    const auto ivStart = derived.begin() + CoinCipherSettings::keyLength;
    // The IV is copied out before the erase below cuts these bytes off.
    Bytes iv(ivStart, derived.end());
    derived.erase(ivStart, derived.end());
    return {std::move(derived), std::move(iv)};
}

NewEncryptor::Bytes NewEncryptor::Pbkdf2HmacSha1(const std::string& password, std::span<const unsigned char> salt,
                                                 int iterations, std::size_t length)
{
    Bytes derived(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), OpenSslLength(password.size()), salt.data(), OpenSslLength(salt.size()),
                          iterations, EVP_sha1(), OpenSslLength(length), derived.data())
        != 1) {
        throw OpenSslFailure("key derivation failed");
    }
    return derived;
}

std::string NewEncryptor::ToBase64(std::span<const unsigned char> bytes)
{
    // Four characters per started group of three, plus the terminating zero OpenSSL writes.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), OpenSslLength(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<NewEncryptor::Bytes> NewEncryptor::FromBase64(const std::string& text)
{
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    // The length is a non-zero multiple of 4 here, so the index size() - 2 exists.
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const int value = Base64Value(text[i]);
        if (value < 0) {
            return std::nullopt;
        }
        // At most 6 unwritten bits wait when 6 more arrive, so 12 bits hold them all and the mask
        // drops those already written.
        bits = ((bits << 6) | static_cast<std::uint32_t>(value)) & 0xFFF;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // For "TWFu", T = 19 and W = 22 make 1238 with 12 bits; 1238 >> 4 = 77 is "M". The
            // cast cuts off older bits still above the byte.
            bytes.push_back(static_cast<unsigned char>(bits >> bitCount));
        }
    }
    // Left-over bits must be zero, so every byte string has exactly one spelling.
    if ((bits & ((1u << bitCount) - 1)) != 0) {
        // "QQ==" leaves four zero bits and gives "A"; "QR==" would give the same byte but leaves
        // 0001, so it is refused.
        return std::nullopt;
    }
    return bytes;
}

} // namespace zarn
