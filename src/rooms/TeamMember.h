#pragma once

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "services/realtime/Team.h"

#include <optional>
#include <string>
#include <vector>

namespace zarn {

class CameraFacingBillboard;

/*
  The team marker of a networked player object: name and icon colours, the
  teammate health colour, the opponents' hidden overhead display and the kill
  score of the owner's team.
  Rule: the owner's team is looked up from the rooms service until it is
  known, then kept until the marker is switched off; thisTeamCode, which the
  player's other components read, holds the last team found. In a mode
  without teams the marker switches itself off at start.
*/
class TeamMember : public engine::MonoBehaviour {
public:
    static constexpr int kNoTeam = -1;
    static constexpr const char* TEAM_T = "t";
    static constexpr const char* TEAM_CT = "ct";
    static constexpr int T_CODE = 2;
    static constexpr int CT_CODE = 1;
    // Where the overhead displays of opponents (and of players whose team is not known yet) go.
    static constexpr int OPPONENT_DISPLAY_LAYER = 10;
    // The team list of every room: "ct" 1, "t" 2.
    static std::vector<services::realtime::Team> RoomTeams();
    // The room score key of a team name; "ERROR" for a name that has none.
    static std::string ScoreKey(const std::string& teamName);

    // The owner's team code while known, else kNoTeam.
    int thisTeamCode = kNoTeam;

    engine::Ref<CameraFacingBillboard> globalCanvas;
    engine::Ref<engine::GameObject> globalBombHolderIndicator;
    engine::Ref<engine::Image> teamsIcon;
    std::vector<engine::Ref<engine::Image>> hpImages;
    engine::Ref<engine::Text> matchInfoTxt;
    engine::Ref<engine::Text> nameTxt;
    engine::Color hpTeamMemeberColor = engine::Color::green();
    engine::Color terroristWhiteColor{1, 0.85f, 0.6f, 1};
    engine::Color terroristColor{0.93f, 0.6f, 0.2f, 1};
    engine::Color counterTerroristWhiteColor{0.7f, 0.85f, 1, 1};
    engine::Color counterTerroristColor{0.25f, 0.55f, 0.95f, 1};

    bool HasTeam() const { return thisTeamCode != kNoTeam; }
    // The owner's team; none until its team property has arrived.
    std::optional<services::realtime::Team> thisTeam();
    // Applies the team display; with updateOthers every other marker recolours too.
    void UpdateState(bool updateOthers);
    // The owner scored a kill: one more point for its team.
    void OnKilledOther();
    void SetIsBeingSpectated(bool x);
    // Attaches nothing: the bomb rounds' map has no minimap.
    void TryAttachMapTracker() {}

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // The owner is the local player.
    bool IsOwnersClient() const;
    bool IsOthersCopy() const;
    void ShowMatchInfo();

    std::optional<services::realtime::Team> thisTeamCache;
};

} // namespace zarn
