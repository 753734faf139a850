#pragma once

#include <cstdint>
#include <string>

namespace services::realtime {

// A team of the room's team list: its name and the code its members carry.
struct Team {
    std::string name;
    std::uint8_t code = 0;

    bool operator==(const Team&) const = default;
};

} // namespace services::realtime
