#pragma once

#include <string>

namespace zarn {

// Random texts of capital letters and digits from the client's generator.
class RandomStringGenerator {
public:
    static constexpr const char* CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    static std::string Generate(int length);
};

} // namespace zarn
