#pragma once

#include "menus/ClanData.h"

#include <functional>
#include <string>

namespace zarn {

// The pieces of the player's own name tag, shared by the menu and the match.
class NameTag {
public:
    // "<sprite=0>" for "verified", else "<sprite=1>" for "verifiedyellow", else
    // "<sprite=2>" for "verifiedgreen"; nothing while signed out.
    static std::string BadgePrefix();
    // The clan's coloured tag in front of a name; an unfit tag gives the bare name, an
    // unfit colour an uncoloured tag.
    static std::string WithClan(const ClanData& clan, const std::string& name);
    // Reads the record of the stored clan. A "null" or blank answer means the clan is gone and
    // the stored tag is cleared; an unreadable record calls nothing.
    static void FetchOwnClan(std::function<void(const ClanData&)> onClan);
};

} // namespace zarn
