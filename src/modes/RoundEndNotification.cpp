/*
 * Shows the banner of a finished round and chooses whom to praise on it. Init animates the banner,
 * colours it for the winning side and draws a random reason; PickMvp then ranks that side's
 * members by the room property belonging to the reason. The numbers come from other clients, so
 * they pass through ValueOf, which turns anything missing or out of range into 0.
 */
#include "modes/RoundEndNotification.h"

#include "data/PlayerDataStore.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "services/tween/Tweens.h"
#include "shell/DebugNew.h"

namespace zarn {

namespace {

using services::realtime::Player;
using services::realtime::RealtimeClient;
constexpr int NAME_LIMIT = 65;
// Beyond any real match: a larger value is another client's forgery.
constexpr int MAX_KILLS = 100000;
constexpr int MAX_DAMAGE = 10000000;
// Init draws the index with Range(0, 2), so adding a line here means raising that bound too.
const char* const CLOSING_LINES[] = {"This match featured intense clutch plays",
                                     "Both teams showed remarkable teamwork throughout the match"};

engine::Color Tint(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

} // namespace

// The texts complete the sentence "MVP: name for ...", hence the verb forms.
const char* RoundEndNotification::ReasonText(MVPReason reason) {
    switch (reason) {
    case MVPReason::MostKills: return "Getting the most kills";
    case MVPReason::MostDamage: return "Dealing the most damage";
    case MVPReason::PlantingBomb: return "Planting the bomb";
    case MVPReason::DefusingBomb: return "Defusing the bomb";
    }
    return "";
}

const char* RoundEndNotification::ReasonKey(MVPReason reason) {
    switch (reason) {
    case MVPReason::MostKills: return "kills";
    // The mode's own damage of the round: nothing writes a plain "damage" here.
    case MVPReason::MostDamage: return "zarnstrikedamage";
    case MVPReason::PlantingBomb: return "plantedBomb";
    case MVPReason::DefusingBomb: return "defusedBomb";
    }
    return "";
}

int RoundEndNotification::ValueOf(const Player& player, MVPReason reason) {
    const services::realtime::Value* v = player.CustomProperties().Find(ReasonKey(reason));
    if (!v) return 0;
    const int* value = v->If<int>();
    const bool flag = reason == MVPReason::PlantingBomb || reason == MVPReason::DefusingBomb;
    // The bomb reasons are flags, so 1 is their highest accepted value; 2 would be logged and
    // count as 0.
    const int max = flag ? 1 : reason == MVPReason::MostKills ? MAX_KILLS : MAX_DAMAGE;
    if (!value || *value < 0 || *value > max) {
        DebugNew::LogWarning(std::string("RoundEndNotification: ") + ReasonKey(reason) + " of player " +
                             std::to_string(player.ActorNumber()) + " out of range: " + v->ToString());
        return 0;
    }
    return *value;
}

Player* RoundEndNotification::PickMvp(const std::vector<Player*>& members, MVPReason reason) {
    Player* best = nullptr;
    int bestValue = 0;
    for (Player* member : members) {
        if (!member) continue;
        const int value = ValueOf(*member, reason);
        // The first member is taken even with 0, so a side without any kills still has an MVP. The
        // strict comparison keeps the earlier member on a tie: values 0, 3, 3 pick the second.
        if (!best || value > bestValue) {
            best = member;
            bestValue = value;
        }
    }
    return best;
}

RoundEndNotification::MVPReason RoundEndNotification::DrawReason() {
    // The cast relies on the enum running from 0 to REASONS - 1 without gaps.
    return static_cast<MVPReason>(world().random().Range(0, REASONS));
}

void RoundEndNotification::Init(const std::string& winningTeam) {
    using services::tween::Ease;
    using services::tween::Tweens;
    shownWinner = winningTeam;
    gameObject().SetActive(true);
    // A banner still on screen has a delayed shrink pending, which would otherwise hide the new
    // one too early.
    Tweens::Kill(transform());
    engine::Ref<RoundEndNotification> self = this;
    Tweens::Scale(transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
    // The shrink starts at 5.5 seconds and takes 0.5, so the object goes off after 6. The callback
    // tests the captured reference because the banner may be gone by then.
    Tweens::Scale(transform(), 0.0f, 0.5f).SetEase(Ease::InBack).SetDelay(5.5f).OnComplete([self] {
        if (self) self->gameObject().SetActive(false);
    });

    const bool terror = winningTeam == "t";
    if (winningTeamImage) winningTeamImage->sprite = terror ? tSprite : ctSprite;
    if (winningTeamBackgroundImage) winningTeamBackgroundImage->color = terror ? Tint(222, 176, 51) : Tint(58, 133, 202);
    if (titleTxt)
        titleTxt->text = terror ? "<color=#FFDE70>Terrorists Win</color>" : "<color=#84C4FF>Counter-Terrorists Win</color>";

    MVPReason reason = DrawReason();
    RealtimeClient& rooms = RealtimeClient::Current();
    std::vector<Player*> members;
    if (rooms.Teams().TryGetTeamMembers(winningTeam, members)) {
        auto anyDid = [&](MVPReason bombReason) {
            for (Player* member : members)
                if (member && ValueOf(*member, bombReason) > 0) return true;
            return false;
        };
        for (MVPReason bombReason : {MVPReason::DefusingBomb, MVPReason::PlantingBomb}) {
            // A drawn bomb reason that no member of the winning side has earned is drawn again
            // until a different one comes up.
            if (reason != bombReason || anyDid(bombReason)) continue;
            while (reason == bombReason) reason = DrawReason();
            break;
        }
        Player* mvp = PickMvp(members, reason);
        // PickMvp gives null only when the list has no usable member; the local player then fills
        // the line.
        if (!mvp) mvp = rooms.LocalPlayer();
        const std::string name = mvp ? PlayerDataStore::RemoveTagsKeepColorAndVerify(mvp->NickName(), NAME_LIMIT) : "";
        if (title2Txt) title2Txt->text = "MVP: " + name + " for " + ReasonText(reason);
    }
    if (randomMatchFactTxt) randomMatchFactTxt->text = CLOSING_LINES[world().random().Range(0, 2)];
}

} // namespace zarn
