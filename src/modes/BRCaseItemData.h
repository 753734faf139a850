#pragma once

namespace zarn {

// One item a battle-royale chest can hold, and what a ground pickup offers:
// a catalogue weapon with the rounds left in its magazine.
struct BRCaseItemData {
    static constexpr int FULL_MAGAZINE = -1;

    float weight = 10;
    int weapon = -1; // index in the catalogue's weapon list
    int currentAmmo = FULL_MAGAZINE;
};

} // namespace zarn
