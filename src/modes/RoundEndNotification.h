#pragma once

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace services::realtime {
class Player;
}

namespace zarn {

// The round-end banner of the bomb-defuse mode: the winning side, the most
// valuable player of that side with a reason, and a closing line.
class RoundEndNotification : public engine::MonoBehaviour {
public:
    enum class MVPReason { MostKills = 0, MostDamage = 1, PlantingBomb = 2, DefusingBomb = 3 };
    static constexpr int REASONS = 4;

    engine::Ref<engine::Image> winningTeamBackgroundImage;
    engine::Ref<engine::Image> winningTeamImage;
    std::shared_ptr<engine::Sprite> ctSprite, tSprite;
    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Text> title2Txt;
    engine::Ref<engine::Text> randomMatchFactTxt;
    std::string shownWinner;

    void Init(const std::string& winningTeam);

    static const char* ReasonText(MVPReason reason);
    // The player property that ranks a reason.
    static const char* ReasonKey(MVPReason reason);
    // A member's value for the reason, 0 when missing or out of range.
    static int ValueOf(const services::realtime::Player& player, MVPReason reason);
    // The first member with the highest value; none for an empty list.
    static services::realtime::Player* PickMvp(const std::vector<services::realtime::Player*>& members,
                                               MVPReason reason);

private:
    MVPReason DrawReason();
};

} // namespace zarn
