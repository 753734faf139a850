/*
 * Fills one scoreboard row from values the caller hands over and recolours its labels. Init
 * switches the row on or off and writes each text; SetColor tints the same labels afterwards. A
 * missing label is skipped, so one code path serves rows with different columns.
 */
#include "modes/GameLeaderboardSlot.h"

#include "data/PlayerDataStore.h"
#include "engine/Format.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace zarn {

namespace {

// The search resumes at the cut, since the following text has moved there. `part` must not be
// empty: an empty match would never end the loop.
void EraseAll(std::string& text, const std::string& part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

void Show(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

} // namespace

void GameLeaderboardSlot::Init(bool setUserColor, bool active, int rank, const std::string& playerName, int score,
                               int kills, int deaths, int zp) {
    // Tags are dealt with before the name goes into the row's own colour markup.
    std::string name = PlayerDataStore::RemoveTagsKeepColorAndVerify(playerName, NAME_LIMIT);
    gameObject().SetActive(active);
    if (setUserColor) {
        // A size tag would blow the row up; colours and badges stay.
        EraseAll(name, "size=");
        Show(primaryTxt, engine::Format("<color=#C6C6C6>{0}. </color><color=white>{1}</color>", {rank, name}));
    } else {
        Show(primaryTxt, engine::Format("{0}. {1}", {rank, name}));
    }
    Show(scoreTxt, std::to_string(score));
    Show(killsTxt, std::to_string(kills));
    Show(deathsTxt, std::to_string(deaths));
    // Zero deaths divide as one, so 7 kills without a death show 7.00.
    Show(kdrTxt, engine::Format("{0:F2}", {static_cast<float>(kills) / static_cast<float>(std::max(deaths, 1))}));
    Show(zpTxt, "+" + std::to_string(zp));
}

void GameLeaderboardSlot::SetColor(engine::Color c) {
    for (const auto* label : {&primaryTxt, &scoreTxt, &killsTxt, &deathsTxt, &kdrTxt, &zpTxt})
        if (*label) (*label)->color = c;
}

} // namespace zarn
