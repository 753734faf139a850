#pragma once

#include "engine/Color.h"

#include <string>

namespace zarn {

// The look of the two teams in one kind of team match. Pictures are named by
// their sprite; the two override images may be empty.
struct TeamSelectDesign {
    std::string team1sprite;
    std::string overrideTeam1SelectImage;
    std::string overrideTeam2SelectImage;
    std::string team2sprite;
    engine::Color team1color;
    engine::Color team2color;
    std::string team1name;
    std::string team2name;
};

} // namespace zarn
