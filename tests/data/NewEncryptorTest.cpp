/*
 * Fixes the behaviour of the cipher used for stored balances, from the text calls down to their
 * building blocks. Encrypt derives a key and an IV from the password and returns Base64, and
 * Decrypt goes back the same way. DecryptWithReason shows which stage refused: blank input gives
 * no reason, bad Base64 a format error, and a failed decipher or invalid UTF-8 a cryptographic
 * error. The lower layers are compared with published test vectors, so a round trip that is wrong
 * in both directions cannot pass.
 */
#include "data/NewEncryptor.h"

#include "engine/World.h"
#include "shell/DebugNew.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zarn {
namespace {

constexpr const char* accountId = "K7mX2pQ9vR4tL1sN";
constexpr const char* cryptographicError = "Decryption failed due to a cryptographic error.";
constexpr const char* formatError = "Decryption failed due to input format error.";

// Two lower-case digits for each byte, plus the terminator, which is why the buffer holds three
// characters. The bytes must be unsigned, as a negative value would print more than two digits.
std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string hex;
    for (const unsigned char byte : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    // Copies by iterator, so zero bytes inside the text are kept. The key derivation case with an
    // embedded zero relies on this.
    return {text.begin(), text.end()};
}

// Decrypt writes its reasons to the developer log of the running client.
class NewEncryptorTest : public ::testing::Test {
protected:
    engine::World world;
    void SetUp() override { world.MakeCurrent(); }
};

TEST_F(NewEncryptorTest, RoundTripsBalanceTexts)
{
    // One short block, an exact block (padding adds a whole block), several blocks, non-ASCII.
    for (const std::string text : {"120", "0", "1234567890123456", "-98765432109876543210.5", "1 200 €"}) {
        const std::string encrypted = NewEncryptor::Encrypt(text, accountId);
        // An empty result is how Encrypt refuses, so the test stops here before trying to decrypt
        // it.
        ASSERT_NE(encrypted, "") << text;
        EXPECT_EQ(NewEncryptor::Decrypt(encrypted, accountId), text);
    }
}

// Balances already stored were written with these values; the key material must never drift.
TEST_F(NewEncryptorTest, StoredBalanceStillReads)
{
    // The digits stand for a 32-byte key and a 16-byte IV, the sizes AES-256 in a chained mode
    // takes.
    const auto [key, iv] = NewEncryptor::GetAesKeyAndIV(accountId);
    EXPECT_EQ(Hex(key), "3259b0e48d41618558171b1f40bae93a391070f89ad8784e06293b979adf4cbc");
    EXPECT_EQ(Hex(iv), "81214efe2a355cdcfba1be3eba3c13d7");

    // Checked in both directions against a fixed text. A change made alike to Encrypt and Decrypt
    // would still round-trip but leave stored balances unreadable.
    EXPECT_EQ(NewEncryptor::Encrypt("120", accountId), "DG6BQdHGeZq5MshiwpS9xQ==");
    EXPECT_EQ(NewEncryptor::Decrypt("DG6BQdHGeZq5MshiwpS9xQ==", accountId), "120");
}

TEST_F(NewEncryptorTest, IsDeterministicPerTextAndPassword)
{
    const std::string encrypted = NewEncryptor::Encrypt("120", accountId);
    // The IV comes from the password and is not drawn at random, so the same text and password
    // always give the same result.
    EXPECT_EQ(NewEncryptor::Encrypt("120", accountId), encrypted);
    EXPECT_NE(NewEncryptor::Encrypt("121", accountId), encrypted);
    EXPECT_NE(NewEncryptor::Encrypt("120", "another-account"), encrypted);
}

TEST_F(NewEncryptorTest, AnotherPasswordDoesNotReadTheBalance)
{
    const std::string encrypted = NewEncryptor::Encrypt("120", accountId);
    // "wrong-1554" deciphers with valid padding into bytes that are not UTF-8: only that check stops it.
    for (const char* password : {"another-account", "k7zT1cS0dL6mO0dG", "wrong-1554"}) {
        const auto result = NewEncryptor::DecryptWithReason(encrypted, password);
        EXPECT_EQ(result.text, "") << password;
        EXPECT_EQ(result.error, cryptographicError) << password;
        EXPECT_EQ(NewEncryptor::Decrypt(encrypted, password), "") << password;
    }
}

TEST_F(NewEncryptorTest, DamagedCipherTextIsACryptographicError)
{
    const std::string encrypted = NewEncryptor::Encrypt("1234567890123456", accountId); // two blocks
    // Encrypt returned Base64, so the optional holds a value here. Sixteen characters of text gain
    // a full padding block, which makes 32 bytes.
    auto cipherBytes = *NewEncryptor::FromBase64(encrypted);
    ASSERT_EQ(cipherBytes.size(), 32u);
    // Without its last block the data ends in the digit 6, whose byte value of 54 is too large for
    // a padding length, so the decipher fails.
    cipherBytes.resize(16);
    const std::string oneBlockShort = NewEncryptor::ToBase64(cipherBytes);
    const std::string notWholeBlocks = NewEncryptor::ToBase64(Bytes("0123456789"));
    std::string lastBlockChanged = encrypted;
    // The 32 bytes take 44 characters, and position 40 falls within the second block. Choosing
    // between A and B guarantees a real change while the text stays valid Base64.
    lastBlockChanged[40] = lastBlockChanged[40] == 'A' ? 'B' : 'A';

    for (const std::string& damaged : {oneBlockShort, notWholeBlocks, lastBlockChanged}) {
        EXPECT_EQ(NewEncryptor::DecryptWithReason(damaged, accountId).error, cryptographicError) << damaged;
    }
}

TEST_F(NewEncryptorTest, NotBase64IsAFormatError)
{
    // Covers foreign characters, missing, misplaced and surplus padding, the URL alphabet and a
    // leading space. The last one ends in R instead of Q: before two equals signs only the top two
    // bits of that character carry data, and R (17, binary 010001) sets a spare bit that must be
    // zero.
    for (const std::string text : {"not base64!", "DG6BQdHGeZq5MshiwpS9xQ=", "DG6BQdHGeZq5MshiwpS9xQ", "DG6B=dHGeZq5MshiwpS9xQ==",
                                   "DG6BQdHGeZq5MshiwpS9xQ===", "DG6BQdHGeZq5Mshiwp-9xQ==", " DG6BQdHGeZq5MshiwpS9xQ==",
                                   "DG6BQdHGeZq5MshiwpS9xR=="}) {
        const auto result = NewEncryptor::DecryptWithReason(text, accountId);
        EXPECT_EQ(result.text, "") << text;
        EXPECT_EQ(result.error, formatError) << text;
    }
}

TEST_F(NewEncryptorTest, RefusesBlankAndNullInputsWithoutAReason)
{
    struct Case {
        std::string text;
        std::string password;
    };
    // White space includes the Unicode kinds: no-break, ideographic and em space. The word "null"
    // is refused like a blank text.
    const std::vector<Case> cases{
        {"", accountId},        {"   ", accountId},       {"\t\r\n", accountId}, {"\u00a0\u3000", accountId},
        {"120", ""},            {"120", " "},             {"120", "\u2003"},     {"null", accountId},
    };
    for (const auto& [text, password] : cases) {
        EXPECT_EQ(NewEncryptor::Encrypt(text, password), "") << "[" << text << "] [" << password << "]";
        const auto result = NewEncryptor::DecryptWithReason(text, password);
        EXPECT_EQ(result.text, "") << "[" << text << "] [" << password << "]";
        EXPECT_EQ(result.error, "") << "[" << text << "] [" << password << "]";
    }
    // Encrypt refuses a text that merely contains the word, not only one equal to it.
    EXPECT_EQ(NewEncryptor::Encrypt("12null0", accountId), "");
    EXPECT_EQ(NewEncryptor::DecryptWithReason("null", accountId).error, "");
    // A blank-looking text that is not all white space is still enciphered.
    EXPECT_NE(NewEncryptor::Encrypt(" 0 ", accountId), "");
}

TEST_F(NewEncryptorTest, DecryptLogsItsReasonToTheDeveloperLog)
{
    DebugNew::debugOverrideEnable() = true;
    EXPECT_EQ(NewEncryptor::Decrypt("not base64!", accountId), "");
    // Exactly one entry is expected, so a refusal must not be logged twice.
    ASSERT_EQ(world.log().Entries().size(), 1u);
    EXPECT_EQ(world.log().Entries()[0].message, std::string("[DebugNew:0]:") + formatError);
}

TEST_F(NewEncryptorTest, BalanceWhoseCipherTextSpellsNullStillReadsBack)
{
    const std::string stored = NewEncryptor::Encrypt("622426", "uid-7Qm2");
    // Base64 can spell the word by chance, as it does near the end here. Decrypt therefore must
    // not apply the containment rule that Encrypt uses on plain text, or this balance would be
    // lost.
    ASSERT_EQ(stored, "kvw76si41+iVrm3U8nullg==");
    EXPECT_EQ(NewEncryptor::Decrypt(stored, "uid-7Qm2"), "622426");
}

TEST_F(NewEncryptorTest, Pbkdf2MatchesRfc6070)
{
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        std::size_t length;
        std::string expected;
    };
    // SHA-1 yields 20 bytes a block, so the 25-byte case needs a second block cut to 5. The last
    // case passes explicit lengths, because a string built from the literal alone would end at the
    // zero byte.
    const std::vector<Case> cases{
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(NewEncryptor::Pbkdf2HmacSha1(c.password, Bytes(c.salt), c.iterations, c.length)), c.expected)
            << c.password << " x" << c.iterations;
    }
}

TEST_F(NewEncryptorTest, Base64MatchesRfc4648)
{
    // The lengths run through one, two and three leftover bytes. The final case reaches both
    // special characters: ff fe 3e splits into 63, 63, 56 and 62, which is "//4+".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\x3e", "//4+"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(NewEncryptor::ToBase64(Bytes(plain)), encoded);
        EXPECT_EQ(NewEncryptor::FromBase64(encoded), Bytes(plain)) << encoded;
    }
}

} // namespace
} // namespace zarn
