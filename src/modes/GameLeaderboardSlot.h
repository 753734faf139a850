#pragma once

#include "engine/Color.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"

#include <string>

namespace zarn {

// One scoreboard row. The optional columns (kills, deaths, KDR, ZP) are left
// out of rows that have no text for them.
class GameLeaderboardSlot : public engine::MonoBehaviour {
public:
    static constexpr int NAME_LIMIT = 65;

    engine::Ref<engine::Text> primaryTxt;
    engine::Ref<engine::Text> scoreTxt;
    engine::Ref<engine::Text> killsTxt;
    engine::Ref<engine::Text> deathsTxt;
    engine::Ref<engine::Text> kdrTxt;
    engine::Ref<engine::Text> zpTxt;

    void Init(bool setUserColor, bool active, int rank, const std::string& playerName, int score, int kills,
              int deaths, int zp);
    void SetColor(engine::Color c);
};

} // namespace zarn
