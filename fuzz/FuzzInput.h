#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

// Reads a fuzz input front to back: fixed-size numbers and texts cut at a byte
// that seeds can write by hand (a line feed by default).
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : text(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return at >= text.size(); }
    std::uint8_t Byte() { return empty() ? 0 : static_cast<std::uint8_t>(text[at++]); }
    template <class T> T Number() {
        T value{};
        char bytes[sizeof(T)] = {};
        for (char& b : bytes) b = static_cast<char>(Byte());
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    // Up to the next `end` (which is dropped), or the rest.
    std::string Piece(char end = '\n') {
        if (empty()) return {};
        const std::size_t stop = text.find(end, at);
        const std::size_t length = (stop == std::string_view::npos ? text.size() : stop) - at;
        std::string piece(text.substr(at, length));
        at += length + 1;
        return piece;
    }
    std::string Rest() {
        if (empty()) return {};
        std::string rest(text.substr(at));
        at = text.size();
        return rest;
    }

private:
    std::string_view text;
    std::size_t at = 0;
};

} // namespace fuzz

// A broken promise of a parser: abort so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
