/*
 * Runs a barrel's cycle of exploding, staying hidden and growing back, all measured in network
 * time from lastExplosion. Explodato records the explosion, shows it and hides the barrel; on the
 * shooter's own client it then goes on to DealBlast, which collects the victims and hands their
 * damage to the shooter. Update compares the elapsed time with the visual's height to decide
 * whether to hide the barrel or regrow it.
 */
#include "combat/ExplosiveBarrel.h"

#include "combat/Shooter.h"
#include "engine/GameObject.h"
#include "engine/QualitySettings.h"
#include "modes/ChickenController.h"
#include "modes/LeaderboardManager.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/tween/Tweens.h"
#include "shell/AudioToIncludeInBuildFixWorkaround.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zarn {

namespace {

using services::realtime::NetworkView;
using services::tween::Tweens;

// The sign of the height doubles as state: at or below zero means hidden, which Update looks for
// before regrowing.
constexpr engine::Vector3 kFlat{1, -0.01f, 1};
// Just above zero, so the regrowth branch in Update does not match again on the next frame and
// restart the tween.
constexpr engine::Vector3 kSprout{1, 0.01f, 1};
constexpr float kGrowSeconds = 0.3f;
constexpr float kStandingHeight = 0.9f;

double NetworkTime() { return services::realtime::RealtimeClient::Current().Time(); }

} // namespace

int ExplosiveBarrel::DamageAt(float distance) {
    // The cast drops the fraction, so 74.9 becomes 74 damage.
    return static_cast<int>(Shooter::CalculateDamageByDistance(distance, 1, MAX_DAMAGE_RADIUS, damage));
}

bool ExplosiveBarrel::IsStanding() const {
    const double now = NetworkTime();
    // The initial -100 in both times makes a new barrel stand even at network time 0, as 100 s is
    // past both waits. With setOffAt at 500, it does not count as standing before 502.
    return now - lastExplosion >= REGEN && now - setOffAt >= kSetOffWait && (!myCollider || myCollider->enabled());
}

void ExplosiveBarrel::KeepHidden() {
    if (engine::Collider* collider = myCollider.get()) collider->SetEnabled(false);
    if (engine::Transform* visual = gfx.get()) {
        // A regrowth under way would lift it again.
        Tweens::Kill(*visual);
        visual->SetLocalScale(kFlat);
    }
}

void ExplosiveBarrel::Explodato(double atTime, bool isMine, Shooter* shooter) {
    myShooter = shooter ? engine::Ref<Shooter>(*shooter) : engine::Ref<Shooter>();
    const TeamMember* team = shooter ? shooter->teamMember.get() : nullptr;
    // DealBlast reads this team to spare teammates, so it must be set before that call.
    myTeam = team ? team->thisTeamCode : TeamMember::kNoTeam;
    if (NetworkTime() - lastExplosion < REGEN) {
        KeepHidden();
        return;
    }
    // The hit time is stored, not the arrival time, so clients regrow the barrel at the same
    // network time: a hit at 100 that arrives at 100.2 still ends its wait at 190.
    lastExplosion = atTime;
    if (engine::AudioSource* sound = audioSource.get()) {
        AudioToIncludeInBuildFixWorkaround* preloads = AudioToIncludeInBuildFixWorkaround::instance();
        // The clip is replaced only if the preload list reaches index 7; otherwise the source
        // plays the clip it already has.
        if (preloads && static_cast<int>(preloads->preloads.size()) > kPreloadedClip)
            sound->clip = preloads->preloads[kPreloadedClip];
        sound->Play();
    }
    // Quality levels 0 and 1 play just the first effect.
    if (engine::QualitySettings::GetQualityLevel() > 1) {
        for (const auto& effect : effects)
            if (effect) effect->Play();
    } else if (!effects.empty() && effects.front()) {
        effects.front()->Play();
    }
    KeepHidden();
    if (isMine && shooter) DealBlast(*shooter);
}

void ExplosiveBarrel::DealBlast(Shooter& shooter) {
    std::array<engine::Collider*, kMaxTargets> found{};
    const engine::Vector3 at = transform().position();
    const int count =
        engine::Physics::OverlapSphereNonAlloc(at, MAX_DAMAGE_RADIUS, found.data(), kMaxTargets, explosionLayerMask);
    NetworkView* shooterView = shooter.networkView();
    std::vector<int> ids;
    std::vector<int> damages;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object = found[static_cast<size_t>(i)]->gameObject();
        if (object.tag() == "Player")
            if (NetworkView* view = object.GetComponent<NetworkView>()) {
                const bool listed = std::find(ids.begin(), ids.end(), view->ViewID()) != ids.end();
                const TeamMember* theirs = object.GetComponent<TeamMember>();
                // Teammates are spared; the shooter is not.
                const bool teammate = theirs && theirs->HasTeam() && myTeam != TeamMember::kNoTeam &&
                                      theirs->thisTeamCode == myTeam && view != shooterView;
                // ids and damages grow together, so entry i of one belongs to entry i of the
                // other. A player found through a second collider is skipped and takes damage
                // once.
                if (!listed && !teammate) {
                    ids.push_back(view->ViewID());
                    damages.push_back(DamageAt(engine::Vector3::Distance(at, object.transform().position())));
                }
            }
        if (ChickenController* chicken = object.GetComponent<ChickenController>()) {
            int score = 0;
            chicken->Die(score);
            shooter.OnKilledChick(score);
        }
        if (object.tag() == "CountryFlag") LeaderboardManager::AddScore(-1);
    }
    // Called even when no player was found, with both lists empty.
    shooter.BarrelExplosiveDamage(damages, true, ids);
}

void ExplosiveBarrel::Update() {
    engine::Transform* visual = gfx.get();
    if (!visual) return;
    const double since = NetworkTime() - lastExplosion;
    const float height = visual->localScale().y;
    // A visual at 0.9 or higher during the wait is put back into hiding; one already flat is left
    // alone.
    if (since < REGEN && height >= kStandingHeight) {
        KeepHidden();
    } else if (since > REGEN && height <= 0) {
        // The collider returns at the start of the growth, not at its end.
        if (engine::Collider* collider = myCollider.get()) collider->SetEnabled(true);
        visual->SetLocalScale(kSprout);
        Tweens::Scale(*visual, engine::Vector3{1, 1, 1}, kGrowSeconds).SetEase(services::tween::Ease::OutBounce);
    }
}

} // namespace zarn
