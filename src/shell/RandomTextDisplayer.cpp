/*
 * Runs a coroutine from enable to disable that shuffles the list once, in place, and then walks
 * round it for as long as it holds any text.
 */
#include "shell/RandomTextDisplayer.h"

#include "engine/World.h"

#include <utility>

namespace zarn {

namespace {
constexpr float longPauseChance = 0.13f;
} // namespace

void RandomTextDisplayer::OnEnable() { displayRoutine = StartCoroutine(IenuDisplayTexts()); }

void RandomTextDisplayer::OnDisable() {
    StopCoroutine(displayRoutine);
    displayRoutine = {};
}

engine::Routine RandomTextDisplayer::IenuDisplayTexts() {
    engine::Random& random = world().random();
    int count = static_cast<int>(texts.size());
    for (int i = 0; i < count; ++i) std::swap(texts[i], texts[random.Range(0, count)]);

    // The list is the author's to change, so its size is read anew on each step.
    for (size_t index = 0; !texts.empty(); index = (index + 1) % texts.size()) {
        if (displayText) displayText->text = texts[index] + "...";
        // About 13 texts in 100 get a long pause on top of the short one below. At textChangeSpeed
        // 2 that is 1 to 2 seconds plus 0.05 to 0.45.
        if (random.value() < longPauseChance)
            co_await engine::WaitForSeconds{random.Range(2.0f, 4.0f) / textChangeSpeed};
        co_await engine::WaitForSeconds{random.Range(0.1f, 0.9f) / textChangeSpeed};
    }
}

} // namespace zarn
