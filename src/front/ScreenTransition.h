#pragma once

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/RectTransform.h"

#include <functional>

namespace zarn {

// The two-part screen wipe played around deaths, respawns and pause, and the
// rank reminder that shows at the first spawn of each loaded scene (never in a
// battle royale). Set works without a wipe in the scene: `then` still runs.
class ScreenTransition : public engine::MonoBehaviour {
public:
    static constexpr float kSlideDuration = 0.28f;

    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::RectTransform> trasitionPart1;
    engine::Ref<engine::RectTransform> trasitionPart2;
    // First child: the rank name text; its first child: the rank badge.
    engine::Ref<engine::GameObject> reminder;

    static ScreenTransition* instance();
    static bool& remindedThisSession();

    // Active covers the screen, inactive uncovers it; `then` runs when part 2 has slid.
    static void Set(bool active, std::function<void()> then = {});
    // The local player's combat controller started.
    static void OnPlayerSpawned();

    void Start() override;

private:
    void Play(bool active, std::function<void()> then);
    void ShowReminder();
};

} // namespace zarn
