// Names, chat and clan tags that other players wrote, through the text
// helpers and the patterns the game runs over them.
#include "FuzzInput.h"
#include "data/PlayerDataStore.h"
#include "shell/TextHelpers.h"
#include "shell/TextPattern.h"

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

    // A pattern that does not compile answers none; one that does stays in bounds.
    const TextPattern compiled(pattern, (limit & 1) != 0);
    (void)compiled.Matches(text);
    if (const auto spans = compiled.FindAll(text))
        for (const auto& span : *spans) FUZZ_CHECK(span.at + span.length <= text.size());
    (void)compiled.ReplaceAll(text, pattern);
    return 0;
}
