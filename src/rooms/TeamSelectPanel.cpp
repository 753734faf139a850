/*
 * Runs the team choice from opening to approval. Init stops the timers of an earlier run, shows
 * the panel, then starts the auto-pick, the hint and the repeating list refresh. The team buttons
 * and the auto-pick both end in ChooseTeam, which passes the team to onChosenTeam together with an
 * approval action. Calling that action clears the callback and closes the panel. The last
 * initialised panel is kept per world, where TryGet finds it.
 */
#include "rooms/TeamSelectPanel.h"

#include "catalogue/TeamSelectDesign.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "player/CursorController.h"
#include "rooms/MapInfo.h"
#include "rooms/TeamMember.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/ColorExtensions2.h"
#include "shell/DebugNew.h"
#include "shell/SdkManager.h"
#include "shell/UiTemplate.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace zarn {

namespace {

using engine::GameObject;
using services::realtime::Player;
using services::realtime::RealtimeClient;

// These delays are in real seconds, so a changed or stopped game time does not stretch them.
constexpr float HINT_DELAY = 0.1f;
constexpr float FIRST_LIST_REFRESH = 0.25f;
constexpr float LIST_REFRESH = 0.5f;

void SetBanners() { SdkManager::SetBanners(BannerState::Bottom, BannerState::Hidden, BannerState::Hidden); }

// An empty name counts as blank, because all_of is true for an empty range. Taking the character
// as unsigned char matters: isspace is undefined for negative values, which bytes of non-ASCII
// names could otherwise give.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// A blank name turns into "Guest" plus the actor number, for example "Guest_7", so unnamed players
// can be told apart in the lists.
std::string ShownName(const Player& player) {
    return Blank(player.NickName()) ? engine::Format("{0}_{1}", {std::string("Guest"), player.ActorNumber()})
                                    : player.NickName();
}

// The sprite carries nothing but its name; no picture is loaded here.
std::shared_ptr<engine::Sprite> SpriteNamed(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

void BuildPanel(GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    auto& panel = root.AddComponent<TeamSelectPanel>();
    panel.canvasGroup = root.AddComponent<engine::CanvasGroup>();
    panel.rectTransform = root.GetComponent<engine::RectTransform>();
    panel.titleTxt = ui::Label(root, "TitleTxt");
    panel.errorTxt = ui::Label(root, "ErrorTxt");
    panel.loadingPanel = ui::Child(root, "LoadingPanel");
    panel.simpleTutorial = ui::Child(root, "SimpleTutorial");
    // The reference members point at the panel's own fields, so one loop body can fill both sides.
    struct Side {
        const char* team;
        const char* prefix;
        engine::Ref<engine::Text>& list;
        engine::Ref<engine::Text>& count;
        std::vector<engine::Ref<engine::Image>>& colorize;
    };
    for (const Side& side : {Side{TeamMember::TEAM_T, "Team1", panel.team1List, panel.team1CountTxt, panel.team1ToColorize},
                             Side{TeamMember::TEAM_CT, "Team2", panel.team2List, panel.team2CountTxt, panel.team2ToColorize}}) {
        GameObject& button = ui::Child(root, std::string(side.prefix) + "Button");
        side.colorize.emplace_back(button.AddComponent<engine::Image>());
        // The handler needs its own copies of the team name and the panel reference, as it
        // outlives this loop.
        std::string team = side.team;
        engine::Ref<TeamSelectPanel> owner = panel;
        button.AddComponent<engine::Button>().onClick.Add([owner, team] {
            if (owner) owner->ChooseTeam(team);
        });
        // The order of the two sides matters: ApplyLook expects the "t" picture at index 0 and the
        // "ct" picture at index 1.
        panel.teamSprites.emplace_back(ui::Child(button, std::string(side.prefix) + "Sprite").AddComponent<engine::Image>());
        side.list = ui::Label(button, std::string(side.prefix) + "List");
        side.count = ui::Label(button, std::string(side.prefix) + "CountTxt");
    }
}

} // namespace

// t is written even when the result is false, and may then point to a panel whose object is
// inactive. Callers should go by the result, not by t alone.
bool TeamSelectPanel::TryGet(TeamSelectPanel*& t) {
    t = engine::World::CurrentStatics<Statics>().instance.get();
    return t && t->gameObject().activeSelf();
}

void TeamSelectPanel::EnsureTemplate(engine::TemplateRegistry& registry) {
    if (!registry.Has(TEMPLATE_NAME)) registry.Register(TEMPLATE_NAME, BuildPanel);
}

// Each timer that Init starts has to be stopped here as well, or a second Init would leave the old
// one running beside the new one. On the first Init the handles are still in their default state.
void TeamSelectPanel::StopRoutines() {
    CancelInvoke(COUNTDOWN);
    StopCoroutine(autoPick);
    StopCoroutine(hintTurn);
    StopCoroutine(listRefresh);
}

void TeamSelectPanel::Init(ChosenTeam onChosen, const std::string& errorMessage) {
    // A re-Init after a refusal starts over: one countdown and one pick, never a second pair.
    StopRoutines();
    secondsLeft = autoSelectTime;
    gameObject().SetActive(true);
    InvokeRepeating(COUNTDOWN, 0, 1, [this] { OnSecondPassed(); });

    engine::PlayerPrefs& prefs = engine::PlayerPrefs::Current();
    // A missing preference reads as 0 and counts as the first time. The flag is stored at once, so
    // the next Init, even one that follows a refusal, hides the tutorial.
    const bool firstTime = prefs.GetInt(FIRST_TIME_KEY, 0) == 0;
    if (simpleTutorial) simpleTutorial->SetActive(firstTime);
    if (firstTime) prefs.SetInt(FIRST_TIME_KEY, 1);

    if (loadingPanel) loadingPanel->SetActive(false);
    CursorController::LockCursor(false);
    // Rewritten on each Init, so an empty message also clears the reason of an earlier refusal.
    if (errorTxt) errorTxt->text = "<color=red>" + errorMessage + "</color>";
    onChosenTeam = std::move(onChosen);
    Show();
    // Started after the show, which switches the object off and on and so stops routines.
    autoPick = StartCoroutine(IenuAfterRealSeconds(static_cast<float>(secondsLeft), [this] { AutoSelect(); }));
    hintTurn = StartCoroutine(IenuAfterRealSeconds(HINT_DELAY, [this] { TurnHintToSmallerTeam(); }));
    listRefresh = StartCoroutine(IenuRefreshLists());
    engine::World::CurrentStatics<Statics>().instance = this;
    SetBanners();
}

void TeamSelectPanel::ApplyLook(const TeamSelectDesign& design) {
    for (auto& image : team1ToColorize)
        if (image) image->color = design.team1color;
    for (auto& image : team2ToColorize)
        if (image) image->color = design.team2color;
    // An override name wins when it is not empty; otherwise the side's normal sprite name is used.
    const std::string first = design.overrideTeam1SelectImage.empty() ? design.team1sprite : design.overrideTeam1SelectImage;
    const std::string second = design.overrideTeam2SelectImage.empty() ? design.team2sprite : design.overrideTeam2SelectImage;
    if (teamSprites.size() > 0 && teamSprites[0]) teamSprites[0]->sprite = SpriteNamed(first);
    if (teamSprites.size() > 1 && teamSprites[1]) teamSprites[1]->sprite = SpriteNamed(second);
}

// Without a match or a design the current colours and sprites stay. The start positions and
// duration are set before the base Show is called.
void TeamSelectPanel::Show() {
    MapInfo* match = nullptr;
    if (MapInfo::TryGetInstance(match))
        if (std::optional<TeamSelectDesign> design = match->GetDesign()) ApplyLook(*design);
    if (loadingPanel) loadingPanel->SetActive(false);
    startFrom = {0, 300};
    startTo = {0, 0};
    durationStart = 0.2f;
    Popup::Show();
}

// Counts down before it writes: with autoSelectTime 6 the title runs 5, 4, 3, 2, 1, 0, and at -1
// the countdown line disappears. This only changes the text; the pick itself comes from the
// separate autoPick routine.
void TeamSelectPanel::OnSecondPassed() {
    --secondsLeft;
    if (!titleTxt) return;
    titleTxt->text = secondsLeft >= 0 ? engine::Format("Select a Team!\r\n<size=60%>Auto-Selecting in: {0}", {secondsLeft})
                                      : "Select a Team!";
}

void TeamSelectPanel::AutoSelect() {
    const auto& teams = RealtimeClient::Of(world()).Teams();
    std::vector<Player*> t;
    std::vector<Player*> ct;
    if (!teams.TryGetTeamMembers(TeamMember::TEAM_T, t) || !teams.TryGetTeamMembers(TeamMember::TEAM_CT, ct)) return;
    // Picks the smaller team, and "t" on a tie: 3 "t" against 2 "ct" gives "ct", 2 against 2 gives
    // "t". Going through ChooseTeam puts the pick under the same cursor check and decision as a
    // click.
    ChooseTeam(ct.size() < t.size() ? TeamMember::TEAM_CT : TeamMember::TEAM_T);
}

void TeamSelectPanel::TurnHintToSmallerTeam() {
    const auto& teams = RealtimeClient::Of(world()).Teams();
    std::vector<Player*> t;
    std::vector<Player*> ct;
    if (!teams.TryGetTeamMembers(TeamMember::TEAM_T, t) || !teams.TryGetTeamMembers(TeamMember::TEAM_CT, ct)) return;
    DebugNew::LogError(engine::Format("bool moreTerror = {0} > {1};",
                                      {static_cast<int>(t.size()), static_cast<int>(ct.size())}));
    if (!simpleTutorial) return;
    engine::Vector3 scale = simpleTutorial->transform().localScale();
    // Mirrors the hint by the sign of its x scale: 2 "t" against 3 "ct" gives 1, while 3 against 3
    // or more "t" gives -1. The y and z scales are kept.
    scale.x = t.size() < ct.size() ? 1.0f : -1.0f;
    simpleTutorial->transform().SetLocalScale(scale);
}

void TeamSelectPanel::RefreshLists() {
    MapInfo* match = nullptr;
    std::optional<TeamSelectDesign> design;
    if (MapInfo::TryGetInstance(match)) {
        design = match->GetDesign();
        // Runs on every refresh, so a pause panel opened during the choice is hidden again at the
        // next pass.
        if (match->gamePausedPanel) match->gamePausedPanel->SetActive(false);
    }
    if (design) ApplyLook(*design);
    SetBanners();
    // Without a match design the default one supplies the names and colours of the count texts. It
    // must live as long as the loop below, because each Side refers to its name strings.
    const TeamSelectDesign look = design.value_or(TeamSelectDesign{});
    struct Side {
        const char* team;
        engine::Ref<engine::Text>& list;
        engine::Ref<engine::Text>& count;
        engine::Color color;
        const std::string& name;
    };
    const auto& teams = RealtimeClient::Of(world()).Teams();
    for (const Side& side : {Side{TeamMember::TEAM_T, team1List, team1CountTxt, look.team1color, look.team1name},
                             Side{TeamMember::TEAM_CT, team2List, team2CountTxt, look.team2color, look.team2name}}) {
        std::vector<Player*> members;
        // A team whose members cannot be read keeps its previous texts, and the other team is
        // still refreshed.
        if (!teams.TryGetTeamMembers(side.team, members)) continue;
        std::string names;
        for (const Player* member : members) names += (names.empty() ? "" : "\n") + ShownName(*member);
        if (side.list) side.list->text = names;
        if (side.count)
            side.count->text = engine::Format("<color={0}>{1}</color>\n<color=#76818A><size=80%>{2} Players",
                                              {ColorExtensions2::ToHex(side.color), side.name,
                                               static_cast<int>(members.size())});
    }
}

void TeamSelectPanel::ChooseTeam(const std::string& teamName) {
    // Checked before the loading panel appears, so a click turned down here leaves the panel
    // usable for another try.
    if (!CursorController::canLock()) {
        DebugNew::Log("return, can't lock cursor");
        return;
    }
    if (loadingPanel) loadingPanel->SetActive(true);
    if (!onChosenTeam) return;
    engine::Ref<TeamSelectPanel> self = this;
    // Copied first: the decision may re-Init this panel, which replaces onChosenTeam.
    ChosenTeam decide = onChosenTeam;
    // The approval may come after this call has returned, hence the tested reference instead of a
    // plain pointer. Clearing onChosenTeam makes a later click or a still pending auto-pick return
    // before it asks for a second decision.
    decide(teamName, this, [self] {
        if (!self) return;
        self->onChosenTeam = nullptr;
        if (self->loadingPanel) self->loadingPanel->SetActive(false);
        self->Close();
    });
}

// Both parameters are taken by value because the routine resumes after the caller's temporaries
// are gone. If it is stopped during the wait, the action does not run.
engine::Routine TeamSelectPanel::IenuAfterRealSeconds(float seconds, std::function<void()> then) {
    co_await engine::WaitForSecondsRealtime{seconds};
    then();
}

// Refreshes at about 0, 0.25, 0.75 and 1.25 seconds and so on. The loop has no exit of its own and
// runs until the routine is stopped.
engine::Routine TeamSelectPanel::IenuRefreshLists() {
    RefreshLists();
    co_await engine::WaitForSecondsRealtime{FIRST_LIST_REFRESH};
    while (true) {
        SetBanners();
        RefreshLists();
        co_await engine::WaitForSecondsRealtime{LIST_REFRESH};
    }
}

} // namespace zarn
