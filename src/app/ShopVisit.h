#pragma once

#include <ostream>

namespace zarn {

class BotMatch;

// The player's visit to the shop after the matches, clicked through the menu
// as a person would: the cheapest item the balance affords is bought through
// its tile and the dialog (which also equips it), then the daily crate is
// claimed. Prints what it bought and claimed; nothing it does fails the run.
void VisitShop(BotMatch& match, std::ostream& out);

} // namespace zarn
