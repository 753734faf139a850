// Names, chat and clan tags that other players wrote, through the text
// helpers and the patterns the game runs over them.
#include "FuzzInput.h"
#include "data/PlayerDataStore.h"
#include "shell/TextHelpers.h"
#include "shell/TextPattern.h"

#include <memory>
#include <stdexcept>

using zarn::PlayerDataStore;
using zarn::TextHelpers;
using zarn::TextPattern;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t limit = in.Byte();
    const std::string pattern = in.Piece();
    const std::string text = in.Rest();

    FUZZ_CHECK(TextHelpers::WithoutBlanks(text).size() <= text.size());
    FUZZ_CHECK(TextHelpers::ToLower(text).size() == text.size());
    FUZZ_CHECK(TextHelpers::ToUpper(text).size() == text.size());
    (void)TextHelpers::IsBlank(text);
    (void)TextHelpers::WithoutChars(text, pattern);

    (void)PlayerDataStore::RemoveTagsNew(text);
    (void)PlayerDataStore::RemoveTagsKeepColorAndVerify(text, limit);
    (void)PlayerDataStore::RemoveClanIfAny(text);
    FUZZ_CHECK(PlayerDataStore::RemoveMultiSpaces(text).size() <= text.size());

    // The game's patterns are its own; one that does not compile is refused with
    // an exception, and one that does stays inside the text.
    std::unique_ptr<TextPattern> made;
    try {
        made = std::make_unique<TextPattern>(pattern, (limit & 1) != 0);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    const TextPattern& compiled = *made;
    (void)compiled.Matches(text);
    if (const auto spans = compiled.FindAll(text))
        for (const auto& span : *spans) FUZZ_CHECK(span.at + span.length <= text.size());
    (void)compiled.ReplaceAll(text, pattern);
    return 0;
}
