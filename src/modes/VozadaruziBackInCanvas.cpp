/*
 * Fills the death screen with names and team colours. Init sets it up for the killer and stores
 * the spectator callback, and UpdateSpectatingText later changes the spectated name and side.
 * Names pass through CleanName before they reach a rich-text label.
 */
#include "modes/VozadaruziBackInCanvas.h"

#include "data/PlayerDataStore.h"
#include "engine/Format.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"

#include <algorithm>
#include <cctype>

namespace zarn {

namespace {

using services::realtime::RealtimeClient;

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// of non-ASCII names can have.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// An empty string counts as blank too, because all_of is true for an empty range.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

std::string VozadaruziBackInCanvas::CleanName(const std::string& name) {
    return PlayerDataStore::RemoveTagsKeepColorAndVerify(name, NAME_LIMIT);
}

// Anything that is not CT, including a player without a team, gets the T icon and the other
// colour.
void VozadaruziBackInCanvas::ShowSide(bool isCt) {
    if (teamImg) teamImg->sprite = isCt ? counterTerrorIcon : terrorIcon;
    if (spectatingTxt) spectatingTxt->color = isCt ? CtColor() : OtherColor();
}

void VozadaruziBackInCanvas::Init(services::realtime::Player* killerView, const std::string& scoreReceived,
                                  int classUsed, std::function<void(int)> changeSpectator) {
    // Kept even without a killer: the arrow buttons still change the spectated player.
    onChangeSpectator = std::move(changeSpectator);
    // Without a killer the panel is hidden and the texts keep their previous content.
    if (killedByPanel) killedByPanel->SetActive(killerView != nullptr);
    if (!killerView) return;
    // A blank nickname is replaced by the actor number: actor 12 is shown as "Guest_12".
    std::string name = Blank(killerView->NickName())
                           ? engine::Format("{0}_{1}", {std::string("Guest"), killerView->ActorNumber()})
                           : CleanName(killerView->NickName());
    auto team = RealtimeClient::Current().Teams().TeamOf(*killerView);
    ShowSide(team && Lower(team->name) == "ct");
    if (spectatingTxt) spectatingTxt->text = SPECTATING_PREFIX + name;
    if (!byUsernameTxt) return;
    // The hit name comes from the killer's client.
    const std::string hit = CleanName(scoreReceived);
    // A class of -1 shows the name alone. Otherwise the hit follows in yellow, as in "name
    // (Head)", with "Body" standing in for a blank one.
    byUsernameTxt->text = classUsed == -1 ? name : name + "<color=yellow> (" + (Blank(hit) ? "Body" : hit) + ")";
}

void VozadaruziBackInCanvas::UpdateSpectatingText(const std::string& killerNickName,
                                                  services::realtime::NetworkView* spectatedView) {
    // A missing view or owner still updates the name, but with the look of the non-CT side.
    services::realtime::Player* owner = spectatedView ? spectatedView->Owner() : nullptr;
    auto team = owner ? RealtimeClient::Current().Teams().TeamOf(*owner) : std::nullopt;
    ShowSide(team && team->name == "ct");
    if (spectatingTxt) spectatingTxt->text = SPECTATING_PREFIX + CleanName(killerNickName);
}

} // namespace zarn
