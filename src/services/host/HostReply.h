#pragma once

#include <string>

namespace services::host {

// The page answers a request as "payload&id" so the game can match the answer to
// its request. Neither part may hold a '&': the format has no escape.
struct HostReply {
    std::string payload;
    std::string id;

    bool operator==(const HostReply&) const = default;
};

std::string MakeReply(const std::string& payload, const std::string& id);
// The first piece is the payload and the second the id; an id that is missing reads as empty.
HostReply SplitReply(const std::string& text);

} // namespace services::host
