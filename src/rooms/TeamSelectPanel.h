#pragma once

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class TemplateRegistry;
}

namespace zarn {

struct TeamSelectDesign;

/*
  The team choice at the start of a team match and after a team switch: both
  member lists, a countdown, and a pick of the smaller team when time runs out.
  Rule: the panel only asks; onChosenTeam decides and, when it approves, calls
  the approval action, which closes the panel. A refusal opens the panel again
  with the reason, and every Init starts one countdown and one auto-pick anew.
*/
class TeamSelectPanel : public Popup {
public:
    static constexpr const char* TEMPLATE_NAME = "TeamSelectPanel";
    static constexpr const char* FIRST_TIME_KEY = "first-time-team-select";
    static constexpr const char* COUNTDOWN = "OnSecondPassed";

    using ChosenTeam =
        std::function<void(const std::string& teamName, TeamSelectPanel* from, std::function<void()> onApprove)>;

    ChosenTeam onChosenTeam;
    engine::Ref<engine::Text> errorTxt;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::Text> team1List; // "t"
    engine::Ref<engine::Text> team2List; // "ct"
    engine::Ref<engine::Text> team1CountTxt;
    engine::Ref<engine::Text> team2CountTxt;
    std::vector<engine::Ref<engine::Image>> teamSprites; // the two team pictures
    std::vector<engine::Ref<engine::Image>> team1ToColorize;
    std::vector<engine::Ref<engine::Image>> team2ToColorize;
    engine::Ref<engine::GameObject> simpleTutorial;
    engine::Ref<engine::Text> titleTxt;
    // Seconds the player has to choose before the panel picks.
    int autoSelectTime = 6;

    // The panel of the last Init; true when it exists and its object is active.
    static bool TryGet(TeamSelectPanel*& t);
    // The panel's own template, registered under TEMPLATE_NAME unless the registry has one.
    static void EnsureTemplate(engine::TemplateRegistry& registry);

    void Init(ChosenTeam onChosen, const std::string& errorMessage);
    using Popup::Show;
    void Show() override;
    // Bound to the two team buttons ("t" and "ct"); also the auto-pick's.
    void ChooseTeam(const std::string& teamName);
    void OnSecondPassed();

private:
    struct Statics {
        engine::Ref<TeamSelectPanel> instance;
    };

    void ApplyLook(const TeamSelectDesign& design);
    void AutoSelect();
    void TurnHintToSmallerTeam();
    void RefreshLists();
    void StopRoutines();
    engine::Routine IenuAfterRealSeconds(float seconds, std::function<void()> then);
    engine::Routine IenuRefreshLists();

    int secondsLeft = 0;
    engine::RoutineHandle autoPick;
    engine::RoutineHandle hintTurn;
    engine::RoutineHandle listRefresh;
};

} // namespace zarn
