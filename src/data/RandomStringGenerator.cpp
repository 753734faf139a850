/*
 * Builds the text with one draw from CHARACTERS per position; a length of zero or less gives an
 * empty text.
 */
#include "data/RandomStringGenerator.h"

#include "engine/Random.h"

#include <cstring>

namespace zarn {

std::string RandomStringGenerator::Generate(int length) {
    const int count = static_cast<int>(std::strlen(CHARACTERS));
    std::string text;
    for (int i = 0; i < length; ++i) text += CHARACTERS[engine::Random::Current().Range(0, count)];
    return text;
}

} // namespace zarn
