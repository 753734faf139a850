/*
 * Reads a PNG's width and height from its fixed-position header without decoding the image.
 */
#include "engine/Texture2D.h"

#include <cstdint>

namespace engine {

namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
// Signature, chunk length, "IHDR", width, height.
constexpr size_t kHeaderEnd = 8 + 4 + 4 + 4 + 4;

// Bytes 00 00 01 00 give 256. The cast to unsigned char stops bytes above 0x7f from
// sign-extending. The caller must ensure four bytes exist at `at`.
uint32_t BigEndian32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

bool Texture2D::LoadImage(std::string_view data) {
    // The length test comes first, so the fixed offsets below stay inside the data.
    if (data.size() < kHeaderEnd || data.substr(0, 8) != kPngSignature || data.substr(12, 4) != "IHDR") return false;
    uint32_t w = BigEndian32(data, 16);
    uint32_t h = BigEndian32(data, 20);
    // The format allows at most 2^31 - 1 per side.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace engine
