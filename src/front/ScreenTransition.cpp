/*
 * Slides the two wipe parts across the screen and runs the caller's continuation when the second
 * one arrives, or at once when there is nothing to slide. The current wipe and the reminder flag
 * live in per-world statics, which Start fills and resets. Set leads into Play, while
 * OnPlayerSpawned tests the flag and starts the reminder, whose movement is a chain of tweens
 * around one delayed call.
 */
#include "front/ScreenTransition.h"

#include "data/PlayerDataStore.h"
#include "economy/RankManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "modes/BattleRoyaleManager.h"
#include "services/tween/Tweens.h"

namespace zarn {

using services::tween::Ease;
using services::tween::Tweens;

namespace {

// Kept per world, so clients sharing the process don't share a wipe or a reminder flag.
struct TransitionStatics {
    engine::Ref<ScreenTransition> instance;
    bool remindedThisSession = false;
};

// SetTarget ties the tween to the transform, which is how Play finds and finishes a slide that is
// still running.
services::tween::Tween SlideTo(engine::RectTransform& rt, engine::Vector2 end, float duration) {
    engine::Ref<engine::RectTransform> ref(rt);
    return Tweens::To([ref] { return ref->anchoredPosition; }, [ref](engine::Vector2 v) { ref->anchoredPosition = v; },
                      end, duration)
        .SetTarget(rt);
}

} // namespace

ScreenTransition* ScreenTransition::instance() {
    return engine::World::CurrentStatics<TransitionStatics>().instance.get();
}
bool& ScreenTransition::remindedThisSession() {
    return engine::World::CurrentStatics<TransitionStatics>().remindedThisSession;
}

void ScreenTransition::Start() {
    auto& s = engine::World::CurrentStatics<TransitionStatics>();
    s.remindedThisSession = false;
    s.instance = this;
}

void ScreenTransition::Set(bool active, std::function<void()> then) {
    auto& s = engine::World::CurrentStatics<TransitionStatics>();
    // Set may be called before Start has filled the slot, so the scene is searched; the search
    // passes over inactive objects.
    if (!s.instance) s.instance = engine::World::Require().FindObjectOfType<ScreenTransition>();
    if (!s.instance) {
        if (then) then();
        return;
    }
    s.instance->Play(active, std::move(then));
}

void ScreenTransition::Play(bool active, std::function<void()> then) {
    if (audioSource) {
        audioSource->pitch = active ? 1.2f : 0.8f;
        audioSource->Play();
    }
    // Covering brings both parts to x 0; uncovering sends them to opposite sides, 2000 and -2000.
    float angle = active ? -30.0f : 30.0f;
    float x1 = active ? 0.0f : 2000.0f;
    float x2 = active ? 0.0f : -2000.0f;
    if (trasitionPart1) {
        // A wipe still sliding is finished first, so its caller's `then` is not lost.
        Tweens::Kill(*trasitionPart1, true);
        trasitionPart1->transform().SetLocalEulerAngles({0, 0, angle});
        SlideTo(*trasitionPart1, {x1, trasitionPart1->anchoredPosition.y}, kSlideDuration).SetEase(Ease::InOutCubic);
    }
    if (!trasitionPart2) {
        if (then) then();
        return;
    }
    Tweens::Kill(*trasitionPart2, true);
    trasitionPart2->transform().SetLocalEulerAngles({0, 0, angle});
    // Both slides last 0.28 s, but only this one carries `then`.
    SlideTo(*trasitionPart2, {x2, trasitionPart2->anchoredPosition.y}, kSlideDuration)
        .SetEase(Ease::InOutCubic)
        .OnComplete([then = std::move(then)] {
            if (then) then();
        });
}

void ScreenTransition::OnPlayerSpawned() {
    ScreenTransition* self = instance();
    if (!self || remindedThisSession() || !self->reminder || BattleRoyaleManager::Instance()) return;
    // Set only after the checks pass, so a spawn without a reminder object doesn't use up the one
    // showing.
    remindedThisSession() = true;
    self->ShowReminder();
}

void ScreenTransition::ShowReminder() {
    engine::GameObject& shown = *reminder;
    shown.SetActive(true);
    RankManager::RankInfo rank = RankManager::GetRank(PlayerDataStore::GetInt("elo", 3500));
    std::string rankName = RankManager::RankIndexToName(rank.currentRank);
    if (engine::Transform* nameChild = shown.transform().GetChild(0)) {
        if (auto* text = nameChild->gameObject().GetComponent<engine::Text>()) text->text = rankName;
        if (engine::Transform* badge = nameChild->GetChild(0))
            if (auto* image = badge->gameObject().GetComponent<engine::Image>()) image->sprite = RankManager::GetSprite(rankName);
    }
    engine::Ref<engine::RectTransform> rt = shown.GetComponent<engine::RectTransform>();
    if (!rt) return;
    // Down into view, held 2.8 s, back up and gone.
    SlideTo(*rt, {rt->anchoredPosition.x, -162}, 1).OnComplete([rt] {
        Tweens::DelayedCall(
            2.8f,
            [rt] {
                // The scene may have changed during the hold, taking the reminder with it.
                if (!rt) return;
                SlideTo(*rt, {rt->anchoredPosition.x, 100}, 1).OnComplete([rt] {
                    if (rt) engine::World::Require().Destroy(rt->gameObject());
                });
            },
            false);
    });
}

} // namespace zarn

