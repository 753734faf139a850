// The coin cipher's reading side gets stored text that anyone could have
// written: Base64 and the decryption must refuse it, never crash.
#include "FuzzInput.h"
#include "data/NewEncryptor.h"

#include <algorithm>

using zarn::NewEncryptor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string password = in.Piece();
    const std::string text = in.Rest();

    // Strict Base64 reads back to the very same text.
    if (const auto bytes = NewEncryptor::FromBase64(text)) FUZZ_CHECK(NewEncryptor::ToBase64(*bytes) == text);

    const auto result = NewEncryptor::DecryptWithReason(text, password);
    FUZZ_CHECK(result.text.empty() || result.error.empty());

    // A balance enciphered reads back with the same password (a text that is not
    // UTF-8 is refused on the way back, by design).
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (plain && text.size() <= 64) {
        const std::string sealed = NewEncryptor::Encrypt(text, password);
        if (!sealed.empty()) FUZZ_CHECK(NewEncryptor::DecryptWithReason(sealed, password).text == text);
    }
    return 0;
}
